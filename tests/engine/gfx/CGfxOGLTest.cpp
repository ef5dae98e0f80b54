// The drawing layer against the recording device: batches, counters, blending,
// colours, transforms, the lost-device path and calls made before Create.
#include <cmath>

#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "tests/engine/gfx/GfxTestSupport.h"

using platform::DeviceOp;
using platform::RecordedDraw;
using platform::RenderState;
using platform::StageState;
using platform::TransformKind;

namespace {

// Runs each test on a layer that the base fixture has already created.
class GfxTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        // Drops the calls made during creation, so that counts in a test cover its own calls
        // alone.
        device()->ClearRecord();
    }

    // A batch of n vertices at (i, 2i), each with texture coordinates (i/10, i/20).
    void Batch(int mode, int n, bool texCoords = true)
    {
        gfx()->Begin(mode);
        for (int i = 0; i < n; ++i) {
            if (texCoords)
                gfx()->TexCoord2f(i / 10.0f, i / 20.0f);
            gfx()->Vertex2f(static_cast<float>(i), static_cast<float>(2 * i));
        }
        gfx()->End();
    }

    // Needs a recorded draw; with none, back() has nothing to refer to.
    const RecordedDraw& LastDraw() const { return device()->vDraws.back(); }

    // Puts a point with z = 0 through a recorded matrix and drops the resulting z.
    static void Apply(const platform::Matrix4& m, float x, float y, float& ox, float& oy)
    {
        float oz = 0;
        platform::TransformPoint(m, x, y, 0.0f, ox, oy, oz);
    }
};

TEST_F(GfxTest, ModeNumbersOtherThanStripDrawTriangleLists)
{
    // A list makes n / 3 triangles and drops the rest, so 7 vertices give 2. A strip makes n - 2,
    // so 4 give 2. Modes 0 and 7 are treated as lists, and GetMode reports the type in use, not
    // the number passed in.
    struct Case {
        int mode;
        int vertices;
        int type;
        int primitives;
    } cases[] = {
        {GL_TRIANGLES, 3, 4, 1}, {GL_TRIANGLE_STRIP, 3, 5, 1}, {0, 6, 4, 2},
        {7, 6, 4, 2},            {GL_TRIANGLES, 7, 4, 2},      {GL_TRIANGLE_STRIP, 4, 5, 2},
    };
    for (const Case& c : cases) {
        device()->ClearRecord();
        Batch(c.mode, c.vertices);
        ASSERT_EQ(device()->vDraws.size(), 1u) << "mode " << c.mode;
        EXPECT_EQ(LastDraw().type, c.type) << "mode " << c.mode;
        EXPECT_EQ(LastDraw().primitiveCount, c.primitives) << "mode " << c.mode << ", " << c.vertices << " vertices";
        EXPECT_EQ(gfx()->GetMode(), c.type);
    }
}

TEST_F(GfxTest, TooFewVerticesUploadButNeitherDrawNorSetTheWorld)
{
    for (int mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP}) {
        for (int n : {0, 1, 2}) {
            // The record is emptied per pass, so one lock is expected each time, even for a batch
            // without vertices. The world transform is sent only when a draw follows.
            device()->ClearRecord();
            Batch(mode, n);
            EXPECT_EQ(device()->Count(DeviceOp::LockVertexBuffer), 1);
            EXPECT_EQ(device()->Count(DeviceOp::DrawPrimitive), 0) << mode << "/" << n;
            EXPECT_EQ(device()->Count(DeviceOp::SetTransform, static_cast<int>(TransformKind::World)), 0);
        }
    }
}

TEST_F(GfxTest, EndBeforeAnyBeginDrawsNothing)
{
    // Declared before the layer so that it outlives it. The layer is new because the mode must
    // never have been set: Begin(0) would turn it into a list, while here GetMode still gives 0.
    platform::ScopedRecordingDevice own;
    CGfxOGL fresh;
    ASSERT_TRUE(fresh.Create(nullptr, 640, 480, 32, 32, 0, true));
    EXPECT_EQ(fresh.GetMode(), 0);
    // Three vertices would be enough for a triangle if a mode had been chosen.
    fresh.Vertex2f(1, 1);
    fresh.Vertex2f(2, 2);
    fresh.Vertex2f(3, 3);
    fresh.End();
    EXPECT_EQ(own.Last()->Count(DeviceOp::DrawPrimitive), 0);
    fresh.Destroy();
}

TEST_F(GfxTest, SurplusVerticesAndTexCoordsAreIgnored)
{
    gfx()->Begin(GL_TRIANGLES);
    for (int i = 0; i < CGfxOGL::MAX_VERTICES; ++i) {
        gfx()->TexCoord2f(0.25f, 0.75f);
        gfx()->Vertex2f(1.0f, 2.0f);
    }
    // These values differ from the ones in the loop, so a surplus vertex that overwrote a slot
    // would be found by the check below.
    gfx()->TexCoord2f(9.0f, 9.0f);
    gfx()->Vertex2f(500.0f, 500.0f);
    EXPECT_EQ(gfx()->GetVertexCount(), CGfxOGL::MAX_VERTICES);
    EXPECT_EQ(gfx()->GetTexCoordCount(), CGfxOGL::MAX_VERTICES);
    gfx()->End();
    ASSERT_EQ(device()->vDraws.size(), 1u);
    // The division drops vertices that do not fill a last triangle, which is why the loop runs to
    // the draw's own vertex count.
    EXPECT_EQ(LastDraw().primitiveCount, CGfxOGL::MAX_VERTICES / 3);
    const platform::RenderVertex* v = device()->DrawVertices(LastDraw());
    for (int i = 0; i < LastDraw().vertexCount; ++i) {
        ASSERT_EQ(v[i].x, 1.0f) << i;
        ASSERT_EQ(v[i].u, 0.25f) << i;
    }
}

TEST_F(GfxTest, VertexAndTexCoordCountersAreIndependent)
{
    Batch(GL_TRIANGLES, 3, true);
    // This batch gives no coordinates, so its vertices show those left in the slots by the batch
    // before.
    Batch(GL_TRIANGLES, 3, false);
    const platform::RenderVertex* v = device()->DrawVertices(LastDraw());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, i / 10.0f);
        EXPECT_FLOAT_EQ(v[i].v, i / 20.0f);
        EXPECT_EQ(v[i].z, 0.0f);
    }
    // Coordinates given after the vertices still land in the slots from the start.
    gfx()->Begin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        gfx()->Vertex2f(0, 0);
    // One call after three vertices fills slot 0. Slot 1 keeps 0.1 from the first batch, so Begin
    // restarts the counter without wiping the slots.
    gfx()->TexCoord2f(0.5f, 0.5f);
    gfx()->End();
    EXPECT_EQ(device()->DrawVertices(LastDraw())[0].u, 0.5f);
    EXPECT_FLOAT_EQ(device()->DrawVertices(LastDraw())[1].u, 0.1f);
}

TEST_F(GfxTest, BlendingFollowsTheCapabilityAndTheColour)
{
    // Blending is on for a draw when GL_BLEND is enabled or the colour is anything but opaque
    // white. The alpha operation follows GL_BLEND alone, so a tint without it uses the vertex
    // alpha and ignores the texture's.
    struct Case {
        bool blend;
        float r, g, b, a;
        bool blended;
        int alphaOp;
    } cases[] = {
        {false, 1, 1, 1, 1, false, platform::kOpSelectArg1},
        {false, 1, 1, 1, 0.5f, true, platform::kOpSelectArg1},  // vertex alpha alone
        {false, 1, 0, 0, 1, true, platform::kOpSelectArg1},     // opaque but not white
        {true, 1, 1, 1, 1, true, platform::kOpModulate},        // texture alpha x vertex alpha
        {true, 1, 1, 1, 0.5f, true, platform::kOpModulate},
    };
    for (const Case& c : cases) {
        c.blend ? gfx()->Enable(GL_BLEND) : gfx()->Disable(GL_BLEND);
        gfx()->Color4f(c.r, c.g, c.b, c.a);
        Batch(GL_TRIANGLES, 3);
        EXPECT_EQ(LastDraw().bAlphaBlend, c.blended) << c.blend << " " << c.a;
        EXPECT_EQ(LastDraw().iAlphaOp, c.alphaOp) << c.blend << " " << c.a;
    }
    gfx()->Color4f(1, 1, 1, 1);
}

TEST_F(GfxTest, ColoursAreTruncatedAndPackedAlphaRedGreenBlue)
{
    // Each component is multiplied by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F, 0.999
    // gives 254.7 and so 0xFE. Values above 1 are not clamped.
    struct Case {
        float r, g, b, a;
        uint32_t packed;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 1.0f, 0xFF7F7F7Fu},
        {1.0f, 0.0f, 0.0f, 1.0f, 0xFFFF0000u},
        {0.0f, 1.0f, 0.0f, 0.0f, 0x0000FF00u},
        {0.0f, 0.0f, 1.0f, 0.999f, 0xFE0000FFu},
        {2.0f, 0.0f, 0.0f, 1.0f, 0xFFFE0000u},  // 510: only the low 8 bits
    };
    for (const Case& c : cases) {
        gfx()->Color4f(c.r, c.g, c.b, c.a);
        EXPECT_EQ(gfx()->GetCurrentColour(), c.packed);
        Batch(GL_TRIANGLES, 3);
        // Checking the last of the three vertices shows that the colour reaches more than the
        // first one.
        EXPECT_EQ(device()->DrawVertices(LastDraw())[2].colour, c.packed);
    }
    gfx()->Color4f(1, 1, 1, 1);
}

TEST_F(GfxTest, ClearUsesTheClearColourWithOpaqueAlpha)
{
    gfx()->Clear();
    ASSERT_EQ(device()->Count(DeviceOp::Clear), 1);
    // The recorder keeps the flags in a and the colour in b, which is cast back to unsigned for
    // the comparison.
    EXPECT_EQ(static_cast<uint32_t>(device()->vCalls.back().b), 0xFF000000u);  // (0, 0, 0, 0) from Create
    EXPECT_EQ(device()->vCalls.back().a, static_cast<int>(platform::kClearTarget | platform::kClearZBuffer));
    // 0.38 x 255 = 96.9 becomes 0x60, 0.69 gives 175 or 0xAF, and 0.86 gives 219 or 0xDB. The
    // alpha passed in is 0, yet the stored one is 0xFF.
    gfx()->ClearColor(0.38f, 0.69f, 0.86f, 0.0f);
    EXPECT_EQ(gfx()->GetClearColour(), 0xFF60AFDBu);
    gfx()->ClearColor(0, 0, 0, 0);
}

TEST_F(GfxTest, CapabilitiesAndBlendFactorsReachTheDeviceOnlyWhenTheyChange)
{
    gfx()->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The repeated request must be swallowed by the layer's own cache, so both counts below stay
    // at 1.
    gfx()->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(device()->CountStateSets(RenderState::SrcBlend), 1);
    EXPECT_EQ(device()->CountStateSets(RenderState::DestBlend), 1);
    EXPECT_EQ(device()->RenderStateValue(RenderState::SrcBlend), platform::kBlendSrcAlpha);
    EXPECT_EQ(device()->RenderStateValue(RenderState::DestBlend), platform::kBlendInvSrcAlpha);

    gfx()->BlendFunc(GL_SRC_ALPHA, GL_ONE);  // additive: only the destination changes
    EXPECT_EQ(device()->CountStateSets(RenderState::SrcBlend), 1);
    EXPECT_EQ(device()->RenderStateValue(RenderState::DestBlend), platform::kBlendOne);
    gfx()->BlendFunc(12345, GL_ONE);  // an unknown factor is "one"
    EXPECT_EQ(device()->RenderStateValue(RenderState::SrcBlend), platform::kBlendOne);

    device()->ClearRecord();
    // The first call sends two settings, the blend switch and the alpha operation. The second
    // finds the flag already set and sends nothing.
    gfx()->Enable(GL_BLEND);
    gfx()->Enable(GL_BLEND);
    gfx()->Enable(GL_CULL_FACE);
    gfx()->Enable(GL_DEPTH_TEST);
    gfx()->Enable(GL_TEXTURE_2D);
    gfx()->Enable(0x1234);
    EXPECT_EQ(device()->CountStateSets(RenderState::AlphaBlendEnable), 1);
    EXPECT_EQ(device()->Count(DeviceOp::SetTextureStageState), 1);
    EXPECT_EQ(device()->vCalls.size(), 2u);  // the other capabilities are flags only
    gfx()->Disable(GL_BLEND);
    gfx()->Disable(GL_BLEND);
    // One set from enabling and one from disabling; the repeated Disable adds none.
    EXPECT_EQ(device()->CountStateSets(RenderState::AlphaBlendEnable), 2);
    EXPECT_EQ(device()->StageStateValue(StageState::AlphaOp), platform::kOpSelectArg1);
}

TEST_F(GfxTest, TranslateReplacesAndRotateTurnsBeforeTheMove)
{
    float x = 0, y = 0;
    gfx()->Translatef(10, 0, 0);
    // A second move replaces the first, so the origin lands at 20 and not at 30.
    gfx()->Translatef(20, 0, 0);
    Batch(GL_TRIANGLES, 3);
    Apply(LastDraw().world, 0, 0, x, y);
    EXPECT_FLOAT_EQ(x, 20.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);

    gfx()->LoadIdentity();
    // The order of the calls does not matter as it would in OpenGL: the point is turned about its
    // own origin first and moved afterwards. So (10, 0) becomes (0, 10) and then (100, 110), while
    // the origin itself goes to (100, 100).
    gfx()->Rotatef(90, 0, 0, 1);
    gfx()->Translatef(100, 100, 0);
    Batch(GL_TRIANGLES, 3);
    Apply(LastDraw().world, 10, 0, x, y);  // (10, 0) turns clockwise on screen to (0, 10)
    EXPECT_NEAR(x, 100.0f, 1e-4);
    EXPECT_NEAR(y, 110.0f, 1e-4);
    Apply(LastDraw().world, 0, 0, x, y);
    EXPECT_NEAR(x, 100.0f, 1e-4);
    EXPECT_NEAR(y, 100.0f, 1e-4);

    // Rotation about x or y only is expressible; the last positive axis wins.
    gfx()->LoadIdentity();
    gfx()->Rotatef(90, 1, 0, 1);
    Batch(GL_TRIANGLES, 3);
    Apply(LastDraw().world, 10, 0, x, y);
    // A turn about x would leave (10, 0) in place with y at 0, so 10 shows that the z axis was
    // taken.
    EXPECT_NEAR(y, 10.0f, 1e-4);

    gfx()->ResetTransform();
    Batch(GL_TRIANGLES, 3);
    Apply(LastDraw().world, 7, 8, x, y);
    EXPECT_FLOAT_EQ(x, 7.0f);
    EXPECT_FLOAT_EQ(y, 8.0f);
}

TEST_F(GfxTest, ProjectionMapsPixelsToTheViewportAndIgnoresTheClientSize)
{
    // The client size changes what GetWidth and GetHeight report. The projection keeps the 640 by
    // 480 given to Create.
    gfx()->SetClientSize(800, 600);
    EXPECT_EQ(gfx()->GetWidth(), 800);
    EXPECT_EQ(gfx()->GetHeight(), 600);
    Batch(GL_TRIANGLES, 3);
    // x maps to 2 * px / 640 - 1 and y to 1 - 2 * py / 480, because pixels count downwards and the
    // viewport upwards. The centre (320, 240) therefore gives (0, 0).
    struct Case {
        float px, py, nx, ny;
    } cases[] = {{0, 0, -1, 1}, {640, 480, 1, -1}, {320, 240, 0, 0}, {640, 0, 1, 1}};
    for (const Case& c : cases) {
        float x = 0, y = 0, z = 0;
        platform::TransformPoint(LastDraw().projection, c.px, c.py, 0, x, y, z);
        EXPECT_NEAR(x, c.nx, 1e-6) << c.px << "," << c.py;
        EXPECT_NEAR(y, c.ny, 1e-6) << c.px << "," << c.py;
        EXPECT_NEAR(z, 0.0f, 1e-6);
    }
    gfx()->SetClientSize(640, 480);
}

TEST_F(GfxTest, CreateSetsUpTheDevice)
{
    platform::RecordingRenderDevice* d = device();
    EXPECT_TRUE(d->bHasVertexBuffer);
    // These are the device's current values, not recorded calls, so they can still be read
    // although SetUp cleared the record.
    EXPECT_EQ(d->RenderStateValue(RenderState::ZEnable), 0);
    EXPECT_EQ(d->RenderStateValue(RenderState::CullMode), platform::kCullNone);
    EXPECT_EQ(d->RenderStateValue(RenderState::Lighting), 0);
    EXPECT_EQ(d->RenderStateValue(RenderState::AlphaBlendEnable), 0);
    // The first argument is the vertex alpha and the second the texture alpha. Selecting the first
    // ignores the texture; modulating multiplies the two, which is what enabling GL_BLEND switches
    // to.
    EXPECT_EQ(d->StageStateValue(StageState::AlphaArg1), platform::kArgDiffuse);
    EXPECT_EQ(d->StageStateValue(StageState::AlphaArg2), platform::kArgTexture);
    EXPECT_EQ(d->StageStateValue(StageState::AlphaOp), platform::kOpSelectArg1);
    EXPECT_EQ(d->StageStateValue(StageState::MinFilter), platform::kFilterLinear);
    EXPECT_EQ(d->StageStateValue(StageState::MagFilter), platform::kFilterLinear);
    EXPECT_EQ(d->StageStateValue(StageState::AddressU), platform::kAddressClamp);
    EXPECT_EQ(d->StageStateValue(StageState::AddressV), platform::kAddressClamp);
    EXPECT_EQ(gfx()->GetCurrentColour(), 0xFFFFFFFFu);
    EXPECT_TRUE(gfx()->IsActive());

    // EnsureTransforms sends nothing while the transforms are set.
    gfx()->EnsureTransforms();
    EXPECT_EQ(d->Count(DeviceOp::SetTransform), 0);
}

TEST_F(GfxTest, CreateLogsItsRequestAndAFailedDevice)
{
    // The fixture's device has to go first, so that Create asks the recorder for a new one and
    // meets the failure set up here.
    gfx()->Destroy();
    std::string log = LogOf([&] {
        recorder.bFailNext = true;
        EXPECT_FALSE(gfx()->Create(nullptr, 640, 480, 32, 32, 0, true));
    });
    EXPECT_NE(log.find("CGfxOGL::Create - width=640, height=480, bpp=32, depth=32. stencil=0\n"), std::string::npos);
    EXPECT_NE(log.find("CGfxOGL::Create - CreateDevice FAILED\n"), std::string::npos);
    EXPECT_EQ(gfx()->GetDevice(), nullptr);
    // A failed Create leaves the layer usable for another attempt, and this one restores the
    // fixture's device.
    ASSERT_TRUE(gfx()->Create(nullptr, 640, 480, 32, 32, 0, true));
}

TEST_F(GfxTest, ActivationTogglesAndLogsOnlyOnChange)
{
    std::string log = LogOf([&] {
        // The layer is active after Create, so this call changes nothing and logs nothing. Of the
        // four calls, two change the state.
        gfx()->Activate();
        gfx()->Deactivate();
        gfx()->Deactivate();
        gfx()->Activate();
    });
    EXPECT_EQ(log, "CGfxOGL::Deactivate\nCGfxOGL::Activate\n");
    EXPECT_EQ(device()->vCalls.size(), 0u);
}

TEST_F(GfxTest, ResettableLostDeviceIsResetWithTexturesReloaded)
{
    WriteFile("tex.tga", gfxtest::SolidTga24(4, 4, 10, 20, 30));
    TextureHandle handle = textures()->LoadTexture("tex", 0);
    ASSERT_NE(handle.serial, 0u);
    // From here to the clear colour, the state is set to values other than the defaults, so that
    // the checks after the reset can tell what was kept from what was dropped.
    textures()->Bind(handle);
    gfx()->Enable(GL_BLEND);
    gfx()->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gfx()->Translatef(5, 5, 0);
    gfx()->Color4f(0.5f, 0.5f, 0.5f, 1.0f);
    gfx()->ClearColor(0.2f, 0.2f, 0.2f, 0);

    // Not resettable yet: nothing happens, and the next frame tries again.
    device()->ClearRecord();
    // A failed present is what leads SwapBuffers to ask for the cooperative level. While that
    // still says lost, a reset cannot succeed and is not tried.
    device()->presentResult = platform::PresentResult::DeviceLost;
    device()->cooperativeLevel = platform::CooperativeLevel::DeviceLost;
    gfx()->SwapBuffers();
    EXPECT_EQ(device()->Count(DeviceOp::TestCooperativeLevel), 1);
    EXPECT_EQ(device()->Count(DeviceOp::Reset), 0);

    device()->ClearRecord();
    // The present result stays at lost, so the same path is taken again, this time with a device
    // that may be reset.
    device()->cooperativeLevel = platform::CooperativeLevel::DeviceNotReset;
    gfx()->SwapBuffers();
    // Only calls that release, reset or rebuild are kept. Their order matters: the vertex buffer
    // and texture must be gone before the reset and can be made again only after it.
    std::vector<DeviceOp> order;
    for (const platform::DeviceCall& c : device()->vCalls)
        if (c.op == DeviceOp::ReleaseVertexBuffer || c.op == DeviceOp::ReleaseTexture || c.op == DeviceOp::Reset ||
            c.op == DeviceOp::LoadTexture || c.op == DeviceOp::CreateVertexBuffer)
            order.push_back(c.op);
    std::vector<DeviceOp> expected = {DeviceOp::ReleaseVertexBuffer, DeviceOp::ReleaseTexture, DeviceOp::Reset,
                                      DeviceOp::LoadTexture, DeviceOp::CreateVertexBuffer};
    EXPECT_EQ(order, expected);
    // Exactly one live texture means the old one was released and the reload did not leave a
    // second behind.
    EXPECT_EQ(device()->LiveTextureCount(), 1);
    EXPECT_EQ(device()->RenderStateValue(RenderState::AlphaBlendEnable), 0);  // defaults again
    EXPECT_EQ(device()->Count(DeviceOp::SetTransform, static_cast<int>(TransformKind::Projection)), 1);

    // The cached capability and blend factors were forgotten with the old state, so
    // the same requests as before the reset reach the device again.
    device()->ClearRecord();
    gfx()->Enable(GL_BLEND);
    gfx()->BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(device()->RenderStateValue(RenderState::AlphaBlendEnable), 1);
    EXPECT_EQ(device()->StageStateValue(StageState::AlphaOp), platform::kOpModulate);
    EXPECT_EQ(device()->CountStateSets(RenderState::SrcBlend), 1);
    EXPECT_EQ(device()->CountStateSets(RenderState::DestBlend), 1);

    // Colour, clear colour and the handle survive; the old texture binds again.
    EXPECT_EQ(gfx()->GetCurrentColour(), 0xFF7F7F7Fu);
    EXPECT_EQ(gfx()->GetClearColour(), 0xFF333333u);
    EXPECT_EQ(textures()->Lookup(handle)->iWidth, 4);
    device()->ClearRecord();
    // The handle stays the same while the device texture behind it is new, so the draw is compared
    // with what the handle now resolves to.
    textures()->Bind(handle);
    Batch(GL_TRIANGLES, 3);
    ASSERT_EQ(device()->vDraws.size(), 1u);
    EXPECT_NE(LastDraw().texture, 0u);
    EXPECT_EQ(LastDraw().texture, textures()->Lookup(handle)->texture);
    gfx()->Color4f(1, 1, 1, 1);
    gfx()->ClearColor(0, 0, 0, 0);
}

TEST_F(GfxTest, WithoutAVertexBufferNothingIsDrawn)
{
    // The fixture's layer already has its buffer, so the test goes through a reset, where the old
    // buffer is released and the new one cannot be made.
    device()->bFailCreateVertexBuffer = true;
    device()->presentResult = platform::PresentResult::DeviceLost;
    device()->cooperativeLevel = platform::CooperativeLevel::DeviceNotReset;
    gfx()->SwapBuffers();
    device()->ClearRecord();
    // Six vertices would make two triangles, so their absence comes from the missing buffer and
    // not from a short batch.
    Batch(GL_TRIANGLES, 6);
    EXPECT_EQ(device()->Count(DeviceOp::DrawPrimitive), 0);
}

// Uses no fixture, because the fixture would create a device. The calls cover a whole frame, and
// reaching the end without a crash is part of the test.
TEST(GfxBeforeCreate, EveryCallIsHarmless)
{
    CGfxOGL gfx;
    gfx.Clear();
    gfx.BeginScene();
    gfx.LoadIdentity();
    gfx.EnsureTransforms();
    gfx.Enable(GL_BLEND);
    gfx.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    gfx.Color4f(1, 0, 0, 1);
    gfx.Translatef(1, 2, 3);
    gfx.Rotatef(45, 0, 0, 1);
    gfx.Begin(GL_TRIANGLES);
    gfx.TexCoord2f(0, 0);
    gfx.Vertex2f(1, 1);
    gfx.End();
    gfx.EndScene();
    gfx.SwapBuffers();
    gfx.SetClientSize(800, 600);
    // Three bytes could not hold a picture, so ReadPixels has to return without writing while
    // there is no device.
    uint8_t pixels[3] = {1, 2, 3};
    gfx.ReadPixels(pixels);
    gfx.Activate();
    gfx.Deactivate();
    gfx.Destroy();
    EXPECT_EQ(gfx.GetDevice(), nullptr);
    // The client size is stored even without a device.
    EXPECT_EQ(gfx.GetWidth(), 800);
    EXPECT_EQ(pixels[0], 1);
}

}  // namespace
