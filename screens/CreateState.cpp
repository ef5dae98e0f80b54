#include "screens/CreateState.h"

#include <new>

#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/editor/CEditor.h"
#include "game/editor/CGuiEditor.h"
#include "game/state/CGame.h"
#include "game/state/CGuiHud.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"
#include "screens/CIntro.h"

namespace {

// The screen after the intro, chosen when it is built: the language choice until a
// language is stored, then the main menu once a player exists, else the name entry.
// Those three screens are not part of this build yet, so each choice builds nothing.
CEngineState* NewStartupScreen()
{
    if (Language.NoneChosen())
        return nullptr;
    if (!Players.empty()) {
        LoadHighscores();
        return nullptr;
    }
    return nullptr;
}

}  // namespace

CEngineState* CreateState(int id)
{
    switch (id) {
    case STATE_STARTUP:
        return NewStartupScreen();
    case STATE_INTRO:
        return new (std::nothrow) CIntro;
    case STATE_GAME:
        return new (std::nothrow) CGame;
    case STATE_HUD:
        return new (std::nothrow) CGuiHud;
    case STATE_EDITOR:
        return new (std::nothrow) CEditor;
    case STATE_EDITOR_GUI:
        return new (std::nothrow) CGuiEditor;
    default:
        return nullptr;
    }
}
