/*
 * Works out which balls hang from the top row, converts a board to and from its level bytes, and
 * lists what is wrong with a finished board. Neighbours supplies the adjacency that Unconnected
 * walks from row 0, and both RemoveUnconnected and CheckLevel act on that result. Serialise and
 * Parse must keep the same field order and sizes. The array holds ten cells for shifted rows too,
 * so their unused tenth cell is stored, compared and counted, though Neighbours never returns it.
 */
#include "tools/databuild/levels/LevelGrid.h"

namespace databuild {

// Expects c to be a real column of row r. In an unshifted row, cell (3, 4) touches columns 2 and 3
// of rows 3 and 5; in a shifted row, cell (3, 5) touches columns 3 and 4 of rows 4 and 6. The
// bound m drops the up-right and down-right cells at the right edge: (9, 4) would give column 9,
// but a shifted row ends at 8.
std::vector<std::pair<int, int>> CLevelGrid::Neighbours(int c, int r) {
    std::vector<std::pair<int, int>> out;
    const bool bShift = Shifted(r);
    const int n = bShift ? 9 : 10;   // columns of this row
    const int m = bShift ? 10 : 9;   // columns of the rows above and below
    const int iLeft = bShift ? c : c - 1;
    const int iRight = bShift ? c + 1 : c;
    if (r > 0 && iLeft >= 0) out.emplace_back(iLeft, r - 1);
    if (r > 0 && iRight < m) out.emplace_back(iRight, r - 1);
    if (r < kLevelRows - 1 && iLeft >= 0) out.emplace_back(iLeft, r + 1);
    if (r < kLevelRows - 1 && iRight < m) out.emplace_back(iRight, r + 1);
    if (c > 0) out.emplace_back(c - 1, r);
    if (c + 1 < n) out.emplace_back(c + 1, r);
    return out;
}

// Depth-first flood fill from the balls in row 0; occupied cells it never reaches are returned row
// by row. A ball in a shifted row's tenth cell is always among them, because Neighbours never
// yields that cell.
std::vector<std::pair<int, int>> CLevelGrid::Unconnected() const {
    std::array<bool, kLevelRows * kLevelCols> reached{};
    std::vector<std::pair<int, int>> stack;
    for (int c = 0; c < kLevelCols; ++c) {
        if (Occupied(c, 0)) {
            reached[static_cast<size_t>(c)] = true;
            stack.emplace_back(c, 0);
        }
    }
    while (!stack.empty()) {
        // Copied, not bound by reference, since pop_back destroys the element.
        const auto [c, r] = stack.back();
        stack.pop_back();
        for (const auto& [nc, nr] : Neighbours(c, r)) {
            const size_t i = static_cast<size_t>(nr * kLevelCols + nc);
            if (!reached[i] && Occupied(nc, nr)) {
                // Marked when pushed rather than when popped, so a cell with several reached
                // neighbours enters the stack only once.
                reached[i] = true;
                stack.emplace_back(nc, nr);
            }
        }
    }
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < kLevelRows; ++r)
        for (int c = 0; c < kLevelCols; ++c)
            if (Occupied(c, r) && !reached[static_cast<size_t>(r * kLevelCols + c)]) out.emplace_back(c, r);
    return out;
}

// The list is complete before the first cell is cleared, so one pass is enough: nothing that stays
// was linked through a removed ball.
void CLevelGrid::RemoveUnconnected() {
    for (const auto& [c, r] : Unconnected()) Set(c, r, kBallEmpty);
}

int CLevelGrid::LowestBallRow() const {
    // Goes from the bottom up, so the first ball found gives the answer.
    for (int r = kLevelRows - 1; r >= 0; --r)
        for (int c = 0; c < kLevelCols; ++c)
            if (Occupied(c, r)) return r;
    return -1;
}

int CLevelGrid::CountType(int iType) const {
    int n = 0;
    for (const LevelCell& cell : cells) n += cell.iType == iType ? 1 : 0;
    return n;
}

// Obstacles, specials and unknown types count as balls too; only kBallEmpty is left out of the 130
// cells.
int CLevelGrid::CountBalls() const {
    return kLevelRows * kLevelCols - CountType(kBallEmpty);
}

namespace {
// Shifting the unsigned copy gives defined bytes for negative values: kBallEmpty (-1) becomes FF
// FF FF FF.
void PutI32(std::vector<uint8_t>& out, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}
// Reads four bytes without a bounds check; Parse's size test is what keeps uAt in range.
int32_t GetI32(const std::vector<uint8_t>& in, size_t uAt) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[uAt + static_cast<size_t>(i)]) << (8 * i);
    return static_cast<int32_t>(u);
}
}  // namespace

std::vector<uint8_t> CLevelGrid::Serialise() const {
    std::vector<uint8_t> out;
    out.reserve(kLevelFileSize);
    for (const LevelCell& cell : cells) {
        PutI32(out, cell.iType);
        PutI32(out, cell.iFrame);
    }
    return out;
}

// A wrong size returns false and leaves out untouched. Types and frames are taken as they come;
// judging them is left to CheckLevel. Cell i starts at byte 8 * i, so (2, 1) is cell 12 and
// occupies bytes 96 to 103.
bool CLevelGrid::Parse(const std::vector<uint8_t>& bytes, CLevelGrid& out) {
    if (bytes.size() != static_cast<size_t>(kLevelFileSize)) return false;
    for (size_t i = 0; i < out.cells.size(); ++i) {
        out.cells[i].iType = GetI32(bytes, i * 8);
        out.cells[i].iFrame = GetI32(bytes, i * 8 + 4);
    }
    return true;
}

std::string CLevelGrid::Ascii() const {
    std::string s;
    for (int r = 0; r < kLevelRows; ++r) {
        // Each cell prints as two characters, so a single space is the half-cell shift.
        if (Shifted(r)) s += ' ';
        for (int c = 0; c < Columns(r); ++c) {
            const int t = Type(c, r);
            // Stays '?' for a type outside the known set, so a bad board can still be printed.
            char ch = '?';
            if (t == kBallEmpty) ch = '.';
            else if (t >= 0 && t < kBallColours) ch = static_cast<char>('0' + t);
            else if (t == kBallExplosion) ch = 'X';
            else if (t == kBallChangeColour) ch = 'C';
            else if (t == kBallArrowLeft) ch = '<';
            else if (t == kBallArrowRight) ch = '>';
            else if (t == kBallMulticolour) ch = 'M';
            else if (t == kBallObstacle) ch = '#';
            s += ch;
            s += ' ';
        }
        s += '\n';
    }
    return s;
}

bool CLevelGrid::operator==(const CLevelGrid& o) const {
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].iType != o.cells[i].iType || cells[i].iFrame != o.cells[i].iFrame) return false;
    return true;
}

// Gathers problems instead of stopping at the first, so one fault may show up twice: a ball in an
// unused tenth cell is also reported as not connected.
std::vector<std::string> CheckLevel(const CLevelGrid& g) {
    std::vector<std::string> problems;
    auto Where = [](int c, int r) { return " at (" + std::to_string(c) + ", " + std::to_string(r) + ")"; };
    for (int r = 0; r < kLevelRows; ++r) {
        for (int c = 0; c < kLevelCols; ++c) {
            const LevelCell& cell = g.At(c, r);
            // Relies on the ball types being contiguous from -1 to 13; a new type must extend the
            // upper bound.
            if (cell.iType < kBallEmpty || cell.iType > kBallObstacle) problems.push_back("unknown ball type" + Where(c, r));
            if (cell.iFrame != 0) problems.push_back("frame not 0" + Where(c, r));
        }
        if (CLevelGrid::Shifted(r) && g.Occupied(kLevelCols - 1, r)) problems.push_back("ball in the unused tenth cell" + Where(9, r));
    }
    bool bTop = false, bTopObstacle = false;
    for (int c = 0; c < kLevelCols; ++c) {
        bTop = bTop || g.Occupied(c, 0);
        bTopObstacle = bTopObstacle || g.Type(c, 0) == kBallObstacle;
    }
    if (!bTop) problems.push_back("top row empty");
    // The level is won by emptying row 0, which a shot can never do to an obstacle.
    if (bTopObstacle) problems.push_back("obstacle in the top row");
    const auto loose = g.Unconnected();
    // Names just the first loose ball, which is the topmost and then leftmost, as Unconnected
    // lists them in row order.
    if (!loose.empty()) problems.push_back("ball not connected to the top row" + Where(loose[0].first, loose[0].second));
    // Row 7 still passes and row 8 is reported; an empty board gives -1 and passes here.
    if (g.LowestBallRow() > kLowestBallRow) problems.push_back("balls reach row " + std::to_string(g.LowestBallRow()));
    int iColoured = 0;
    for (int t = 0; t < kBallColours; ++t) iColoured += g.CountType(t);
    if (iColoured == 0) problems.push_back("no coloured ball");
    return problems;
}

}  // namespace databuild
