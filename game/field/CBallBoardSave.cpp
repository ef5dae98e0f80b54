// The board's part of a saved game: the three grids and the effect state, 3221 bytes
// written field by field, little-endian, in a fixed order.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/CLog.h"
#include "engine/files/CFile.h"
#include "engine/files/CMemoryFile.h"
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
    bool Complete() const { return ok; }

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

// The fields in the order the board file holds them, handed to a writer (from a
// const board) or a reader.
template <class Board, class Io>
void Fields(Board& b, Io& io)
{
    for (auto grid : {b.cells, b.marks, b.connected})
        io.Grid(grid);
    io.F32(b.fFlashTimer);
    io.F32(b.fExplosionTimer);
    io.I32(b.iFreeRows);
    for (auto& v : b.vOrigin)
        io.F32(v);
    for (auto* flag : {&b.bFalling, &b.bEffects, &b.bArrowLeft, &b.bArrowRight})
        io.U8(*flag);
    io.F32(b.fArrowTimer);
    io.I32(b.iEffectCol);
    io.I32(b.iEffectRow);
    io.F32(b.fArrowX);
    io.F32(b.fArrowY);
    for (auto* joker : {&b.vJokerPos, &b.vJokerTarget, &b.vJokerVel})
        for (auto& v : *joker)
            io.F32(v);
    io.U8(b.bJokerFlight);
    io.I32(b.iRowBonus);
    io.F32(b.fSweepTimer);
    io.I32(b.iSweepCol);
    io.I32(b.iSweepRow);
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

bool Within(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

bool AllFinite(const float (&v)[3])
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// What in a board read back from a file no play can have left, named for the log
// line; empty when every rule of the board holds. Play places only the known balls
// with their one frame, empties a cell to {-1, 0}, never fills the tenth cell of a
// shifted row, runs an arrow sweep or a flight only among the effects, keeps the grid
// at its place for the rows still free (2 pixels a step while one descends), keeps
// its timers within their periods (the sweep's may run ahead by its pauses) and pays
// row bonuses of 25 doubled per row.
std::string BoardFault(const CBallBoard& b)
{
    char text[96];
    const struct {
        const char* name;
        const BallCell (*grid)[BOARD_COLS];
    } grids[] = {{"cells", b.cells}, {"marks", b.marks}, {"connected", b.connected}};
    for (const auto& g : grids)
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) {
                const BallCell& cell = g.grid[r][c];
                const bool ball = cell.type >= 0 && cell.type <= BALL_TYPE_LAST && cell.frame >= 0 &&
                                  cell.frame < BALL_FRAMES && b.IsPlayable(c, r);
                if (cell == BallCell{} || ball)
                    continue;
                std::snprintf(text, sizeof text, "no such ball in the %s at column %d row %d: %d/%d", g.name, c,
                              r, static_cast<int>(cell.type), static_cast<int>(cell.frame));
                return text;
            }
    for (uint8_t flag : {b.bFalling, b.bEffects, b.bArrowLeft, b.bArrowRight, b.bJokerFlight})
        if (flag > 1) {
            std::snprintf(text, sizeof text, "an effect flag that is neither 0 nor 1: %d", flag);
            return text;
        }
    if ((b.bArrowLeft || b.bArrowRight || b.bJokerFlight) && !b.bEffects)
        return "an arrow sweep or a flight outside the effects";
    if (b.iFreeRows < 0 || b.iFreeRows > BOARD_ROWS - 1) {
        std::snprintf(text, sizeof text, "free rows out of range: %d", static_cast<int>(b.iFreeRows));
        return text;
    }
    const float top = CBallBoard::LEVEL_ORIGIN[1] +
                      CBallBoard::ROW_HEIGHT * static_cast<float>(BOARD_ROWS - 1 - b.iFreeRows);
    const float down = b.vOrigin[1] - top;
    if (b.vOrigin[0] != CBallBoard::LEVEL_ORIGIN[0] || b.vOrigin[2] != CBallBoard::LEVEL_ORIGIN[2] ||
        !Within(down, 0.0f, CBallBoard::ROW_HEIGHT - 2.0f) || std::fmod(down, 2.0f) != 0.0f) {
        std::snprintf(text, sizeof text, "a grid origin off its rows: %g", static_cast<double>(b.vOrigin[1]));
        return text;
    }
    if (!Within(b.fFlashTimer, 0.0f, 1.0f) || !Within(b.fExplosionTimer, 0.0f, 1.0f) ||
        !Within(b.fArrowTimer, 0.0f, 1.0f) || !Within(b.fSweepTimer, -4.0f, 1.0f))
        return "an effect timer out of its range";
    // An arrow sweep ends one column beyond its row; the explosion's score shows two
    // rows below it.
    if (b.iEffectCol < -1 || b.iEffectCol > BOARD_COLS || b.iEffectRow < 0 || b.iEffectRow > BOARD_ROWS + 1) {
        std::snprintf(text, sizeof text, "an effect cell off the board: %d, %d", static_cast<int>(b.iEffectCol),
                      static_cast<int>(b.iEffectRow));
        return text;
    }
    if (!Within(b.fArrowX, -2000.0f, 2000.0f) || !Within(b.fArrowY, -2000.0f, 2000.0f))
        return "an arrow image off the screen";
    if (!AllFinite(b.vJokerPos) || !AllFinite(b.vJokerVel) ||
        !std::equal(b.vJokerTarget, b.vJokerTarget + 3, CBallBoard::JOKER_TARGET) ||
        (b.bJokerFlight && !FlightArrives(b)))
        return "a flight that never reaches the launcher";
    // The row bonus starts at 25 and doubles per swept row, 12 rows at the most (0 on
    // a board whose level was never started).
    bool bonus = b.iRowBonus == 0;
    for (int32_t v = 25, row = 0; row <= BOARD_ROWS - 1; v *= 2, ++row)
        bonus = bonus || b.iRowBonus == v;
    if (!bonus) {
        std::snprintf(text, sizeof text, "a row bonus no sweep pays: %d", static_cast<int>(b.iRowBonus));
        return text;
    }
    if (b.iSweepRow < 0 || b.iSweepRow > BOARD_ROWS - 1 || b.iSweepCol < 0 || b.iSweepCol >= b.Columns(b.iSweepRow)) {
        std::snprintf(text, sizeof text, "a sweep off the grid: %d, %d", static_cast<int>(b.iSweepCol),
                      static_cast<int>(b.iSweepRow));
        return text;
    }
    return {};
}

}  // namespace

bool CBallBoard::WriteSavedBoard(CFile* file) const
{
    if (!file)
        return false;
    unsigned char data[SAVED_BOARD_SIZE];
    CWriter w(data);
    Fields(*this, w);
    return file->Write(data, SAVED_BOARD_SIZE);
}

bool CBallBoard::ReadSavedBoard(CFile* file)
{
    if (!file)
        return false;
    // The board as it stands, put back should the file be refused.
    CMemoryFile before;
    WriteSavedBoard(&before);
    CReader rd(file);
    Fields(*this, rd);
    const std::string fault = rd.Complete() ? BoardFault(*this) : "the file is cut short";
    if (!fault.empty()) {
        CLog::Instance()->Printf("CBallBoard::ReadSavedBoard FAILED, %s", fault.c_str());
        before.Rewind();
        CReader back(&before);
        Fields(*this, back);
        return false;
    }
    // The sweeps resume from the flags at the next effect step.
    StopSweeps();
    return true;
}
