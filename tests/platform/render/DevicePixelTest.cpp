// The devices that draw real pixels, each in a hidden window (headless under Xvfb):
// the OpenGL device into its off-screen frame and the pixman device on the CPU.
// Texel-exact sprites, blending, the clear colour, read-back, the repeated frame.
#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CSprite.h"
#include "engine/gfx/CTextures.h"
#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/GlRenderDevice.h"
#include "platform/render/PixmanRenderDevice.h"
#include "platform/render/RenderDeviceFactory.h"
#include "platform/window/Window.h"
#include "tests/support/HiddenWindow.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a 32-bit TGA in memory for WriteFile. The caller must pass width * height texels, top row
// first; the count is not checked here.
Bytes Tga32(int width, int height, const std::vector<uint32_t>& argbTopDown)
{
    // Width and height are split into two bytes, low byte first: 300 becomes 44, 1. The casts are
    // needed because a braced list refuses to narrow an int to a byte.
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
               static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 32, 0x20};
    for (uint32_t p : argbTopDown) {
        // Low byte first, so 0xFF20C040 is written as 40 C0 20 FF: blue, green, red, alpha.
        b.push_back(static_cast<uint8_t>(p));
        b.push_back(static_cast<uint8_t>(p >> 8));
        b.push_back(static_cast<uint8_t>(p >> 16));
        b.push_back(static_cast<uint8_t>(p >> 24));
    }
    return b;
}

enum class Device { OpenGl, Pixman };

// Gives the suffix of the test name, as in
// BothDevices/DevicePixelTest.ClearColourFillsTheFrame/OpenGl. GoogleTest needs it to be unique
// within a suite and made of letters, digits and underscores.
std::string DeviceName(const ::testing::TestParamInfo<Device>& info)
{
    return info.param == Device::OpenGl ? "OpenGl" : "Pixman";
}

// Runs each test against a freshly created 640 x 480 engine device and a temporary directory
// mounted as the only file system. A test writes its textures with WriteFile, draws through Frame
// and checks the copy of the result with Pixel. CGfxOGL, CTextures and CFileManager are
// singletons, so whatever SetUp puts into them TearDown has to take out again.
class DevicePixelTest : public ::testing::TestWithParam<Device> {
protected:
    // A window of another size than the frame: the frame must not care.
    static platform::Window& WindowOf(Device device)
    {
        return testsupport::HiddenWindow(device == Device::OpenGl ? 0 : 1, "device test", 800, 500, true);
    }

    void SetUp() override
    {
        platform::Window& window = WindowOf(GetParam());
        // The skip leaves SetUp with pWindow still null. GoogleTest calls TearDown even then, and
        // the null tells it that there is no device to destroy.
        if (!window.pSdlWindow)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        pWindow = &window;
        const Device device = GetParam();
        // Has to be in place before Create, which is given no device kind of its own. The lambda
        // outlives this function, so it holds the kind by value.
        platform::SetRenderDeviceFactory(
            [device](WindowHandle w, int width, int height, bool) -> std::unique_ptr<platform::IRenderDevice> {
                if (device == Device::OpenGl)
                    return platform::CreateGlRenderDevice(w, width, height);
                return platform::CreatePixmanRenderDevice(w, width, height);
            });
        ASSERT_TRUE(CGfxOGL::Instance()->Create(&window, 640, 480, 32, 32, 0, true));
        if (device == Device::OpenGl) {
            ASSERT_NE(window.pGlContext, nullptr);
        }

        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/zl_gl_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // Drops earlier mounts first, so a name like "tiles" can only be found in this test's
        // directory.
        CFileManager::Instance()->UnmountAll();
        CFileManager::Instance()->MountFileSystem(dir.string());
    }

    // Also runs after a skipped or half-finished SetUp. The factory is reset before the early
    // return so that no later test inherits it, and the textures are deleted while the device
    // still exists.
    void TearDown() override
    {
        platform::SetRenderDeviceFactory({});
        if (!pWindow)
            return;
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        // Holds for both devices: the pixman device is not expected to leave a context in the
        // window, and the OpenGL device has to clear the one SetUp saw.
        EXPECT_EQ(pWindow->pGlContext, nullptr);
        CFileManager::Instance()->UnmountAll();
        // dir stays empty when SetUp stopped before mkdtemp succeeded; then there is nothing to
        // remove.
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    void WriteFile(const std::string& name, const Bytes& bytes) const
    {
        // Binary mode keeps the bytes as they are, and the stream's destructor closes the file, so
        // it can be loaded as soon as this returns.
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // One frame with `draw` in it, presented, then read back.
    template <class F>
    void Frame(F draw)
    {
        // The clear comes first, so a test must set its clear colour before calling Frame.
        // LoadIdentity drops any transform left by the previous frame.
        CGfxOGL* gfx = CGfxOGL::Instance();
        gfx->Clear();
        gfx->BeginScene();
        gfx->LoadIdentity();
        draw();
        gfx->EndScene();
        gfx->SwapBuffers();
        // Zeroed each time, so pixels of an earlier frame cannot pass for this one. The read comes
        // after SwapBuffers, so the device has to keep a presented frame readable.
        frame.assign(640 * 480 * 3, 0);
        gfx->ReadPixels(frame.data());
    }

    // The pixel at (x, y) counted from the top-left, as 0xRRGGBB.
    uint32_t Pixel(int x, int y) const
    {
        // ReadPixels delivers the bottom row first, hence 479 - y: Pixel(0, 479) starts at byte 0
        // and Pixel(0, 0) at 479 * 640 * 3 = 919680. Coordinates are not checked and must lie
        // inside 640 x 480.
        const uint8_t* p = &frame[(static_cast<size_t>(479 - y) * 640 + x) * 3];
        return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
    }

    // Compares channel by channel, because in the packed value one step of red would count as
    // 65536. The tolerance leaves room for the devices to round a blend differently; unblended
    // colours are compared exactly instead.
    static void ExpectNear(uint32_t got, int r, int g, int b, int tolerance = 2)
    {
        EXPECT_NEAR(static_cast<int>((got >> 16) & 0xFF), r, tolerance) << std::hex << got;
        EXPECT_NEAR(static_cast<int>((got >> 8) & 0xFF), g, tolerance) << std::hex << got;
        EXPECT_NEAR(static_cast<int>(got & 0xFF), b, tolerance) << std::hex << got;
    }

    // The counters are running totals, so tests take them before and after a frame and compare the
    // difference.
    static platform::RenderDeviceStats Stats() { return platform::GetRenderDeviceStats(CGfxOGL::Instance()->GetDevice()); }

    // A plain quad of the current colour and texture, its corners on pixel edges.
    static void Quad(float x, float y, float w, float h)
    {
        // Pixel centres lie on whole coordinates, so the half-pixel shift makes Quad(0, 0, 4, 4)
        // run from -0.5 to 3.5 and cover exactly pixels 0 to 3. The strip goes top-left,
        // bottom-left, top-right, bottom-right. Texture, colour and transforms must be set by the
        // caller.
        CGfxOGL* gfx = CGfxOGL::Instance();
        gfx->Begin(GL_TRIANGLE_STRIP);
        gfx->TexCoord2f(0, 0);
        gfx->Vertex2f(x - 0.5f, y - 0.5f);
        gfx->TexCoord2f(0, 1);
        gfx->Vertex2f(x - 0.5f, y + h - 0.5f);
        gfx->TexCoord2f(1, 0);
        gfx->Vertex2f(x + w - 0.5f, y - 0.5f);
        gfx->TexCoord2f(1, 1);
        gfx->Vertex2f(x + w - 0.5f, y + h - 0.5f);
        gfx->End();
    }

    bool OpenGl() const { return GetParam() == Device::OpenGl; }

    platform::Window* pWindow = nullptr;
    std::filesystem::path dir;
    Bytes frame;
};

INSTANTIATE_TEST_SUITE_P(BothDevices, DevicePixelTest, ::testing::Values(Device::OpenGl, Device::Pixman), DeviceName);

TEST_P(DevicePixelTest, ClearColourFillsTheFrame)
{
    // The expected bytes are truncated, not rounded: 0.38 * 255 = 96.9 gives 0x60 (96) and 0.69 *
    // 255 = 175.95 gives 0xAF (175).
    CGfxOGL::Instance()->ClearColor(0.38f, 0.69f, 0.86f, 0.0f);
    Frame([] {});
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}})
        EXPECT_EQ(Pixel(x, y), 0x60AFDBu) << x << "," << y;
    // Back to black, which other tests take as their background without setting it.
    CGfxOGL::Instance()->ClearColor(0, 0, 0, 0);
}

TEST_P(DevicePixelTest, UnscaledSpriteIsTexelExact)
{
    // 8 x 4 texels, every one a different colour.
    std::vector<uint32_t> texels;
    // No channel exceeds 220, so none carries into its neighbour. Texel (2, 1) is red 70, green
    // 80, blue 60; a flipped, shifted or channel-swapped image therefore shows up as a wrong
    // colour.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            texels.push_back(0xFF000000u | (static_cast<uint32_t>(x * 30 + 10) << 16) | ((y * 60 + 20) << 8) |
                             static_cast<uint32_t>((x + y) * 20));
    WriteFile("tiles.tga", Tga32(8, 4, texels));
    CSprite sprite;
    ASSERT_TRUE(sprite.Load("tiles"));
    sprite.SetPosition(100, 50);
    Frame([&] { sprite.Draw(); });
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(Pixel(100 + x, 50 + y), texels[static_cast<size_t>(y * 8 + x)] & 0xFFFFFFu) << x << "," << y;
    // Nothing spills over the edges.
    for (int x = 99; x <= 108; ++x) {
        // Eight texels at x 100 fill columns 100 to 107, and four at y 50 fill rows 50 to 53, so
        // columns 99 and 108 and rows 49 and 54 must stay black.
        EXPECT_EQ(Pixel(x, 49), 0u) << x;
        EXPECT_EQ(Pixel(x, 54), 0u) << x;
    }
    for (int y = 50; y < 54; ++y) {
        EXPECT_EQ(Pixel(99, y), 0u) << y;
        EXPECT_EQ(Pixel(108, y), 0u) << y;
    }
}

TEST_P(DevicePixelTest, OddWidthThreeByteTextureKeepsItsRows)
{
    // 5 x 3 texels of 3 bytes: rows of 15 bytes, not a multiple of 4.
    Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3, 0, 24, 0x20};
    // Each texel is blue, green, red: (3, 1) is 150, 100, 200 and must read back as 0xC86496. An
    // upload that assumes rows padded to 4 bytes would start row 1 at byte 16 instead of 15 and
    // shift every later row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            tga.insert(tga.end(), {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 200});
    WriteFile("odd.tga", tga);
    CSprite sprite;
    ASSERT_TRUE(sprite.Load("odd"));
    sprite.SetPosition(0, 0);
    Frame([&] { sprite.Draw(); });
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(Pixel(x, y), (200u << 16) | (static_cast<uint32_t>(y * 100) << 8) | static_cast<uint32_t>(x * 50))
                << x << "," << y;
}

TEST_P(DevicePixelTest, TintedQuadBlendsWithVertexAlpha)
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->ClearColor(0.2f, 0.4f, 0.6f, 0.0f);  // 51, 102, 153
    Frame([&] {
        gfx->EnsureTransforms();
        gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The handle {0, 0} means no texture, so the vertex colour alone reaches the blend.
        CTextures::Instance()->Bind(TextureHandle{0, 0});
        gfx->Color4f(1, 0, 0, 0.5f);  // not white: blending switches on by itself
        gfx->Begin(GL_TRIANGLE_STRIP);
        // From -0.5 to 9.5 covers pixels 0 to 9, which is why (10, 10) below must still show the
        // clear colour.
        gfx->Vertex2f(-0.5f, -0.5f);
        gfx->Vertex2f(-0.5f, 9.5f);
        gfx->Vertex2f(9.5f, -0.5f);
        gfx->Vertex2f(9.5f, 9.5f);
        gfx->End();
        // The current colour tints sprites too, so it is put back to white after use.
        gfx->Color4f(1, 1, 1, 1);
    });
    // Half of red 255 plus half of the background: 127.5 + 25.5 = 153, 102 / 2 = 51, 153 / 2 =
    // 76.5.
    ExpectNear(Pixel(0, 0), 153, 51, 76);
    ExpectNear(Pixel(9, 9), 153, 51, 76);
    EXPECT_EQ(Pixel(10, 10), 0x336699u);
    gfx->ClearColor(0, 0, 0, 0);
}

TEST_P(DevicePixelTest, TextureAlphaCountsOnlyWithBlendEnabled)
{
    WriteFile("half.tga", Tga32(2, 2, {0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu, 0x80FFFFFFu}));
    CSprite sprite;
    ASSERT_TRUE(sprite.Load("half"));
    sprite.SetPosition(10, 10);
    sprite.SetBlend(true);
    Frame([&] { sprite.Draw(); });
    // Alpha 0x80 is 128 / 255, so white over the black clear colour gives 128 in each channel.
    ExpectNear(Pixel(10, 10), 128, 128, 128);
    // Without blending the texture is drawn opaque.
    sprite.SetBlend(false);
    Frame([&] { sprite.Draw(); });
    EXPECT_EQ(Pixel(11, 11), 0xFFFFFFu);
}

TEST_P(DevicePixelTest, TextureIsTintedByTheVertexColour)
{
    // Opaque and half-transparent white texels, drawn in yellow and in translucent cyan.
    WriteFile("glyph.tga", Tga32(2, 1, {0xFFFFFFFFu, 0x80FFFFFFu}));
    CSprite sprite;
    ASSERT_TRUE(sprite.Load("glyph"));
    sprite.SetBlend(true);
    CGfxOGL* gfx = CGfxOGL::Instance();
    Frame([&] {
        gfx->Color4f(1, 1, 0, 1);
        sprite.SetPosition(10, 10);
        sprite.Draw();
        gfx->Color4f(0, 1, 1, 0.5f);
        sprite.SetPosition(10, 20);
        sprite.Draw();
        gfx->Color4f(1, 1, 1, 1);
    });
    // Texture and vertex colour are multiplied, alpha included. The half-transparent texel in
    // yellow gives 128, 128, 0; in cyan at alpha 0.5 its alpha is about 0.25, hence 64.
    EXPECT_EQ(Pixel(10, 10), 0xFFFF00u);
    ExpectNear(Pixel(11, 10), 128, 128, 0);
    ExpectNear(Pixel(10, 20), 0, 127, 127);
    ExpectNear(Pixel(11, 20), 0, 64, 64);
}

TEST_P(DevicePixelTest, ReadBackScalesToAnotherReportedSize)
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->ClearColor(1, 0, 0, 0);
    Frame([] {});
    // Only the reported size changes and no new frame is drawn, so ReadPixels has to scale the
    // existing one. The buffer must match the reported size: 320 * 240 * 3 bytes.
    gfx->SetClientSize(320, 240);
    Bytes small(320 * 240 * 3, 0);
    gfx->ReadPixels(small.data());
    // The first byte is a red channel and the last a blue one, so an all-red frame gives 255 and
    // 0.
    EXPECT_EQ(small[0], 255);
    EXPECT_EQ(small[small.size() - 1], 0);
    // Frame always allocates for 640 x 480, so the reported size has to return to that.
    gfx->SetClientSize(640, 480);
    gfx->ClearColor(0, 0, 0, 0);
}

TEST_P(DevicePixelTest, SpritesOfOneTextureAndStateBecomeOneDriverDraw)
{
    WriteFile("ball.tga", Tga32(4, 4, std::vector<uint32_t>(16, 0xFF20C040u)));
    CSprite sprite;
    ASSERT_TRUE(sprite.Load("ball"));
    long drawsBefore = Stats().iDrawCalls;
    Frame([&] {
        // Thirteen to a row, 6 pixels apart and 4 wide, which leaves gaps of 2: sprite 14 lands at
        // (6, 6).
        for (int i = 0; i < 130; ++i) {
            sprite.SetPosition(static_cast<float>((i % 13) * 6), static_cast<float>((i / 13) * 6));
            sprite.Draw();
        }
    });
    if (OpenGl()) {
        EXPECT_EQ(Stats().iDrawCalls - drawsBefore, 1) << "one driver draw";
    }
    // Each sprite still lands where its own translation put it.
    for (int i = 0; i < 130; ++i) {
        int x = (i % 13) * 6, y = (i / 13) * 6;
        // First pixel, last pixel and the gap just beyond. A batch that lost or mixed up the
        // separate translations would fail one of them.
        ASSERT_EQ(Pixel(x, y), 0x20C040u) << i;
        ASSERT_EQ(Pixel(x + 3, y + 3), 0x20C040u) << i;
        ASSERT_EQ(Pixel(x + 4, y + 4), 0u) << i;
    }
}

TEST_P(DevicePixelTest, DrawsInOtherStatesStayApartAndInOrder)
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    long drawsBefore = Stats().iDrawCalls;
    Frame([&] {
        gfx->EnsureTransforms();
        CTextures::Instance()->Bind(TextureHandle{0, 0});
        gfx->Color4f(1, 1, 1, 1);
        Quad(0, 0, 8, 8);  // opaque white
        gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gfx->Color4f(0, 0, 1, 0.5f);  // blended blue over it and over black
        Quad(4, 0, 8, 8);
        gfx->Color4f(1, 1, 1, 1);
        Quad(10, 0, 2, 2);  // opaque again, on top of the blue
    });
    if (OpenGl()) {
        // The first and third quads are both opaque, but the blended one lies between them.
        // Merging them would draw the third under the blue, so three draws are the minimum.
        EXPECT_EQ(Stats().iDrawCalls - drawsBefore, 3);
    }
    EXPECT_EQ(Pixel(1, 1), 0xFFFFFFu);
    // Blue at half alpha gives 127, 127, 255 over the white quad and 0, 0, 127 over black. Pixel
    // (10, 1) lies in the last quad, which covers the blue.
    ExpectNear(Pixel(5, 5), 127, 127, 255);
    ExpectNear(Pixel(9, 5), 0, 0, 127);
    EXPECT_EQ(Pixel(10, 1), 0xFFFFFFu);
}

TEST_P(DevicePixelTest, RepeatedFrameIsNeitherDrawnNorPresentedButStaysReadable)
{
    WriteFile("still.tga", Tga32(2, 2, std::vector<uint32_t>(4, 0xFF804020u)));
    CSprite sprite;
    ASSERT_TRUE(sprite.Load("still"));
    sprite.SetPosition(30, 20);
    CGfxOGL::Instance()->ClearColor(0, 0.2f, 0, 0);
    Frame([&] { sprite.Draw(); });
    Frame([&] { sprite.Draw(); });
    Frame([&] { sprite.Draw(); });  // the bars of every buffer are black by now
    platform::RenderDeviceStats still = Stats();
    for (int i = 0; i < 3; ++i)
        Frame([&] { sprite.Draw(); });
    // Three more identical frames must move neither counter, yet Frame's read-back still has to
    // return the picture.
    EXPECT_EQ(Stats().iFramesDrawn, still.iFramesDrawn);
    EXPECT_EQ(Stats().iPresents, still.iPresents);
    EXPECT_EQ(Pixel(30, 20), 0x804020u) << "a screenshot still sees the frame";
    EXPECT_EQ(Pixel(0, 0), 0x003300u);

    struct Change {
        const char* what;
        float x;
        float clearGreen;
    };
    // Each entry differs from the frame before it in one thing: first x goes from 30 to 31, then x
    // stays and only the clear colour changes. Either must be enough to draw and present again.
    const Change changes[] = {{"a sprite moved", 31, 0.2f}, {"another clear colour", 31, 0.4f}};
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        platform::RenderDeviceStats before = Stats();
        sprite.SetPosition(c.x, 20);
        CGfxOGL::Instance()->ClearColor(0, c.clearGreen, 0, 0);
        Frame([&] { sprite.Draw(); });
        EXPECT_EQ(Stats().iFramesDrawn, before.iFramesDrawn + 1);
        EXPECT_EQ(Stats().iPresents, before.iPresents + 1);
        EXPECT_EQ(Pixel(static_cast<int>(c.x) + 1, 21), 0x804020u);
    }

    // A window drawn over again gets the same frame once more.
    platform::RenderDeviceStats before = Stats();
    // Stands in for the window system reporting that the contents were lost. The device must
    // notice the new count and present again without redrawing.
    ++pWindow->uExposures;
    Frame([&] { sprite.Draw(); });
    EXPECT_EQ(Stats().iFramesDrawn, before.iFramesDrawn);
    EXPECT_GT(Stats().iPresents, before.iPresents);
    CGfxOGL::Instance()->ClearColor(0, 0, 0, 0);
}

TEST_P(DevicePixelTest, FrameWithoutAClearIsDrawnAgainOnWhatItLeft)
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    // Frame cannot be used here because it clears. Without a clear the result depends on what the
    // target already holds, so identical calls do not make an identical picture and must not be
    // skipped.
    auto draw = [&] {
        gfx->BeginScene();
        gfx->EnsureTransforms();
        CTextures::Instance()->Bind(TextureHandle{0, 0});
        gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE);
        gfx->Color4f(0.25f, 0, 0, 0.999f);  // not white: blended, adding a quarter of red
        Quad(0, 0, 4, 4);
        gfx->Color4f(1, 1, 1, 1);
        gfx->EndScene();
        gfx->SwapBuffers();
    };
    Frame([] {});  // cleared to black
    draw();
    draw();  // the same calls, but they add to the target again
    frame.assign(640 * 480 * 3, 0);
    gfx->ReadPixels(frame.data());
    // Each pass adds about 0.25 * 0.999 * 255 = 63.7 of red, so two give about 126. A skipped
    // second pass would leave about 63.
    ExpectNear(Pixel(1, 1), 126, 0, 0, 3);
}

TEST_P(DevicePixelTest, TextureChangedOrReleasedMidFrameKeepsWhatWasDrawnBefore)
{
    platform::IRenderDevice* device = CGfxOGL::Instance()->GetDevice();
    CGfxOGL* gfx = CGfxOGL::Instance();
    platform::TextureId texture = device->CreateTexture(1, 1);
    ASSERT_NE(texture, 0u);
    const uint8_t red[4] = {0, 0, 255, 255}, green[4] = {0, 255, 0, 255};  // blue, green, red, alpha
    ASSERT_TRUE(device->LoadTextureFromMemory(texture, red, 4, 4, 1, 1));
    Frame([&] {
        gfx->EnsureTransforms();
        device->SetTexture(0, texture);
        Quad(0, 0, 2, 2);
        // The first quad may still be waiting in a batch at this point. It has to be drawn with
        // the red texel, so a device that batches must flush or keep the old contents before it
        // changes the texture; the release below needs the same.
        device->LoadTextureFromMemory(texture, green, 4, 4, 1, 1);
        Quad(4, 0, 2, 2);
        device->ReleaseTexture(texture);
        Quad(8, 0, 2, 2);  // no texture any more: the vertex colour alone
    });
    EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
    EXPECT_EQ(Pixel(4, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(8, 0), 0xFFFFFFu);
}

}  // namespace

namespace {

// What the pixman device sends to its window: the frame letterboxed and scaled into
// the window surface, and of a changed frame only what changed.
class PixmanWindowTest : public DevicePixelTest {
protected:
    // The window pixel at (x, y) as 0xRRGGBB.
    uint32_t WindowPixel(int x, int y) const
    {
        SDL_Surface* surface = SDL_GetWindowSurface(pWindow->pSdlWindow);
        // The value returned for a missing surface or a point outside it has bits above 0xFFFFFF,
        // so it can never equal an expected colour.
        if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h)
            return 0xDEADBEEFu;
        // Rows are pitch bytes apart, which may be more than width times pixel size. SDL_GetRGB
        // then undoes whatever channel order the surface has.
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                           static_cast<size_t>(x) * surface->format->BytesPerPixel;
        Uint32 value = 0;
        std::memcpy(&value, p, surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(value, surface->format, &r, &g, &b);
        return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
    }
    // An untextured rectangle of the current colour.
    static void Fill(float x, float y, float w, float h)
    {
        CGfxOGL::Instance()->EnsureTransforms();
        CTextures::Instance()->Bind(TextureHandle{0, 0});
        Quad(x, y, w, h);
    }
    static void Background()
    {
        CGfxOGL* gfx = CGfxOGL::Instance();
        gfx->Color4f(1, 1, 1, 1);
        Fill(0, 0, 320, 480);  // the left half white, the clear colour right of it
    }

    // The 800 x 500 window's letterbox: 666 x 500 at x 67.
    static constexpr int kBoxX = 67;
    // 500 * 640 / 480 = 666.67, cut to 666; the remaining 134 columns make two bars of 67.
    static constexpr int kBoxW = 666;
    static constexpr long long kWindowPixels = 800 * 500;
};

// GoogleTest registers tests by suite, so the tests of the base fixture are not run again here.
INSTANTIATE_TEST_SUITE_P(Pixman, PixmanWindowTest, ::testing::Values(Device::Pixman), DeviceName);

TEST_P(PixmanWindowTest, WindowShowsTheFrameScaledIntoTheLetterboxWithBlackBars)
{
    CGfxOGL::Instance()->ClearColor(0.2f, 0.4f, 0.6f, 0.0f);  // 51, 102, 153
    Frame([&] { Background(); });
    for (int y : {0, 250, 499}) {
        EXPECT_EQ(WindowPixel(0, y), 0u) << y;
        // The frame fills columns 67 to 732, so 66 and 733 are the bar pixels next to it. Rows 0
        // and 499 are checked too because there is no bar above or below.
        EXPECT_EQ(WindowPixel(kBoxX - 1, y), 0u) << y;
        EXPECT_EQ(WindowPixel(kBoxX + kBoxW, y), 0u) << y;
        EXPECT_EQ(WindowPixel(799, y), 0u) << y;
        EXPECT_EQ(WindowPixel(kBoxX, y), 0xFFFFFFu) << y;
        EXPECT_EQ(WindowPixel(kBoxX + kBoxW - 1, y), 0x336699u) << y;
    }
    // Scaled with bilinear filtering: the edge between the halves is a ramp.
    int between = 0;
    // The halves meet at frame x 320, which is window column 67 + 333 = 400, so columns 397 to 403
    // are searched. Nearest-neighbour scaling would give no mixed colour at all.
    for (int x = kBoxX + kBoxW / 2 - 3; x <= kBoxX + kBoxW / 2 + 3; ++x) {
        uint32_t p = WindowPixel(x, 250);
        between += p != 0xFFFFFFu && p != 0x336699u ? 1 : 0;
    }
    EXPECT_GE(between, 1);
    CGfxOGL::Instance()->ClearColor(0, 0, 0, 0);
}

TEST_P(PixmanWindowTest, ChangedFrameSendsOnlyTheRectangleThatChanged)
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    auto scene = [&](float x) {
        Background();
        gfx->Color4f(1, 0, 0, 1);
        Fill(x, 200, 4, 4);  // opaque red, no blending
        gfx->Color4f(1, 1, 1, 1);
    };
    Frame([&] { scene(400); });
    platform::RenderDeviceStats before = Stats();
    Frame([&] { scene(420); });
    const long long sent = Stats().iPresentedPixels - before.iPresentedPixels;
    EXPECT_EQ(Stats().iPresents, before.iPresents + 1);
    EXPECT_GT(sent, 0);
    // The limit is 400000 / 50 = 8000 pixels. Even one rectangle around both positions, 24 x 4 in
    // the frame, is only about 25 x 5 in the window, so there is ample room for filtered borders.
    EXPECT_LT(sent, kWindowPixels / 50) << "a 4 x 4 square moved";
    // Where it is now and where it was, in window pixels (500 / 480 of the frame's).
    auto at = [](float frame) { return static_cast<int>(frame * 500.0f / 480.0f); };
    // Both probes sit 2 pixels inside the square to keep clear of its filtered edges: at(422) is
    // 439 and at(402) is 418. The second proves that the old position was sent as well.
    EXPECT_EQ(WindowPixel(kBoxX + at(422), at(202)), 0xFF0000u);
    EXPECT_EQ(WindowPixel(kBoxX + at(402), at(202)), 0u) << "the clear colour is black";
}

TEST_P(PixmanWindowTest, FrameThatChangesNoPixelIsNotPresented)
{
    CGfxOGL* gfx = CGfxOGL::Instance();
    Frame([&] { Background(); });
    platform::RenderDeviceStats before = Stats();
    Frame([&] {
        Background();
        gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // At alpha 0 the blend returns the background unchanged. The extra calls make this a
        // different frame that must be drawn, so only comparing the pixels can reveal that there
        // is nothing to send.
        gfx->Color4f(1, 1, 1, 0);  // blended, and fully transparent
        Fill(10, 10, 100, 100);
        gfx->Color4f(1, 1, 1, 1);
    });
    EXPECT_EQ(Stats().iFramesDrawn, before.iFramesDrawn + 1) << "another frame, drawn";
    EXPECT_EQ(Stats().iPresents, before.iPresents) << "but no pixel of it differs";
}

TEST_P(PixmanWindowTest, ExposedWindowIsSentWholeAgain)
{
    Frame([&] { Background(); });
    platform::RenderDeviceStats before = Stats();
    ++pWindow->uExposures;
    Frame([&] { Background(); });
    EXPECT_EQ(Stats().iFramesDrawn, before.iFramesDrawn);
    EXPECT_EQ(Stats().iPresents, before.iPresents + 1);
    // All 800 * 500 = 400000 pixels, bars included: after an exposure nothing in the window can be
    // relied on, so sending only changes would not do.
    EXPECT_EQ(Stats().iPresentedPixels - before.iPresentedPixels, kWindowPixels);
    EXPECT_EQ(WindowPixel(kBoxX + 10, 10), 0xFFFFFFu);
}

}  // namespace
