// The field's part of the saved game: its turn state (offsets 58 to 244 of the save
// file), the descent counter, and the whole saved board in the board file.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/CLog.h"
#include "engine/files/CMemoryFile.h"
#include "engine/files/FileFields.h"
#include "game/field/CPlayField.h"

namespace {

constexpr int kColours = 8;

bool IsShotType(int32_t type) { return type >= 0 && type <= BALL_TYPE_LAST; }

// A ball type read back: a type the board knows, else the first colour; frame 0.
void SaneBall(int32_t& type, int32_t& frame, bool noneAllowed)
{
    // A missing ball is accepted only where the caller allows it, which is the queued ball; the
    // ball in the launcher must have a real type.
    if (!(IsShotType(type) || (noneAllowed && type == BALL_EMPTY)))
        type = 0;
    if (frame < 0 || frame >= BALL_FRAMES)
        frame = 0;
}

void SaneColourList(int32_t (&colours)[kColours], int32_t& count)
{
    // Entries beyond the count are clamped as well, because each may later serve as an index into
    // iDealCount. A count of 12 becomes 8, and a colour of 9 becomes 7.
    count = std::clamp(count, 0, kColours);
    for (int32_t& c : colours)
        c = std::clamp(c, 0, kColours - 1);
}

bool AllFinite(const float (&v)[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// Every shot flies at the shot speed and rises steeply, since the cursor stays at
// least 48 pixels above the launcher and at most 320 beside it; the walls turn only
// its x. A flight read back is taken when it is one of those (within a margin).
bool FlightOfAShot(const float (&v)[3])
{
    const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return std::fabs(speed - CPlayField::BALL_SPEED) <= 0.01f * CPlayField::BALL_SPEED &&
           v[1] <= -0.1f * CPlayField::BALL_SPEED;
}

// The field's part of the save file (offsets 58 to 244) in its order, handed to a
// writer (from a const field) or a reader, so both sides keep one order.
struct TurnWriter {
    CFile* file;
    void U8(uint8_t v) { filefields::WriteU8(file, v); }
    void I32(int32_t v) { filefields::WriteI32(file, v); }
    void F32(float v) { filefields::WriteFloat(file, v); }
};
struct TurnReader {
    CFile* file;
    void U8(uint8_t& v) { filefields::ReadU8(file, &v); }
    void I32(int32_t& v) { filefields::ReadI32(file, &v); }
    void F32(float& v) { filefields::ReadFloat(file, &v); }
};

template <class Field, class Io>
void TurnFields(Field& f, Io& io)
{
    io.U8(f.bFlying);
    for (auto* vector : {&f.vBallPos, &f.vBallVel})
        for (auto& v : *vector)
            io.F32(v);
    for (auto* v : {&f.iBallType, &f.iBallFrame, &f.iNextType, &f.iNextFrame})
        io.I32(*v);
    io.U8(f.bPreview);
    io.I32(f.iPreviewCol);
    io.I32(f.iPreviewRow);
    for (auto& v : f.iPresentColours)
        io.I32(v);
    io.I32(f.iPresentCount);
    for (auto* list : {&f.iDealCount, &f.iPreferred})
        for (auto& v : *list)
            io.I32(v);
    io.I32(f.iPreferredCount);
    io.I32(f.iDescentPixels);
    for (auto* flag : {&f.bBallLoaded, &f.bRoundOver, &f.bClearing, &f.bJokerLoaded, &f.bWarning, &f.bNextBallPending})
        io.U8(*flag);
    io.I32(f.iStreak);
    io.I32(f.iLastDealt);
    for (auto* flag : {&f.bTextsLive, &f.bParticlesLive, &f.bSweeping, &f.bSweepDone, &f.bLevelCleared, &f.bShotLanded,
                       &f.bDescending})
        io.U8(*flag);
    io.I32(f.iDescentLeft);
    io.F32(f.fDescentTimer);
}

}  // namespace

void CPlayField::SaveState(CFile* file, CFile* boardFile)
{
    if (file)
        WriteTurnState(file);
    moveDownCounter.Save(file);
    if (boardFile)
        board.WriteSavedBoard(boardFile);
}

bool CPlayField::LoadState(CFile* file, CFile* boardFile)
{
    // The board first: when play cannot have written it, nothing of the saved field
    // is taken either.
    ClearSavedBoard();
    if (boardFile && !board.ReadSavedBoard(boardFile))
        return false;
    if (file) {
        // The field as it stands, put back should its descent not be the board's.
        CMemoryFile before;
        WriteTurnState(&before);
        ReadTurnState(file);
        if (const std::string fault = DescentFault(); !fault.empty()) {
            CLog::Instance()->Printf("CPlayField::LoadState FAILED, %s", fault.c_str());
            before.Rewind();
            ReadTurnState(&before);
            ClearSavedBoard();
            return false;
        }
        SanitiseLoadedState();
        FitDarkPanel();
        sprCeilingEdge.MoveBy(0.0f, static_cast<float>(iDescentPixels));
        sprCeilingFill.SetPosition(157.0f, 0.0f);
        sprCeilingFill.SetSize(326.0f, static_cast<float>(iDescentPixels));
    }
    moveDownCounter.Load(file);
    moveDownCounter.iShots = std::max(moveDownCounter.iShots, 0);
    moveDownCounter.bLimitReached = moveDownCounter.bLimitReached ? 1 : 0;
    return true;
}

void CPlayField::ClearSavedBoard()
{
    board.ClearCells();
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            board.marks[r][c] = board.connected[r][c] = BallCell{};
}

void CPlayField::WriteTurnState(CFile* file) const
{
    TurnWriter writer{file};
    TurnFields(*this, writer);
}

void CPlayField::ReadTurnState(CFile* file)
{
    TurnReader reader{file};
    TurnFields(*this, reader);
}

// Play lowers the grid and the ceiling together, by whole rows for the rows no longer
// free and 2 pixels a step while one more row descends, whose rest (2 to 28 pixels) is
// then still to go; a field saved with any other descent would draw its ceiling apart
// from its balls, or below the screen.
std::string CPlayField::DescentFault() const
{
    const int32_t row = static_cast<int32_t>(CBallBoard::ROW_HEIGHT);
    const int32_t rows = BOARD_ROWS - 1 - board.iFreeRows;
    // The board read has checked that its origin lies 0 to 26 even pixels below its row.
    const auto lowered = static_cast<int32_t>(board.vOrigin[1] - CBallBoard::LEVEL_ORIGIN[1]);
    const bool fits = bDescending
                          ? iDescentLeft >= 2 && iDescentLeft <= row && lowered + iDescentLeft == (rows + 1) * row
                          : iDescentLeft == 0 && lowered == rows * row;
    if (iDescentPixels == lowered && fits)
        return {};
    char text[128];
    std::snprintf(text, sizeof text, "a descent play does not leave: %d pixels with %d to go, the grid %d pixels down",
                  static_cast<int>(iDescentPixels), static_cast<int>(iDescentLeft), static_cast<int>(lowered));
    return text;
}

// Values from a file index arrays and steer the turn: each is brought into range.
void CPlayField::SanitiseLoadedState()
{
    SaneBall(iBallType, iBallFrame, false);
    SaneBall(iNextType, iNextFrame, true);
    SaneColourList(iPresentColours, iPresentCount);
    SaneColourList(iPreferred, iPreferredCount);
    for (int32_t& n : iDealCount)
        n = std::max(n, 0);
    iStreak = std::max(iStreak, 0);
    iLastDealt = std::clamp(iLastDealt, -1, kColours - 1);
    if (!std::isfinite(fDescentTimer) || fDescentTimer < 0.0f)
        fDescentTimer = 0.0f;
    bJokerLoaded = bJokerLoaded && iBallType == BALL_MULTICOLOUR ? 1 : 0;
    for (uint8_t* flag : {&bFlying, &bPreview, &bBallLoaded, &bRoundOver, &bClearing, &bWarning, &bNextBallPending,
                          &bTextsLive, &bParticlesLive, &bSweeping, &bSweepDone, &bLevelCleared, &bShotLanded,
                          &bDescending})
        *flag = *flag ? 1 : 0;
    // A ball that could never land (not a number, flying downwards, or slower or
    // flatter than any shot flies, which might take for ever) waits at the launcher
    // instead.
    if (!AllFinite(vBallPos) || !AllFinite(vBallVel) || (bFlying && !FlightOfAShot(vBallVel)) ||
        std::fabs(vBallPos[0]) > 2000.0f || std::fabs(vBallPos[1]) > 2000.0f) {
        bFlying = 0;
        vBallPos[0] = LAUNCHER_POS[0] - 16.0f;
        vBallPos[1] = LAUNCHER_POS[1] - 16.0f;
        vBallPos[2] = 0.0f;
        vBallVel[0] = vBallVel[1] = vBallVel[2] = 0.0f;
    }
    bFlying = bFlying && bBallLoaded ? 1 : 0;
}
