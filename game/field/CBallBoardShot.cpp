// Shot resolution: contact, the choice of the cell, matching and the release of
// balls that lost their hold.
#include <cmath>

#include "engine/core/CLog.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/field/CBallBoard.h"
#include "game/state/CGameStats.h"

namespace {

constexpr float CONTACT_DISTANCE = 800.0f;  // squared; about 28.3 pixels

// One cell that SnapBall weighs up. Its position is relative to vOrigin, distance is squared like
// CONTACT_DISTANCE, and attach ranks the kind of support from 1, the best, to 3; 0 means that
// nothing holds the cell.
struct SnapCandidate {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t column = 0;
    int32_t row = 0;
    float distance = 0.0f;
    uint8_t usable = 0;
    int32_t attach = 0;
};

// Rounds half away from zero and clamps to lo..hi; out-of-range and NaN values clamp.
int RoundClamped(float v, int lo, int hi)
{
    const float r = std::round(v);
    // Negated so that NaN takes this branch as well. Both bounds are tested before the cast,
    // because converting NaN or a value outside the int range is undefined.
    if (!(r >= static_cast<float>(lo)))
        return lo;
    if (r > static_cast<float>(hi))
        return hi;
    return static_cast<int>(r);
}

// Swaps neighbours only when outOfOrder says so, which keeps equal entries in their order;
// SnapBall relies on that when it sorts by two keys. outOfOrder must be false for equal entries,
// or the passes would never end.
void BubbleSort(SnapCandidate* c, int n, bool (*outOfOrder)(const SnapCandidate&, const SnapCandidate&))
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < n; ++i) {
            if (outOfOrder(c[i], c[i + 1])) {
                const SnapCandidate t = c[i];
                c[i] = c[i + 1];
                c[i + 1] = t;
                swapped = true;
            }
        }
    }
}

}  // namespace

// The ball touches when it reaches the origin line or comes within CONTACT_DISTANCE of an occupied
// cell. SnapBall uses fixed steps of 32 and 28, so the two agree on cell positions only with a
// vCellStep of 32 by 32, where the row step is 32 - 4 = 28.
bool CBallBoard::TouchesField(const float pos[3]) const
{
    if (pos[1] <= vOrigin[1])
        return true;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (cells[r][c].IsEmpty())
                continue;
            const float x = vOrigin[0] + (bRowShifted[r] ? 16.0f : 0.0f) + static_cast<float>(c) * vCellStep[0];
            const float y = vOrigin[1] + static_cast<float>(r) * (vCellStep[1] - 4.0f);
            const float dx = pos[0] - x;
            const float dy = pos[1] - y;
            if (dx * dx + dy * dy + pos[2] * pos[2] <= CONTACT_DISTANCE)
                return true;
        }
    }
    return false;
}

// True means contact, not that a cell was found: on a full grid col and row come back as -1, so a
// caller has to check them before indexing. Without contact both are left untouched.
bool CBallBoard::HitTest(const float pos[3], int& col, int& row)
{
    if (!TouchesField(pos))
        return false;
    if (!SnapBall(pos, col, row)) {
        col = -1;
        row = -1;
    }
    return true;
}

bool CBallBoard::SnapBall(const float pos[3], int& col, int& row)
{
    const float px = pos[0] - vOrigin[0];
    const float py = pos[1] - vOrigin[1];
    const float pz = pos[2] - vOrigin[2];

    // Picks the cell to search around. With px = 70 and py = 30 the row is round(1.07) = 1 and the
    // column round(2.19) = 2. The half-cell shift is ignored here and enters through the
    // candidates' real positions below.
    const int r = RoundClamped(py / 28.0f, 0, BOARD_ROWS - 1);
    const int n = bRowShifted[r] ? BOARD_COLS - 1 : BOARD_COLS;
    const int c = RoundClamped(px / 32.0f, 0, n - 1);
    const int m = n == BOARD_COLS - 1 ? BOARD_COLS : BOARD_COLS - 1;

    SnapCandidate cand[9];
    int count = 0;
    auto add = [&](int cc, int rr) {
        // The rows above and below have their own width: their tenth cell may not exist.
        if (!IsPlayable(cc, rr))
            return;
        cand[count].column = cc;
        cand[count].row = rr;
        ++count;
    };
    add(c, r);
    if (c > 0)
        add(c - 1, r);
    if (c < n - 1)
        add(c + 1, r);
    if (r > 0) {
        add(c, r - 1);
        if (c > 0)
            add(c - 1, r - 1);
        if (c < m - 1)
            add(c + 1, r - 1);
    }
    if (r < BOARD_ROWS - 1) {
        add(c, r + 1);
        if (c > 0)
            add(c - 1, r + 1);
        if (c < m - 1)
            add(c + 1, r + 1);
    }

    for (int i = 0; i < count; ++i) {
        SnapCandidate& k = cand[i];
        k.x = 32.0f * static_cast<float>(k.column) + (bRowShifted[k.row] ? 16.0f : 0.0f);
        k.y = 28.0f * static_cast<float>(k.row);
        k.z = 0.0f;
        k.usable = cells[k.row][k.column].IsEmpty() ? 1 : 0;
        const float dx = k.x - px;
        const float dy = k.y - py;
        const float dz = 0.0f - pz;
        k.distance = dx * dx + dy * dy + dz * dz;
        // Offsets of 20 and 20 give 800 and still count; 20 and 21 give 841 and rule the cell out.
        if (k.distance > CONTACT_DISTANCE)
            k.usable = 0;
        if (!k.usable)
            continue;
        auto holds = [&](int dir) {
            int nc = 0, nr = 0;
            return Neighbour(k.column, k.row, dir, nc, nr) && !cells[nr][nc].IsEmpty();
        };
        // Row 0 holds a ball by itself. Elsewhere a cell without an occupied neighbour is ruled
        // out, since DropFloating would let a ball there go.
        if (k.row == 0 || holds(0) || holds(1))
            k.attach = 1;
        else if (holds(2) || holds(3))
            k.attach = 2;
        else if (holds(4) || holds(5))
            k.attach = 3;
        else {
            k.attach = 0;
            k.usable = 0;
        }
    }

    BubbleSort(cand, count, [](const SnapCandidate& a, const SnapCandidate& b) { return !a.usable && b.usable; });
    int usable = 0;
    while (usable < count && cand[usable].usable)
        ++usable;
    BubbleSort(cand, usable, [](const SnapCandidate& a, const SnapCandidate& b) { return a.distance > b.distance; });
    // Sorting by attach last makes it the main key, with distance deciding among equals. A cell
    // with attach 1 at distance 400 thus beats one with attach 2 at distance 100.
    BubbleSort(cand, usable, [](const SnapCandidate& a, const SnapCandidate& b) { return a.attach > b.attach; });
    if (usable > 0) {
        col = cand[0].column;
        row = cand[0].row;
        return true;
    }

    CLog::Instance()->Printf("FAILED COULDN'T SAVE BALL");
    // No neighbour can take the ball: the nearest free cell of the grid does, so that
    // a shot always ends. Only a full grid leaves the ball without a cell.
    bool found = false;
    float best = 0.0f;
    for (int rr = 0; rr < BOARD_ROWS; ++rr) {
        for (int cc = 0; cc < Columns(rr); ++cc) {
            if (!cells[rr][cc].IsEmpty())
                continue;
            const float dx = 32.0f * static_cast<float>(cc) + (bRowShifted[rr] ? 16.0f : 0.0f) - px;
            const float dy = 28.0f * static_cast<float>(rr) - py;
            const float d = dx * dx + dy * dy + pz * pz;
            if (!found || d < best) {
                found = true;
                best = d;
                col = cc;
                row = rr;
            }
        }
    }
    return found;
}

// Sends the ball off as a falling one without touching the grid. The row is estimated from the
// height just for the last argument: row 3 gives 500 + 300 = 800, the same formula as in
// ReleaseCell.
void CBallBoard::DropShotBall(const float pos[3], int type, int frame)
{
    const int r = RoundClamped((pos[1] - vOrigin[1]) / 28.0f, 0, BOARD_ROWS - 1);
    AddFallingBall(type, frame, pos[0], pos[1], 500.0f + 100.0f * static_cast<float>(r));
    bFalling = 1;
}

// The landed ball must already be in its cell. Matching balls move from cells to marks while they
// are counted, so the grid is changed before the outcome is known; UndoMatch puts them back when
// there are too few.
void CBallBoard::ResolveMatch(int type, int frame, int col, int row)
{
    ClearMarks();
    int count = 0;
    const bool joker = type == BALL_MULTICOLOUR;
    if (!joker) {
        FloodSame(type, frame, col, row, count);
    } else {
        count = 1;
        BallCell* own = Cell(col, row);
        if (IsPlayable(col, row)) {
            marks[row][col] = *own;
            *own = BallCell{};
        }
        for (int dir = 0; dir < 6; ++dir) {
            int nc = 0, nr = 0;
            if (Neighbour(col, row, dir, nc, nr) && cells[nr][nc].type == 0 && cells[nr][nc].frame == frame)
                FloodSame(0, frame, nc, nr, count);
        }
        // Each flood starts from the joker's emptied cell, so that cell adds one to count per
        // colour without being a ball. The recount from marks gives the true number: a joker with
        // two matched balls makes 3.
        for (int k = 1; k < BALL_COLOURS; ++k)
            FloodSame(k, frame, col, row, count);
        count = 0;
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c)
                if (!marks[r][c].IsEmpty())
                    ++count;
    }
    if (CurrentPlayer)
        CurrentPlayer->iBallsRemoved = count;

    // An ordinary ball needs two partners, a joker only one.
    if (count < (joker ? 2 : 3)) {
        UndoMatch(count);
        return;
    }
    bFalling = 1;
    if (CurrentPlayer)
        CurrentPlayer->iComboChain += 1;
    Stats.iCombos += 1;

    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const BallCell& m = marks[r][c];
            if (m.IsEmpty())
                continue;
            float x = 0.0f, y = 0.0f;
            CellCorner(c, r, x, y);
            AddFallingBall(m.type, m.frame, x, y, 500.0f + 100.0f * static_cast<float>(r));
            if (joker) {
                sparkParticles.vEmitterPos[0] = x + 16.0f;
                sparkParticles.vEmitterPos[1] = y + 10.0f;
                sparkParticles.vEmitterPos[2] = 0.0f;
                sparkParticles.Emit(1);
                auto emitter = std::make_unique<ParticleEmitter>();
                emitter->x = x + 16.0f;
                emitter->y = y + 10.0f;
                emitter->timer = 0.0f;
                emitter->interval = 0.02f;
                emitter->count = 20;
                emitters.push_back(std::move(emitter));
            }
        }
    }
    Play(joker ? SFX_BALL_REMOVE_MULTIBALL : SFX_BALL_REMOVE);
    // Runs after the matched balls have left the grid, since only then do the balls they carried
    // count as loose.
    DropFloating();
}

// Recurses into five directions and loops for the sixth, which saves stack depth. Clearing a cell
// before spreading is what stops it from being visited again, so type and frame must never
// describe an empty cell.
void CBallBoard::FloodSame(int type, int frame, int col, int row, int& count)
{
    for (;;) {
        ++count;
        if (IsPlayable(col, row) && !cells[row][col].IsEmpty()) {
            marks[row][col] = cells[row][col];
            cells[row][col] = BallCell{};
        }
        const BallCell same{type, frame};
        int nc = 0, nr = 0;
        for (int dir = 0; dir < 5; ++dir)
            if (Neighbour(col, row, dir, nc, nr) && cells[nr][nc] == same)
                FloodSame(type, frame, nc, nr, count);
        if (!(Neighbour(col, row, 5, nc, nr) && cells[nr][nc] == same))
            return;
        col = nc;
        row = nr;
    }
}

void CBallBoard::UndoMatch(int count)
{
    (void)count;
    bFalling = 1;
    if (CurrentPlayer) {
        CurrentPlayer->iBallsRemoved = 0;
        CurrentPlayer->iComboChain = 0;
    }
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            BallCell& m = marks[r][c];
            if (m.IsEmpty())
                continue;
            if (m.type == BALL_MULTICOLOUR) {
                // The multicoloured ball never stays: without a match it vanishes.
                Play(SFX_POWERUP_MULTICOLORBALL_MISSED);
                EmitAtCell(c, r, 30);
            } else {
                cells[r][c] = m;
            }
            m = BallCell{};
        }
    }
}

// Copies everything that hangs from row 0 into connected, then releases whatever is in cells but
// not there. Empty cells are equal in both grids, so the comparison of types finds just the loose
// balls.
void CBallBoard::DropFloating()
{
    ClearConnected();
    for (int c = 0; c < BOARD_COLS; ++c) {
        if (cells[0][c].IsEmpty() || !connected[0][c].IsEmpty())
            continue;
        connected[0][c] = cells[0][c];
        for (int dir : {2, 3, 4, 5}) {
            int nc = 0, nr = 0;
            if (Neighbour(c, 0, dir, nc, nr))
                FloodConnected(nc, nr);
        }
    }
    bFalling = 1;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (cells[r][c].type == connected[r][c].type)
                continue;
            if (CurrentPlayer)
                CurrentPlayer->iBallsRemoved += 1;
            ReleaseCell(c, r, cells[r][c]);
            cells[r][c] = BallCell{};
        }
    }
}

// An occupied cell is recorded before its neighbours are entered, which ends the walk in closed
// rings of balls. The empty check stands outside the loop, so the move in the sixth direction
// makes its own.
void CBallBoard::FloodConnected(int col, int row)
{
    if (Cell(col, row)->IsEmpty())
        return;
    for (;;) {
        if (!connected[row][col].IsEmpty())
            return;
        connected[row][col] = cells[row][col];
        int nc = 0, nr = 0;
        for (int dir = 0; dir < 5; ++dir)
            if (Neighbour(col, row, dir, nc, nr))
                FloodConnected(nc, nr);
        if (!(Neighbour(col, row, 5, nc, nr) && !cells[nr][nc].IsEmpty()))
            return;
        col = nc;
        row = nr;
    }
}

void CBallBoard::ReleaseCell(int col, int row, const BallCell& ball)
{
    float x = 0.0f, y = 0.0f;
    CellCorner(col, row, x, y);
    AddFallingBall(ball.type, ball.frame, x, y, 500.0f + 100.0f * static_cast<float>(row));
}
