#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/field/BallCell.h"
#include "game/field/CParticleSystem.h"

class CBoardHost;
class CFile;
class CSoundEffect;
class CSpriteSheet;

// What a step of the falling balls or of the special-ball effects amounted to.
enum BoardActivity {
    BOARD_IDLE = 0,        // nothing was running
    BOARD_BUSY = 1,        // still running after this step
    BOARD_JUST_ENDED = 2,  // came to its end in this step
};

// The hexagonal grid of a level, 13 rows of 10 cells, every odd row shifted right by
// half a cell and holding 9, with everything that happens on it after a shot: the
// match and connection scratch grids, the special-ball effects, the falling balls and
// the two particle systems with their emitters.
class CBallBoard {
public:
    CBallBoard();
    ~CBallBoard();
    CBallBoard(const CBallBoard&) = delete;
    CBallBoard& operator=(const CBallBoard&) = delete;

    // --- cells and geometry
    void ClearCells();
    void ClearMarks();
    void ClearConnected();
    // Out of range gives a scratch cell that reads empty and forgets what is written.
    BallCell* Cell(int col, int row);
    const BallCell* Cell(int col, int row) const;
    void SetCell(int type, int frame, int col, int row);
    // Columns of a row: 9 on a shifted row, 10 otherwise; 0 outside the grid.
    int Columns(int row) const;
    // Inside the grid and not the unused tenth cell of a shifted row.
    bool IsPlayable(int col, int row) const;
    bool IsRowShifted(int row) const;
    void CellCorner(int col, int row, float& x, float& y) const;
    void CellCentre(int col, int row, float& x, float& y) const;
    bool CellAtPoint(int& col, int& row) const;
    bool CellAtPoint(float px, float py, int& col, int& row) const;
    // Neighbour dir (0 up-left, 1 up-right, 2 down-left, 3 down-right, 4 left, 5 right).
    bool Neighbour(int col, int row, int dir, int& ncol, int& nrow) const;

    // --- level files
    bool LoadLevel(const std::string& name);
    bool SaveLevel(const std::string& name);
    // True when the file holds a level: 1040 bytes of cells that each hold a ball type
    // and frame a level can have. Reads the file.
    static bool HoldsLevel(CFile& file);
    // The level file of that name from the level folders and archive: an edited level
    // that holds no level gives way to the next one that does (the shipped level).
    static CFile* OpenLevelFile(const std::string& name);

    // --- shot resolution
    // Contact of a ball whose image has its top-left corner at pos. On contact col and
    // row name the cell that takes the ball, or are both -1 when no cell can (the
    // caller then lets the ball fall away with DropShotBall).
    bool HitTest(const float pos[3], int& col, int& row);
    bool TouchesField(const float pos[3]) const;
    bool SnapBall(const float pos[3], int& col, int& row);
    void ResolveMatch(int type, int frame, int col, int row);
    void FloodSame(int type, int frame, int col, int row, int& count);
    void UndoMatch(int count);
    void DropFloating();
    void FloodConnected(int col, int row);
    // A shot ball that found no cell falls off the board from where it is.
    void DropShotBall(const float pos[3], int type, int frame);

    // --- special balls
    // The landing of a shot at (col, row), before the ball is placed: collects the
    // special neighbours, plays the landing sound and, when one of them is a special
    // ball, sets them off. False: an ordinary landing, the caller places and matches.
    bool LandNextToSpecials(int col, int row, int shotType, int shotFrame);
    int CollectSpecials(int col, int row, CellEvent out[6]) const;
    void ApplyPowerup(const CellEvent& special, int shotType);
    void ChangeColour(const CellEvent& special, int newType);
    void QueueExplosion(int type, int frame, int col, int row);
    void StartJokerFlight(const CellEvent& special);
    // One fixed step of the running effects (while bEffects is set).
    BoardActivity UpdateEffects(float dt);

    // --- board effects
    void EmitAtCell(int col, int row, int count);
    void AddFallingBall(int type, int frame, float x, float y, float gravity);
    // One fixed step of the falling balls (while bFalling is set).
    BoardActivity UpdateFallingBalls(float dt);
    // One fixed step of the spark emitters and both particle systems.
    void UpdateParticles(float dt);
    void UpdateEmitters(float dt);
    // Both particle systems draw this atlas square (the play field passes TexpackFace).
    void SetParticleTexture(const TextureHandle& texture);
    // Deletes every colour-change mark, queued explosion, falling ball and emitter.
    void DeleteEffects();
    // Ends every special-ball effect at once and lets go of the falling balls, as at
    // the start of a level; the particles and their emitters run out as they would.
    void StopEffects();

    void DrawBall(float x, float y, int type, int frame);
    void DrawBallAtCell(int col, int row, int type, int frame);
    void DrawFallingBalls();
    void DrawArrowBall();
    void DrawColourChanges();

    // --- saved game: the board file, SAVED_BOARD_SIZE bytes (its first 1040 form a
    // level file of the board as it stands). A file that play cannot have written
    // (a short one too) is refused with one log line, and the board stays as it was.
    static constexpr int SAVED_BOARD_SIZE = 3221;
    // The multicoloured ball flies back to this corner, centred on the launcher.
    static constexpr float JOKER_TARGET[3] = {304.0f, 404.0f, 0.0f};
    // The grid's top-left corner when a level starts, and how far one descent moves it.
    static constexpr float LEVEL_ORIGIN[3] = {160.0f, 32.0f, 0.0f};
    static constexpr float ROW_HEIGHT = 28.0f;
    static constexpr float JOKER_SPEED = 500.0f;  // pixels per second
    bool WriteSavedBoard(CFile* file) const;
    bool ReadSavedBoard(CFile* file);

    void SetHost(CBoardHost* host) { pHost = host; }
    CBoardHost* GetHost() const { return pHost; }

    // --- members (the saved game writes most of them, field by field)
    float vOrigin[3] = {0.0f, 0.0f, 0.0f};
    float vCellStep[3] = {0.0f, 0.0f, 0.0f};
    CSpriteSheet* pSprites = nullptr;
    int32_t iFreeRows = BOARD_ROWS - 1;
    std::vector<std::unique_ptr<CellEvent>> colourMarks;
    std::vector<std::unique_ptr<CellEvent>> explosionQueue;
    std::vector<std::unique_ptr<FallingBall>> fallingBalls;
    float fFlashTimer = 0.0f;
    float fExplosionTimer = 0.0f;
    uint8_t bEffects = 0;
    uint8_t bFalling = 0;
    uint8_t bSweepFast = 0;
    float fSweepTimer = 0.0f;
    int32_t iRowBonus = 0;
    int32_t iSweepCol = 0, iSweepRow = 0;
    float fClearTimer = 0.0f;
    float fClearSoundTimer = 0.0f;
    int32_t iClearCol = 0, iClearRow = 0;
    uint8_t bArrowLeft = 0, bArrowRight = 0;
    float fArrowTimer = 0.0f;
    // Where the score of balls released during the effects is shown.
    int32_t iEffectCol = 0, iEffectRow = 0;
    float fArrowX = 0.0f, fArrowY = 0.0f;
    float vJokerPos[3] = {0.0f, 0.0f, 0.0f};
    float vJokerTarget[3] = {304.0f, 404.0f, 0.0f};
    float vJokerVel[3] = {0.0f, 0.0f, 0.0f};
    uint8_t bJokerFlight = 0;
    CParticleSystem burstParticles{500};
    CParticleSystem sparkParticles{200};
    std::vector<std::unique_ptr<ParticleEmitter>> emitters;
    float fEmitterFall = 0.0f;
    uint8_t bRowShifted[BOARD_ROWS] = {};
    BallCell cells[BOARD_ROWS][BOARD_COLS];
    BallCell marks[BOARD_ROWS][BOARD_COLS];
    BallCell connected[BOARD_ROWS][BOARD_COLS];

private:
    // One arrow sweep. Every arrow set off has its own, so two sweeps never share a
    // cell or a timer, not even two of one direction from the same landing.
    // bArrowLeft/bArrowRight and the arrow members above mirror them.
    struct ArrowSweep {
        bool bRunning = false;
        int iStep = 0;  // -1 sweeps left, +1 right
        float fTimer = 0.0f;
        int32_t iCol = 0, iRow = 0;
        float fX = 0.0f, fY = 0.0f;
    };
    // A landing has at most six neighbours, so at most six arrows go off at once.
    static constexpr int MAX_SWEEPS = 6;

    void StartSweep(const CellEvent& special, int step);
    ArrowSweep& FreeSweep();
    bool SweepRuns(int step) const;
    bool StepSweep(ArrowSweep& sweep, float dt);
    void StopSweeps();
    void SyncSweepsFromMembers();
    void SyncMembersFromSweeps();
    void Play(CSoundEffect& sound);
    void ReleaseCell(int col, int row, const BallCell& ball);

    CBoardHost* pHost = nullptr;
    ArrowSweep sweeps[MAX_SWEEPS];
    BallCell scratchCell;
};
