// The level archive's contents: 117 level files that keep the board's rules, and the
// designer's ramp from easy to hard.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tools/databuild/DataFile.h"
#include "tools/databuild/levels/LevelDesigner.h"
#include "tools/databuild/levels/LevelGrid.h"

namespace {

using namespace databuild;

// Built on first use and kept until the process ends, so the tests share one build and references
// into it stay valid. TwoBuildsGiveIdenticalBytes calls BuildLevelFiles() again to get a second,
// independent set.
const std::vector<DataFile>& Files() {
    static const std::vector<DataFile> s_files = BuildLevelFiles();
    return s_files;
}

// Level numbers start at 1: Level(1) reads Files()[0]. The index is not checked, so n must lie
// between 1 and Files().size(). A parse failure is recorded with EXPECT_TRUE, since the ASSERT
// macros cannot be used in a function that returns a value, and the grid is returned even then.
CLevelGrid Level(int n) {
    CLevelGrid g;
    EXPECT_TRUE(CLevelGrid::Parse(Files()[static_cast<size_t>(n - 1)].vBytes, g));
    return g;
}

// Looks at types 0 to kBallColours - 1 alone, so empty cells and special balls do not raise the
// colour count.
std::set<int> ColoursOf(const CLevelGrid& g) {
    std::set<int> s;
    for (int t = 0; t < kBallColours; ++t)
        if (g.CountType(t) > 0) s.insert(t);
    return s;
}

bool HasType(const CLevelGrid& g, int t) { return g.CountType(t) > 0; }

TEST(LevelGrid, NeighbourRuleAtTheShiftedRowEdges) {
    using Cell = std::pair<int, int>;
    auto Has = [](const std::vector<Cell>& v, Cell c) { return std::find(v.begin(), v.end(), c) != v.end(); };
    // Cell (9, 1) is outside the grid: nothing has it as a neighbour.
    for (int r = 0; r < kLevelRows; ++r)
        for (int c = 0; c < CLevelGrid::Columns(r); ++c) EXPECT_FALSE(Has(CLevelGrid::Neighbours(c, r), Cell(9, 1))) << c << "," << r;
    EXPECT_FALSE(Has(CLevelGrid::Neighbours(8, 1), Cell(9, 1)));
    // The vectors are compared in order, which fixes the sequence as well: row above, row below,
    // then left and right. For (9, 0) there is no row above, the cell below right would be (9, 1)
    // and the right one (10, 0), so two remain.
    EXPECT_EQ(CLevelGrid::Neighbours(9, 0), (std::vector<Cell>{{8, 1}, {8, 0}}));
    // In an odd row the cells above and below are at c and c + 1; in an even row, as in the next
    // case, at c - 1 and c.
    EXPECT_EQ(CLevelGrid::Neighbours(0, 1), (std::vector<Cell>{{0, 0}, {1, 0}, {0, 2}, {1, 2}, {1, 1}}));
    EXPECT_EQ(CLevelGrid::Neighbours(4, 2), (std::vector<Cell>{{3, 1}, {4, 1}, {3, 3}, {4, 3}, {3, 2}, {5, 2}}));
    EXPECT_EQ(CLevelGrid::Neighbours(0, 12), (std::vector<Cell>{{0, 11}, {1, 12}}));
}

TEST(LevelGrid, FileIsWrittenFieldByFieldLittleEndian) {
    CLevelGrid g;
    g.Set(2, 1, kBallObstacle);
    // Four different frame bytes, so a wrong byte order would show.
    g.At(3, 1) = {kBallArrowLeft, 0x01020304};
    const std::vector<uint8_t> b = g.Serialise();
    // 13 rows of 10 cells of 8 bytes each: four for the type, four for the frame.
    ASSERT_EQ(b.size(), 1040u);
    // Cells are stored row by row, so (2, 1) starts at byte 96 and the 16 bytes compared cover it
    // and (3, 1).
    const size_t at = (1 * 10 + 2) * 8;
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + 16),
              (std::vector<uint8_t>{13, 0, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 4, 3, 2, 1}));
    // Cell (0, 0) was never set: an empty cell is written as type -1 with frame 0.
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 8), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    CLevelGrid back;
    ASSERT_TRUE(CLevelGrid::Parse(b, back));
    EXPECT_TRUE(back == g);
    EXPECT_FALSE(CLevelGrid::Parse(std::vector<uint8_t>(1039, 0), back));
}

// Each fixture breaks one rule of a good little level.
TEST(LevelGrid, CheckFindsEachBrokenRule) {
    CLevelGrid good;
    for (int c = 0; c < 10; ++c) good.Set(c, 0, c % 3);
    good.Set(4, 1, 5);
    // The base must pass first, or a case below could find its problem without having caused it.
    ASSERT_TRUE(CheckLevel(good).empty());
    struct Case {
        const char* szWhat;
        void (*breakIt)(CLevelGrid&);
    };
    const Case kCases[] = {
        {"unknown ball type", [](CLevelGrid& g) { g.Set(3, 0, 14); }},
        {"frame not 0", [](CLevelGrid& g) { g.At(3, 0).iFrame = 1; }},
        {"ball in the unused tenth cell", [](CLevelGrid& g) { g.Set(9, 1, 2); }},
        {"top row empty", [](CLevelGrid& g) { for (int c = 0; c < 10; ++c) g.Set(c, 0, kBallEmpty); }},
        {"obstacle in the top row", [](CLevelGrid& g) { g.Set(0, 0, kBallObstacle); }},
        {"ball not connected to the top row", [](CLevelGrid& g) { g.Set(4, 3, 1); }},
        {"balls reach row 8", [](CLevelGrid& g) { for (int r = 1; r <= 8; ++r) g.Set(0, r, 1); }},
        {"balls reach row 12", [](CLevelGrid& g) { for (int r = 1; r <= 12; ++r) g.Set(0, r, 1); }},
        {"no coloured ball", [](CLevelGrid& g) {
             for (int c = 0; c < 10; ++c) g.Set(c, 0, kBallExplosion);
             // Replaces the ball of colour 5 at (4, 1), which would otherwise still count as a
             // coloured ball.
             g.Set(4, 1, kBallObstacle);
         }},
    };
    for (const Case& k : kCases) {
        // A fresh copy for each case, so breakages do not add up.
        CLevelGrid g = good;
        k.breakIt(g);
        const std::vector<std::string> problems = CheckLevel(g);
        bool bFound = false;
        // One breakage may bring several problems; it is enough that one message begins with the
        // expected text.
        for (const std::string& p : problems) bFound = bFound || p.find(k.szWhat) == 0;
        EXPECT_TRUE(bFound) << k.szWhat;
    }
}

TEST(ShippedLevels, EveryLevelKeepsEveryRule) {
    // Fatal, because the loop indexes Files() by level number.
    ASSERT_EQ(Files().size(), static_cast<size_t>(kLevelCount));
    for (int n = 1; n <= kLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const DataFile& f = Files()[static_cast<size_t>(n - 1)];
        EXPECT_EQ(f.sName, std::to_string(n) + ".lvl");
        ASSERT_EQ(f.vBytes.size(), static_cast<size_t>(kLevelFileSize));
        const CLevelGrid g = Level(n);
        for (const std::string& p : CheckLevel(g)) ADD_FAILURE() << p << "\n" << g.Ascii();
        for (int c = 0; c < kLevelCols; ++c) EXPECT_FALSE(g.Occupied(c, 12)) << "danger row";
        // Odd rows hold nine balls, yet the file still stores a tenth cell for them, and it must
        // stay empty.
        for (int r = 1; r < kLevelRows; r += 2) EXPECT_EQ(g.At(9, r).iType, kBallEmpty);
        EXPECT_GE(g.CountBalls(), 15);
        // Writing the parsed grid again must give the same bytes, so parsing loses nothing.
        EXPECT_TRUE(g.Serialise() == f.vBytes);
    }
}

TEST(LevelSequence, ColoursRampFromThreeToEight) {
    // Printed for a person to look at; nothing is checked here.
    for (int n : {1, 10, 24, 56, 117}) std::cout << "Level " << n << "\n" << Level(n).Ascii() << "\n";
    for (int n = 1; n <= 10; ++n) EXPECT_LE(ColoursOf(Level(n)).size(), 4u) << n;
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ColoursOf(Level(n)).size(), 3u) << n;
    int iEight = 0;
    // With 117 levels these are the last twenty, 98 to 117. Each needs six colours or more, and at
    // least ten of them need all eight.
    for (int n = kLevelCount - 19; n <= kLevelCount; ++n) {
        EXPECT_GE(ColoursOf(Level(n)).size(), 6u) << n;
        iEight += ColoursOf(Level(n)).size() == 8 ? 1 : 0;
    }
    EXPECT_GE(iEight, 10);
    // Deeper boards later on.
    int iEarly = 0, iLate = 0;
    // The early figure is a maximum, so it binds each of the first twenty levels; the late one is
    // a sum, checked as an average.
    for (int n = 1; n <= 20; ++n) iEarly = std::max(iEarly, Level(n).LowestBallRow());
    for (int n = 98; n <= kLevelCount; ++n) iLate += Level(n).LowestBallRow();
    EXPECT_LE(iEarly, 4);
    // Integer division: a sum of 119 gives 5 and fails, 120 gives 6 and passes.
    EXPECT_GE(iLate / 20, 6);
}

TEST(LevelSequence, BoardsGrowInSizeAndDepthWithoutOddDips) {
    auto mean = [](int first, int last, auto measure) {
        double sum = 0;
        for (int n = first; n <= last; ++n) sum += measure(Level(n));
        return sum / (last - first + 1);
    };
    auto balls = [](const CLevelGrid& g) { return static_cast<double>(g.CountBalls()); };
    auto depth = [](const CLevelGrid& g) { return static_cast<double>(g.LowestBallRow()); };
    // The start, the middle and the end of the sequence, each a step up in both.
    const int kStretches[][2] = {{1, 10}, {46, 55}, {108, 117}};
    for (int i = 1; i < 3; ++i) {
        const auto [a0, a1] = kStretches[i - 1];
        const auto [b0, b1] = kStretches[i];
        // A mean of 40 balls in one stretch asks for more than 50 in the next.
        EXPECT_GT(mean(b0, b1, balls), 1.25 * mean(a0, a1, balls)) << "levels " << b0 << "-" << b1;
        EXPECT_GT(mean(b0, b1, depth), mean(a0, a1, depth) + 1.0) << "levels " << b0 << "-" << b1;
    }
    // No level is much smaller than the levels around it.
    for (int n = 6; n <= kLevelCount; ++n) {
        double sum = 0;
        int count = 0;
        // The window is cut off at the last level: level 60 is measured against ten neighbours,
        // level 117 against the five before it.
        for (int m = std::max(1, n - 5); m <= std::min(kLevelCount, n + 5); ++m)
            if (m != n) {
                sum += Level(m).CountBalls();
                ++count;
            }
        EXPECT_GE(Level(n).CountBalls(), 0.75 * sum / count) << "level " << n << "\n" << Level(n).Ascii();
    }
}

TEST(LevelSequence, SpecialsArriveOneKindAtATimeThenMix) {
    // Listed in the order the kinds must first appear. The check for later kinds compares type
    // numbers, so these must rise in the same order.
    const int kKinds[] = {kBallExplosion, kBallChangeColour, kBallArrowLeft, kBallArrowRight, kBallMulticolour, kBallObstacle};
    int iPrevFirst = 0;
    for (int kind : kKinds) {
        int iFirst = 0;
        // Stops at the first level with this kind; iFirst stays 0 if there is none.
        for (int n = 1; n <= kLevelCount && !iFirst; ++n) iFirst = HasType(Level(n), kind) ? n : 0;
        ASSERT_GT(iFirst, 0) << "kind " << kind << " never appears";
        // Strictly greater, so two kinds cannot make their first appearance on the same level.
        EXPECT_GT(iFirst, iPrevFirst) << "kind " << kind;
        // Where a kind is new it is alone with the kinds already known.
        for (int later : kKinds) {
            if (later > kind) {
                EXPECT_FALSE(HasType(Level(iFirst), later)) << "level " << iFirst;
            }
        }
        iPrevFirst = iFirst;
    }
    for (int n = 1; n < 10; ++n)
        for (int kind : kKinds) EXPECT_FALSE(HasType(Level(n), kind)) << "level " << n << " is for learning the colours";
    int iFirstObstacle = 0;
    for (int n = 1; n <= kLevelCount && !iFirstObstacle; ++n) iFirstObstacle = HasType(Level(n), kBallObstacle) ? n : 0;
    EXPECT_GE(iFirstObstacle, 50);
    int iMixed = 0;
    for (int n = 60; n <= kLevelCount; ++n) {
        int iKinds = 0;
        for (int kind : kKinds) iKinds += HasType(Level(n), kind) ? 1 : 0;
        // Counts levels holding three or more different kinds, however many balls of each.
        iMixed += iKinds >= 3 ? 1 : 0;
    }
    EXPECT_GE(iMixed, 15);
}

TEST(LevelSequence, ShapesVary) {
    int iSymmetric = 0, iHoles = 0;
    for (int n = 1; n <= kLevelCount; ++n) {
        const CLevelGrid g = Level(n);
        // Compares each pair of levels once, types and frames included.
        for (int m = 1; m < n; ++m) EXPECT_FALSE(g == Level(m)) << n << " repeats " << m;
        bool bMirror = true, bHole = false;
        for (int r = 0; r < kLevelRows; ++r) {
            for (int c = 0; c < CLevelGrid::Columns(r); ++c) {
                // Symmetry is judged by which cells are filled; the colours may differ between the
                // halves.
                bMirror = bMirror && g.Occupied(c, r) == g.Occupied(CLevelGrid::MirrorCol(c, r), r);
                // An empty cell with balls on both sides and above it.
                bHole = bHole || (r > 0 && !g.Occupied(c, r) && c > 0 && c + 1 < CLevelGrid::Columns(r) && g.Occupied(c - 1, r) &&
                                  g.Occupied(c + 1, r));
            }
        }
        iSymmetric += bMirror ? 1 : 0;
        iHoles += bHole ? 1 : 0;
    }
    EXPECT_GE(iSymmetric, 40);
    EXPECT_LT(iSymmetric, kLevelCount) << "some levels are free-form";
    EXPECT_GE(iHoles, 20);
}

TEST(LevelSequence, TwoBuildsGiveIdenticalBytes) {
    // Calls the builder directly, since Files() would return the cached set and compare it with
    // itself.
    const std::vector<DataFile> again = BuildLevelFiles();
    ASSERT_EQ(again.size(), static_cast<size_t>(kLevelCount));
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].sName, Files()[i].sName);
        // Compared inside EXPECT_TRUE, so a failure prints the file name and not two long byte
        // lists.
        EXPECT_TRUE(again[i].vBytes == Files()[i].vBytes) << again[i].sName;
    }
}

}  // namespace
