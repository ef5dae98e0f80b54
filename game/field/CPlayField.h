#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/CSprite.h"
#include "game/field/CBallBoard.h"
#include "game/field/CFloatingTextList.h"
#include "game/field/CGuiCutscene.h"
#include "game/field/CMoveDownCounter.h"
#include "game/field/CPlayFieldBoardHost.h"
#include "game/field/ScoreAward.h"

class CFile;

// The level in play: the ball board, the launcher, the current and the next ball, the
// shot in flight, the two message boxes, the descent counter, the floating score texts
// and the turn state that ties them together. CGame steps it with Update and draws it
// with Render; the editor owns one in editor view and menus one in demo mode as their
// backdrop, which are only drawn.
class CPlayField {
public:
    static constexpr int32_t RowBonusStart = 25;
    // The launcher's centre, the reference point of every shot.
    static constexpr float LAUNCHER_POS[3] = {320.0f, 418.0f, 0.0f};
    static constexpr float BALL_SPEED = 750.0f;  // pixels per second
    static constexpr float WALL_RIGHT = 453.0f;  // ball x at which it bounces back
    static constexpr float WALL_LEFT = 155.0f;
    static constexpr float NEXT_BALL_POS[2] = {170.0f, 410.0f};
    static constexpr int KEY_P = 0x19;
    static constexpr int KEY_SPACE = 0x39;

    CPlayField();
    virtual ~CPlayField();
    CPlayField(const CPlayField&) = delete;
    CPlayField& operator=(const CPlayField&) = delete;

    // --- life cycle
    bool SetupVisuals();
    void FitDarkPanel();
    void Update(float dt);
    void Render();
    void LoadLevel(const std::string& name);
    void SaveLevel(const std::string& name);
    void ClearCells();
    void ResetTurnState();

    // --- message boxes
    void StartLevel();
    void ShowLevelDone();
    void ShowAllLevelsDone();
    void ShowGameSaved();
    // The game-saved box with the line that says the save failed: it leads on the same way.
    void ShowGameNotSaved();
    void ShowPause();
    void OnRoundEnd();
    bool IsMessageBoxActive() const;
    bool IsPaused() const;
    bool HidesHud() const;
    void HideMessageBoxes();

    // --- shots and dealing
    void FireBall(const float from[3], const float to[3]);
    void ChooseNextBall();
    void CollectColours();
    void LoadJokerBall();
    void PlayPowerupSound(int type);

    // --- saved game: the field's part and the whole saved board
    // The board is written to and read from its own file, which the caller opens.
    void SaveState(CFile* file, CFile* boardFile);
    // False when the board file is refused, or the field's descent is not the one play
    // leaves on that board: the board is left empty and nothing of the field's part of
    // the save file is taken.
    bool LoadState(CFile* file, CFile* boardFile);

    // --- descent and lives
    void CheckDangerRow();
    void StartMoveDown();
    void MoveDownStep(float dt);
    void LoseLife();

    // --- scoring
    void AddScore(const ScoreAward* award);
    void ShowCombo(float x, float y);

    // --- level editor: one fixed step of cell editing instead of Update
    void EditorInput(float dt);

    // --- members, in the order the saved game knows them
    CSprite sprBackground, sprFrame, sprCeilingEdge, sprCeilingFill, sprDarkPanel, sprFloor, sprLauncher;
    CBallBoard board;
    CGuiCutscene boxBanner;
    CGuiCutscene boxPause;
    CMoveDownCounter moveDownCounter;
    CFloatingTextList floatingTexts;
    uint8_t bFlying = 0;
    float vBallPos[3] = {0.0f, 0.0f, 0.0f};
    float vBallVel[3] = {0.0f, 0.0f, 0.0f};
    int32_t iBallType = 0, iBallFrame = 0;
    int32_t iNextType = 0, iNextFrame = 0;
    uint8_t bPreview = 0;
    int32_t iPreviewCol = 0, iPreviewRow = 0;
    int32_t iPresentColours[8] = {};
    int32_t iPresentCount = 0;
    int32_t iDealCount[8] = {};
    int32_t iPreferred[8] = {};
    int32_t iPreferredCount = 0;
    int32_t iDescentPixels = 0;
    uint8_t bBallLoaded = 1;
    uint8_t bRoundOver = 0;
    uint8_t bClearing = 0;
    float fClearingEndTimer = 0.0f;
    uint8_t bJokerLoaded = 0;
    uint8_t bWarning = 0;
    uint8_t bNextBallPending = 0;
    uint8_t bLevelCleared = 0;
    uint8_t bShotLanded = 0;
    uint8_t bSweeping = 0, bSweepDone = 0;
    int32_t iStreak = 0, iLastDealt = 0;
    uint8_t bDescending = 0;
    int32_t iDescentLeft = 0;
    float fDescentTimer = 0.0f;
    uint8_t bTextsLive = 0;
    uint8_t bParticlesLive = 0;
    float fIdleTime = 0.0f;
    uint8_t bCountdown = 0;
    int32_t iCountdownBeats = 0;
    float fShakeTimer = 0.0f, fShakeSoundTimer = 0.0f, fShakeX = 0.0f, fShakeY = 0.0f;
    uint8_t bDemoMode = 0;
    uint8_t bEditorView = 0;

private:
    // The field's part of the save file as it stands, field by field.
    void WriteTurnState(CFile* file) const;
    void ReadTurnState(CFile* file);
    // Why the descent read back cannot be the board's; empty when it can.
    std::string DescentFault() const;
    void ClearSavedBoard();
    // Brings a saved turn state read back from a file into range.
    void SanitiseLoadedState();
    // Steps of Update that have a job of their own.
    void UpdateFloatingTexts(float dt);
    void UpdateParticles(float dt);
    void Aim();
    void ClearingStep(float dt);
    void SweepStep(float dt);
    void BoxStep(float dt);
    void FireworkBurst();
    void WarningShake(float dt);
    void EffectScoring();
    void IdleCountdown(float dt);
    void FlightStep(float dt);
    void Land(int col, int row);
    int DrawIndex(int n) const;

    void RenderLayers();
    void DrawCells();
    void DrawParticles();
    void DrawFloatingTexts();

    CPlayFieldBoardHost boardHost{*this};
    // The direction of the last shot, kept for a shot aimed at its own start point.
    float vLastDir[2] = {0.0f, -1.0f};
};
