// Hands arbitrary bytes to the ball board as a level file from the "levels" folder,
// saves and reloads it, then plays a few shots on whatever board it made.
//
// Input: byte 0 holds the number of shots (low 3 bits), then two bytes per shot
// (aim, ball), then the level file itself.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/CEngine.h"
#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CBallBoard.h"
#include "game/field/CBoardHost.h"
#include "game/field/CFloatingTextList.h"

namespace {

// Saved files are flushed to disk on closing; a memory-backed folder keeps the runs fast.
std::string ScratchBase()
{
    struct stat st;
    const bool shm = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
    return shm ? "/dev/shm" : "/tmp";
}

constexpr const char* kLevelFile = "fuzz.lvl";
constexpr const char* kCopyFile = "copy.lvl";
constexpr float kStep = CEngine::fTimeStep;

std::string ScratchRoot() { return ScratchBase() + "/zl_fuzz_level_" + std::to_string(::getpid()); }
// The board asks the file system whose mounted path names "levels".
std::string LevelDir() { return ScratchRoot() + "/levels"; }

struct Scratch {
    Scratch()
    {
        CLog::Instance()->SetEnabled(false);
        ::mkdir(ScratchRoot().c_str(), 0700);
        ::mkdir(LevelDir().c_str(), 0700);
        CFileManager::Instance()->MountFileSystem(LevelDir());
        std::atexit([] {
            std::remove((LevelDir() + "/" + kLevelFile).c_str());
            std::remove((LevelDir() + "/" + kCopyFile).c_str());
            ::rmdir(LevelDir().c_str());
            ::rmdir(ScratchRoot().c_str());
        });
    }
    void Write(const uint8_t* data, size_t size) const
    {
        FILE* f = std::fopen((LevelDir() + "/" + kLevelFile).c_str(), "wb");
        if (!f)
            std::abort();
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
};

// The play field's part in a shot, without drawing or sound.
class CQuietHost final : public CBoardHost {
public:
    void PlayPowerupSound(int) override {}
    void ShowCombo(float, float) override {}
    CFloatingTextList* FloatingTexts() override { return &texts; }
    void PlaySound(CSoundEffect&) override {}
    void BroadcastMessage(int, intptr_t) override {}

    CFloatingTextList texts;
};

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckCells(const CBallBoard& board)
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const BallCell& cell = board.cells[r][c];
            Check(cell.type >= BALL_EMPTY && cell.type <= BALL_TYPE_LAST);
            Check(cell.frame >= 0 && cell.frame < BALL_FRAMES);
            Check(board.IsPlayable(c, r) || cell.IsEmpty());
            Check(!cell.IsEmpty() || cell.frame == 0);
        }
}

// Runs the effects and the falling balls to their end, as the play field's fixed steps do.
void Settle(CBallBoard& board)
{
    for (int step = 0; step < 20000; ++step) {
        const BoardActivity effects = board.UpdateEffects(kStep);
        const BoardActivity falling = board.UpdateFallingBalls(kStep);
        board.UpdateParticles(kStep);
        if (effects != BOARD_BUSY && falling != BOARD_BUSY)
            return;
    }
    // A level the game made itself never keeps its effects running this long.
    Check(false);
}

// Fires from the launcher at an angle between 10 and 170 degrees, flies with the
// walls' bounces and lands as the play field does.
void PlayShot(CBallBoard& board, uint8_t aim, uint8_t ball)
{
    const int type = ball % 9 == 8 ? BALL_MULTICOLOUR : ball % 9;
    const float angle = (10.0f + 160.0f * static_cast<float>(aim) / 255.0f) * 3.14159265f / 180.0f;
    float pos[3] = {320.0f - 16.0f, 440.0f - 16.0f, 0.0f};
    float vel[3] = {750.0f * std::cos(angle), -750.0f * std::sin(angle), 0.0f};
    for (int step = 0; step < 5000; ++step) {
        for (int i = 0; i < 3; ++i)
            pos[i] += vel[i] * kStep;
        if (pos[0] >= 453.0f)
            vel[0] = -vel[0];
        if (pos[0] <= 155.0f)
            vel[0] = -vel[0];
        int col = 0, row = 0;
        if (!board.HitTest(pos, col, row))
            continue;
        if (col < 0 || row < 0) {
            board.DropShotBall(pos, type, 0);
        } else {
            Check(board.IsPlayable(col, row) && board.cells[row][col].IsEmpty());
            if (!board.LandNextToSpecials(col, row, type, 0)) {
                board.SetCell(type, 0, col, row);
                board.ResolveMatch(type, 0, col, row);
            }
        }
        Settle(board);
        CheckCells(board);
        return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Scratch scratch;
    static CQuietHost host;
    if (size < 1)
        return 0;
    const int shots = data[0] & 7;
    const size_t header = 1 + 2 * static_cast<size_t>(shots);
    if (size < header)
        return 0;
    scratch.Write(data + header, size - header);

    CBallBoard board;
    board.SetHost(&host);
    board.vOrigin[0] = 160.0f;
    board.vOrigin[1] = 32.0f;
    board.vCellStep[0] = 32.0f;
    board.vCellStep[1] = 32.0f;
    Check(board.LoadLevel(kLevelFile));
    CheckCells(board);

    // The editor's save writes the board back; loading that gives the same board.
    Check(board.SaveLevel(kCopyFile));
    CBallBoard copy;
    Check(copy.LoadLevel(kCopyFile));
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            Check(copy.cells[r][c] == board.cells[r][c]);

    PlayerProfile player;
    CurrentPlayer = &player;
    for (int i = 0; i < shots; ++i)
        PlayShot(board, data[1 + 2 * i], data[2 + 2 * i]);
    CurrentPlayer = nullptr;
    board.DeleteEffects();
    return 0;
}
