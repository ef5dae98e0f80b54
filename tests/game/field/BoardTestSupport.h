/*
 * Gives board tests a CBallBoard wired to a host that appends each board request to a vector, so a
 * test drives the board and then inspects what it asked for. The fixture's constructor sets the
 * grid, host, current player, statistics and random seed before the test body runs, and its
 * destructor restores the global player pointer.
 */
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CBallBoard.h"
#include "game/field/CBoardHost.h"
#include "game/field/CFloatingTextList.h"
#include "game/state/CGameStats.h"

// Stands in for the play field: records what the board asks of it.
class RecordingHost : public CBoardHost {
public:
    void PlayPowerupSound(int type) override { powerups.push_back(type); }
    void ShowCombo(float x, float y) override { combos.emplace_back(x, y); }
    CFloatingTextList* FloatingTexts() override { return &texts; }
    void PlaySound(CSoundEffect& sound) override { sounds.push_back(&sound); }
    void BroadcastMessage(int id, intptr_t param) override { messages.emplace_back(id, param); }

    // Matches by address, so the argument must be the very object the board played, not an equal
    // copy.
    int CountSound(const CSoundEffect& sound) const
    {
        int n = 0;
        for (const CSoundEffect* s : sounds)
            n += s == &sound ? 1 : 0;
        return n;
    }

    std::vector<int> powerups;
    std::vector<std::pair<float, float>> combos;
    std::vector<const CSoundEffect*> sounds;
    std::vector<std::pair<int, intptr_t>> messages;
    CFloatingTextList texts;
};

// A board laid out as the play field lays it out, with a player to count for.
struct BoardFixture {
    BoardFixture()
    {
        board.vOrigin[0] = 160.0f;
        board.vOrigin[1] = 32.0f;
        board.vCellStep[0] = 32.0f;
        board.vCellStep[1] = 32.0f;
        board.SetHost(&host);
        // CurrentPlayer is global and outlives the fixture; without the saved value it would keep
        // pointing at a destroyed player.
        savedPlayer = CurrentPlayer;
        CurrentPlayer = &player;
        Stats.Reset();
        // A fixed seed makes the random choices repeat from run to run.
        SeedRandom(12345);
    }
    ~BoardFixture() { CurrentPlayer = savedPlayer; }

    // Places balls given as {col, row, type}.
    void Place(std::initializer_list<std::tuple<int, int, int>> balls)
    {
        for (const auto& [c, r, t] : balls)
            board.SetCell(t, 0, c, r);
    }
    int BallCount() const
    {
        int n = 0;
        for (const auto& row : board.cells)
            for (const BallCell& cell : row)
                n += cell.IsEmpty() ? 0 : 1;
        return n;
    }

    CBallBoard board;
    RecordingHost host;
    PlayerProfile player;
    PlayerProfile* savedPlayer = nullptr;
};
