#pragma once
#include <cstdint>

#include "engine/core/CEngineState.h"
#include "game/field/CPlayField.h"
#include "game/state/CGuiHud.h"

// The state that runs a game: it starts a new game or continues the saved one, loads
// the levels of the pack one after another, reacts to the play field's events, folds
// each level's shot statistics into the running totals, grants extra lives, saves the
// game when the player leaves it and at every level start, and holds back an exit
// asked for while a message box shows.
class CGame : public CEngineState {
public:
    CGame() = default;
    ~CGame() override = default;

    void OnMessage(int id, intptr_t param) override;
    void OnDeactivate() override;
    bool OnEscape() override;
    bool Enter() override;
    void Leave() override;
    const char* GetName() override { return "CGame"; }
    void Render() override;
    void Update(float dt) override;

    // Loads the level CurrentLevel, or the next one when advance is set; past the end
    // of the pack the round is over.
    void LoadNextLevel(bool advance);
    // Writes both files of the saved game; false when no game may be saved now or the
    // files could not be written (the old pair then stays as it was). With showSaved,
    // a saved game shows the game-saved box and a failed save a box that says so.
    bool SaveCurrentGame(bool showSaved, bool quitAfter);
    // Reads the saved game into the running game and starts the level; a save that
    // can no longer be read starts a new game, and one whose board or field play cannot
    // have written starts its level again from the level file.
    void LoadSavedGame();

    CPlayField field;
    CGuiHud hud;

private:
    // A new game: the level CurrentLevel with the player as a new game has it.
    void StartFirstLevel();
    void FoldLevelStats();
    // Not in the editor's test-play, not while loading, after the first shot, before the end.
    bool MaySave() const;
    // The exits of the main-menu and exit commands, held while a box shows.
    void AskToLeave(bool quit);
    void ExitGame(bool quit);
    void GrantExtraLife();

    // A game whose first level is missing ends in the first update, where the
    // switch it asks for is not lost to the one that enters the game.
    uint8_t bEndRoundPending = 0;
};
