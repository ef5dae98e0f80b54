// Hands arbitrary bytes to the game as the player's saved game and board file,
// continues the game from them as the first game after the start of the program and
// plays 1000 fixed steps with a few shots: nothing read may index out of range, the
// game must keep stepping, and afterwards an exit must always lead out of it.
//
// Input: byte 0, then edits laid over a pair the game saved itself: three bytes
// each, a 16-bit place in the two files end to end (save file first, taken modulo
// their length) and a byte xor-ed onto it. The low 7 bits of byte 0 cut the save file
// short (0: it stays whole); with its high bit set the board file loses its last byte.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/files/FileFields.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "game/data/PlayerProfile.h"
#include "game/state/CGame.h"
#include "game/state/GameProgress.h"
#include "game/state/SavedGame.h"
#include "game/state/StateIds.h"
#include "platform/input/FakeInputSystem.h"
#include "screens/CreateState.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/SavedPair.h"

namespace {

using fuzz::Check;

constexpr int kSteps = 1000;

void WriteLevels(const fuzz::ScratchFolder& scratch)
{
    uint8_t level[BOARD_CELLS * 8];
    for (int n = 1; n <= 3; ++n) {
        for (int i = 0; i < BOARD_CELLS; ++i) {
            const int row = i / BOARD_COLS;
            filefields::PutI32(level + i * 8, row < 4 ? (i * 7 + n) % 9 : BALL_EMPTY);
            filefields::PutI32(level + i * 8 + 4, 0);
        }
        scratch.Write((std::to_string(n) + ".lvl").c_str(), level, sizeof level);
    }
}

bool IsLevelName(const std::string& name)
{
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".lvl") != 0)
        return false;
    for (size_t i = 0; i + 4 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

void CheckGame(const CGame& game)
{
    const CPlayField& f = game.field;
    Check(Difficulty >= 1 && Difficulty <= 5);
    Check(IsLevelName(CurrentLevelName));
    Check(f.iBallType >= 0 && f.iBallType <= BALL_TYPE_LAST);
    Check(f.iNextType >= -1 && f.iNextType <= BALL_TYPE_LAST);
    Check(f.iPresentCount >= 0 && f.iPresentCount <= 8 && f.iPreferredCount >= 0 && f.iPreferredCount <= 8);
    Check(CurrentPlayer->iScore >= 0 && CurrentPlayer->iLives >= -1);
}

// Starts a game, marks it as started and saves it: the pair the inputs edit.
void MakeBaseline(const fuzz::ScratchFolder& scratch, std::vector<uint8_t>& save, std::vector<uint8_t>& board)
{
    CStateManager* main = CStateManager::MainInstance();
    main->SetPendingState(STATE_GAME);
    main->ApplyPending();
    auto* game = dynamic_cast<CGame*>(main->GetState(0));
    Check(game != nullptr);
    GameStarted = 1;
    game->field.bFlying = 1;
    game->field.vBallVel[1] = -CPlayField::BALL_SPEED;
    Check(game->SaveCurrentGame(false, false));
    main->ExitAll();
    main->SetPendingState(STATE_NO_CHANGE);
    save = scratch.Read("ply1.sav");
    board = scratch.Read("ply1.lvl");
    Check(save.size() == SAVE_FILE_SIZE && board.size() == CBallBoard::SAVED_BOARD_SIZE);
    // The pair the game wrote is one it continues: the board and the field load exactly.
    Check(IsUsableSaveImage(save));
    CPlayField loaded;
    Check(testsupport::SavedPairRoundTrip(save, board, loaded).empty());
}

// However the input left the game, it can be left: an exit asked for now reaches the
// main menu, or the highscore screen when the game has ended (the last box of a
// finished pack keeps it for 20 seconds), within a bounded time.
void CheckCanBeLeft(CGame& game, CStateManager* main)
{
    CStateManager* overlay = CStateManager::OverlayInstance();
    auto left = [&] { return main->GetPendingState() != STATE_NO_CHANGE || overlay->GetPendingState() != STATE_NO_CHANGE; };
    if (!left())
        game.OnEscape();
    CInput* input = CInput::Instance();
    for (int step = 0; step < 40 * 150 && !left(); ++step) {
        input->Update();
        main->UpdateAll(CEngine::fTimeStep);
    }
    Check(left());
}

// The player, and the progress as a new run of the program has it before its first game.
void ResetSession(PlayerProfile& player)
{
    player = PlayerProfile{};
    std::strcpy(player.szName, "Fuzz");
    std::strcpy(player.szSaveFile, "ply1.sav");
    std::strcpy(player.szLevelFile, "ply1.lvl");
    CurrentPlayer = &player;
    testsupport::ProgramStartProgress();
    Difficulty = 3;
    EditorMode = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The levels' folder is the data folder too: saves and levels side by side.
    static const fuzz::ScratchFolder scratch("saved_game", "levels");
    static bool ready = false;
    // Kept to the end of the process: the input layer outlives every static here.
    static auto* input = new std::shared_ptr<platform::input::FakeInputState>(
        std::make_shared<platform::input::FakeInputState>());
    static PlayerProfile player;
    static std::vector<uint8_t> baseSave, baseBoard;
    if (!ready) {
        WriteLevels(scratch);
        static auto* install = new platform::input::FakeInputInstall(*input);
        (void)install;
        CInput::Instance()->Create(nullptr, nullptr);
        CStateManager::SetStateFactory(CreateState);
        ResetSession(player);
        SetLevel(1);
        MakeBaseline(scratch, baseSave, baseBoard);
        ready = true;
    }
    if (size < 1)
        return 0;
    std::vector<uint8_t> save = baseSave, board = baseBoard;
    const size_t pair = save.size() + board.size();
    for (size_t at = 1; at + 3 <= size; at += 3) {
        const size_t place = (data[at] | data[at + 1] << 8) % pair;
        uint8_t& byte = place < save.size() ? save[place] : board[place - save.size()];
        byte ^= data[at + 2];
    }
    if (data[0] & 0x7F)
        save.resize(data[0] & 0x7F);
    if (data[0] & 0x80)
        board.pop_back();
    scratch.Write("ply1.sav", save.data(), save.size());
    scratch.Write("ply1.lvl", board.data(), board.size());

    ResetSession(player);
    ContinueSavedGame = 1;
    CStateManager* main = CStateManager::MainInstance();
    main->SetPendingState(STATE_GAME);
    main->ApplyPending();
    auto* game = dynamic_cast<CGame*>(main->GetState(0));
    Check(game != nullptr);
    Check(ContinueSavedGame == 0);
    CheckGame(*game);

    CMouseCursor* cursor = CMouseCursor::Instance();
    for (int step = 0; step < kSteps && main->GetState(0) == game; ++step) {
        // A shot now and then, aimed across the field.
        if (step % 97 == 0)
            (*input)->PressButton(0);
        else
            (*input)->ReleaseButton(0);
        cursor->vTip.x = 170.0f + static_cast<float>((step * 37) % 300);
        cursor->vTip.y = 60.0f;
        cursor->bMoved = 1;
        CInput::Instance()->Update();
        main->UpdateAll(CEngine::fTimeStep);
        CheckGame(*game);
    }
    (*input)->ReleaseButton(0);
    CheckCanBeLeft(*game, main);
    main->ExitAll();
    main->SetPendingState(STATE_NO_CHANGE);
    CStateManager::OverlayInstance()->SetPendingState(STATE_NO_CHANGE);
    CurrentPlayer = nullptr;
    return 0;
}
