#pragma once
#include <cstdint>
#include <string>

#include "platform/PlatformTypes.h"

class CStateManager;

using EngineInitFunc = bool (*)();
using EngineShutdownFunc = void (*)();

// The engine object: starts and stops the services, runs one frame at a time for
// the message loop, relays window events to the states and carries the message
// bus and the state-switch requests.
class CEngine {
public:
    // The fixed game step, the float nearest 1/150 s. Game code sees no other step.
    static constexpr float fTimeStep = 1.0f / 150.0f;
    // A frame lasts at least this long.
    static constexpr int MIN_FRAME_MS = 10;
    // The state entered when the engine starts (the game's intro).
    static constexpr int FIRST_STATE = 10007;

    static CEngine* Instance();

    bool Create(WindowHandle window, InstanceHandle instance, int width, int height, bool fullscreen, int bpp,
                int depth, int stencil);
    void Destroy();
    void Frame();

    void Activate();
    void Deactivate();
    // True when some state handled the key; false asks the window to close.
    bool OnEscape();
    void OnChar(int ch);
    void OnClientResize(int width, int height);
    void SaveScreenshot();

    // Delivered at once to every live state of the main layer, then the overlay.
    void BroadcastMessage(int id, intptr_t param);
    // Recorded only; applied at the end of the frame.
    void SetMainState(int id);
    void SetOverlayState(int id);
    void Quit();

    // The first text given is kept for the rest of the run; null changes nothing.
    void SetOpenOnExit(const char* text);
    std::string GetOpenOnExit() const { return sOpenOnExit; }
    void SetLogging(bool on);

    static void SetInitCallback(EngineInitFunc callback) { pInitCallback = callback; }
    static void SetShutdownCallback(EngineShutdownFunc callback) { pShutdownCallback = callback; }

    // Game time not yet taken by fixed steps.
    float GetFrameTime() const { return fFrameTime; }

    // Seeds the random generator with the time in seconds and ticks the timer.
    CEngine();
    CEngine(const CEngine&) = delete;
    CEngine& operator=(const CEngine&) = delete;

    InstanceHandle hInstance = nullptr;
    WindowHandle hWnd = nullptr;

private:
    static CStateManager* Main();
    static CStateManager* Overlay();

    std::string sOpenOnExit;
    bool bLogging = false;

    float fFrameTime = 0.0f;   // the frame-time accumulator, kept in single precision
    int64_t iFrameStart = 0;   // timer counter at the start of the current frame

    static inline EngineInitFunc pInitCallback = nullptr;
    static inline EngineShutdownFunc pShutdownCallback = nullptr;
};
