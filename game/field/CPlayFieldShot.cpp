// The shot from the launcher to its landing, and the dealing of the balls.
#include <cmath>
#include <utility>

#include "engine/core/Random.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/field/CPlayField.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"

namespace {

// Carries a ball from dealing through flight to landing. ChooseNextBall moves the queued ball into
// the launcher and deals a new one from the colours CollectColours finds on the board. FireBall
// gives it a velocity, FlightStep moves it until the board reports a hit, and Land places it,
// resolves matches and shows the score. bFlying, bBallLoaded and bShotLanded record how far the
// turn has come.
constexpr int COLOURS = 8;

}  // namespace

// Scales a random number to an index below n. For n = 3 a Random() of 32767 gives 2.99, cut to 2;
// without the 0.01 it would give 3, one past the end.
int CPlayField::DrawIndex(int n) const
{
    return static_cast<int>(static_cast<double>(Random()) / (32767.0 / (static_cast<double>(n) - 0.01)));
}

void CPlayField::FireBall(const float from[3], const float to[3])
{
    GameStarted = 1;
    ++Stats.iShots;
    if (CurrentPlayer)
        ++CurrentPlayer->iShots;
    fIdleTime = 0.0f;
    bCountdown = 0;
    SFX_FIRE_BALL.Play();
    // The shot counts towards the descent when fired, whatever it hits later.
    moveDownCounter.CountShot();
    bFlying = 1;
    bShotLanded = 0;
    vBallPos[0] = from[0] - 16.0f;
    vBallPos[1] = from[1] - 16.0f;
    vBallPos[2] = from[2];
    const float d[3] = {to[0] - vBallPos[0], to[1] - vBallPos[1], to[2] - vBallPos[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A shot aimed at its own start point has no direction: it keeps the last one.
    if (length > 0.0f && std::isfinite(length)) {
        // Scales the direction to BALL_SPEED: an offset of (30, -40, 0) has length 50 and gives
        // 0.6 and -0.8 times the speed.
        for (int i = 0; i < 3; ++i)
            vBallVel[i] = d[i] / length * BALL_SPEED;
        const float planar = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        // Only a direction within the plane is remembered, so the fallback below has an x and y to
        // work with.
        if (planar > 0.0f) {
            vLastDir[0] = d[0] / planar;
            vLastDir[1] = d[1] / planar;
        }
    } else {
        vBallVel[0] = vLastDir[0] * BALL_SPEED;
        vBallVel[1] = vLastDir[1] * BALL_SPEED;
        vBallVel[2] = 0.0f;
    }
}

void CPlayField::FlightStep(float dt)
{
    for (int i = 0; i < 3; ++i)
        vBallPos[i] += vBallVel[i] * dt;
    if (vBallPos[0] >= WALL_RIGHT)
        vBallVel[0] = -vBallVel[0];
    if (vBallPos[0] <= WALL_LEFT)
        vBallVel[0] = -vBallVel[0];
    int col = 0, row = 0;
    if (!board.HitTest(vBallPos, col, row))
        return;
    bFlying = 0;
    // A negative cell means that no place was found. The landed flag is still set, or the turn
    // would wait for this ball.
    if (col < 0 || row < 0) {
        // A full grid: the ball falls away and the turn goes on as after a landing.
        board.DropShotBall(vBallPos, iBallType, iBallFrame);
        bBallLoaded = 0;
        bShotLanded = 1;
        return;
    }
    Land(col, row);
}

void CPlayField::Land(int col, int row)
{
    // Special neighbours get the ball first. If the board handles it there, the ball is used up
    // without being placed or scored here.
    if (board.LandNextToSpecials(col, row, iBallType, iBallFrame)) {
        bBallLoaded = 0;
        return;
    }
    bShotLanded = 1;
    bBallLoaded = 0;
    // The ball must be in the grid before ResolveMatch looks for its group.
    board.SetCell(iBallType, iBallFrame, col, row);
    board.ResolveMatch(iBallType, iBallFrame, col, row);
    // A shot that scores nothing ends here, so iHits counts only scoring shots, against the iShots
    // counted in FireBall.
    if (!CurrentPlayer || CurrentPlayer->ShotScore() <= 0)
        return;
    float x = 0.0f, y = 0.0f;
    board.CellCentre(col, row, x, y);
    floatingTexts.AddNumber(CurrentPlayer->iRemovalScore, static_cast<int>(x), static_cast<int>(y));
    ++Stats.iHits;
    ShowCombo(x, y);
}

void CPlayField::CollectColours()
{
    if (iNextType == -1)
        for (int32_t& count : iDealCount)
            count = 0;
    // Only the eight plain colours are counted; special balls on the board never make a colour
    // eligible.
    int counts[COLOURS] = {};
    for (const auto& line : board.cells)
        for (const BallCell& cell : line)
            if (cell.type >= 0 && cell.type < COLOURS)
                ++counts[cell.type];
    iPresentCount = 0;
    for (int c = 0; c < COLOURS; ++c)
        if (counts[c] > 0)
            iPresentColours[iPresentCount++] = c;
    // With fewer than three colours there is too little choice to balance, so all of them are
    // preferred.
    if (iPresentCount < 3) {
        iPreferredCount = iPresentCount;
        for (int i = 0; i < iPresentCount; ++i)
            iPreferred[i] = iPresentColours[i];
        return;
    }
    // Colours dealt less than three times more often than the rarest stay preferred. With deal
    // counts 5, 6 and 9 the limit is 8, so the third is left out until the others catch up.
    int least = 1000;
    for (int i = 0; i < iPresentCount; ++i)
        least = std::min(least, iDealCount[iPresentColours[i]]);
    iPreferredCount = 0;
    for (int i = 0; i < iPresentCount; ++i)
        if (iDealCount[iPresentColours[i]] < least + 3)
            iPreferred[iPreferredCount++] = iPresentColours[i];
}

void CPlayField::ChooseNextBall()
{
    // Must come first: it reads iNextType to decide on resetting the counts and fills the lists
    // used below.
    CollectColours();
    bFlying = 0;
    vBallPos[0] = LAUNCHER_POS[0] - 16.0f;
    vBallPos[1] = LAUNCHER_POS[1] - 16.0f;
    vBallPos[2] = LAUNCHER_POS[2];
    // The joker takes the launcher for one turn and leaves the queued ball untouched for the next.
    if (bJokerLoaded) {
        bJokerLoaded = 0;
        iBallType = BALL_MULTICOLOUR;
        iBallFrame = 0;
        return;
    }
    if (iPresentCount == 0) {
        iBallType = 0;
        iBallFrame = 0;
        iNextType = 0;
        iNextFrame = 0;
        ++iDealCount[0];
        return;
    }
    // At the start of a level this fills the queue, and the step below moves that ball straight
    // into the launcher.
    if (iNextType == -1) {
        iNextType = iPresentColours[DrawIndex(iPresentCount)];
        iNextFrame = 0;
        iStreak = 1;
        iLastDealt = iNextType;
        ++iDealCount[iNextType];
    }
    // The queued colour may have been cleared from the board since it was dealt; such a ball is
    // replaced by a preferred colour.
    bool nextPresent = false;
    for (int i = 0; i < iPresentCount; ++i)
        nextPresent = nextPresent || iPresentColours[i] == iNextType;
    if (iNextType == BALL_MULTICOLOUR || nextPresent) {
        iBallType = iNextType;
        iBallFrame = iNextFrame;
    } else {
        iBallType = iPreferred[DrawIndex(iPreferredCount)];
        iBallFrame = 0;
        iStreak = 1;
        iLastDealt = iNextType;
    }
    const int i = DrawIndex(iPreferredCount);
    iNextType = iPreferred[i];
    iNextFrame = 0;
    if (iPresentCount > 1) {
        if (iNextType == iLastDealt) {
            ++iStreak;
            // A differing deal sets the streak to 0, so one repeat passes and a second is swapped
            // for a neighbour in the list. With preferred colours 0, 2, 5, index 1 changes to 5
            // and index 2 back to 2.
            if (iStreak >= 2) {
                if (i + 1 < iPreferredCount)
                    iNextType = iPreferred[i + 1];
                else if (i > 0)
                    iNextType = iPreferred[i - 1];
                else if (i + 1 < iPresentCount)
                    iNextType = iPresentColours[i + 1];
                iStreak = 1;
                iLastDealt = iNextType;
            }
        } else {
            iStreak = 0;
            iLastDealt = iNextType;
        }
    }
    if (iNextType >= 0 && iNextType < COLOURS)
        ++iDealCount[iNextType];
}

// Replaces the ball in the launcher but not the queued one. The flag stays set until
// ChooseNextBall uses it up.
void CPlayField::LoadJokerBall()
{
    bJokerLoaded = 1;
    iBallType = BALL_MULTICOLOUR;
    bFlying = 0;
    vBallPos[0] = LAUNCHER_POS[0] - 16.0f;
    vBallPos[1] = LAUNCHER_POS[1] - 16.0f;
}

// Types not listed, such as the plain colours, make no sound here.
void CPlayField::PlayPowerupSound(int type)
{
    switch (type) {
    case BALL_EXPLOSION: SFX_POWERUP_EXPLOSION.Play(); break;
    case BALL_CHANGE_COLOUR: SFX_POWERUP_CHANGECOLOR.Play(); break;
    case BALL_ARROW_LEFT:
    case BALL_ARROW_RIGHT: SFX_POWERUP_ARROW.Play(); break;
    case BALL_MULTICOLOUR: SFX_POWERUP_MULTICOLORBALL.Play(); break;
    default: break;
    }
}
