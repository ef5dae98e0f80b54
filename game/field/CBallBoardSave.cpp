// The board's part of a saved game: the three grids and the effect state, 3221 bytes
// written field by field, little-endian, in a fixed order.
#include <algorithm>
#include <cmath>

#include "engine/files/CFile.h"
#include "engine/files/FileFields.h"
#include "game/field/CBallBoard.h"

namespace {

class CWriter {
public:
    explicit CWriter(unsigned char* out) : p(out) {}
    void U8(uint8_t v) { *p++ = v; }
    void I32(int32_t v)
    {
        filefields::PutI32(p, v);
        p += 4;
    }
    void F32(float v)
    {
        filefields::PutFloat(p, v);
        p += 4;
    }
    void Grid(const BallCell grid[BOARD_ROWS][BOARD_COLS])
    {
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) {
                I32(grid[r][c].type);
                I32(grid[r][c].frame);
            }
    }

private:
    unsigned char* p;
};

// Reads one field at a time; after the first short read nothing more is changed.
class CReader {
public:
    explicit CReader(CFile* f) : file(f) {}
    void U8(uint8_t& v)
    {
        unsigned char b = 0;
        if (Take(&b, 1))
            v = b;
    }
    void I32(int32_t& v)
    {
        unsigned char b[4];
        if (Take(b, 4))
            v = filefields::GetI32(b);
    }
    void F32(float& v)
    {
        unsigned char b[4];
        if (Take(b, 4))
            v = filefields::GetFloat(b);
    }
    void Grid(BallCell grid[BOARD_ROWS][BOARD_COLS])
    {
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) {
                I32(grid[r][c].type);
                I32(grid[r][c].frame);
            }
    }

private:
    bool Take(unsigned char* out, int n)
    {
        if (!ok)
            return false;
        ok = file->Read(out, n);
        return ok;
    }
    CFile* file;
    bool ok = true;
};

void SanitiseGrid(BallCell grid[BOARD_ROWS][BOARD_COLS], const CBallBoard& board)
{
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) {
            BallCell& cell = grid[r][c];
            if (!board.IsPlayable(c, r) || cell.type < 0 || cell.type > BALL_TYPE_LAST)
                cell = BallCell{};
            else if (cell.frame < 0 || cell.frame >= BALL_FRAMES)
                cell.frame = 0;
        }
}

// Where a level's grid can be: from its start at the top down to the last descent.
bool OriginOnScreen(const float origin[3])
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(origin[i]))
            return false;
    }
    return origin[0] >= 0.0f && origin[0] <= 640.0f && origin[1] >= 0.0f && origin[1] <= 480.0f &&
           origin[2] == 0.0f;
}

// Whether a multicoloured ball's flight read back from a file still reaches the
// launcher: every value finite and on the screen's scale, the target the launcher,
// the speed the flight speed and the launcher ahead on the line of flight (within
// the arrival radius), as every flight the game starts and saves.
bool FlightArrives(const CBallBoard& b)
{
    float to[3], toSq = 0.0f, speedSq = 0.0f, along = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(b.vJokerPos[i]) || !std::isfinite(b.vJokerVel[i]) ||
            std::fabs(b.vJokerPos[i]) > 2000.0f || b.vJokerTarget[i] != CBallBoard::JOKER_TARGET[i])
            return false;
        to[i] = b.vJokerTarget[i] - b.vJokerPos[i];
        toSq += to[i] * to[i];
        speedSq += b.vJokerVel[i] * b.vJokerVel[i];
        along += to[i] * b.vJokerVel[i];
    }
    if (toSq < 20.0f)
        return true;
    const float low = CBallBoard::JOKER_SPEED * 0.99f, high = CBallBoard::JOKER_SPEED * 1.01f;
    if (speedSq < low * low || speedSq > high * high || along <= 0.0f)
        return false;
    // Squared distance of the launcher from the line of flight.
    return toSq - along * along / speedSq < 4.0f;
}

}  // namespace

bool CBallBoard::WriteSavedBoard(CFile* file) const
{
    if (!file)
        return false;
    unsigned char data[SAVED_BOARD_SIZE];
    CWriter w(data);
    w.Grid(cells);
    w.Grid(marks);
    w.Grid(connected);
    w.F32(fFlashTimer);
    w.F32(fExplosionTimer);
    w.I32(iFreeRows);
    for (float v : vOrigin)
        w.F32(v);
    w.U8(bFalling);
    w.U8(bEffects);
    w.U8(bArrowLeft);
    w.U8(bArrowRight);
    w.F32(fArrowTimer);
    w.I32(iEffectCol);
    w.I32(iEffectRow);
    w.F32(fArrowX);
    w.F32(fArrowY);
    for (float v : vJokerPos)
        w.F32(v);
    for (float v : vJokerTarget)
        w.F32(v);
    for (float v : vJokerVel)
        w.F32(v);
    w.U8(bJokerFlight);
    w.I32(iRowBonus);
    w.F32(fSweepTimer);
    w.I32(iSweepCol);
    w.I32(iSweepRow);
    return file->Write(data, SAVED_BOARD_SIZE);
}

void CBallBoard::ReadSavedBoard(CFile* file)
{
    if (!file)
        return;
    CReader rd(file);
    rd.Grid(cells);
    rd.Grid(marks);
    rd.Grid(connected);
    rd.F32(fFlashTimer);
    rd.F32(fExplosionTimer);
    rd.I32(iFreeRows);
    for (float& v : vOrigin)
        rd.F32(v);
    rd.U8(bFalling);
    rd.U8(bEffects);
    rd.U8(bArrowLeft);
    rd.U8(bArrowRight);
    rd.F32(fArrowTimer);
    rd.I32(iEffectCol);
    rd.I32(iEffectRow);
    rd.F32(fArrowX);
    rd.F32(fArrowY);
    for (float& v : vJokerPos)
        rd.F32(v);
    for (float& v : vJokerTarget)
        rd.F32(v);
    for (float& v : vJokerVel)
        rd.F32(v);
    rd.U8(bJokerFlight);
    rd.I32(iRowBonus);
    rd.F32(fSweepTimer);
    rd.I32(iSweepCol);
    rd.I32(iSweepRow);
    // The file may come from anywhere: what indexes anything is brought into range.
    SanitiseGrid(cells, *this);
    SanitiseGrid(marks, *this);
    SanitiseGrid(connected, *this);
    if (iFreeRows < 0 || iFreeRows > BOARD_ROWS - 1)
        iFreeRows = iFreeRows < 0 ? 0 : BOARD_ROWS - 1;
    // The effect cell places the score text in pixels: it stays as near the grid as
    // play ever puts it (a sweep starts beside a row, a special's text two rows below it).
    iEffectCol = std::clamp(iEffectCol, -1, BOARD_COLS);
    iEffectRow = std::clamp(iEffectRow, 0, BOARD_ROWS + 1);
    // A grid origin off the screen, or not a number, would let a shot fly past the
    // ceiling for ever: the grid is put where its descent says it is.
    if (!OriginOnScreen(vOrigin)) {
        vOrigin[0] = LEVEL_ORIGIN[0];
        vOrigin[1] = LEVEL_ORIGIN[1] + ROW_HEIGHT * static_cast<float>(BOARD_ROWS - 1 - iFreeRows);
        vOrigin[2] = LEVEL_ORIGIN[2];
    }
    // A flight that could never arrive would keep the effects running for ever: the
    // ball is put at the launcher instead and arrives in the next effect step.
    if (bJokerFlight && !FlightArrives(*this)) {
        for (int i = 0; i < 3; ++i) {
            vJokerTarget[i] = JOKER_TARGET[i];
            vJokerPos[i] = JOKER_TARGET[i];
            vJokerVel[i] = 0.0f;
        }
    }
    // The sweeps resume from the flags at the next effect step.
    StopSweeps();
}
