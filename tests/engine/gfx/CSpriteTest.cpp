// Sprites and sprite sheets: frames, grids, atlas rectangles, the drawn quad and
// what is owned.
#include "engine/gfx/CSprite.h"
#include "engine/gfx/CSpriteSheet.h"
#include "engine/gfx/CVec3.h"
#include "engine/gfx/CVec4.h"
#include "tests/engine/gfx/GfxTestSupport.h"

using platform::DeviceOp;

namespace {

class SpriteTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        // Sizes chosen for the grids below: the sheet divides evenly into 32-pixel cells, 4 by 2,
        // while the 100-pixel square does not divide by 48.
        WriteFile("sheet.tga", gfxtest::SolidTga24(128, 64, 1, 2, 3));
        WriteFile("square.tga", gfxtest::SolidTga24(100, 100, 1, 2, 3));
        WriteFile("tile.tga", gfxtest::SolidTga24(16, 16, 1, 2, 3));
    }

    static void ExpectRect(const CSprite& s, float uMin, float uMax, float vMin, float vMax)
    {
        EXPECT_FLOAT_EQ(s.GetUMin(), uMin);
        EXPECT_FLOAT_EQ(s.GetUMax(), uMax);
        EXPECT_FLOAT_EQ(s.GetVMin(), vMin);
        EXPECT_FLOAT_EQ(s.GetVMax(), vMax);
    }

    // Screen corners of the last draw: its vertices through its world matrix.
    void DrawnBounds(float& x0, float& y0, float& x1, float& y1)
    {
        // Needs at least one recorded draw, as back() on an empty list is undefined.
        const platform::RecordedDraw& d = device()->vDraws.back();
        const platform::RenderVertex* v = device()->DrawVertices(d);
        // Starting values far outside the screen, so that the first vertex replaces all four.
        x0 = y0 = 1e9f;
        x1 = y1 = -1e9f;
        for (int i = 0; i < d.vertexCount; ++i) {
            float x, y, z;
            platform::TransformPoint(d.world, v[i].x, v[i].y, 0, x, y, z);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
};

TEST_F(SpriteTest, FramesOfAGridAreNumberedRowByRow)
{
    CSprite s;
    ASSERT_TRUE(s.Load("sheet"));
    // No frame is chosen after loading, so the first SetFrame is never mistaken for a repeat of
    // the current one.
    EXPECT_EQ(s.GetFrame(), -1);
    s.SetFrameGrid(4, 2, 0.25f, 0.5f);
    EXPECT_EQ(s.GetFrameCount(), 8);
    // Frame 5 in four columns is column 5 % 4 = 1 and row 5 / 4 = 1, so u runs from 0.25 to 0.5
    // and v from 0.5 to 1.
    s.SetFrame(5);
    ExpectRect(s, 0.25f, 0.5f, 0.5f, 1.0f);
    s.SetFrame(8);  // beyond the grid
    EXPECT_EQ(s.GetFrame(), 5);
    ExpectRect(s, 0.25f, 0.5f, 0.5f, 1.0f);
    // Changes the rectangle behind the frame's back. The frame number stays 5, so the next call
    // shows whether SetFrame recomputes.
    s.SetTexRect(0, 0, 1, 1);
    s.SetFrame(5);  // the current frame: nothing is recomputed
    ExpectRect(s, 0.0f, 1.0f, 0.0f, 1.0f);
}

TEST_F(SpriteTest, FrameSizeDerivesTheGridFromTheSpriteSize)
{
    CSprite s;
    ASSERT_TRUE(s.Load("sheet"));
    EXPECT_EQ(s.GetWidth(), 128.0f);
    // 128 / 32 gives 4 columns and 64 / 32 gives 2 rows, with steps of 32 / 128 = 0.25 and 32 / 64
    // = 0.5. The sprite then takes the size of one cell and shows frame 0.
    s.SetFrameSize(32, 32);
    EXPECT_EQ(s.GetData()->iColumns, 4);
    EXPECT_EQ(s.GetData()->iRows, 2);
    EXPECT_FLOAT_EQ(s.GetData()->fUStep, 0.25f);
    EXPECT_FLOAT_EQ(s.GetData()->fVStep, 0.5f);
    EXPECT_EQ(s.GetWidth(), 32.0f);
    EXPECT_EQ(s.GetHeight(), 32.0f);
    EXPECT_EQ(s.GetFrame(), 0);
    ExpectRect(s, 0.0f, 0.25f, 0.0f, 0.5f);

    CSprite square;
    ASSERT_TRUE(square.Load("square"));
    // Only whole cells count, so two fit each way and the last 4 pixels are left out.
    square.SetFrameSize(48, 48);  // 100 / 48 = 2.08
    EXPECT_EQ(square.GetData()->iColumns, 2);
    EXPECT_EQ(square.GetData()->iRows, 2);
}

TEST_F(SpriteTest, ZeroFrameSizeAndMissingDataAreSafe)
{
    CSprite s;
    ASSERT_TRUE(s.Load("tile"));
    s.SetFrameSize(0, 0);
    // One bad side is enough for the call to be ignored; the sprite keeps its 16 pixels.
    s.SetFrameSize(-4, 16);
    EXPECT_EQ(s.GetWidth(), 16.0f);
    // 16 / 100 rounds down to 0 columns and rows. SetFrame and Draw must then cope with a grid
    // that has no cells.
    s.SetFrameSize(100, 100);  // no whole cell fits: no grid
    EXPECT_EQ(s.GetFrameCount(), 0);
    s.SetFrame(0);
    s.Draw();

    // Without data the setters have nothing to change and must simply return. The frame count
    // stays 1 even after a 2 x 2 grid is asked for.
    CSprite empty;  // neither loaded nor cut
    empty.SetSize(10, 10);
    empty.SetCentered();
    empty.SetBlend(true);
    empty.SetFrameGrid(2, 2, 0.5f, 0.5f);
    empty.SetFrameSize(8, 8);
    empty.SetFrame(1);
    EXPECT_EQ(empty.GetFrameCount(), 1);
    device()->ClearRecord();
    empty.Draw();
    EXPECT_EQ(device()->Count(DeviceOp::DrawPrimitive), 0);
}

TEST_F(SpriteTest, UncentredSpriteCoversItsPixelsFromHalfAPixelUpAndLeft)
{
    CSprite s;
    ASSERT_TRUE(s.Load("tile"));
    s.SetPosition(10, 20);
    device()->ClearRecord();
    s.Draw();
    ASSERT_EQ(device()->vDraws.size(), 1u);
    const platform::RecordedDraw& d = device()->vDraws.back();
    EXPECT_EQ(d.type, GL_TRIANGLE_STRIP);
    EXPECT_EQ(d.primitiveCount, 2);
    EXPECT_FALSE(d.bAlphaBlend);
    float x0, y0, x1, y1;
    DrawnBounds(x0, y0, x1, y1);
    EXPECT_FLOAT_EQ(x0, 9.5f);
    EXPECT_FLOAT_EQ(y0, 19.5f);
    EXPECT_FLOAT_EQ(x1, 25.5f);
    EXPECT_FLOAT_EQ(y1, 35.5f);
    const platform::RenderVertex* v = device()->DrawVertices(d);
    // Position and texture coordinates in strip order: top left, bottom left, top right, bottom
    // right. The vertices keep whole pixels; the move to (10, 20) and the half pixel come from the
    // world matrix, giving 10 - 0.5 = 9.5 to 26 - 0.5 = 25.5 across.
    float expected[4][4] = {{0, 0, 0, 0}, {0, 16, 0, 1}, {16, 0, 1, 0}, {16, 16, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].u, expected[i][2]);
        EXPECT_EQ(v[i].v, expected[i][3]);
    }
}

TEST_F(SpriteTest, CentredSpriteTurnsAboutItsPosition)
{
    CSprite s;
    ASSERT_TRUE(s.Load("tile"));
    // Puts the origin in the middle of the 16-pixel quad, so its corners lie at 8 pixels either
    // side and the angle turns it about that point.
    s.SetCentered();
    s.SetPosition(100, 100);
    s.SetAngle(90);
    s.SetBlend(true);
    s.SetBlendFunc(GL_SRC_ALPHA, GL_ONE);
    device()->ClearRecord();
    s.Draw();
    const platform::RecordedDraw& d = device()->vDraws.back();
    EXPECT_TRUE(d.bAlphaBlend);
    EXPECT_EQ(d.iDestBlend, platform::kBlendOne);
    // The first corner (-8, -8) turned clockwise by 90 degrees is (8, -8).
    float x, y, z;
    // Moving (8, -8) to the position gives (108, 92), and the half pixel makes it (107.5, 91.5).
    // The tolerance allows for rounding in the sine and cosine.
    platform::TransformPoint(d.world, -8, -8, 0, x, y, z);
    EXPECT_NEAR(x, 107.5f, 1e-4);
    EXPECT_NEAR(y, 91.5f, 1e-4);
    // The world is reset after the draw.
    gfx()->Begin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i)
        gfx()->Vertex2f(1, 1);
    gfx()->End();
    // With the world back at identity, (1, 1) stays where it is. Had the sprite's matrix been left
    // in place, x would be 100 - 1 - 0.5 = 98.5.
    platform::TransformPoint(device()->vDraws.back().world, 1, 1, 0, x, y, z);
    EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(SpriteTest, TinyAnglesDoNotRotate)
{
    // The size of the angle decides, not its sign, so -3 rotates while a millionth of a degree
    // either way counts as none. The sprite is never loaded: the angle does not depend on image
    // data.
    struct Case {
        float degrees;
        bool rotated;
    } cases[] = {{0.000001f, false}, {-0.000001f, false}, {0.0f, false}, {-3.0f, true}, {0.5f, true}};
    CSprite s;
    for (const Case& c : cases) {
        s.SetAngle(c.degrees);
        EXPECT_EQ(s.IsRotated(), c.rotated) << c.degrees;
    }
}

TEST_F(SpriteTest, SheetFramesKeepTheirAtlasRectangle)
{
    TextureHandle atlas = textures()->LoadTexture("sheet", 0);
    CSpriteSheet sheet;
    sheet.SetFrameSize(32, 32);
    // The arguments run uMin, vMin, uMax, vMax, while ExpectRect takes both u values first. The
    // drawn size is given separately: this rectangle covers only 16 x 8 texels of the atlas.
    ASSERT_TRUE(sheet.AddFrame(atlas, 32, 32, 0.5f, 0.25f, 0.625f, 0.375f));
    // A frame that fails still takes its place, so the frames added after it keep the indices the
    // caller expects. It has no size and no blending, as checked below.
    EXPECT_FALSE(sheet.AddFrame(TextureHandle{0, 0}, 32, 32, 0, 0, 1, 1));  // still appended
    ASSERT_TRUE(sheet.AddFrame(atlas, 32, 32, 0, 0, 0.25f, 0.5f));
    EXPECT_EQ(sheet.GetCount(), 3);

    CSprite* frame = sheet.Frame(0);
    ExpectRect(*frame, 0.5f, 0.625f, 0.25f, 0.375f);
    EXPECT_EQ(frame->GetData()->bBlend, 1);
    EXPECT_EQ(sheet.Frame(1)->GetWidth(), 0.0f);
    EXPECT_EQ(sheet.Frame(1)->GetData()->bBlend, 0);
    // An index outside the sheet, on either side, gives the first frame instead of null.
    EXPECT_EQ(sheet.Frame(7), sheet.Frame(0));
    EXPECT_EQ(sheet.Frame(-1), sheet.Frame(0));

    device()->ClearRecord();
    frame->Draw();
    // The first vertex is the top left corner and the fourth the bottom right, so these two show
    // the whole rectangle.
    const platform::RenderVertex* v = device()->DrawVertices(device()->vDraws.back());
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[3].u, 0.625f);
    EXPECT_FLOAT_EQ(v[3].v, 0.375f);

    sheet.Clear();
    EXPECT_EQ(sheet.GetCount(), 0);
    ASSERT_NE(sheet.Frame(0), nullptr);  // an empty sheet still hands out a sprite that draws nothing
    device()->ClearRecord();
    sheet.Frame(3)->Draw();
    EXPECT_EQ(device()->Count(DeviceOp::DrawPrimitive), 0);
    EXPECT_EQ(textures()->Lookup(atlas)->iWidth, 128);  // the sheet never owned it
}

TEST_F(SpriteTest, OnlyALoadedSpriteDeletesItsTexture)
{
    TextureHandle shared = textures()->LoadTexture("tile", 0);
    {
        // The inner block destroys the sprite, so the lookup after it shows what the destructor
        // did to the texture.
        CSprite cut;
        ASSERT_TRUE(cut.CreateFromTexture(shared, 16, 16, 0, 0, 1, 1));
        EXPECT_FALSE(cut.OwnsTexture());
    }
    EXPECT_EQ(textures()->Lookup(shared)->iWidth, 16);
    {
        CSprite loaded;
        // Loading takes ownership even when the texture was already cached. When this sprite goes,
        // the texture goes with it, and the shared handle is dead as well: uses are not counted.
        ASSERT_TRUE(loaded.Load("tile"));  // the same cached texture
        EXPECT_EQ(loaded.GetTexture().serial, shared.serial);
    }
    // Looking up a dead handle still gives an entry that can be read, with a width of 0, rather
    // than null.
    EXPECT_EQ(textures()->Lookup(shared)->iWidth, 0);
    EXPECT_EQ(textures()->GetCount(), 0);

    CSprite missing;
    EXPECT_FALSE(missing.Load("nothing"));
    EXPECT_EQ(missing.GetWidth(), 0.0f);
    // A failed load still leaves the sprite with its data block, unlike a sprite that was never
    // loaded or cut.
    ASSERT_NE(missing.GetData(), nullptr);
}

TEST(VecTest, ArithmeticAndLengths)
{
    // 9 + 16 + 144 = 169, which is 13 squared, so the length is a whole number.
    CVec3 a(3, 4, 12);
    EXPECT_FLOAT_EQ(a.Length(), 13.0f);
    EXPECT_FLOAT_EQ(a.LengthSquared(), 169.0f);
    // b is (2, 3, 11), then (3, 4, 12) after the addition, (6, 8, 24) doubled and (1.5, 2, 6)
    // divided by 4.
    CVec3 b = a - CVec3(1, 1, 1);
    EXPECT_EQ(b.x, 2.0f);
    b += CVec3(1, 1, 1);
    b *= 2.0f;
    b /= 4.0f;
    EXPECT_FLOAT_EQ(b.y, 2.0f);
    CVec3 c = a * 0.5f;
    EXPECT_FLOAT_EQ(c.z, 6.0f);
    float x = 7, y = 8, z = 9;
    c.Set(x, y, z);
    EXPECT_EQ(c.y, 8.0f);
    CVec4 v;
    v.Set(1, 2, 3, 4);
    EXPECT_EQ(v.w, 4.0f);
}

}  // namespace
