/*
 * Shows centred text lines in a box that closes by time, mouse or key. The Add methods fill reused
 * line slots, SetMode picks the open time and starts the slide-in, and Tick moves the slides and
 * returns true once the box should close. Clear detaches the lines but leaves iMode as it is. A
 * negative fTimer stands for a finished box.
 */
#include "game/field/CGuiCutscene.h"

#include "engine/core/Random.h"
#include "engine/input/CInput.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"

namespace {

constexpr int KEY_P = 0x19;

// How long each mode stays open, in seconds; the pause box is never counted down.
float OpenTime(int mode)
{
    switch (mode) {
    case CUTSCENE_LEVEL_DONE: return 5.0f;
    case CUTSCENE_ALL_LEVELS_DONE: return 20.0f;
    case CUTSCENE_GAME_SAVED: return 0.8f;
    default: return 2.5f;
    }
}

bool CountsDown(int mode)
{
    return mode == CUTSCENE_LEVEL_START || mode == CUTSCENE_LEVEL_DONE || mode == CUTSCENE_GAME_OVER ||
           mode == CUTSCENE_ALL_LEVELS_DONE || mode == CUTSCENE_GAME_SAVED;
}

}  // namespace

bool CGuiCutscene::Init()
{
    fTimer = -1.0f;
    iLineCount = 0;
    iMode = CUTSCENE_NONE;
    return true;
}

void CGuiCutscene::Deinit() { Clear(); }

void CGuiCutscene::AddLine(const char* text, int y) { CreateLine(text, y, -1, false); }

void CGuiCutscene::AddLineHighlighted(const char* text, int y, bool highlight)
{
    CreateLine(text, y, -1, highlight);
}

// Slots are reused, so the properties are set again and a slide left from an earlier text is
// stopped. Lines beyond CUTSCENE_LINE_MAX are dropped without notice.
void CGuiCutscene::CreateLine(const char* text, int y, int size, bool highlight)
{
    if (iLineCount >= CUTSCENE_LINE_MAX)
        return;
    CGuiText& line = lines[iLineCount];
    line.SetFont(&MainFont);
    line.SetPosition(320, y);
    line.SetText(text);
    line.SetCharSize(size, size);
    if (highlight)
        line.SetColor(1.0f, 1.0f, 0.5f, 1.0f);
    else
        line.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    line.AlignCenter();
    line.StopSlide();
    AddControl(&line);
    ++iLineCount;
}

void CGuiCutscene::Clear()
{
    for (int i = 0; i < iLineCount; ++i)
        RemoveControl(&lines[i]);
    iLineCount = 0;
    fTimer = -1.0f;
}

void CGuiCutscene::AnimateLine(int index, float dx, float dy, float duration)
{
    if (index < 0 || index >= iLineCount)
        return;
    lines[index].SlideIn(dx, dy, duration);
}

void CGuiCutscene::SetMode(int mode)
{
    StartSlideIn();
    iMode = mode;
    fBurstElapsed = 0.0f;
    bBurst = 0;
    fTimer = OpenTime(mode);
    if (mode == CUTSCENE_ALL_LEVELS_DONE) {
        bBurst = 1;
        // A Random() of 32767 gives 0.999 seconds here, and 0 gives no wait.
        fBurstInterval = static_cast<float>(Random()) * (9.99f / 32767.0f) * 0.1f;
    }
}

bool CGuiCutscene::Tick(float dt)
{
    if (iMode == CUTSCENE_NONE)
        return true;
    // Comes before the slides and the input, so a pending exit closes any open mode at once. The
    // flag stays set unless all levels are done.
    if (ExitPending) {
        fTimer = -1.0f;
        if (iMode == CUTSCENE_ALL_LEVELS_DONE || AllLevelsDone)
            ExitPending = 0;
        return true;
    }
    UpdateSlides(dt);
    // The timer starts at 20, so new bursts are limited to the first five seconds. A Random() of 0
    // gives an interval of 0.1 seconds, 32767 one of 0.499.
    if (iMode == CUTSCENE_ALL_LEVELS_DONE && fTimer > 15.0f) {
        fBurstElapsed += dt;
        if (fBurstElapsed > fBurstInterval) {
            fBurstElapsed -= fBurstInterval;
            bBurst = 1;
            fBurstInterval = static_cast<float>(Random()) * (3.99f / 32767.0f) * 0.1f + 0.1f;
        }
    }
    const CInput* input = CInput::Instance();
    for (int button = 0; button < 3; ++button) {
        if (input->MouseButtonPressed(button)) {
            fTimer = -1.0f;
            return true;
        }
    }
    if (iMode == CUTSCENE_PAUSE && input->ioKeyboard.KeyPressed(KEY_P)) {
        fTimer = -1.0f;
        return true;
    }
    // The pause box leaves here, so it closes only by mouse, key or a pending exit.
    if (!CountsDown(iMode))
        return false;
    fTimer -= dt;
    return fTimer < 0.0f;
}
