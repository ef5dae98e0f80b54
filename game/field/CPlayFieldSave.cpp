// The field's part of the saved game: its turn state (offsets 58 to 244 of the save
// file), the descent counter, and the whole saved board in the board file.
#include <algorithm>
#include <cmath>

#include "engine/files/FileFields.h"
#include "game/field/CPlayField.h"

namespace {

constexpr int kColours = 8;
constexpr int kMaxDescent = 480;  // pixels: the board cannot move further than the screen

bool IsShotType(int32_t type) { return type >= 0 && type <= BALL_TYPE_LAST; }

// A ball type read back: a type the board knows, else the first colour; frame 0.
void SaneBall(int32_t& type, int32_t& frame, bool noneAllowed)
{
    if (!(IsShotType(type) || (noneAllowed && type == BALL_EMPTY)))
        type = 0;
    if (frame < 0 || frame >= BALL_FRAMES)
        frame = 0;
}

void SaneColourList(int32_t (&colours)[kColours], int32_t& count)
{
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

}  // namespace

void CPlayField::SaveState(CFile* file, CFile* boardFile)
{
    if (file) {
        using namespace filefields;
        WriteU8(file, bFlying);
        for (float v : vBallPos)
            WriteFloat(file, v);
        for (float v : vBallVel)
            WriteFloat(file, v);
        WriteI32(file, iBallType);
        WriteI32(file, iBallFrame);
        WriteI32(file, iNextType);
        WriteI32(file, iNextFrame);
        WriteU8(file, bPreview);
        WriteI32(file, iPreviewCol);
        WriteI32(file, iPreviewRow);
        for (int32_t v : iPresentColours)
            WriteI32(file, v);
        WriteI32(file, iPresentCount);
        for (int32_t v : iDealCount)
            WriteI32(file, v);
        for (int32_t v : iPreferred)
            WriteI32(file, v);
        WriteI32(file, iPreferredCount);
        WriteI32(file, iDescentPixels);
        for (uint8_t v : {bBallLoaded, bRoundOver, bClearing, bJokerLoaded, bWarning, bNextBallPending})
            WriteU8(file, v);
        WriteI32(file, iStreak);
        WriteI32(file, iLastDealt);
        for (uint8_t v : {bTextsLive, bParticlesLive, bSweeping, bSweepDone, bLevelCleared, bShotLanded, bDescending})
            WriteU8(file, v);
        WriteI32(file, iDescentLeft);
        WriteFloat(file, fDescentTimer);
    }
    moveDownCounter.Save(file);
    if (boardFile)
        board.WriteSavedBoard(boardFile);
}

bool CPlayField::LoadState(CFile* file, CFile* boardFile)
{
    // The board first: when play cannot have written it, nothing of the saved field
    // is taken either.
    board.ClearCells();
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            board.marks[r][c] = board.connected[r][c] = BallCell{};
    if (boardFile && !board.ReadSavedBoard(boardFile))
        return false;
    if (file) {
        using namespace filefields;
        ReadU8(file, &bFlying);
        for (float& v : vBallPos)
            ReadFloat(file, &v);
        for (float& v : vBallVel)
            ReadFloat(file, &v);
        ReadI32(file, &iBallType);
        ReadI32(file, &iBallFrame);
        ReadI32(file, &iNextType);
        ReadI32(file, &iNextFrame);
        ReadU8(file, &bPreview);
        ReadI32(file, &iPreviewCol);
        ReadI32(file, &iPreviewRow);
        for (int32_t& v : iPresentColours)
            ReadI32(file, &v);
        ReadI32(file, &iPresentCount);
        for (int32_t& v : iDealCount)
            ReadI32(file, &v);
        for (int32_t& v : iPreferred)
            ReadI32(file, &v);
        ReadI32(file, &iPreferredCount);
        ReadI32(file, &iDescentPixels);
        for (uint8_t* v : {&bBallLoaded, &bRoundOver, &bClearing, &bJokerLoaded, &bWarning, &bNextBallPending})
            ReadU8(file, v);
        ReadI32(file, &iStreak);
        ReadI32(file, &iLastDealt);
        for (uint8_t* v : {&bTextsLive, &bParticlesLive, &bSweeping, &bSweepDone, &bLevelCleared, &bShotLanded,
                           &bDescending})
            ReadU8(file, v);
        ReadI32(file, &iDescentLeft);
        ReadFloat(file, &fDescentTimer);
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
    iDescentPixels = std::clamp(iDescentPixels, 0, kMaxDescent);
    iDescentLeft = std::clamp(iDescentLeft, 0, kMaxDescent);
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
