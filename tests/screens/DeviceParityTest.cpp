// Every screen drawn alike by the two drawing devices: the real screens with the built
// game data, driven step by step, draw each frame into a device that hands every call
// to both the OpenGL device and the pixman device (each on a hidden window of its own),
// and the frames they read back are compared. And a still game on the pixman device:
// what it sends to the window.
//
// The tolerance: a pixel differs when one of its channels differs by more than
// kChannelTolerance; at most kDifferingShare of a frame's pixels may differ, and none
// by more than kWorstChannel. What stays is rounding (the drivers' bilinear weights and
// blending round differently) and the odd edge pixel of a turned or sub-pixel quad.
//
// ZL_DEVICE_PICTURES=<folder> (an absolute path) writes each compared frame of both
// devices there as TGA files.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CEngine.h"
#include "engine/core/CLog.h"
#include "engine/core/CStateManager.h"
#include "engine/core/Random.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gfx/CTextures.h"
#include "engine/input/CInput.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/data/TextIds.h"
#include "game/state/CGame.h"
#include "game/state/GameProgress.h"
#include "game/state/ScreenSwitching.h"
#include "game/state/StateIds.h"
#include "platform/audio/FakeAudioService.h"
#include "platform/input/FakeInputSystem.h"
#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/PixmanRenderDevice.h"
#include "platform/render/RenderDeviceFactory.h"
#include "platform/system/FakeClock.h"
#include "platform/window/Window.h"
#include "screens/CGuiEnterName.h"
#include "screens/CGuiLanguage.h"
#include "screens/CreateState.h"
#include "screens/GameCallbacks.h"
#include "tests/support/HiddenWindow.h"
#include "tests/support/EngineStep.h"
#include "tests/support/InputScript.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr int kChannelTolerance = 8;
constexpr double kDifferingShare = 0.001;
constexpr int kWorstChannel = 32;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using platform::IRenderDevice;
using platform::TextureId;

// Hands every call to two devices; textures and the vertex buffer are kept apart.
class MirrorDevice : public IRenderDevice {
public:
    MirrorDevice(std::unique_ptr<IRenderDevice> first, std::unique_ptr<IRenderDevice> second)
    {
        devices[0] = std::move(first);
        devices[1] = std::move(second);
    }
    IRenderDevice& Device(int i) { return *devices[i]; }

    void Shutdown() override { Each([](IRenderDevice& d) { d.Shutdown(); }); }
    void SetRenderState(platform::RenderState s, int v) override
    {
        Each([&](IRenderDevice& d) { d.SetRenderState(s, v); });
    }
    void SetTextureStageState(int stage, platform::StageState s, int v) override
    {
        Each([&](IRenderDevice& d) { d.SetTextureStageState(stage, s, v); });
    }
    void SetTransform(platform::TransformKind k, const platform::Matrix4& m) override
    {
        Each([&](IRenderDevice& d) { d.SetTransform(k, m); });
    }
    bool CreateVertexBuffer(int bytes) override
    {
        bool ok = devices[0]->CreateVertexBuffer(bytes) && devices[1]->CreateVertexBuffer(bytes);
        vBuffer.assign(ok ? static_cast<size_t>(bytes) : 0, 0);
        return ok;
    }
    void ReleaseVertexBuffer() override
    {
        Each([](IRenderDevice& d) { d.ReleaseVertexBuffer(); });
        vBuffer.clear();
    }
    void* LockVertexBuffer() override { return vBuffer.empty() ? nullptr : vBuffer.data(); }
    void UnlockVertexBuffer() override
    {
        Each([&](IRenderDevice& d) {
            if (void* p = d.LockVertexBuffer()) {
                std::memcpy(p, vBuffer.data(), vBuffer.size());
                d.UnlockVertexBuffer();
            }
        });
    }
    void SetStreamSource(int stride) override { Each([&](IRenderDevice& d) { d.SetStreamSource(stride); }); }
    void SetVertexShader(uint32_t f) override { Each([&](IRenderDevice& d) { d.SetVertexShader(f); }); }
    void DrawPrimitive(int type, int start, int count) override
    {
        Each([&](IRenderDevice& d) { d.DrawPrimitive(type, start, count); });
    }
    TextureId CreateTexture(int width, int height) override
    {
        TextureId a = devices[0]->CreateTexture(width, height), b = devices[1]->CreateTexture(width, height);
        if (!a || !b) {
            if (a)
                devices[0]->ReleaseTexture(a);
            if (b)
                devices[1]->ReleaseTexture(b);
            return 0;
        }
        TextureId id = nextTexture++;
        mTextures[id] = {a, b};
        return id;
    }
    bool LoadTextureFromMemory(TextureId id, const uint8_t* pixels, int bpp, int pitch, int w, int h) override
    {
        auto it = mTextures.find(id);
        return it != mTextures.end() &&
               devices[0]->LoadTextureFromMemory(it->second[0], pixels, bpp, pitch, w, h) &&
               devices[1]->LoadTextureFromMemory(it->second[1], pixels, bpp, pitch, w, h);
    }
    void ReleaseTexture(TextureId id) override
    {
        auto it = mTextures.find(id);
        if (it == mTextures.end())
            return;
        devices[0]->ReleaseTexture(it->second[0]);
        devices[1]->ReleaseTexture(it->second[1]);
        mTextures.erase(it);
    }
    void SetTexture(int stage, TextureId id) override
    {
        auto it = mTextures.find(id);
        devices[0]->SetTexture(stage, it == mTextures.end() ? 0 : it->second[0]);
        devices[1]->SetTexture(stage, it == mTextures.end() ? 0 : it->second[1]);
    }
    void Clear(uint32_t flags, uint32_t colour, float z, int stencil) override
    {
        Each([&](IRenderDevice& d) { d.Clear(flags, colour, z, stencil); });
    }
    void BeginScene() override { Each([](IRenderDevice& d) { d.BeginScene(); }); }
    void EndScene() override { Each([](IRenderDevice& d) { d.EndScene(); }); }
    platform::PresentResult Present() override
    {
        Each([](IRenderDevice& d) { d.Present(); });
        return platform::PresentResult::Ok;
    }
    platform::CooperativeLevel TestCooperativeLevel() override { return platform::CooperativeLevel::Ok; }
    bool Reset() override { return true; }
    void ReadPixels(uint8_t* rgb, int width, int height) override { devices[0]->ReadPixels(rgb, width, height); }

private:
    template <class F>
    void Each(F f)
    {
        f(*devices[0]);
        f(*devices[1]);
    }

    std::unique_ptr<IRenderDevice> devices[2];
    std::vector<uint8_t> vBuffer;
    std::map<TextureId, std::array<TextureId, 2>> mTextures;
    TextureId nextTexture = 1;
};

struct Difference {
    int worst = 0;      // the largest channel difference
    long differing = 0; // pixels with a channel off by more than the tolerance
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    Difference d;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c])));
        d.worst = std::max(d.worst, worst);
        d.differing += worst > kChannelTolerance ? 1 : 0;
    }
    return d;
}

// A 24-bit TGA of a frame read back (red, green, blue, rows from the bottom).
void WriteTga(const std::string& path, const std::vector<uint8_t>& rgb)
{
    std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, kWidth & 0xFF, kWidth >> 8,
                                kHeight & 0xFF, kHeight >> 8, 24, 0};
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.insert(out.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                static_cast<std::streamsize>(out.size()));
}

class DeviceParity : public ::testing::Test {
protected:
    // The OpenGL device's window and the pixman device's, which needs no GL surface.
    static platform::Window& WindowFor(int device)
    {
        return testsupport::HiddenWindow(device, device == 0 ? "parity gl" : "parity pixman", kWidth, kHeight,
                                         device == 0);
    }

    void SetUp() override
    {
        CLog::Instance()->SetEnabled(false);
        platform::Window& glWindow = WindowFor(0);
        platform::Window& cpuWindow = WindowFor(1);
        if (!glWindow.pSdlWindow || !cpuWindow.pSdlWindow)
            GTEST_SKIP() << "no windows: " << SDL_GetError();
        platform::SetRenderDeviceFactory([&, this](WindowHandle, int w, int h, bool) -> std::unique_ptr<IRenderDevice> {
            auto gl = platform::CreateGlRenderDevice(&glWindow, w, h);
            auto cpu = platform::CreatePixmanRenderDevice(&cpuWindow, w, h);
            if (!gl || !cpu)
                return nullptr;
            auto mirror = std::make_unique<MirrorDevice>(std::move(gl), std::move(cpu));
            pMirror = mirror.get();
            return mirror;
        });
        const std::string data = std::string(ZL_BINARY_DIR) + "/zorlith_data/";
        scratch.emplace("zl_parity");  // the data folder: entered and mounted first, as the game's
        for (const char* archive : {"gfx.jvd", "sound.jvd", "levels.jvd"})
            CFileManager::Instance()->MountFileSystem(data + archive);
        ASSERT_EQ(CFileManager::Instance()->GetFileSystemCount(), 4) << "the built data in " << data;
        ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, kWidth, kHeight, 32, 32, 0, true));
        ASSERT_NE(pMirror, nullptr);
        platform::audio::InstallService(&audio);
        ASSERT_TRUE(CSoundBass::Instance()->Init(nullptr));
        inputInstall = std::make_unique<platform::input::FakeInputInstall>(input);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        CMouseCursor::Instance()->Init();
        CStateManager::SetStateFactory(CreateState);
        SeedRandom(1);
        ASSERT_TRUE(GameInit());
        if (const char* folder = std::getenv("ZL_DEVICE_PICTURES"))
            sPictures = folder;
    }

    void TearDown() override
    {
        if (!pMirror)
            return;
        Overlay()->ExitAll();
        Main()->ExitAll();
        Main()->SetPendingState(STATE_NO_CHANGE);
        Overlay()->SetPendingState(STATE_NO_CHANGE);
        GameShutdown();
        CMouseCursor::Instance()->Destroy();
        CInput::Instance()->Destroy();
        inputInstall.reset();
        CSoundBass::Instance()->Destroy();
        platform::audio::InstallService(nullptr);
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        CStateManager::SetStateFactory(nullptr);
        platform::SetRenderDeviceFactory({});
        scratch.reset();
        Language.iLanguage = LANGUAGE_NONE;
        Language.pTable = nullptr;
    }

    static CStateManager* Main() { return CStateManager::MainInstance(); }
    static CStateManager* Overlay() { return CStateManager::OverlayInstance(); }

    // Fixed steps as the engine runs them, the pointer at (x, y), the switches after each.
    void Steps(int count, float x = 600.0f, float y = 20.0f, int buttons = 0)
    {
        for (int i = 0; i < count; ++i) {
            if (bDrawEveryStep)
                Draw();
            testsupport::HoldAndRead(*input, buttons);
            testsupport::PointAt(x, y);
            CMouseCursor::Instance()->vPosition.x = x;
            CMouseCursor::Instance()->vPosition.y = y;
            testsupport::StepLayers();
        }
    }
    void Click(float x, float y)
    {
        Steps(2, x, y);
        Steps(2, x, y, 1);
        Steps(2, x, y);
    }

    // A frame as the engine draws it, on both devices.
    static void Draw()
    {
        CGfxOGL* gfx = CGfxOGL::Instance();
        gfx->Clear();
        gfx->BeginScene();
        gfx->LoadIdentity();
        Main()->RenderAll();
        Overlay()->RenderAll();
        CMouseCursor::Instance()->Draw();
        gfx->EndScene();
        gfx->SwapBuffers();
    }

    // Draws the frame and compares what the two devices read back.
    void Expect(const std::string& scene)
    {
        Draw();
        std::vector<uint8_t> frames[2];
        for (int i = 0; i < 2; ++i) {
            frames[i].assign(static_cast<size_t>(kWidth) * kHeight * 3, 0);
            pMirror->Device(i).ReadPixels(frames[i].data(), kWidth, kHeight);
        }
        const Difference d = Compare(frames[0], frames[1]);

        const double share = static_cast<double>(d.differing) / (kWidth * kHeight);
        std::printf("%-28s worst channel %3d, pixels beyond %d: %ld (%.3f%%)\n", scene.c_str(), d.worst,
                    kChannelTolerance, d.differing, share * 100.0);
        const bool alike = share <= kDifferingShare && d.worst <= kWorstChannel;
        EXPECT_TRUE(alike) << scene << ": worst channel " << d.worst << ", " << d.differing << " pixels beyond "
                           << kChannelTolerance << " (ZL_DEVICE_PICTURES=<folder> writes both frames)";
        if (!sPictures.empty()) {
            const std::string stem = sPictures + "/" + scene;
            WriteTga(stem + "_gl.tga", frames[0]);
            WriteTga(stem + "_pixman.tga", frames[1]);
        }
        // Not a frame of one colour: the screen drew something.
        EXPECT_NE(std::count(frames[0].begin(), frames[0].end(), frames[0][0]),
                  static_cast<long>(frames[0].size()))
            << scene;
    }

    void Show(int overlay, int main = STATE_NO_CHANGE)
    {
        Overlay()->SetPendingState(overlay);
        Main()->SetPendingState(main);
        Overlay()->ExitIfPending();
        Main()->ExitIfPending();
        Overlay()->ApplyPending();
        Main()->ApplyPending();
    }

    CGame* Game() { return dynamic_cast<CGame*>(Main()->GetState(0)); }
    // A new player's new game of level 1 at normal difficulty.
    static void StartGame()
    {
        Language.SetLanguage(LANGUAGE_ENGLISH);
        CreateProfile("Kim");
        EditorMode = 0;
        ContinueSavedGame = 0;
        CurrentLevelName = "1.lvl";
        SetDifficulty(DIFFICULTY_NORMAL);
        StartNewGame();
    }

    std::optional<testsupport::ScratchFolder> scratch;
    // A fixed calendar time: the seeds a game and a level take from it repeat, so every
    // run compares the same frames.
    platform::system::FakeClock clock;
    MirrorDevice* pMirror = nullptr;
    platform::audio::FakeAudioService audio;
    std::shared_ptr<platform::input::FakeInputState> input = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> inputInstall;
    std::string sPictures;
    // Frames drawn after every step too, so that the pixman device redraws only what
    // changed from one to the next, as in the game.
    bool bDrawEveryStep = false;
};

TEST_F(DeviceParity, IntroLanguageNameAndEveryMenu)
{
    Main()->EnterState(STATE_INTRO);
    Steps(75);
    Expect("intro_fading_in");
    Steps(150);
    Expect("intro_held");
    Steps(600);  // the intro ends and the language choice slides in
    ASSERT_NE(dynamic_cast<CGuiLanguage*>(Main()->GetState(0)), nullptr);
    Expect("language_choice");
    Click(240, 235);  // English
    bDrawEveryStep = true;
    Steps(20);
    ASSERT_NE(dynamic_cast<CGuiEnterName*>(Main()->GetState(0)), nullptr);
    Expect("name_entry_sliding_in");
    bDrawEveryStep = false;
    Steps(300);
    for (char c : std::string("Kim"))
        CEngine::Instance()->OnChar(c);
    Steps(1);
    Expect("name_entry");
    CEngine::Instance()->OnChar('\r');
    Steps(30);
    Expect("main_menu_sliding_in");
    Steps(300, 320, 115);  // over Play
    Expect("main_menu");
    const struct {
        int state;
        const char* scene;
    } menus[] = {
        {STATE_OPTIONS, "options"},         {STATE_PLAYER, "player_choice"},
        {STATE_HIGHSCORE, "highscores"},    {STATE_CONTINUE, "continue_question"},
        {STATE_LOD, "difficulty_choice"},   {STATE_MULTIPLAYER, "multiplayer"},
        {STATE_MULTIPLAYER_HOST, "multiplayer_host"}, {STATE_MULTIPLAYER_JOIN, "multiplayer_join"},
    };
    for (const auto& menu : menus) {
        Show(menu.state, STATE_NONE);
        Steps(300);
        Expect(menu.scene);
    }
}

TEST_F(DeviceParity, PlayTheMessageBoxesAndTheEditor)
{
    StartGame();
    Steps(1, 320, 200);
    ASSERT_NE(Game(), nullptr);
    ASSERT_NE(CurrentPlayer, nullptr);
    Steps(40, 320, 200);
    Expect("level_start_box");
    Steps(400, 250, 200);
    Expect("play");
    bDrawEveryStep = true;
    for (int i = 0; i < 30; ++i)
        Steps(1, 180.0f + 3.0f * i, 200.0f);  // aiming: the launcher turns
    Expect("play_aiming");
    Steps(2, 250, 200, 1);  // a shot
    Steps(12, 250, 200);
    Expect("play_ball_flying");
    ASSERT_NE(Game(), nullptr) << (Main()->GetState(0) ? Main()->GetState(0)->GetName() : "-") << " / "
                               << (Overlay()->GetState(0) ? Overlay()->GetState(0)->GetName() : "-");
    CPlayField& field = Game()->field;
    field.board.EmitAtCell(4, 3, 30);
    field.board.EmitAtCell(1, 1, 30);
    Steps(20, 380, 150);
    Expect("play_particles");
    bDrawEveryStep = false;
    field.ShowPause();
    Steps(100, 380, 150);
    Expect("pause_box");
    field.HideMessageBoxes();
    field.ShowLevelDone();
    Steps(60);
    Expect("level_done_box");
    field.HideMessageBoxes();
    field.ShowAllLevelsDone();
    Steps(60);
    Expect("all_levels_done_box");
    field.HideMessageBoxes();
    field.ShowGameSaved();
    Steps(30);
    Expect("game_saved_box");
    field.HideMessageBoxes();
    Steps(2);
    CurrentPlayer->iLives = 0;
    field.LoseLife();
    bDrawEveryStep = true;
    Steps(30);
    Expect("life_lost_clearing");
    bDrawEveryStep = false;
    for (int i = 0; i < 2000 && !(field.boxBanner.IsActive() && field.boxBanner.IsGameOver()); ++i)
        Steps(1);
    Steps(30);
    Expect("game_over_box");

    Main()->ExitAll();
    Overlay()->ExitAll();
    EditorMode = 1;
    Show(STATE_NO_CHANGE, STATE_EDITOR);
    Steps(300, 300, 150);
    Expect("editor");
}

TEST_F(DeviceParity, StillGamePresentsNothingButTheCountdownDigitsSquare)
{
    StartGame();
    Steps(400, 320, 200);  // past the level-start box
    Draw();
    ASSERT_NE(Game(), nullptr);
    const CPlayField& field = Game()->field;
    // Frames as the game paces them at 60 Hz: 2, 3, 2, 3 ... steps apart.
    auto second = [&] {
        for (int f = 0; f < 60; ++f) {
            Steps(f % 2 ? 3 : 2, 320, 200);
            Draw();
        }
    };
    platform::IRenderDevice& cpu = pMirror->Device(1);
    platform::RenderDeviceStats before = platform::GetRenderDeviceStats(&cpu);
    second();
    second();
    platform::RenderDeviceStats after = platform::GetRenderDeviceStats(&cpu);
    ASSERT_FALSE(field.bCountdown);
    EXPECT_EQ(after.iFramesDrawn, before.iFramesDrawn) << "the mouse still, nothing moves";
    EXPECT_EQ(after.iPresents, before.iPresents);

    for (int i = 0; i < 150 * 30 && !field.bCountdown; ++i)
        Steps(1, 320, 200);
    ASSERT_TRUE(field.bCountdown) << "the idle countdown began";
    Draw();
    before = platform::GetRenderDeviceStats(&cpu);
    second();
    after = platform::GetRenderDeviceStats(&cpu);
    // The digit fades, grows and moves a little at every step: each frame shows it
    // changed, and sends the square around it only.
    EXPECT_EQ(after.iPresents - before.iPresents, 60);
    EXPECT_LT((after.iPresentedPixels - before.iPresentedPixels) / 60, kWidth * kHeight / 50);
}

}  // namespace
