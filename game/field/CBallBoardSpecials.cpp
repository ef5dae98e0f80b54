// Special balls: what a landing next to them sets off, and the effect step that
// carries the effects on until they all have ended.
#include <cmath>

#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/field/CBallBoard.h"
#include "game/field/CBoardHost.h"
#include "game/field/CFloatingTextList.h"
#include "game/state/CGameStats.h"
#include "game/state/StateIds.h"

namespace {

// Sets off the special balls around a landed shot and carries their lasting effects on over later
// calls. LandNextToSpecials records the neighbours and hands each special to ApplyPowerup, which
// changes the nearest cells at once and leaves behind colour marks, queued explosions, arrow
// sweeps or a joker flight. UpdateEffects steps these until none is left, drops the loose balls
// and reports the end once. Sweeps exist twice, as slots in sweeps and as the arrow flags and
// members, so the two are synced before and after sweeps change.
constexpr float SWEEP_PERIOD = 0.1f;
constexpr float FLASH_PERIOD = 0.5f;
constexpr float EXPLOSION_PERIOD = 0.05f;
// 320 * 0.1 gives 32 pixels per period. Changing this or SWEEP_PERIOD alone would let a sweep's
// pixel position drift away from the column it clears.
constexpr float ARROW_SPEED = 320.0f;  // pixels per second, one cell per period

bool IsSpecial(int type) { return type >= BALL_EXPLOSION && type <= BALL_MULTICOLOUR; }

// A timer read back from a saved game may hold anything; one that can never pass its
// period would keep the effects running for ever.
void KeepTimerSane(float& timer, float period)
{
    // Written as a negated test so that a NaN, for which every comparison is false, is reset too.
    // A timer exactly at its period is kept.
    if (!(timer >= 0.0f && timer <= period))
        timer = 0.0f;
}

}  // namespace

void CBallBoard::Play(CSoundEffect& sound)
{
    if (pHost)
        pHost->PlaySound(sound);
    else
        BoardPlaySound(sound);
}

// Copies the neighbours, in direction order, into out and returns how many there are, 0 to 6.
// Entries past the count are left untouched.
int CBallBoard::CollectSpecials(int col, int row, CellEvent out[6]) const
{
    int count = 0;
    for (int dir = 0; dir < 6; ++dir) {
        int nc = 0, nr = 0;
        if (!Neighbour(col, row, dir, nc, nr))
            continue;
        const BallCell& cell = cells[nr][nc];
        if (cell.type >= BALL_EXPLOSION)
            out[count++] = CellEvent{nc, nr, cell.type, cell.frame};
    }
    return count;
}

// Returns true when at least one special was set off. On false only the landing sound has been
// played, and placing the shot's ball is left to the caller.
bool CBallBoard::LandNextToSpecials(int col, int row, int shotType, int shotFrame)
{
    // The records are copies taken before any power-up runs. If an explosion and an arrow both
    // touch the landing cell, the arrow still goes off even though the explosion has already
    // queued its cell.
    CellEvent found[6];
    const int count = CollectSpecials(col, row, found);
    bool obstacle = false;
    bool special = false;
    for (int i = 0; i < count; ++i) {
        obstacle = obstacle || found[i].type == BALL_OBSTACLE;
        special = special || IsSpecial(found[i].type);
    }
    Play(obstacle ? SFX_BALL_HIT_OBSTACLE : SFX_BALL_STICK);
    if (!special)
        return false;

    if (CurrentPlayer)
        CurrentPlayer->iComboChain = 0;
    // These end up at the centre of the last ball handled in the loop, so a landing with several
    // specials shows one combo text, at that ball.
    float lastX = 0.0f, lastY = 0.0f;
    for (int i = 0; i < count; ++i) {
        const CellEvent& ev = found[i];
        if (ev.type == BALL_OBSTACLE)
            continue;
        if (pHost)
            pHost->PlayPowerupSound(ev.type);
        CellCentre(ev.column, ev.row, lastX, lastY);
        CFloatingTextList* texts = pHost ? pHost->FloatingTexts() : nullptr;
        if (texts)
            texts->AddNumber(250, static_cast<int>(lastX), static_cast<int>(lastY));
        if (CurrentPlayer)
            CurrentPlayer->AddPoints(250);
        // With an explosion or a colour change the shot stays as a ball in its cell; the others
        // leave only particles there. The ball has to be set before ApplyPowerup, which queues the
        // neighbours that are not empty, so that the explosion can take the shot's ball as well.
        if (ev.type == BALL_EXPLOSION || ev.type == BALL_CHANGE_COLOUR)
            SetCell(shotType, shotFrame, col, row);
        else
            EmitAtCell(col, row, 30);
        ApplyPowerup(ev, shotType);
    }
    // Counted once per landing: three specials give three times 250 points but one hit.
    Stats.iHits += 1;
    if (pHost)
        pHost->ShowCombo(lastX, lastY);
    return true;
}

void CBallBoard::ApplyPowerup(const CellEvent& special, int shotType)
{
    // The flags may have been changed from outside since the last effect step.
    SyncSweepsFromMembers();
    // The pending flashes and explosions share these timers, so a new special makes them wait a
    // full period again: an explosion 0.04 s into its 0.05 s starts over.
    fFlashTimer = 0.0f;
    fExplosionTimer = 0.0f;
    // Set even for a record that is turned away below. The next UpdateEffects then runs once more
    // and ends the effects if nothing else is pending.
    bEffects = 1;
    // A record from outside the grid sets off nothing.
    if (special.column < 0 || special.column >= BOARD_COLS || special.row < 0 || special.row >= BOARD_ROWS)
        return;
    switch (special.type) {
    case BALL_EXPLOSION: {
        // The score of what falls shows two rows below; the explosion itself stays put.
        iEffectCol = special.column;
        iEffectRow = special.row + 2;
        EmitAtCell(special.column, special.row, 30);
        SetCell(BALL_EMPTY, 0, special.column, special.row);
        // The neighbours are only queued here and go one per EXPLOSION_PERIOD, so six of them take
        // about 0.3 s. A special among them is merely replaced by an empty cell; it is not passed
        // to ApplyPowerup.
        for (int dir = 0; dir < 6; ++dir) {
            int nc = 0, nr = 0;
            if (Neighbour(special.column, special.row, dir, nc, nr) && !cells[nr][nc].IsEmpty())
                QueueExplosion(BALL_EMPTY, 0, nc, nr);
        }
        break;
    }
    case BALL_CHANGE_COLOUR:
        ChangeColour(special, shotType);
        break;
    case BALL_ARROW_LEFT:
        StartSweep(special, -1);
        break;
    case BALL_ARROW_RIGHT:
        StartSweep(special, +1);
        break;
    case BALL_MULTICOLOUR:
        SetCell(BALL_EMPTY, 0, special.column, special.row);
        EmitAtCell(special.column, special.row, 30);
        StartJokerFlight(special);
        break;
    default:
        break;
    }
    SyncMembersFromSweeps();
}

// Does not claim the slot: until the caller sets bRunning, a second call returns the same one.
CBallBoard::ArrowSweep& CBallBoard::FreeSweep()
{
    for (ArrowSweep& sweep : sweeps)
        if (!sweep.bRunning)
            return sweep;
    // Only a landing with more arrows around it than a cell has neighbours gets here.
    return sweeps[MAX_SWEEPS - 1];
}

bool CBallBoard::SweepRuns(int step) const
{
    for (const ArrowSweep& sweep : sweeps)
        if (sweep.bRunning && sweep.iStep == step)
            return true;
    return false;
}

void CBallBoard::StopSweeps()
{
    for (ArrowSweep& sweep : sweeps)
        sweep.bRunning = false;
}

// Empties the arrow's own cell at once and aims the sweep at the column beside it. The pixel
// position starts at the arrow's corner, so it reaches that column just as the first period runs
// out and the column is cleared.
void CBallBoard::StartSweep(const CellEvent& special, int step)
{
    ArrowSweep& sweep = FreeSweep();
    sweep.bRunning = true;
    sweep.iStep = step;
    sweep.fTimer = 0.0f;
    sweep.iCol = special.column;
    sweep.iRow = special.row;
    CellCorner(special.column, special.row, sweep.fX, sweep.fY);
    SetCell(BALL_EMPTY, 0, special.column, special.row);
    EmitAtCell(special.column, special.row, 30);
    sweep.iCol += step;
    iEffectCol = sweep.iCol;
    iEffectRow = sweep.iRow;
    // A left arrow in column 0 gets column -1 here and has nothing to sweep. It ends at once, and
    // since no step will follow for it, the balls that hung on it are dropped now.
    if (sweep.iCol < 0 || sweep.iCol >= BOARD_COLS) {
        sweep.bRunning = false;
        DropFloating();
    }
}

// Throws away whatever is pending without finishing it: queued explosions no longer empty their
// cells, and cells already recoloured stay so.
void CBallBoard::StopEffects()
{
    colourMarks.clear();
    explosionQueue.clear();
    fallingBalls.clear();
    StopSweeps();
    bEffects = 0;
    bFalling = 0;
    // The flags have to go together with the sweeps, because SyncSweepsFromMembers would start a
    // sweep again for a flag left set.
    bArrowLeft = 0;
    bArrowRight = 0;
    bJokerFlight = 0;
    fFlashTimer = 0.0f;
    fExplosionTimer = 0.0f;
    fArrowTimer = 0.0f;
    iEffectCol = 0;
    iEffectRow = 0;
}

// The new type is written at once to the special and to each neighbour that is not empty, whatever
// its type. The marks only record the neighbours and keep the effects running until FLASH_PERIOD
// has passed.
void CBallBoard::ChangeColour(const CellEvent& special, int newType)
{
    SetCell(newType, 0, special.column, special.row);
    for (int dir = 0; dir < 6; ++dir) {
        int nc = 0, nr = 0;
        if (!Neighbour(special.column, special.row, dir, nc, nr) || cells[nr][nc].IsEmpty())
            continue;
        cells[nr][nc] = BallCell{newType, 0};
        colourMarks.push_back(std::make_unique<CellEvent>(CellEvent{nc, nr, newType, 0}));
    }
}

// type and frame are what the cell will hold after its turn. Duplicates are not filtered: a ball
// between two explosions is queued twice and takes up two periods.
void CBallBoard::QueueExplosion(int type, int frame, int col, int row)
{
    explosionQueue.push_back(std::make_unique<CellEvent>(CellEvent{col, row, type, frame}));
}

// There is one flight at a time; a second joker ball set off before arrival restarts it from its
// own cell.
void CBallBoard::StartJokerFlight(const CellEvent& special)
{
    bJokerFlight = 1;
    CellCorner(special.column, special.row, vJokerPos[0], vJokerPos[1]);
    vJokerPos[2] = 0.0f;
    for (int i = 0; i < 3; ++i)
        vJokerTarget[i] = JOKER_TARGET[i];
    float d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = vJokerTarget[i] - vJokerPos[i];
    const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Scales the direction to JOKER_SPEED: an offset of (3, 4, 0) has length 5 and gives 0.6 and
    // 0.8 of the speed. A zero length would divide by zero; with no velocity the flight counts as
    // arrived in the next step.
    for (int i = 0; i < 3; ++i)
        vJokerVel[i] = len > 0.0f ? d[i] / len * JOKER_SPEED : 0.0f;
}

// Returns true when a ball was removed and the sweep goes on, which makes UpdateEffects drop what
// hung on it.
bool CBallBoard::StepSweep(ArrowSweep& sweep, float dt)
{
    const int step = sweep.iStep;
    sweep.fX += static_cast<float>(step) * ARROW_SPEED * dt;
    sweep.fTimer += dt;
    if (!(sweep.fTimer > SWEEP_PERIOD))
        return false;
    // Keeps the remainder, so the pace does not depend on the step size: 0.095 + 0.01 leaves
    // 0.005. One call clears at most one cell, and a longer step is caught up in the calls after
    // it.
    sweep.fTimer -= SWEEP_PERIOD;
    bool removed = false;
    BallCell* cell = Cell(sweep.iCol, sweep.iRow);
    if (!cell->IsEmpty()) {
        EmitAtCell(sweep.iCol, sweep.iRow, 30);
        Play(SFX_POWERUP_ARROW_EACH_BALL_HIT);
        *cell = BallCell{};
        removed = true;
    }
    sweep.iCol += step;
    iEffectCol = sweep.iCol;
    iEffectRow = sweep.iRow;
    if (sweep.iCol < 0 || sweep.iCol >= BOARD_COLS) {
        sweep.bRunning = false;
        return false;
    }
    return removed;
}

void CBallBoard::SyncSweepsFromMembers()
{
    // The flags are what the saved game and the play field see: a flag set without a
    // running sweep (a continued game) restarts that sweep from the saved cell; a flag
    // cleared from outside stops it.
    auto sync = [&](int step, uint8_t flag) {
        if (!flag) {
            for (ArrowSweep& sweep : sweeps)
                if (sweep.iStep == step)
                    sweep.bRunning = false;
            return;
        }
        // A sweep that already runs keeps its own position and timer; the members are read only to
        // start a missing one.
        if (SweepRuns(step))
            return;
        ArrowSweep& sweep = FreeSweep();
        sweep.bRunning = true;
        sweep.iStep = step;
        sweep.fTimer = fArrowTimer;
        KeepTimerSane(sweep.fTimer, SWEEP_PERIOD);
        sweep.iCol = iEffectCol < -1 ? -1 : (iEffectCol > BOARD_COLS ? BOARD_COLS : iEffectCol);
        sweep.iRow = iEffectRow < 0 ? 0 : (iEffectRow >= BOARD_ROWS ? BOARD_ROWS - 1 : iEffectRow);
        sweep.fX = std::isfinite(fArrowX) ? fArrowX : 0.0f;
        sweep.fY = std::isfinite(fArrowY) ? fArrowY : 0.0f;
    };
    sync(-1, bArrowLeft);
    sync(+1, bArrowRight);
}

// Has to follow every change to the sweeps. A running sweep whose flag is still 0 would be stopped
// by the next SyncSweepsFromMembers, and a finished one whose flag is still 1 would be started
// again.
void CBallBoard::SyncMembersFromSweeps()
{
    bArrowLeft = SweepRuns(-1) ? 1 : 0;
    bArrowRight = SweepRuns(+1) ? 1 : 0;
    // The saved game has room for one sweep: the first left one, else the first right.
    const ArrowSweep* shown = nullptr;
    for (int step : {-1, +1})
        for (const ArrowSweep& sweep : sweeps)
            if (!shown && sweep.bRunning && sweep.iStep == step)
                shown = &sweep;
    if (shown) {
        fArrowTimer = shown->fTimer;
        fArrowX = shown->fX;
        fArrowY = shown->fY;
    } else {
        fArrowTimer = 0.0f;
    }
}

BoardActivity CBallBoard::UpdateEffects(float dt)
{
    if (!bEffects)
        return BOARD_IDLE;
    SyncSweepsFromMembers();
    KeepTimerSane(fFlashTimer, FLASH_PERIOD);
    KeepTimerSane(fExplosionTimer, EXPLOSION_PERIOD);

    if (bJokerFlight) {
        for (int i = 0; i < 3; ++i)
            vJokerPos[i] += vJokerVel[i] * dt;
        float d2 = 0.0f;
        for (int i = 0; i < 3; ++i)
            d2 += (vJokerTarget[i] - vJokerPos[i]) * (vJokerTarget[i] - vJokerPos[i]);
        // The distance is squared, so the flight arrives within about 4.5 pixels of the target. A
        // position that is no longer finite could never get there and ends the flight as well.
        if (d2 < 20.0f || !std::isfinite(d2)) {
            bJokerFlight = 0;
            Play(SFX_POWERUP_MULTICOLORBALL_ARRIVED);
            if (pHost)
                pHost->BroadcastMessage(MSG_JOKER_ARRIVED, 0);
            else
                BoardBroadcastMessage(MSG_JOKER_ARRIVED, 0);
        }
    }
    // Every left sweep steps before every right one.
    for (int step : {-1, +1})
        for (ArrowSweep& sweep : sweeps)
            if (sweep.bRunning && sweep.iStep == step && StepSweep(sweep, dt))
                DropFloating();
    SyncMembersFromSweeps();

    if (!colourMarks.empty()) {
        fFlashTimer += dt;
        // All marks share one timer and are cleared together.
        if (fFlashTimer > FLASH_PERIOD) {
            fFlashTimer -= FLASH_PERIOD;
            colourMarks.clear();
        }
    }
    if (!explosionQueue.empty()) {
        fExplosionTimer += dt;
        if (fExplosionTimer > EXPLOSION_PERIOD) {
            fExplosionTimer -= EXPLOSION_PERIOD;
            Play(SFX_POWERUP_EXPLOSION_SMALL);
            // Taken out of the queue first, because erase would destroy the event while it is
            // still needed below.
            std::unique_ptr<CellEvent> ev = std::move(explosionQueue.front());
            explosionQueue.erase(explosionQueue.begin());
            EmitAtCell(ev->column, ev->row, 30);
            SetCell(ev->type, ev->frame, ev->column, ev->row);
        }
    }
    // The last DropFloating waits until every queued cell is empty, so balls that hung on the
    // exploded ones fall together. Clearing bEffects makes the next call return BOARD_IDLE, so
    // BOARD_JUST_ENDED is seen once.
    if (colourMarks.empty() && explosionQueue.empty() && !SweepRuns(-1) && !SweepRuns(+1) &&
        !bJokerFlight) {
        DropFloating();
        bEffects = 0;
        fFlashTimer = 0.0f;
        fExplosionTimer = 0.0f;
        return BOARD_JUST_ENDED;
    }
    return BOARD_BUSY;
}
