// The engine against its real services, each over a platform stand-in that writes
// into the shared journal: start-up and its failures, the service calls of one
// frame in order, activation and shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/core/EngineServices.h"
#include "platform/audio/FakeAudioService.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SystemCursor.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/render/RenderDeviceFactory.h"
#include "platform/system/FakeClock.h"
#include "platform/window/FakeWindowSystem.h"
#include "tests/engine/core/RecordingState.h"

namespace fs = std::filesystem;
using test::Journal;
using test::Note;
using test::StateIn;
using Entries = std::vector<std::string>;

namespace {

// Each override notes its name before handing over to the recording base, so the journal gets the
// call order while the base still keeps the details that tests read, such as vDraws.
class JournalDevice : public platform::RecordingRenderDevice {
public:
    // Noting the destructor lets the shutdown test place the end of the device between the game's
    // shutdown callback and the release of input.
    ~JournalDevice() override { Note("gfx.destroy"); }
    void Clear(uint32_t flags, uint32_t colour, float z, int stencil) override
    {
        Note("gfx.clear");
        RecordingRenderDevice::Clear(flags, colour, z, stencil);
    }
    void BeginScene() override
    {
        Note("gfx.begin");
        RecordingRenderDevice::BeginScene();
    }
    void EndScene() override
    {
        Note("gfx.end");
        RecordingRenderDevice::EndScene();
    }
    platform::PresentResult Present() override
    {
        Note("gfx.present");
        return RecordingRenderDevice::Present();
    }
    void DrawPrimitive(int type, int startVertex, int primitiveCount) override
    {
        Note("gfx.draw");
        RecordingRenderDevice::DrawPrimitive(type, startVertex, primitiveCount);
    }
};

// The audio fake of the running test, so that input can tell whether sound is still up.
platform::audio::FakeAudioService* g_pAudio = nullptr;

class JournalInputDevice : public platform::input::InputDevice {
public:
    explicit JournalInputDevice(std::string name) : sName(std::move(name)) {}
    ~JournalInputDevice() override
    {
        // The suffix is worked out at the moment of destruction, so it tells whether sound was
        // still initialised when this device went. A null g_pAudio counts as sound down.
        Note(sName + ".release" + (g_pAudio && g_pAudio->bInitialised ? ", sound up" : ", sound down"));
    }
    bool SetCooperativeLevel(WindowHandle) override { return true; }
    bool SetDataFormat(size_t) override { return true; }
    platform::input::AcquireResult Acquire() override
    {
        Note(sName + ".acquire");
        return platform::input::AcquireResult::Acquired;
    }
    bool Unacquire() override
    {
        Note(sName + ".unacquire");
        return true;
    }
    bool GetDeviceState(size_t size, void* data) override
    {
        Note(sName + ".read");
        // An all-zero state means no key or button is down and the mouse has not moved, so input
        // adds nothing of its own to a frame.
        std::memset(data, 0, size);
        return true;
    }
    std::string sName;
};

class JournalInputSystem : public platform::input::InputSystem {
public:
    std::unique_ptr<platform::input::InputDevice> CreateDevice(platform::input::DeviceKind kind) override
    {
        // Any kind other than Keyboard is named "mouse"; the names become the prefixes of the
        // journal entries.
        return std::make_unique<JournalInputDevice>(kind == platform::input::DeviceKind::Keyboard ? "keyboard"
                                                                                                  : "mouse");
    }
};

// Holds the pointer at a fixed spot. Reads go into the journal; moving, confining and releasing
// the pointer stay silent, so the expected lists for activation and shutdown do not have to name
// them.
class JournalCursor : public platform::input::SystemCursor {
public:
    void GetPosition(int& x, int& y) override
    {
        Note("cursor.read");
        x = 100;
        y = 100;
    }
    void SetPosition(int, int) override {}
    void Confine(const platform::input::CursorRect&) override {}
    void Release() override {}
};

// The values after Nothing follow the order of start-up. Each is brought about in its own way:
// Input and Gfx by a factory that returns null, Sound by a flag on the audio fake, InitCallback by
// returning false, FirstState by taking the state factory away.
enum class FailAt { Nothing, Input, Sound, Gfx, InitCallback, FirstState };

struct Stage {
    FailAt failAt = FailAt::Nothing;
};
// Global because InitCallback is a plain function and the input factory captures nothing. It is
// read when they are called, so a test can choose the failure after SetUp and before Create.
Stage g_stage;

// The entry is written before the result is decided, so a failing callback still shows up as
// having run.
bool InitCallback()
{
    Note("game.init");
    return g_stage.failAt != FailAt::InitCallback;
}

void ShutdownCallback()
{
    Note("game.shutdown");
}

// The engine is the last member and so is destroyed first, while the clock, window, audio and
// cursor fakes it works with still exist. SetUp and TearDown also work as a pair within one test,
// which the failure table uses to start afresh for each row.
class EngineServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        // The process ID keeps test processes running at the same time out of each other's folder.
        folder = fs::temp_directory_path() / ("zl_engine_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        CLog::Instance()->SetEnabled(true);
        // The log's file name is relative, so opening it after the change of folder puts log.dat
        // where LogText() looks for it.
        CLog::Instance()->Open();

        g_stage = Stage{};
        // A second SetUp within one test reuses the same fake, so the records of the previous
        // round have to go.
        windows.vMessageBoxes.clear();
        windows.vCalls.clear();
        platform::SetRenderDeviceFactory([this](WindowHandle, int, int, bool) -> std::unique_ptr<platform::IRenderDevice> {
            if (g_stage.failAt == FailAt::Gfx)
                return nullptr;
            auto device = std::make_unique<JournalDevice>();
            // pDevice only observes; ownership leaves with the return. It may be used until the
            // drawing layer gives the device up, which Destroy brings about.
            pDevice = device.get();
            return device;
        });
        platform::input::SetInputSystemFactory(
            [](InstanceHandle, uint32_t) -> std::unique_ptr<platform::input::InputSystem> {
                if (g_stage.failAt == FailAt::Input)
                    return nullptr;
                return std::make_unique<JournalInputSystem>();
            });
        platform::input::InstallCursor(&cursor);
        platform::audio::InstallService(&audio);
        g_pAudio = &audio;

        CTimer::Instance()->Reset();
        // On a repeated SetUp this also deletes the engine of the previous round.
        engine = std::make_unique<CEngine>();
        CStateManager::SetStateFactory(test::MakeState);
        CEngine::SetInitCallback(InitCallback);
        CEngine::SetShutdownCallback(ShutdownCallback);
        // Cleared last, so that nothing noted during the set-up itself reaches a test's expected
        // list.
        Journal().clear();
    }

    void TearDown() override
    {
        // Has to come before the fakes are uninstalled, because releasing the input devices still
        // looks at g_pAudio. Some tests have already called Destroy themselves, so this can be the
        // second call.
        engine->Destroy();
        // The two managers outlive the fixture; a request left pending would otherwise be applied
        // in a frame of a later test.
        for (CStateManager* manager : {CStateManager::OverlayInstance(), CStateManager::MainInstance()})
            manager->SetPendingState(STATE_NO_CHANGE);
        CStateManager::SetStateFactory(nullptr);
        CEngine::SetInitCallback(nullptr);
        CEngine::SetShutdownCallback(nullptr);
        // Create mounts the working folder when nothing is mounted. Leaving that mount in place
        // would tie the next test to a folder that is about to be deleted.
        g_pFileManager->UnmountAll();
        platform::audio::InstallService(nullptr);
        g_pAudio = nullptr;
        platform::input::InstallCursor(nullptr);
        platform::input::SetInputSystemFactory({});
        platform::SetRenderDeviceFactory({});
        // The log is closed before its folder is removed and opened again in the old folder, so
        // that later tests still have an open log.
        CLog::Instance()->Close();
        fs::current_path(previous);
        CLog::Instance()->Open();
        fs::remove_all(folder);
        Journal().clear();
    }

    static std::string LogText()
    {
        std::ifstream in("log.dat");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Applies the two failures that are not read from g_stage by a factory or callback, then
    // starts the engine. Set g_stage.failAt first.
    bool Create()
    {
        audio.bInitSucceeds = g_stage.failAt != FailAt::Sound;
        // Without a state factory no state object can be made, so start-up gets past the game's
        // init callback and fails on entering the first state.
        if (g_stage.failAt == FailAt::FirstState)
            CStateManager::SetStateFactory(nullptr);
        return engine->Create(nullptr, nullptr, 640, 480, false, 32, 32, 0);
    }

    platform::system::FakeClock clock;
    platform::FakeWindowSystem windows;
    platform::audio::FakeAudioService audio;
    JournalCursor cursor;
    JournalDevice* pDevice = nullptr;
    fs::path previous;
    fs::path folder;
    std::unique_ptr<CEngine> engine;
};

}  // namespace

TEST_F(EngineServicesTest, CreateStartsTheServicesInOrderAndEntersTheFirstState)
{
    ASSERT_TRUE(Create());
    EXPECT_EQ(g_pFileManager->GetFileSystemCount(), 1) << "the working folder is mounted when nothing is";
    // Both devices are acquired before the game's callback runs, and the first state is entered
    // after it. Sound and the render device write no entry as they start, so they are checked
    // separately below.
    EXPECT_EQ(Journal(), (Entries{"keyboard.acquire", "mouse.acquire", "game.init", "S10007.enter"}));
    EXPECT_TRUE(audio.bInitialised);
    ASSERT_NE(pDevice, nullptr);
    ASSERT_NE(StateIn(CStateManager::MainInstance()), nullptr);
    EXPECT_EQ(StateIn(CStateManager::MainInstance())->iId, test::FIRST_STATE);
}

// Each row tells how far start-up got. Create does not undo the steps that had succeeded: when the
// render device fails, sound is still initialised after the false return, and it is Destroy in
// TearDown that stops it.
TEST_F(EngineServicesTest, CreateStopsAtTheFirstFailure)
{
    struct Case {
        FailAt failAt;
        bool soundStarted;
        bool gfxStarted;
        bool gameInit;
        // Null means that the log is not checked for this row.
        const char* logLine;
    };
    const Case cases[] = {
        {FailAt::Input, false, false, false, "CEngine::Init_InputSystem CInput FAILED\n"},
        {FailAt::Sound, false, false, false, nullptr},
        {FailAt::Gfx, true, false, false, nullptr},
        {FailAt::InitCallback, true, true, true, nullptr},
        {FailAt::FirstState, true, true, true, "CEngine::Create FAILED Couldn't set default game state: 10007\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.failAt));
        // The test framework has already run SetUp once, so each round first tears down and then
        // sets up. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // Must follow SetUp, which puts g_stage back to Nothing.
        g_stage.failAt = c.failAt;
        EXPECT_FALSE(Create());
        EXPECT_EQ(audio.bInitialised, c.soundStarted);
        EXPECT_EQ(g_pGfx->GetDevice() != nullptr, c.gfxStarted);
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "game.init"), c.gameInit ? 1 : 0);
        EXPECT_EQ(CStateManager::MainInstance()->GetState(0), nullptr);
        if (c.logLine) {
            EXPECT_NE(LogText().find(c.logLine), std::string::npos) << LogText();
        }
        if (c.failAt == FailAt::Input) {
            EXPECT_EQ(windows.vMessageBoxes, (std::vector<std::string>{"Input Error!|CEngine::Init_InputSystem CInput FAILED"}));
        } else {
            EXPECT_TRUE(windows.vMessageBoxes.empty()) << "the engine shows a box only for input";
        }
    }
}

TEST_F(EngineServicesTest, OneFrameCallsTheServicesInOrder)
{
    ASSERT_TRUE(Create());
    CStateManager::OverlayInstance()->ChangeState(2, false);
    test::RecordingState* main = StateIn(CStateManager::MainInstance());
    test::RecordingState* overlay = StateIn(CStateManager::OverlayInstance());
    // The overlay leaves a translation behind in every step; the frame's reset of
    // the world transform must keep it out of the main layer's draw.
    overlay->pOnUpdate = [](test::RecordingState&) { g_pGfx->Translatef(50.0f, 0.0f, 0.0f); };
    main->pOnRender = [](test::RecordingState&) {
        // The triangle is submitted while the main state renders, which is why a "gfx.draw" stands
        // between the two render entries in the list below.
        g_pGfx->Begin(GL_TRIANGLES);
        g_pGfx->Vertex2f(0.0f, 0.0f);
        g_pGfx->Vertex2f(10.0f, 0.0f);
        g_pGfx->Vertex2f(0.0f, 10.0f);
        g_pGfx->End();
    };
    g_pMouseCursor->bVisible = 1;  // drawn even without its image
    // Both records are emptied after start-up and the overlay's entry, leaving just the calls of
    // the one frame.
    Journal().clear();
    pDevice->ClearRecord();

    // Two and a half steps: two are run and half a step is carried over. The half keeps the count
    // away from a boundary where float rounding could change it.
    clock.AdvanceSeconds(2.5 / 150.0);
    engine->Frame();

    // Reading input, updating and reading the cursor happen once per step, so they appear twice;
    // clearing, drawing and presenting happen once per frame. The draw after "S2.render" is the
    // mouse cursor, since the overlay draws nothing here.
    EXPECT_EQ(Journal(), (Entries{"keyboard.read", "mouse.read", "S2.update", "S10007.update", "cursor.read",
                                  "keyboard.read", "mouse.read", "S2.update", "S10007.update", "cursor.read",
                                  "gfx.clear", "gfx.begin", "S10007.render", "gfx.draw", "S2.render", "gfx.draw",
                                  "gfx.end", "gfx.present"}));
    ASSERT_EQ(pDevice->vDraws.size(), 2u);
    // Draw 0 is the main state's triangle. Had the overlay's translation survived, its 50 units
    // would show up as a difference from the identity.
    const platform::Matrix4 identity = platform::MatrixIdentity();
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(pDevice->vDraws[0].world.m[r][col], identity.m[r][col]) << r << "," << col;
}

TEST_F(EngineServicesTest, ActivationOrderAndShutdownOrder)
{
    ASSERT_TRUE(Create());
    CStateManager::OverlayInstance()->ChangeState(2, false);
    Journal().clear();
    engine->Deactivate();
    EXPECT_TRUE(audio.bPaused);
    engine->Activate();
    EXPECT_FALSE(audio.bPaused);
    // Going inactive runs overlay, main, devices. Coming back takes the layers the other way
    // round, devices first, so that input is acquired before a state hears of the activation.
    EXPECT_EQ(Journal(), (Entries{"S2.deactivate", "S10007.deactivate", "keyboard.unacquire", "mouse.unacquire",
                                  "keyboard.acquire", "mouse.acquire", "S10007.activate", "S2.activate"}));

    Journal().clear();
    // The states leave and are deleted before the game's callback, and the services go after it.
    // "sound up" on both releases proves that input is gone before sound stops.
    engine->Destroy();
    // The cursor, the drawing layer, input (keyboard, then mouse), and sound last.
    EXPECT_EQ(Journal(), (Entries{"S2.leave", "S2.delete", "S10007.leave", "S10007.delete", "game.shutdown",
                                  "gfx.destroy", "keyboard.unacquire", "keyboard.release, sound up",
                                  "mouse.unacquire", "mouse.release, sound up"}));
    EXPECT_EQ(g_pGfx->GetDevice(), nullptr);
    EXPECT_FALSE(audio.bInitialised);
    EXPECT_TRUE(fs::exists("sound.cfg")) << "sound keeps its settings as it stops";
}

// Calls each event on an engine without devices, sound or states. Destroy still runs the game's
// shutdown callback although Create never ran.
TEST_F(EngineServicesTest, EventsBeforeCreateAreHarmless)
{
    engine->Activate();
    engine->Deactivate();
    engine->OnClientResize(800, 600);
    EXPECT_NE(LogText().find("Client Rect Size 800*600\n"), std::string::npos);
    // About three steps long, so the frame does run steps. The number of cursor reads depends on
    // rounding and is therefore erased below instead of counted.
    clock.AdvanceSeconds(0.02);
    engine->Frame();
    engine->SaveScreenshot();
    engine->Destroy();
    // The cursor follows the pointer in every step; nothing else is touched.
    std::erase(Journal(), "cursor.read");
    EXPECT_EQ(Journal(), (Entries{"game.shutdown"}));
}

TEST_F(EngineServicesTest, QuitAsksTheWindowToClose)
{
    ASSERT_TRUE(Create());
    // Drops the window calls made during start-up, so that what remains is Quit's own request.
    windows.vCalls.clear();
    engine->Quit();
    EXPECT_EQ(windows.vCalls, (std::vector<std::string>{"close"}));
}
