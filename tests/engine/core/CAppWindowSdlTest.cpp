// The whole start-up, loop and shutdown on the real window system and the real
// engine, headless: typed text and keys injected as system events reach the
// running state, and a quit from a state ends the program in order.
#include <SDL.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CAppWindow.h"
#include "engine/core/CEngine.h"
#include "engine/core/CEngineState.h"
#include "engine/core/CStateManager.h"
#include "engine/input/CInput.h"

namespace {

std::vector<std::string>& Seen()
{
    static std::vector<std::string> seen;
    return seen;
}

void PushKey(Uint32 type, SDL_Scancode code)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushText(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

class ScriptedState : public CEngineState {
public:
    bool Enter() override
    {
        Seen().push_back("enter");
        return true;
    }
    void Leave() override { Seen().push_back("leave"); }
    const char* GetName() override { return "Scripted"; }
    void Render() override {}
    bool OnEscape() override
    {
        Seen().push_back("escape");
        return true;  // handled: the game goes on
    }
    void OnChar(int ch) override { Seen().push_back("char " + std::to_string(ch)); }
    void Update(float) override
    {
        ++iSteps;
        if (iSteps == 1) {
            // The input service is live and polled on the window's devices.
            if (CInput::Instance()->pInputSystem)
                Seen().push_back("input");
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
            PushText("h\xC3\xA5");
            PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        }
        if (iSteps == 20)
            CEngine::Instance()->Quit();
    }

    int iSteps = 0;
};

CEngineState* Factory(int id) { return id == 10007 ? new ScriptedState : nullptr; }

// Other windows on a shared test display may take the focus, which pauses the
// game until it comes back: hand it back now and then, and end a run that hangs.
Uint32 KeepRunning(Uint32 interval, void* started)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    if (SDL_GetTicks() - *static_cast<Uint32*>(started) > 20000) {
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
    return interval;
}

TEST(AppWindowSdl, RunsTheEngineInARealWindowUntilAStateQuits)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!std::getenv("SDL_AUDIODRIVER"))
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Keep the GL driver loaded after the window goes: once it is unloaded, leaks
    // inside it can no longer be told apart from ours at exit.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
        SDL_GL_LoadLibrary(nullptr);
    // The engine writes its log and settings into the working folder.
    char pattern[] = "/tmp/zl_appwindow_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(pattern);

    SDL_InitSubSystem(SDL_INIT_TIMER);
    Uint32 started = SDL_GetTicks();
    const SDL_TimerID timer = SDL_AddTimer(100, KeepRunning, &started);

    CStateManager::SetStateFactory(Factory);
    CAppWindow::Instance()->SetClient(nullptr);
    const bool result = CAppWindow::Instance()->Create(nullptr, "Zorlith", 640, 480, false, 32, 32, 0);

    SDL_RemoveTimer(timer);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(pattern);
    EXPECT_TRUE(result);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"enter", "input", "char 27", "char 104", "char 229", "escape",
                                                "leave"}));
    EXPECT_EQ(g_hWnd, nullptr);
}

}  // namespace
