/*
 * Keeps the ball grid and converts between cells, screen pixels and level files. The constructor
 * fills the table of shifted rows, from which column counts, cell corners and neighbours follow.
 * LoadLevel clears the three grids, opens the file through OpenLevelFile, which passes HoldsLevel
 * as the test, and repairs each cell it stores. SaveLevel writes the cells back in the same
 * row-by-row layout.
 */
#include "game/field/CBallBoard.h"

#include <cmath>
#include <cstring>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"
#include "engine/core/CEngine.h"

namespace {

// 130 cells of two 4-byte words, type then frame: 1040 bytes.
constexpr int LEVEL_FILE_SIZE = BOARD_CELLS * 8;

// A cell as a level file may hold it, made safe: unknown types become empty, unknown
// frames 0, and an empty cell is always {-1, 0}.
BallCell SanitisedCell(int32_t type, int32_t frame)
{
    // An empty cell drops its frame too, because cells compare by both fields: {-1, 3} would not
    // equal a default BallCell although IsEmpty accepts it.
    if (type < BALL_EMPTY || type > BALL_TYPE_LAST || type == BALL_EMPTY)
        return BallCell{};
    if (frame < 0 || frame >= BALL_FRAMES)
        frame = 0;
    return BallCell{type, frame};
}

void FillGrid(BallCell grid[BOARD_ROWS][BOARD_COLS])
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            grid[r][c] = BallCell{};
}

}  // namespace

CBallBoard::CBallBoard()
{
    // Read once, so the step must be set before a board is constructed; the speeds below are
    // scaled by it.
    const float step = CEngine::fTimeStep;
    for (CParticleSystem* system : {&burstParticles, &sparkParticles}) {
        system->Init();
        system->SetColourRange(0.6f, 0.7f, 0.6f, 0.7f, 0.6f, 0.7f);
    }
    burstParticles.iMinSize = 8;
    burstParticles.iMaxSize = 18;
    burstParticles.SetSize(8, 8);
    burstParticles.fSpeed = 50.0f * step;
    sparkParticles.iMinSize = 4;
    sparkParticles.iMaxSize = 10;
    sparkParticles.SetSize(12, 12);
    sparkParticles.SetMotion(0.0f, 6.0f * step, 0.0f, 3.0f * step);
    sparkParticles.fDecay = step;
    fEmitterFall = 600.0f * step;
    // With 13 rows this marks 1, 3, 5, 7, 9 and 11; the first and last rows keep ten columns.
    for (int r = 0; r < BOARD_ROWS; ++r)
        bRowShifted[r] = (r % 2 == 1 && r < BOARD_ROWS - 1) ? 1 : 0;
    ClearMarks();
    ClearConnected();
    ClearCells();
}

CBallBoard::~CBallBoard()
{
    burstParticles.ReleaseTexture();
    sparkParticles.ReleaseTexture();
}

void CBallBoard::ClearCells() { FillGrid(cells); }
void CBallBoard::ClearMarks() { FillGrid(marks); }
void CBallBoard::ClearConnected() { FillGrid(connected); }

BallCell* CBallBoard::Cell(int col, int row)
{
    if (col < 0 || col >= BOARD_COLS || row < 0 || row >= BOARD_ROWS) {
        // Out-of-range pointers all share this one cell, and each such call resets it. The tenth
        // cell of a shifted row is not caught here and gives real storage.
        scratchCell = BallCell{};
        return &scratchCell;
    }
    return &cells[row][col];
}

const BallCell* CBallBoard::Cell(int col, int row) const
{
    static const BallCell empty{};
    if (col < 0 || col >= BOARD_COLS || row < 0 || row >= BOARD_ROWS)
        return &empty;
    return &cells[row][col];
}

void CBallBoard::SetCell(int type, int frame, int col, int row)
{
    if (col < 0 || col >= BOARD_COLS || row < 0 || row >= BOARD_ROWS)
        return;
    cells[row][col] = BallCell{type, frame};
}

bool CBallBoard::IsRowShifted(int row) const
{
    if (row >= 0 && row < BOARD_ROWS)
        return bRowShifted[row] != 0;
    // Beyond the grid the rows keep alternating (a score may show below the last row).
    return (row & 1) != 0;
}

int CBallBoard::Columns(int row) const
{
    if (row < 0 || row >= BOARD_ROWS)
        return 0;
    return bRowShifted[row] ? BOARD_COLS - 1 : BOARD_COLS;
}

// Columns gives 0 for a row outside the grid, so the row needs no test of its own.
bool CBallBoard::IsPlayable(int col, int row) const { return col >= 0 && col < Columns(row); }

void CBallBoard::CellCorner(int col, int row, float& x, float& y) const
{
    // With the origin at (160, 32), column 2 of row 3 has its corner at x = 160 + 64 + 16 = 240, y
    // = 32 + 84 = 116.
    x = vOrigin[0] + 32.0f * static_cast<float>(col) + (IsRowShifted(row) ? 16.0f : 0.0f);
    y = vOrigin[1] + 28.0f * static_cast<float>(row);
}

void CBallBoard::CellCentre(int col, int row, float& x, float& y) const
{
    CellCorner(col, row, x, y);
    x += 16.0f;
    y += 14.0f;
}

bool CBallBoard::CellAtPoint(float px, float py, int& col, int& row) const
{
    const float fr = std::trunc((py - vOrigin[1]) / 28.0f);
    // The negated range also turns NaN away before the cast to int. The last row is never
    // returned.
    if (!(fr >= 0.0f && fr < static_cast<float>(BOARD_ROWS - 1)))
        return false;
    row = static_cast<int>(fr);
    float dx = px - vOrigin[0];
    int columns = BOARD_COLS;
    // For origin (160, 32) the point (200, 70) falls in row 1, so dx is 40 - 16 = 24 and the
    // column 0. A point rejected from here on has already changed row.
    if (bRowShifted[row]) {
        dx -= 16.0f;
        if (dx < 0.0f)
            return false;
        columns = BOARD_COLS - 1;
    }
    const float fc = std::trunc(dx / 32.0f);
    if (!(fc >= 0.0f && fc < static_cast<float>(columns)))
        return false;
    col = static_cast<int>(fc);
    return true;
}

bool CBallBoard::Neighbour(int col, int row, int dir, int& ncol, int& nrow) const
{
    const bool shifted = IsRowShifted(row);
    // n counts the columns of this row, m those of the rows above and below, which have the other
    // shift. From column 0 of shifted row 1, up-left is column 0 and up-right column 1; from
    // column 0 of row 2, up-left would be -1 and does not exist.
    const int n = shifted ? BOARD_COLS - 1 : BOARD_COLS;
    const int m = shifted ? BOARD_COLS : BOARD_COLS - 1;
    bool exists = false;
    switch (dir) {
    case 0: ncol = shifted ? col : col - 1; nrow = row - 1; exists = row > 0 && ncol >= 0; break;
    case 1: ncol = shifted ? col + 1 : col; nrow = row - 1; exists = row > 0 && ncol < m; break;
    case 2: ncol = shifted ? col : col - 1; nrow = row + 1; exists = row < BOARD_ROWS - 1 && ncol >= 0; break;
    case 3: ncol = shifted ? col + 1 : col; nrow = row + 1; exists = row < BOARD_ROWS - 1 && ncol < m; break;
    case 4: ncol = col - 1; nrow = row; exists = col > 0; break;
    case 5: ncol = col + 1; nrow = row; exists = col + 1 < n; break;
    default: return false;
    }
    // A start cell outside the grid has no neighbour inside storage to step on.
    return exists && ncol >= 0 && ncol < BOARD_COLS && nrow >= 0 && nrow < BOARD_ROWS;
}

bool CBallBoard::HoldsLevel(CFile& file)
{
    unsigned char data[LEVEL_FILE_SIZE];
    if (file.GetSize() != LEVEL_FILE_SIZE || !file.Read(data, LEVEL_FILE_SIZE))
        return false;
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int32_t type = filefields::GetI32(data + i * 8);
        const int32_t frame = filefields::GetI32(data + i * 8 + 4);
        // Stricter than LoadLevel: one cell that SanitisedCell would repair fails the whole file.
        if (type < BALL_EMPTY || type > BALL_TYPE_LAST || frame < 0 || frame >= BALL_FRAMES ||
            (type == BALL_EMPTY && frame != 0))
            return false;
    }
    return true;
}

CFile* CBallBoard::OpenLevelFile(const std::string& name)
{
    return CFileManager::Instance()->OpenFile("levels", name, FILEMODE_READ, HoldsLevel);
}

bool CBallBoard::LoadLevel(const std::string& name)
{
    bFalling = 0;
    // Cleared before the file is opened, so a failed load leaves an empty board, not the previous
    // level.
    ClearMarks();
    ClearConnected();
    ClearCells();
    CFileManager* files = CFileManager::Instance();
    CFile* file = OpenLevelFile(name);
    if (!file)
        return false;
    unsigned char data[LEVEL_FILE_SIZE];
    // The size is the entry's own in an archive; reads start at the entry's first byte.
    int available = file->GetSize();
    if (available > LEVEL_FILE_SIZE)
        available = LEVEL_FILE_SIZE;
    // A failed read counts as zero bytes: the board stays empty and the result is still true.
    if (available < 0 || !file->Read(data, available))
        available = 0;
    files->CloseFile(file);
    // A short file fills what it covers; a cell whose type word is cut off stays empty.
    for (int i = 0; i < BOARD_CELLS && i * 8 + 4 <= available; ++i) {
        const int32_t type = filefields::GetI32(data + i * 8);
        // With 1036 bytes the last cell (i = 129) has its type at 1032 to 1035 but no frame word,
        // so it gets frame 0.
        const int32_t frame = i * 8 + 8 <= available ? filefields::GetI32(data + i * 8 + 4) : 0;
        const int row = i / BOARD_COLS;
        const int col = i % BOARD_COLS;
        // Index 19 is row 1, column 9, the unused tenth cell: whatever the file holds there is
        // ignored.
        if (IsPlayable(col, row))
            cells[row][col] = SanitisedCell(type, frame);
    }
    return true;
}

bool CBallBoard::SaveLevel(const std::string& name)
{
    unsigned char data[LEVEL_FILE_SIZE];
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int row = i / BOARD_COLS;
        const int col = i % BOARD_COLS;
        // The tenth cell of a shifted row is stored empty whatever was written there.
        const BallCell cell = IsPlayable(col, row) ? cells[row][col] : BallCell{};
        filefields::PutI32(data + i * 8, cell.type);
        filefields::PutI32(data + i * 8 + 4, cell.frame);
    }
    CFileManager* files = CFileManager::Instance();
    // The data is complete before the file is created; a failed open returns false without the log
    // line below.
    CFile* file = files->OpenFile("levels", name, FILEMODE_CREATE);
    if (!file)
        return false;
    const bool written = file->Write(data, LEVEL_FILE_SIZE);
    files->CloseFile(file);
    if (!written)
        CLog::Instance()->Printf("CBallBoard::SaveLevel FAILED, file: %s", name.c_str());
    return written;
}
