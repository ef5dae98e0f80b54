// The game's own cursor: following the system cursor, clamping to the clip
// rectangle with warps of the system cursor, and the drawn square.
#include "engine/gfx/CMouseCursor.h"

#include <algorithm>

#include "engine/core/CAppWindow.h"
#include "platform/input/FakeSystemCursor.h"
#include "platform/render/RenderMath.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

using Point = platform::input::FakeSystemCursor::Point;

class MouseCursorTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        WriteFile("mousecursor.tga", gfxtest::SolidTga24(16, 16, 200, 200, 200));
        cursor.Init();
    }
    void TearDown() override
    {
        cursor.Destroy();
        GfxFixture::TearDown();
    }
    // One step with the system cursor at (x, y).
    void StepAt(int x, int y)
    {
        system.MoveTo(x, y);
        cursor.Update(CEngine_step);
    }
    void ExpectTip(float x, float y) const
    {
        EXPECT_FLOAT_EQ(cursor.vTip.x, x);
        EXPECT_FLOAT_EQ(cursor.vTip.y, y);
        EXPECT_FLOAT_EQ(cursor.vPosition.x, x);  // hotspot (0, 0)
        EXPECT_FLOAT_EQ(cursor.vPosition.y, y);
    }

    static constexpr float CEngine_step = 1.0f / 150.0f;
    platform::input::FakeSystemCursor system;
    CMouseCursor cursor;
};

TEST_F(MouseCursorTest, InitPlacesTheCursorAndLoadsItsImage)
{
    ExpectTip(400, 300);
    EXPECT_EQ(cursor.iSize, 32);
    EXPECT_EQ(cursor.bVisible, 1);
    EXPECT_NE(cursor.texture.serial, 0u);
    EXPECT_FLOAT_EQ(cursor.vClipMin.x, 0);
    EXPECT_FLOAT_EQ(cursor.vClipMax.x, 640);
    EXPECT_FLOAT_EQ(cursor.vClipMax.y, 480);
    EXPECT_TRUE(system.vWarps.empty());
    EXPECT_EQ(system.iConfines, 0);  // the window confined the cursor already

    // Without the image the cursor is not drawn but still follows the mouse.
    cursor.Destroy();
    RemoveFile("mousecursor.tga");
    CMouseCursor bare;
    bare.Init();
    EXPECT_EQ(bare.bVisible, 0);
    system.MoveTo(12, 34);
    bare.Update(CEngine_step);
    EXPECT_FLOAT_EQ(bare.vTip.x, 12);
    EXPECT_FLOAT_EQ(bare.vTip.y, 34);
}

TEST_F(MouseCursorTest, FirstUpdateTakesThePointerEvenAtTheOrigin)
{
    StepAt(0, 0);
    EXPECT_EQ(cursor.bMoved, 1);
    ExpectTip(0, 0);
    // A fresh cursor that was never initialised behaves the same.
    CMouseCursor fresh;
    system.MoveTo(0, 0);
    fresh.Update(CEngine_step);
    EXPECT_EQ(fresh.bMoved, 1);
}

TEST_F(MouseCursorTest, StillMouseLeavesTheTipAlone)
{
    StepAt(200, 100);
    EXPECT_EQ(cursor.bMoved, 1);
    StepAt(200, 100);
    EXPECT_EQ(cursor.bMoved, 0);
    ExpectTip(200, 100);
    // Only the axis that changed is taken.
    StepAt(250, 100);
    EXPECT_EQ(cursor.bMoved, 1);
    ExpectTip(250, 100);
}

TEST_F(MouseCursorTest, ClampingToTheClipWarpsTheSystemCursor)
{
    struct Case {
        float minX, minY, maxX, maxY;
        int x, y;       // system cursor
        float tx, ty;   // tip afterwards
        bool warped;
        Point warp;     // last warp
    };
    const Case cases[] = {
        {0, 0, 640, 370, 100, 400, 100, 370, true, {100, 370}},
        {0, 0, 640, 480, 640, 480, 640, 480, false, {0, 0}},  // bounds inclusive
        {0, 0, 640, 480, 641, -1, 640, 0, true, {640, 0}},
        {10.5f, 20.4f, 640, 480, 0, 0, 10.5f, 20.4f, true, {11, 20}},  // halves away from zero
        // x is clamped before y is taken, so that warp still carries the old y.
        {-2.5f, 0, 640, 480, -10, 5, -2.5f, 5, true, {-3, 300}},
    };
    for (const Case& c : cases) {
        CMouseCursor fresh;
        fresh.Init();
        fresh.SetClipRect(c.minX, c.minY, c.maxX, c.maxY);
        system.vWarps.clear();
        system.MoveTo(c.x, c.y);
        fresh.Update(CEngine_step);
        EXPECT_FLOAT_EQ(fresh.vTip.x, c.tx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(fresh.vTip.y, c.ty) << c.x << "," << c.y;
        EXPECT_EQ(!system.vWarps.empty(), c.warped) << c.x << "," << c.y;
        if (c.warped && !system.vWarps.empty()) {
            EXPECT_EQ(system.vWarps.back(), c.warp) << c.x << "," << c.y;
        }
        fresh.Destroy();
    }
}

TEST_F(MouseCursorTest, ClampedPositionStaysUntilTheMouseMoves)
{
    cursor.SetClipRect(0, 0, 640, 370);
    StepAt(100, 400);
    ExpectTip(100, 370);
    // The fake pointer went where it was warped: the next step sees it move there.
    ASSERT_EQ(system.iY, 370);
    cursor.Update(CEngine_step);
    ExpectTip(100, 370);
    cursor.Update(CEngine_step);
    EXPECT_EQ(cursor.bMoved, 0);
}

TEST_F(MouseCursorTest, SetClipRectMovesTheTipInAtOnceAndConfinesTheSystemCursor)
{
    StepAt(300, 450);
    system.vWarps.clear();
    cursor.SetClipRect(0, 0, 640, 370);
    ExpectTip(300, 370);
    ASSERT_FALSE(system.vWarps.empty());
    EXPECT_EQ(system.vWarps.back(), (Point{300, 370}));
    const platform::input::CursorRect expected{0, 0, 640, 370};
    EXPECT_EQ(g_rcCursorClip, expected);
    EXPECT_TRUE(system.bConfined);
    EXPECT_EQ(system.rcConfine, expected);
    // Fractions are cut for the system rectangle.
    cursor.SetClipRect(0.9f, 1.5f, 639.7f, 479.99f);
    EXPECT_EQ(g_rcCursorClip, (platform::input::CursorRect{0, 1, 639, 479}));
}

TEST_F(MouseCursorTest, DrawsTheWholeImageOnASquareHalfAPixelUpAndLeft)
{
    StepAt(100, 200);
    device()->ClearRecord();
    cursor.Draw();
    ASSERT_EQ(device()->vDraws.size(), 1u);
    const platform::RecordedDraw& d = device()->vDraws.back();
    EXPECT_EQ(d.type, GL_TRIANGLE_STRIP);
    EXPECT_TRUE(d.bAlphaBlend);
    EXPECT_EQ(d.iSrcBlend, platform::kBlendSrcAlpha);
    EXPECT_EQ(d.iDestBlend, platform::kBlendInvSrcAlpha);
    ASSERT_NE(textures()->Lookup(cursor.texture), nullptr);
    EXPECT_NE(d.texture, 0u);
    EXPECT_EQ(d.texture, textures()->Lookup(cursor.texture)->texture) << "drawn with the cursor image";
    const platform::RenderVertex* v = device()->DrawVertices(d);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < d.vertexCount; ++i) {
        float x, y, z;
        platform::TransformPoint(d.world, v[i].x, v[i].y, 0, x, y, z);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    EXPECT_FLOAT_EQ(x0, 99.5f);
    EXPECT_FLOAT_EQ(y0, 199.5f);
    EXPECT_FLOAT_EQ(x1, 131.5f);
    EXPECT_FLOAT_EQ(y1, 231.5f);
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    ASSERT_EQ(d.vertexCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].u, uv[i][0]);
        EXPECT_EQ(v[i].v, uv[i][1]);
    }

    // Hidden: nothing drawn, but the mouse is still followed.
    cursor.SetVisible(false);
    device()->ClearRecord();
    cursor.Draw();
    EXPECT_TRUE(device()->vDraws.empty());
    StepAt(5, 6);
    ExpectTip(5, 6);
}

}  // namespace
