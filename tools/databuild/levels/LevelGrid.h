#pragma once
// A level of the ball board as the level designer builds and checks it: 13 rows of
// 10 cells, odd rows shifted by half a cell and holding 9 balls.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

constexpr int kLevelRows = 13;
constexpr int kLevelCols = 10;
constexpr int kLevelFileSize = kLevelRows * kLevelCols * 8;  // 1040

constexpr int kBallEmpty = -1;
constexpr int kBallColours = 8;  // types 0..7
constexpr int kBallExplosion = 8;
constexpr int kBallChangeColour = 9;
constexpr int kBallArrowLeft = 10;
constexpr int kBallArrowRight = 11;
constexpr int kBallMulticolour = 12;
constexpr int kBallObstacle = 13;

// Balls may reach this row at most, leaving the rows below it free for play.
constexpr int kLowestBallRow = 7;

struct LevelCell {
    int32_t iType = kBallEmpty;
    int32_t iFrame = 0;
};

class CLevelGrid {
public:
    static bool Shifted(int iRow) { return (iRow & 1) != 0; }
    static int Columns(int iRow) { return Shifted(iRow) ? kLevelCols - 1 : kLevelCols; }
    // Horizontal centre of a cell in cell widths, 0.5 .. 9.5; both row kinds are
    // symmetric about 5.0.
    static double CentreX(int iCol, int iRow) { return iCol + (Shifted(iRow) ? 1.0 : 0.5); }
    // The cell seen in a mirror down the middle of the board.
    static int MirrorCol(int iCol, int iRow) { return Columns(iRow) - 1 - iCol; }

    LevelCell& At(int iCol, int iRow) { return cells[static_cast<size_t>(iRow * kLevelCols + iCol)]; }
    const LevelCell& At(int iCol, int iRow) const { return cells[static_cast<size_t>(iRow * kLevelCols + iCol)]; }
    int Type(int iCol, int iRow) const { return At(iCol, iRow).iType; }
    void Set(int iCol, int iRow, int iType) { At(iCol, iRow) = {iType, 0}; }
    bool Occupied(int iCol, int iRow) const { return Type(iCol, iRow) != kBallEmpty; }

    // Neighbours of a cell in the board's order: up-left, up-right, down-left,
    // down-right, left, right; only those that exist.
    static std::vector<std::pair<int, int>> Neighbours(int iCol, int iRow);

    // Cells holding a ball that no chain of neighbouring balls links to row 0.
    std::vector<std::pair<int, int>> Unconnected() const;
    void RemoveUnconnected();

    int LowestBallRow() const;  // -1 when empty
    int CountType(int iType) const;
    int CountBalls() const;

    // The level file: every cell row by row as {int32 type, int32 frame}, little-endian.
    std::vector<uint8_t> Serialise() const;
    static bool Parse(const std::vector<uint8_t>& bytes, CLevelGrid& out);

    // One line per row; shifted rows indented by one character. Digits are colours,
    // X explosion, C colour change, < and > arrows, M multicoloured, # obstacle.
    std::string Ascii() const;

    bool operator==(const CLevelGrid& o) const;

private:
    std::array<LevelCell, kLevelRows * kLevelCols> cells{};
};

// Every rule a shipped level keeps; empty when it keeps them all, else one text per
// broken rule.
std::vector<std::string> CheckLevel(const CLevelGrid& grid);

}  // namespace databuild
