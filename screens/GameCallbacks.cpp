#include "screens/GameCallbacks.h"

#include "engine/gfx/CTextures.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/state/GameResources.h"
#include "game/state/SavedGame.h"

bool GameInit()
{
    Language.Load();
    TexpackFace = CTextures::Instance()->LoadTexture("texpack_face", 0);
    MainFont.InitFromNames("font", "fontdata.dat", 32, 32);
    ScaledFont.CopyFrom(MainFont);
    ScaledFont.SetScale(true, 0.5f);
    LoadProfiles();
    // A save cut short by a kill is finished or undone before anything reads it.
    FinishSavedGames();
    LoadSoundEvents();
    return true;
}

void GameShutdown()
{
    CTextures::Instance()->DeleteTexture(TexpackFace);
    // Has to run before DeleteProfiles.
    SaveProfiles();
    ReleaseSoundEvents();
    DeleteProfiles();
}
