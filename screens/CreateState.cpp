/*
 * Turns a state id into a newly allocated screen. One id, STATE_STARTUP, has no screen of its own:
 * the choice depends on the stored language and the players at that moment. Asking for it again
 * can therefore give the next step, for example CGuiLanguage first and then CGuiEnterName while
 * there are no players.
 */
#include "screens/CreateState.h"

#include <new>

#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/CGame.h"
#include "game/state/CGuiHud.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"
#include "screens/CGuiContinue.h"
#include "screens/CGuiEnterName.h"
#include "screens/CGuiHighscore.h"
#include "screens/CGuiLanguage.h"
#include "screens/CGuiLod.h"
#include "screens/CGuiMenu.h"
#include "screens/CGuiMenuHost.h"
#include "screens/CGuiMenuJoin.h"
#include "screens/CGuiMenuMultiplayer.h"
#include "screens/CGuiOptions.h"
#include "screens/CGuiPlayer.h"
#include "screens/CIntro.h"

namespace {

// The screen after the intro, chosen when it is built: the language choice until a
// language is stored, then the main menu once a player exists, else the name entry.
CEngineState* NewStartupScreen()
{
    if (Language.NoneChosen())
        return new (std::nothrow) CGuiLanguage;
    if (!Players.empty()) {
        // Scores are read on this route only; the STATE_MAINMENU case builds the same menu without
        // loading them.
        LoadHighscores();
        return new (std::nothrow) CGuiMenu;
    }
    return new (std::nothrow) CGuiEnterName;
}

}  // namespace

// The result has been constructed but its Init has not run. No pointer is kept here, so the caller
// must take charge of the object. Null means either an unknown id or, because of nothrow, a failed
// allocation, and the caller can't tell which.
CEngineState* CreateState(int id)
{
    switch (id) {
    case STATE_STARTUP:
        return NewStartupScreen();
    case STATE_MAINMENU:
        return new (std::nothrow) CGuiMenu;
    case STATE_INTRO:
        return new (std::nothrow) CIntro;
    case STATE_OPTIONS:
        return new (std::nothrow) CGuiOptions;
    case STATE_PLAYER:
        return new (std::nothrow) CGuiPlayer;
    case STATE_MULTIPLAYER:
        return new (std::nothrow) CGuiMenuMultiplayer;
    case STATE_MULTIPLAYER_HOST:
        return new (std::nothrow) CGuiMenuHost;
    case STATE_MULTIPLAYER_JOIN:
        return new (std::nothrow) CGuiMenuJoin;
    case STATE_HIGHSCORE:
        return new (std::nothrow) CGuiHighscore;
    case STATE_ENTERNAME:
        return new (std::nothrow) CGuiEnterName;
    case STATE_CONTINUE:
        return new (std::nothrow) CGuiContinue;
    case STATE_LOD:
        return new (std::nothrow) CGuiLod;
    case STATE_GAME:
        return new (std::nothrow) CGame;
    case STATE_HUD:
        return new (std::nothrow) CGuiHud;
    // A new screen needs its own case above, or its id ends here.
    default:
        return nullptr;
    }
}
