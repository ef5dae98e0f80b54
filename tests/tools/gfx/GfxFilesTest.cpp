// gfx.jvd as the game reads it: every picture it loads, decoded by the game's own
// loaders from the built archive, at the size and with the alpha its screens expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/CMemory.h"
#include "engine/files/CFile.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CImageLoader.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/databuild/gfx/AtlasArt.h"
#include "tools/databuild/gfx/FontArt.h"
#include "tools/databuild/gfx/FrameArt.h"
#include "tools/databuild/gfx/Image.h"
#include "tools/databuild/gfx/ScreenArt.h"

namespace {

namespace atlas = databuild::atlas;
using databuild::AtlasRect;

struct OwnedImage : CImage {
    ~OwnedImage() override { CMemory::Instance()->Free(pPixels); }
    const uint8_t* At(int x, int y) const
    {
        return pPixels + (static_cast<size_t>(y) * iWidth + x) * iBytesPerPixel;
    }
    int Alpha(int x, int y) const { return iBytesPerPixel == 4 ? At(x, y)[3] : 255; }
};

class GfxFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CFileManager::Instance()->MountFileSystem(toolstest::BuiltArchive("gfx.jvd")); }
    static void TearDownTestSuite() { CFileManager::Instance()->UnmountAll(); }

    static bool Load(const char* name, OwnedImage& image) { return CImageLoader::Instance()->LoadImage(name, image); }
    static toolstest::Bytes ReadFile(const char* name)
    {
        CFile* f = CFileManager::Instance()->OpenFile(name, FILEMODE_READ);
        if (!f)
            return {};
        toolstest::Bytes b(static_cast<size_t>(f->GetSize()));
        if (!b.empty() && !f->Read(b.data(), static_cast<int>(b.size())))
            b.clear();
        CFileManager::Instance()->CloseFile(f);
        return b;
    }
};

TEST_F(GfxFilesTest, EveryPictureTheGameLoadsDecodesAtItsSize)
{
    struct Case {
        const char* name;
        int width, height;  // 0: any
        int bytesPerPixel;
    } cases[] = {
        {"texpack_face", 256, 256, 4}, {"font", 512, 512, 4},    {"mousecursor", 32, 32, 4},
        {"qel_logo", 640, 480, 3},     {"logga", 0, 0, 4},       {"stolpar", 512, 450, 4},
        {"dark", 0, 0, 4},             {"bakgrund", 640, 480, 3},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        ASSERT_TRUE(Load(c.name, image)) << c.name;
        if (c.width) {
            EXPECT_EQ(image.iWidth, c.width) << c.name;
            EXPECT_EQ(image.iHeight, c.height) << c.name;
        }
        EXPECT_EQ(image.iBytesPerPixel, c.bytesPerPixel) << c.name;
    }
    EXPECT_EQ(ReadFile("fontdata.dat").size(), 2048u);
}

TEST_F(GfxFilesTest, NoPictureWithAlphaIsShadowedByAJpegOfTheSameName)
{
    // The loader tries ".jpg" first; a JPEG beside a TGA would drop the TGA's alpha.
    const std::set<std::string> alphaPictures = {"texpack_face", "font", "mousecursor", "logga", "stolpar", "dark"};
    for (const std::string& name : alphaPictures) {
        EXPECT_TRUE(CFileManager::Instance()->FileExists(name + ".tga")) << name;
        EXPECT_FALSE(CFileManager::Instance()->FileExists(name + ".jpg")) << name;
    }
}

// Largest alpha found inside, and on the one-pixel border of, an atlas rectangle.
struct CellAlpha {
    int inside = 0, border = 0;
};
CellAlpha Measure(const OwnedImage& a, const AtlasRect& r)
{
    CellAlpha m;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const bool edge = x == r.x0 || y == r.y0 || x == r.x1 - 1 || y == r.y1 - 1;
            (edge ? m.border : m.inside) = std::max(edge ? m.border : m.inside, a.Alpha(x, y));
        }
    return m;
}

TEST_F(GfxFilesTest, AtlasPicturesStayInsideTheirCells)
{
    OwnedImage a;
    ASSERT_TRUE(Load("texpack_face", a));
    // Cut pictures keep a clear border so filtering never pulls in a neighbour.
    std::vector<std::pair<std::string, AtlasRect>> cells;
    for (int t = 0; t < 14; ++t)
        cells.push_back({"ball " + std::to_string(t), atlas::Ball(t)});
    cells.insert(cells.end(), {{"launcher", atlas::kLauncher},
                               {"pause", atlas::kPause},
                               {"pause hover", atlas::kPauseHover},
                               {"menu", atlas::kMenu},
                               {"menu hover", atlas::kMenuHover},
                               {"exit", atlas::kExit},
                               {"exit hover", atlas::kExitHover},
                               {"particle", atlas::kParticle},
                               {"lives", atlas::kLives},
                               // Drawn enlarged side by side: a clear rim keeps the looks apart.
                               {"knob", atlas::kKnob},
                               {"knob hover", atlas::kKnobHover}});
    for (const auto& [what, r] : cells) {
        const CellAlpha m = Measure(a, r);
        EXPECT_GT(m.inside, 200) << what;
        EXPECT_EQ(m.border, 0) << what;
    }
    // Every ball, specials included, is the same solid circle of radius 15 on the cell's
    // centre: it reaches one pixel from each edge of the cell and not past the diagonal.
    for (int t = 0; t < 14; ++t) {
        const AtlasRect r = atlas::Ball(t);
        EXPECT_EQ(a.Alpha(r.x0 + 16, r.y0 + 16), 255) << t;
        for (const auto& [x, y] : {std::pair{1, 16}, std::pair{30, 16}, std::pair{16, 1}, std::pair{16, 30}})
            EXPECT_GE(a.Alpha(r.x0 + x, r.y0 + y), 128) << "ball " << t << " at " << x << "," << y;
        EXPECT_LT(a.Alpha(r.x0 + 4, r.y0 + 27), 64) << "ball " << t;
    }
    EXPECT_GT(a.Alpha(96, 128), 230);
    EXPECT_LT(a.Alpha(96 + 26, 128), a.Alpha(96 + 10, 128));
    // The launcher points up: ink above its centre line, none below the ring.
    EXPECT_GT(a.Alpha(224, 34), 0);
    EXPECT_EQ(a.Alpha(224, 94), 0);
}

TEST_F(GfxFilesTest, EightBallColoursAreFarApartInHue)
{
    OwnedImage a;
    ASSERT_TRUE(Load("texpack_face", a));
    std::vector<double> hues;
    for (int t = 0; t < 8; ++t) {
        const AtlasRect r = atlas::Ball(t);
        double sum[3] = {0, 0, 0};
        int n = 0;
        // A ring between the symbol and the rim shows the body colour.
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const double d = std::hypot(x - r.x0 - 15.5, y - r.y0 - 15.5);
                if (d < 10 || d > 13 || y < r.y0 + 16)
                    continue;
                for (int k = 0; k < 3; ++k)
                    sum[k] += a.At(x, y)[k];
                ++n;
            }
        ASSERT_GT(n, 0);
        const double red = sum[0] / n, green = sum[1] / n, blue = sum[2] / n;
        hues.push_back(std::atan2(std::sqrt(3.0) * (green - blue), 2 * red - green - blue) * 180 / M_PI);
    }
    for (int i = 0; i < 8; ++i)
        for (int j = i + 1; j < 8; ++j) {
            double d = std::fabs(hues[i] - hues[j]);
            d = std::min(d, 360 - d);
            EXPECT_GT(d, 18) << "colours " << i << " and " << j;
        }
}

TEST_F(GfxFilesTest, StretchedAtlasStripsAreUniformAlongTheStretch)
{
    OwnedImage a;
    ASSERT_TRUE(Load("texpack_face", a));
    auto samePixel = [&](int x0, int y0, int x1, int y1) {
        return std::equal(a.At(x0, y0), a.At(x0, y0) + 4, a.At(x1, y1));
    };
    // Ceiling fill: stretched downwards, so every column is one colour.
    for (int x = 0; x < 256; ++x)
        for (int y = atlas::kCeilingFill.y0; y < atlas::kCeilingFill.y1; ++y)
            ASSERT_TRUE(samePixel(x, atlas::kCeilingFill.y0, x, y)) << x << "," << y;
    // Ceiling edge: stretched sideways; the slider middle too, in both looks.
    for (int y = atlas::kCeilingEdge.y0; y < atlas::kCeilingEdge.y1; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_TRUE(samePixel(0, y, x, y)) << x << "," << y;
    for (int dy = 0; dy <= atlas::kSliderHoverDy; dy += atlas::kSliderHoverDy)
        for (int y = atlas::kSliderMiddle.y0 + dy; y < atlas::kSliderMiddle.y1 + dy; ++y)
            for (int x = atlas::kSliderMiddle.x0; x < atlas::kSliderMiddle.x1; ++x)
                ASSERT_TRUE(samePixel(atlas::kSliderMiddle.x0, y, x, y)) << x << "," << y;
    // The floor is drawn without blending: opaque everywhere.
    for (int y = atlas::kFloor.y0; y < atlas::kFloor.y1; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(a.Alpha(x, y), 255) << x << "," << y;
    // The hovered slider and knob look different from the normal ones.
    EXPECT_FALSE(samePixel(atlas::kSliderMiddle.x0, atlas::kSliderMiddle.y0 + 10, atlas::kSliderMiddle.x0,
                           atlas::kSliderMiddle.y0 + 10 + atlas::kSliderHoverDy));
    EXPECT_FALSE(samePixel(atlas::kKnob.x0 + 7, atlas::kKnob.y0 + 1, atlas::kKnobHover.x0 + 7, atlas::kKnobHover.y0 + 1));
}

TEST_F(GfxFilesTest, FrameIsOpenBetweenItsWallsAndSolidAtThem)
{
    OwnedImage f;
    ASSERT_TRUE(Load("stolpar", f));
    namespace frame = databuild::frame;
    // Where balls fly (past the walls' shade) nothing of the frame shows.
    for (int y = 40; y < 400; y += 3)
        for (int x = frame::kLeftWall + 9; x < frame::kRightWall - 9; ++x)
            ASSERT_EQ(f.Alpha(x, y), 0) << x << "," << y;
    // The pillars stand right at the walls, the whole height of the play area.
    for (int y = 40; y < 440; y += 5) {
        EXPECT_EQ(f.Alpha(frame::kLeftWall - 1, y), 255) << y;
        EXPECT_EQ(f.Alpha(frame::kRightWall, y), 255) << y;
        EXPECT_LT(f.Alpha(frame::kLeftWall + 1, y), 255) << y;
        EXPECT_LT(f.Alpha(frame::kRightWall - 2, y), 255) << y;
    }
    // Outside the pillars the sky shows through.
    EXPECT_EQ(f.Alpha(5, 200), 0);
    EXPECT_EQ(f.Alpha(506, 200), 0);
}

TEST_F(GfxFilesTest, CeilingEdgeContinuesTheBeamRowForRow)
{
    // At the start of a level the edge is drawn 326 x 32 at screen (157, 0) from atlas rows
    // 192 to 223.5, over the frame at (64, 2); between the walls both must show one beam.
    OwnedImage a, f;
    ASSERT_TRUE(Load("texpack_face", a));
    ASSERT_TRUE(Load("stolpar", f));
    namespace frame = databuild::frame;
    namespace ceiling = databuild::ceiling;
    auto edgeAt = [&](int row, int k) {  // bilinear, as the sprite samples it
        const double t = atlas::kCeilingEdge.y0 + (row + 0.5) * ceiling::kEdgeTexels / ceiling::kRows - 0.5;
        const int y0 = std::max(atlas::kCeilingEdge.y0, static_cast<int>(std::floor(t)));
        const int y1 = std::min(atlas::kCeilingEdge.y1 - 1, y0 + 1);
        const double w = std::clamp(t - y0, 0.0, 1.0);
        return (1 - w) * a.At(40, y0)[k] + w * a.At(40, y1)[k];
    };
    for (int row = 0; row < ceiling::kRows; ++row)
        ASSERT_NEAR(edgeAt(row, 3), 255, 0.5) << "row " << row << ": nothing shows between the fill and the beam";
    // Every play-area column of the frame, the two beside the walls included, shows the
    // edge's rows one for one.
    for (int row = frame::kScreenY; row < ceiling::kRows; ++row) {
        for (int x = frame::kLeftWall; x < frame::kRightWall; ++x) {
            const int fy = row - frame::kScreenY;
            ASSERT_EQ(f.Alpha(x, fy), 255) << x << "," << fy;
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(edgeAt(row, k), f.At(x, fy)[k], 2) << "screen row " << row << " x " << x << " channel " << k;
        }
    }
    // The beam reaches over both capitals, the moulding meets them at the walls.
    for (int fy = 0; fy < ceiling::kRows - frame::kScreenY; ++fy) {
        EXPECT_EQ(f.Alpha(frame::kLeftWall - 30, fy), 255) << fy;
        EXPECT_EQ(f.Alpha(frame::kRightWall + 30, fy), 255) << fy;
    }
}

TEST_F(GfxFilesTest, PanelTitleAndCursorSuitWhereTheyAreDrawn)
{
    OwnedImage dark;
    ASSERT_TRUE(Load("dark", dark));
    for (int x = 0; x < dark.iWidth; ++x)
        for (int y = 0; y < dark.iHeight; ++y) {
            // Translucent, and the same from top to bottom since only its height changes.
            ASSERT_GT(dark.Alpha(x, y), 60);
            ASSERT_LT(dark.Alpha(x, y), 220);
            ASSERT_TRUE(std::equal(dark.At(x, 0), dark.At(x, 0) + 4, dark.At(x, y)));
        }

    OwnedImage title;
    ASSERT_TRUE(Load("logga", title));
    EXPECT_LE(title.iHeight, 64);  // the first menu button is 70 pixels below its top
    EXPECT_LE(title.iWidth, 400);
    EXPECT_EQ(title.Alpha(0, 0), 0);
    EXPECT_EQ(title.Alpha(title.iWidth - 1, title.iHeight - 1), 0);

    OwnedImage cursor;
    ASSERT_TRUE(Load("mousecursor", cursor));
    EXPECT_EQ(cursor.Alpha(0, 0), 255);  // the tip
    // Nothing reaches further up or left than the tip: row 0 and column 0 thin out fast.
    EXPECT_EQ(cursor.Alpha(4, 0), 0);
    EXPECT_GT(cursor.Alpha(1, 10), 0);
}

TEST_F(GfxFilesTest, IntroLogoKeepsItsDarkGradientFreeOfBlocks)
{
    // The logo is shown enlarged to the whole screen; in its smooth dark gradient a step of
    // a few levels at a block edge stands out, so there the decoded picture stays within a
    // level of the drawn one nearly everywhere.
    OwnedImage logo;
    ASSERT_TRUE(Load("qel_logo", logo));
    const databuild::RgbaImage drawn = databuild::DrawIntroLogo();
    ASSERT_EQ(logo.iWidth, drawn.iWidth);
    ASSERT_EQ(logo.iHeight, drawn.iHeight);
    auto smoothAndDark = [&](int x, int y) {
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    const int v = drawn.At(x + dx, y + dy)[k];
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            if (hi - lo > 4 || hi > 80)
                return false;
        }
        return true;
    };
    int count = 0, off = 0, worst = 0;
    for (int y = 4; y < drawn.iHeight - 4; y += 2)
        for (int x = 4; x < drawn.iWidth - 4; x += 2) {
            if (!smoothAndDark(x, y))
                continue;
            for (int k = 0; k < 3; ++k) {
                const int e = std::abs(logo.At(x, y)[k] - drawn.At(x, y)[k]);
                off += e > 1 ? 1 : 0;
                worst = std::max(worst, e);
            }
            count += 3;
        }
    ASSERT_GT(count, 50000);
    EXPECT_LT(off, count * 15 / 1000) << "pixels more than a level off";
    EXPECT_LE(worst, 6);
}

TEST_F(GfxFilesTest, FontMetricsDescribeTheInkOfEveryGlyph)
{
    OwnedImage font;
    ASSERT_TRUE(Load("font", font));
    const toolstest::Bytes data = ReadFile("fontdata.dat");
    ASSERT_EQ(data.size(), 2048u);
    auto metric = [&](int code, int field) {
        const size_t at = static_cast<size_t>(code) * 8 + field * 2;
        return static_cast<int>(static_cast<int16_t>(data[at] | (data[at + 1] << 8)));
    };
    auto inkInColumn = [&](int code, int column) {
        const int cx = (code % 16) * 32 + column, cy = (code / 16) * 32;
        for (int y = 0; y < 32; ++y)
            if (font.Alpha(cx, cy + y) != 0)
                return true;
        return false;
    };
    for (int code = 0; code < 256; ++code) {
        const int cellX = metric(code, 0), left = metric(code, 1), width = metric(code, 2), right = metric(code, 3);
        EXPECT_EQ(cellX, (code % 16) * 32) << code;
        const bool printable = databuild::Cp1252ToUnicode(code) != 0;
        if (printable && code != ' ' && code != 0xA0) {
            ASSERT_GT(width, 0) << "no ink for " << code;
            EXPECT_TRUE(inkInColumn(code, left)) << code;
            EXPECT_TRUE(inkInColumn(code, left + width - 1)) << code;
            EXPECT_GT(left + width + right, 0) << code;
        }
        if (!printable) {
            EXPECT_EQ(left + width + right, 0) << code;
        }
        // No ink outside the measured columns, and a clear column at each cell edge.
        for (int c = 0; c < 32; ++c) {
            if (c < left || c >= left + width) {
                ASSERT_FALSE(inkInColumn(code, c)) << code << " column " << c;
            }
        }
        EXPECT_TRUE(width == 0 || (left >= 1 && left + width <= 31)) << code;
    }
    EXPECT_GT(metric(' ', 3), 4);  // a space still moves the pen
    // The Swedish letters are there.
    for (int code : {0xE5, 0xE4, 0xF6, 0xC5, 0xC4, 0xD6})
        EXPECT_GT(metric(code, 2), 5) << code;
}

TEST_F(GfxFilesTest, EveryGlyphIsWhiteInkInsideADarkOutline)
{
    // Text is tinted by multiplying: white ink takes the tint, the outline stays dark, so
    // labels read on the sky-blue border and scores over bright balls alike.
    OwnedImage font;
    ASSERT_TRUE(Load("font", font));
    auto dark = [&](int x, int y) { return font.Alpha(x, y) >= 128 && std::max({font.At(x, y)[0], font.At(x, y)[1], font.At(x, y)[2]}) <= 80; };
    auto white = [&](int x, int y) { return font.Alpha(x, y) >= 128 && std::min({font.At(x, y)[0], font.At(x, y)[1], font.At(x, y)[2]}) >= 200; };
    int inked = 0;
    for (int code = 0; code < 256; ++code) {
        const int cx = (code % 16) * 32, cy = (code / 16) * 32;
        int whites = 0, darks = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                whites += white(cx + x, cy + y) ? 1 : 0;
                darks += dark(cx + x, cy + y) ? 1 : 0;
                // From white ink, every way out crosses the outline before the clear.
                if (!white(cx + x, cy + y))
                    continue;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    for (int step = 1; step <= 4; ++step) {
                        const int qx = x + dx * step, qy = y + dy * step;
                        ASSERT_TRUE(qx >= 0 && qy >= 0 && qx < 32 && qy < 32) << "code " << code << " ink at the cell edge";
                        if (dark(cx + qx, cy + qy))
                            break;
                        ASSERT_TRUE(white(cx + qx, cy + qy) || font.Alpha(cx + qx, cy + qy) >= 64)
                            << "code " << code << ": ink meets the clear at " << qx << "," << qy;
                    }
                }
            }
        if (whites == 0)
            continue;
        ++inked;
        EXPECT_GT(darks, whites / 3) << "code " << code << " has too little outline";
    }
    EXPECT_GT(inked, 200);
    // Clear pixels carry the outline's colour, so filtering never lightens the edge.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            if (font.Alpha(x, y) == 0) {
                ASSERT_LE(std::max({font.At(x, y)[0], font.At(x, y)[1], font.At(x, y)[2]}), 80) << x << "," << y;
            }
        }
}

TEST_F(GfxFilesTest, DigitsFitHalfACellForTheHalfAdvanceFont)
{
    // The half-advance copy of the font sets digits 16 base pixels apart, each from its own
    // cell: one digit's ink, outline included, must end before the next one's starts.
    const toolstest::Bytes data = ReadFile("fontdata.dat");
    ASSERT_EQ(data.size(), 2048u);
    auto field = [&](int code, int f) { return static_cast<int>(static_cast<int16_t>(data[code * 8 + f * 2] | (data[code * 8 + f * 2 + 1] << 8))); };
    for (int a = '0'; a <= '9'; ++a)
        for (int b = '0'; b <= '9'; ++b)
            EXPECT_LE(field(a, 1) + field(a, 2), 16 + field(b, 1)) << static_cast<char>(a) << static_cast<char>(b);
}

}  // namespace
