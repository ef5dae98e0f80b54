// Hands arbitrary bytes to the ball board as the board part of a saved game, writes it
// back and reads it again, then carries on the game from it: the effects the save
// left running and a few shots.
//
// Input: byte 0 holds the number of shots (low 2 bits), then two bytes per shot
// (aim, ball), then the saved board.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

constexpr const char* kSaveFile = "ply1.sav";
constexpr const char* kCopyFile = "ply2.sav";
constexpr float kStep = CEngine::fTimeStep;

std::string ScratchDir() { return ScratchBase() + "/zl_fuzz_saved_board_" + std::to_string(::getpid()); }

struct Scratch {
    Scratch()
    {
        CLog::Instance()->SetEnabled(false);
        ::mkdir(ScratchDir().c_str(), 0700);
        CFileManager::Instance()->MountFileSystem(ScratchDir());
        std::atexit([] {
            std::remove((ScratchDir() + "/" + kSaveFile).c_str());
            std::remove((ScratchDir() + "/" + kCopyFile).c_str());
            ::rmdir(ScratchDir().c_str());
        });
    }
    void Write(const uint8_t* data, size_t size) const
    {
        FILE* f = std::fopen((ScratchDir() + "/" + kSaveFile).c_str(), "wb");
        if (!f)
            std::abort();
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::vector<uint8_t> Read(const char* name) const
    {
        std::vector<uint8_t> bytes;
        FILE* f = std::fopen((ScratchDir() + "/" + name).c_str(), "rb");
        if (!f)
            std::abort();
        uint8_t buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(f);
        return bytes;
    }
};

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

void CheckGrid(const CBallBoard& board, const BallCell grid[BOARD_ROWS][BOARD_COLS])
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            const BallCell& cell = grid[r][c];
            Check(cell.type >= BALL_EMPTY && cell.type <= BALL_TYPE_LAST);
            Check(cell.frame >= 0 && cell.frame < BALL_FRAMES);
            Check(board.IsPlayable(c, r) || cell.IsEmpty());
        }
}

void CheckBoard(const CBallBoard& board)
{
    CheckGrid(board, board.cells);
    CheckGrid(board, board.marks);
    CheckGrid(board, board.connected);
    Check(board.iFreeRows >= 0 && board.iFreeRows <= BOARD_ROWS - 1);
}

CFile* Open(const char* name, int mode)
{
    CFile* file = CFileManager::Instance()->OpenFile(name, mode);
    Check(file != nullptr);
    return file;
}

// The play field's fixed steps while the effects or the falling balls run. A save
// may hold effects that never end (a multicoloured ball that does not move); the
// bound keeps such a board from stalling the run.
void Settle(CBallBoard& board)
{
    for (int step = 0; step < 20000; ++step) {
        const BoardActivity effects = board.UpdateEffects(kStep);
        const BoardActivity falling = board.UpdateFallingBalls(kStep);
        board.UpdateParticles(kStep);
        if (effects != BOARD_BUSY && falling != BOARD_BUSY)
            return;
    }
}

void PlayShot(CBallBoard& board, uint8_t aim, uint8_t ball)
{
    const int type = ball % 9 == 8 ? BALL_MULTICOLOUR : ball % 9;
    const float angle = (10.0f + 160.0f * static_cast<float>(aim) / 255.0f) * 3.14159265f / 180.0f;
    float pos[3] = {320.0f - 16.0f, 440.0f - 16.0f, 0.0f};
    float vel[3] = {750.0f * std::cos(angle), -750.0f * std::sin(angle), 0.0f};
    for (int step = 0; step < 2000; ++step) {
        for (int i = 0; i < 3; ++i)
            pos[i] += vel[i] * kStep;
        if (pos[0] >= 453.0f)
            vel[0] = -vel[0];
        if (pos[0] <= 155.0f)
            vel[0] = -vel[0];
        // A saved origin far off (or not a number) lets the ball leave the screen.
        if (!(pos[1] > -64.0f))
            return;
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
        CheckBoard(board);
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
    const int shots = data[0] & 3;
    const size_t header = 1 + 2 * static_cast<size_t>(shots);
    if (size < header)
        return 0;
    scratch.Write(data + header, size - header);

    CBallBoard board;
    board.SetHost(&host);
    board.vCellStep[0] = 32.0f;
    board.vCellStep[1] = 32.0f;
    CFile* file = Open(kSaveFile, FILEMODE_READ);
    board.ReadSavedBoard(file);
    CFileManager::Instance()->CloseFile(file);
    CheckBoard(board);

    // Saving the board that was read and reading that save gives the same save again.
    file = Open(kCopyFile, FILEMODE_CREATE);
    Check(board.WriteSavedBoard(file));
    CFileManager::Instance()->CloseFile(file);
    const std::vector<uint8_t> first = scratch.Read(kCopyFile);
    Check(first.size() == CBallBoard::SAVED_BOARD_SIZE);
    CBallBoard copy;
    file = Open(kCopyFile, FILEMODE_READ);
    copy.ReadSavedBoard(file);
    CFileManager::Instance()->CloseFile(file);
    file = Open(kCopyFile, FILEMODE_CREATE);
    Check(copy.WriteSavedBoard(file));
    CFileManager::Instance()->CloseFile(file);
    Check(scratch.Read(kCopyFile) == first);

    PlayerProfile player;
    CurrentPlayer = &player;
    Settle(board);
    CheckBoard(board);
    for (int i = 0; i < shots; ++i)
        PlayShot(board, data[1 + 2 * i], data[2 + 2 * i]);
    CurrentPlayer = nullptr;
    board.DeleteEffects();
    return 0;
}
