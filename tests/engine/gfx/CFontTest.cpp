// Bitmap fonts: proportional metrics, the grid setting, scaling, alignment and what
// a copy owns.
#include "engine/gfx/CFont.h"
#include "tests/engine/gfx/GfxTestSupport.h"

using gfxtest::Bytes;
using platform::DeviceOp;

namespace {

// One glyph's record, in pixels of the unscaled font. The pen advances by left + width + right,
// and the visible part starts left pixels into the cell.
struct Metric {
    int cellX, left, width, right;
};

class FontTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        // At 512 by 512, a grid of 16 by 16 characters has cells of 32 pixels, the base size the
        // tests pass in.
        WriteFile("font.tga", gfxtest::SolidTga24(512, 512, 255, 255, 255));
        Metric records[256];
        // The default glyph advances 1 + 10 + 1 = 12. 'A' gets distinct values, with an advance of
        // 2 + 20 + 3 = 25, so that mixing up two fields changes a result. 0xE5 is 229, column 5,
        // so its cell starts at 160.
        for (int i = 0; i < 256; ++i)
            records[i] = {(i % 16) * 32, 1, 10, 1};
        records[static_cast<unsigned char>('A')] = {32, 2, 20, 3};
        records[0xE5] = {160, 4, 8, 4};
        WriteMetrics("fontdata.dat", records, 256);
    }

    // Writes four 16-bit values per record, in the order of the Metric fields.
    void WriteMetrics(const std::string& name, const Metric* records, int count)
    {
        Bytes b;
        for (int i = 0; i < count; ++i)
            for (int v : {records[i].cellX, records[i].left, records[i].width, records[i].right})
                gfxtest::Put16(b, v);
        WriteFile(name, b);
    }

    // The quads of the last draw: per glyph its screen and texture extents.
    struct Quad {
        float x0, x1, y0, y1, u0, u1, v0, v1;
    };
    // Needs at least one recorded draw, since it takes the last one without checking. Six vertices
    // make one glyph.
    std::vector<Quad> Quads() const
    {
        std::vector<Quad> quads;
        const platform::RecordedDraw& d = device()->vDraws.back();
        const platform::RenderVertex* v = device()->DrawVertices(d);
        for (int g = 0; g + 6 <= d.vertexCount; g += 6) {
            // Vertices 0 and 2 are the top-left and bottom-right corners.
            quads.push_back({v[g].x, v[g + 2].x, v[g].y, v[g + 2].y, v[g].u, v[g + 2].u, v[g].v, v[g + 2].v});
        }
        return quads;
    }

    std::vector<Quad> Draw(CFont& font, const char* text, float x, float y)
    {
        // Clearing first means an empty result says that this very call drew nothing.
        device()->ClearRecord();
        font.DrawText(text, x, y);
        if (device()->vDraws.empty())
            return {};
        return Quads();
    }
};

TEST_F(FontTest, ProportionalGlyphFollowsItsMetrics)
{
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "fontdata.dat", 32, 32));
    ASSERT_TRUE(font.IsProportional());
    EXPECT_EQ(font.GetCharWidth(), 32);
    EXPECT_FLOAT_EQ(font.GetK(), 1.0f);

    std::vector<Quad> q = Draw(font, "AA", 100, 50);
    ASSERT_EQ(q.size(), 2u);
    // The left edge is 100 + 2 for the left bearing, less the half pixel by which quads are
    // shifted up and left. The texture starts at cell 32 + 2 = 34 and spans the 20 pixels of the
    // glyph's width; 'A' is 65, so its row is 4.
    EXPECT_FLOAT_EQ(q[0].x0, 101.5f);
    EXPECT_FLOAT_EQ(q[0].x1, 121.5f);
    EXPECT_FLOAT_EQ(q[0].y0, 49.5f);
    EXPECT_FLOAT_EQ(q[0].y1, 81.5f);
    EXPECT_FLOAT_EQ(q[0].u0, 34.0f / 512);
    EXPECT_FLOAT_EQ(q[0].u1, 54.0f / 512);
    EXPECT_FLOAT_EQ(q[0].v0, 4.0f / 16);
    EXPECT_FLOAT_EQ(q[0].v1, 5.0f / 16);
    EXPECT_FLOAT_EQ(q[1].x0, 101.5f + 25);  // the pen advanced 25
    EXPECT_EQ(font.GetTextWidth("A"), 25);
    EXPECT_EQ(font.GetTextWidth("AA"), 50);

    // Half size scales bearing, width and advance alike. The advance of 25 becomes 12.5 and is cut
    // to 12, both for the pen and for the measured width.
    font.SetCharSize(16, 16);
    EXPECT_FLOAT_EQ(font.GetK(), 0.5f);
    q = Draw(font, "AA", 100, 50);
    EXPECT_FLOAT_EQ(q[0].x0, 100.5f);  // x + 1
    EXPECT_FLOAT_EQ(q[0].x1 - q[0].x0, 10.0f);
    EXPECT_FLOAT_EQ(q[0].y1 - q[0].y0, 16.0f);
    EXPECT_FLOAT_EQ(q[1].x0, 100.5f + 12);  // trunc 12.5
    EXPECT_EQ(font.GetTextWidth("A"), 12);
    font.ResetCharSize();
    EXPECT_EQ(font.GetCharWidth(), 32);
}

TEST_F(FontTest, GridSettingAndScaledAdvance)
{
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "", 32, 32));
    EXPECT_FALSE(font.IsProportional());
    std::vector<Quad> q = Draw(font, "AB", 10, 0);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].x0, 10 + 32 - 0.5f);
    EXPECT_FLOAT_EQ(q[1].x1 - q[1].x0, 32.0f);
    EXPECT_FLOAT_EQ(q[1].u0, 2.0f / 16);  // 'B' is 66: column 2, row 4
    EXPECT_FLOAT_EQ(q[1].v0, 4.0f / 16);

    // In the grid setting the scale shortens the step from 32 to 16 but leaves the glyph 32 wide,
    // so neighbouring quads overlap.
    font.SetScale(true, 0.5f);
    q = Draw(font, "AB", 10, 0);
    EXPECT_FLOAT_EQ(q[1].x0, 10 + 16 - 0.5f);
    EXPECT_FLOAT_EQ(q[1].x1 - q[1].x0, 32.0f);
}

TEST_F(FontTest, ScalingOverridesMetrics)
{
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "fontdata.dat", 32, 32));
    font.SetScale(true, 0.5f);
    std::vector<Quad> q = Draw(font, "AA", 0, 0);
    ASSERT_EQ(q.size(), 2u);
    // The step is 32 x 0.5 = 16, less the half pixel. With metrics the second quad would start
    // later, after an advance of 25.
    EXPECT_FLOAT_EQ(q[1].x0, 15.5f);
    EXPECT_FLOAT_EQ(q[0].u0, 1.0f / 16);  // the grid cell, not the metric
}

TEST_F(FontTest, TextWidthInEachSetting)
{
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "", 32, 32));
    struct Case {
        int charWidth;
        bool scaled;
        const char* text;
        // With scaling, the width is rounded once for the whole string: 5 x 21 x 0.5 = 52.5 gives
        // 53, where rounding per character would give 50 or 55.
        int width;
    } cases[] = {
        {20, true, "abc", 30}, {21, true, "abcde", 53}, {32, false, "abcde", 160}, {32, false, "", 0},
    };
    for (const Case& c : cases) {
        // Both settings persist in the font, so each case sets them again.
        font.SetCharSize(c.charWidth, c.charWidth);
        font.SetScale(c.scaled, 0.5f);
        EXPECT_EQ(font.GetTextWidth(c.text), c.width) << c.text << " at " << c.charWidth;
    }
}

TEST_F(FontTest, HighCodesUseTheirOwnCellInBothSettings)
{
    CFont grid, proportional;
    ASSERT_TRUE(grid.InitFromNames("font", "", 32, 32));
    ASSERT_TRUE(proportional.InitFromNames("font", "fontdata.dat", 32, 32));
    // Where char is signed this byte is negative; it has to be taken as 229, which is column 5,
    // row 14.
    std::vector<Quad> q = Draw(grid, "\xE5", 0, 0);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].u0, 5.0f / 16);
    EXPECT_FLOAT_EQ(q[0].v0, 14.0f / 16);
    q = Draw(proportional, "\xE5", 0, 0);
    ASSERT_EQ(q.size(), 1u);
    // The cell starts at 160 and the left bearing adds 4.
    EXPECT_FLOAT_EQ(q[0].u0, 164.0f / 512);
    EXPECT_FLOAT_EQ(q[0].v0, 14.0f / 16);
}

TEST_F(FontTest, AlignedDraws)
{
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "fontdata.dat", 32, 32));
    std::vector<Quad> q;
    device()->ClearRecord();
    // Half of 25 is cut to 12, and the left bearing of 2 and the half-pixel shift come on top of
    // the start position.
    font.DrawTextCentered("A", 100, 0);  // 25 wide: starts at 100 - 12
    q = Quads();
    EXPECT_FLOAT_EQ(q[0].x0, 88 + 2 - 0.5f);
    device()->ClearRecord();
    font.DrawTextCenteredWidth("A", 100, 0, 25);
    EXPECT_FLOAT_EQ(Quads()[0].x0, 88 + 2 - 0.5f);
    device()->ClearRecord();
    // Right alignment subtracts the full given width: 100 - 25 = 75.
    font.DrawTextRightWidth("A", 100, 0, 25);
    EXPECT_FLOAT_EQ(Quads()[0].x0, 75 + 2 - 0.5f);

    CFont grid;
    ASSERT_TRUE(grid.InitFromNames("font", "", 32, 32));
    device()->ClearRecord();
    // Three cells of 32 make 96, so the text starts at 504.
    grid.DrawIntRight(-42, 600, 10);  // "-42" ends at 600
    q = Quads();
    ASSERT_EQ(q.size(), 3u);
    EXPECT_FLOAT_EQ(q[2].x1, 599.5f);
    EXPECT_FLOAT_EQ(q[0].u0, ('-' % 16) / 16.0f);
    device()->ClearRecord();
    grid.DrawInt(7, 0, 0);
    EXPECT_FLOAT_EQ(Quads()[0].u0, ('7' % 16) / 16.0f);
}

TEST_F(FontTest, AStringIsOneBlendedBatchOfTriangles)
{
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "fontdata.dat", 32, 32));
    device()->ClearRecord();
    font.DrawText("Hello", 0, 0);
    ASSERT_EQ(device()->vDraws.size(), 1u);
    const platform::RecordedDraw& d = device()->vDraws.back();
    EXPECT_EQ(d.type, GL_TRIANGLES);
    // Five glyphs of two triangles each.
    EXPECT_EQ(d.primitiveCount, 10);
    EXPECT_TRUE(d.bAlphaBlend);
    EXPECT_EQ(d.iAlphaOp, platform::kOpModulate);
    EXPECT_EQ(d.iSrcBlend, platform::kBlendSrcAlpha);
    EXPECT_EQ(d.iDestBlend, platform::kBlendInvSrcAlpha);
}

TEST_F(FontTest, MissingOrShortMetricsFallBackToTheGrid)
{
    // Ten records are too few for the 256 characters of the font. Neither a short nor an absent
    // file makes Init fail: it logs the name and the font steps by whole cells, so 'B' starts at
    // 32 - 0.5.
    Metric few[10] = {};
    WriteMetrics("short.dat", few, 10);
    struct Case {
        const char* file;
    } cases[] = {{"absent.dat"}, {"short.dat"}};
    for (const Case& c : cases) {
        CFont font;
        std::string log = gfxtest::CaptureLog([&] { EXPECT_TRUE(font.InitFromNames("font", c.file, 32, 32)); });
        EXPECT_NE(log.find(std::string("CFont::Init Load font info data FAILED, filename: ") + c.file + "\n"),
                  std::string::npos)
            << log;
        EXPECT_FALSE(font.IsProportional()) << c.file;
        std::vector<Quad> q = Draw(font, "AB", 0, 0);
        ASSERT_EQ(q.size(), 2u);
        EXPECT_FLOAT_EQ(q[1].x0, 31.5f);
    }
}

TEST_F(FontTest, MissingTextureDrawsNothingAndMeasuresZero)
{
    CFont font;
    // A font without its texture still reports success from Init; IsReady is what tells the two
    // apart.
    std::string log = gfxtest::CaptureLog([&] { EXPECT_TRUE(font.InitFromNames("nofont", "fontdata.dat", 32, 32)); });
    // Searching backwards from position 0 can match only there, so this tests that the log starts
    // with the line.
    EXPECT_EQ(log.rfind("CFont::Init nofont\n", 0), 0u) << log;
    EXPECT_FALSE(font.IsReady());
    device()->ClearRecord();
    font.DrawText("abc", 0, 0);
    EXPECT_EQ(device()->vCalls.size(), 0u);
    EXPECT_EQ(font.GetTextWidth("abc"), 0);
}

TEST_F(FontTest, CharactersOutsideTheFontAreSkipped)
{
    FontInfo info;
    std::snprintf(info.szTextureName, sizeof(info.szTextureName), "font");
    std::snprintf(info.szMetricsFile, sizeof(info.szMetricsFile), "fontdata.dat");
    info.iBaseWidth = 32;
    info.iBaseHeight = 32;
    info.iColumns = 16;
    info.iRows = 2;  // codes 32 to 63
    info.iFirstChar = 32;
    info.bBlend = 1;
    CFont proportional;
    ASSERT_TRUE(proportional.Init(info));
    // Record j is code 32 + j; "!" (33) is record 1: left 1, width 10, right 1.
    std::vector<Quad> q = Draw(proportional, "!A!", 0, 0);
    // 'A' is code 65, beyond the last code 63, so two quads are left. The settings differ in what
    // happens to the pen: with metrics it stays where it is, in the grid it still moves one cell.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].x0, 12 + 1 - 0.5f);  // "A" took no room
    EXPECT_EQ(proportional.GetTextWidth("!A!"), 24);

    info.szMetricsFile[0] = '\0';
    CFont grid;
    ASSERT_TRUE(grid.Init(info));
    q = Draw(grid, "!A!", 0, 0);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].x0, 2 * 32 - 0.5f);  // "A" kept its place
}

TEST_F(FontTest, ACopyNeverDeletesTheTexture)
{
    auto main = std::make_unique<CFont>();
    ASSERT_TRUE(main->InitFromNames("font", "fontdata.dat", 32, 32));
    TextureHandle handle = main->GetTexture();
    {
        // The copy is destroyed at the end of this block while the source lives on. Its scale must
        // not reach the source either.
        CFont scaled;
        scaled.CopyFrom(*main);
        scaled.SetScale(true, 0.5f);
        EXPECT_TRUE(scaled.IsCopy());
        EXPECT_TRUE(scaled.IsProportional());
        EXPECT_FALSE(main->IsScaled());
    }
    EXPECT_EQ(textures()->Lookup(handle)->iWidth, 512);
    // The source owns the texture, so its end releases it. The old handle can still be looked up
    // and then gives a width of 0.
    main.reset();
    EXPECT_EQ(textures()->Lookup(handle)->iWidth, 0);
}

}  // namespace
