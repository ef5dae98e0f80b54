#pragma once
#include <cstdint>

#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"

enum CutsceneMode {
    CUTSCENE_NONE = 0,
    CUTSCENE_LEVEL_START = 1,
    CUTSCENE_LEVEL_DONE = 2,
    CUTSCENE_PAUSE = 3,
    CUTSCENE_GAME_OVER = 4,
    CUTSCENE_ALL_LEVELS_DONE = 5,
    CUTSCENE_GAME_SAVED = 6,
};

inline constexpr int CUTSCENE_LINE_MAX = 5;

// The in-game message box: up to five centred text lines over the play area, open
// for as long as its mode says. The play field owns two, enters them itself, ticks
// the open one from its update and draws it; no state manager holds them.
class CGuiCutscene : public CGuiState {
public:
    CGuiCutscene() = default;
    ~CGuiCutscene() override = default;

    const char* GetName() override { return "CGuiCutscene"; }
    bool Init() override;
    void Deinit() override;

    void AddLine(const char* text, int y);
    void AddLineHighlighted(const char* text, int y, bool highlight);
    // size -1 keeps the font's own character size; a sixth line is dropped.
    void CreateLine(const char* text, int y, int size, bool highlight);
    // Unregisters the lines and closes the box; the mode stays.
    void Clear();
    bool IsActive() const { return fTimer > 0.0f; }
    void AnimateLine(int index, float dx, float dy, float duration);
    // Opens the box in mode; its lines must be added first.
    void SetMode(int mode);
    // One fixed step while the box is active; true when it closed in this step.
    bool Tick(float dt);

    bool IsLevelStart() const { return iMode == CUTSCENE_LEVEL_START; }
    bool IsLevelDone() const { return iMode == CUTSCENE_LEVEL_DONE; }
    bool IsPause() const { return iMode == CUTSCENE_PAUSE; }
    bool IsGameOver() const { return iMode == CUTSCENE_GAME_OVER; }
    bool IsAllLevelsDone() const { return iMode == CUTSCENE_ALL_LEVELS_DONE; }
    bool IsGameSaved() const { return iMode == CUTSCENE_GAME_SAVED; }

    int GetLineCount() const { return iLineCount; }
    const CGuiText& GetLine(int i) const { return lines[i]; }

    CGuiText lines[CUTSCENE_LINE_MAX];
    int32_t iLineCount = 0;
    float fTimer = -1.0f;
    int32_t iMode = CUTSCENE_NONE;
    float fBurstElapsed = 0.0f;
    float fBurstInterval = 0.0f;
    uint8_t bBurst = 0;
};
