// Image formats: every TGA case and its hostile variants, JPEG through the files
// layer, and the loader's choice of file.
#include <cstdlib>

#include "engine/core/CMemory.h"
#include "engine/gfx/CImageFormatJpg.h"
#include "engine/gfx/CImageFormatTga.h"
#include "engine/gfx/CImageLoader.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/engine/gfx/JpegTestSupport.h"

using gfxtest::Bytes;
using gfxtest::MakeTga;

namespace {

// An image whose pixels are freed when it goes.
struct OwnedImage : CImage {
    // The decoder hands its buffer over to the image, so it goes back to the allocator it came
    // from. After a refused decode pPixels is still null, and Free is called with that too.
    ~OwnedImage() override { CMemory::Instance()->Free(pPixels); }
    Bytes Pixels() const
    {
        if (!pPixels)
            return {};
        // Rows are packed without padding. The cast comes first so that the whole product is
        // worked out in size_t rather than int.
        return Bytes(pPixels, pPixels + static_cast<size_t>(iWidth) * iHeight * iBytesPerPixel);
    }
};

// Decodes straight from memory, without the files layer or the loader. The name "test.tga" matters
// only because refusals repeat it in their log line.
bool DecodeTga(const Bytes& file, OwnedImage& image)
{
    gfxtest::MemoryFile memory(file);
    CImageFormatTga tga;
    return tga.Decode(memory, "test.tga", image);
}

TEST(TgaTest, UncompressedRowsAreTurnedUprightUnlessStoredTopDown)
{
    // Stored rows: B1 B2 first, then T1 T2 (file byte order blue, green, red[, alpha]);
    // pixel n has blue n and, at 32 bits, alpha 0x10 + n.
    struct Case {
        int depth;
        int descriptor;
        // With descriptor 0 the rows are stored bottom-up, so the second stored row, pixels 3 and
        // 4, ends up on top. Bit 0x20 marks top-down storage, and pixel 1 stays first.
        int topFirst;  // the stored pixel that becomes the top-left one
    } cases[] = {
        {24, 0, 3},
        {24, 0x20, 1},
        {32, 0, 3},
        {32, 0x20, 1},
    };
    for (const Case& c : cases) {
        const int bytesPerPixel = c.depth / 8;
        auto pixel = [&](int n, bool stored) {
            // The file holds blue first and the decoded image holds it last, so the same pixel is
            // built in either order. Alpha is the fourth byte in both.
            Bytes p = stored ? Bytes{static_cast<uint8_t>(n), 0, 0} : Bytes{0, 0, static_cast<uint8_t>(n)};
            if (bytesPerPixel == 4)
                p.push_back(static_cast<uint8_t>(0x10 + n));
            return p;
        };
        Bytes stored, expected;
        for (int n = 1; n <= 4; ++n) {
            Bytes p = pixel(n, true);
            stored.insert(stored.end(), p.begin(), p.end());
        }
        // Each row is two pixels, so the other row starts at 3 or 1. For descriptor 0 the expected
        // order is 3, 4, 1, 2; for 0x20 it is 1, 2, 3, 4.
        const int top = c.topFirst, bottom = top == 1 ? 3 : 1;
        for (int n : {top, top + 1, bottom, bottom + 1}) {
            Bytes p = pixel(n, false);
            expected.insert(expected.end(), p.begin(), p.end());
        }
        OwnedImage image;
        ASSERT_TRUE(DecodeTga(MakeTga(2, 2, 2, c.depth, c.descriptor, stored), image));
        EXPECT_EQ(image.iWidth, 2);
        EXPECT_EQ(image.iHeight, 2);
        EXPECT_EQ(image.iBytesPerPixel, bytesPerPixel);
        EXPECT_EQ(image.Pixels(), expected) << c.depth << " bits, descriptor " << c.descriptor;
    }
}

TEST(TgaTest, PixelFormatsBecomeRedGreenBlueAlpha)
{
    // A 16-bit pixel is little-endian with five bits per channel: blue lowest, then green, then
    // red. White is 0x7FFF, and each channel of 31 becomes 31 * 8 = 0xF8, so full brightness stops
    // short of 0xFF. The top bit is dropped rather than turned into alpha, which is why these
    // images have 3 bytes per pixel.
    struct Case {
        const char* what;
        Bytes file;
        int bytesPerPixel;
        Bytes expected;
    } cases[] = {
        {"24-bit", MakeTga(2, 1, 1, 24, 0, {0x10, 0x20, 0x30}), 3, {0x30, 0x20, 0x10}},
        {"32-bit", MakeTga(2, 1, 1, 32, 0, {0x10, 0x20, 0x30, 0x40}), 4, {0x30, 0x20, 0x10, 0x40}},
        {"16-bit white", MakeTga(2, 1, 1, 16, 0, {0xFF, 0x7F}), 3, {0xF8, 0xF8, 0xF8}},
        {"16-bit top bit", MakeTga(2, 1, 1, 16, 0, {0x00, 0x80}), 3, {0, 0, 0}},
        {"16-bit red", MakeTga(2, 1, 1, 16, 0, {0x00, 0x7C}), 3, {0xF8, 0, 0}},
        {"16-bit blue", MakeTga(2, 1, 1, 16, 0, {0x1F, 0x00}), 3, {0, 0, 0xF8}},
        // Any type but 10 is read as uncompressed data.
        {"type 3", MakeTga(3, 1, 1, 24, 0, {1, 2, 3}), 3, {3, 2, 1}},
        {"ID field", MakeTga(2, 1, 1, 24, 0, {0x10, 0x20, 0x30}, 7), 3, {0x30, 0x20, 0x10}},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        ASSERT_TRUE(DecodeTga(c.file, image)) << c.what;
        EXPECT_EQ(image.iBytesPerPixel, c.bytesPerPixel) << c.what;
        EXPECT_EQ(image.Pixels(), c.expected) << c.what;
    }
}

// Unlike 24 and 32 bits, 16-bit rows are not turned over when the descriptor is 0. The first
// stored pixel, 0x7C00, is red and stays on top; the second, 0x001F, is blue and stays below.
TEST(TgaTest, SixteenBitRowsKeepTheStoredOrder)
{
    OwnedImage image;
    ASSERT_TRUE(DecodeTga(MakeTga(2, 1, 2, 16, 0, {0x00, 0x7C, 0x1F, 0x00}), image));
    EXPECT_EQ(image.Pixels(), (Bytes{0xF8, 0, 0, 0, 0, 0xF8}));
}

TEST(TgaTest, RunLengthPacketsExpandAndCrossRows)
{
    // 3 x 2, 32-bit: a run of 4 then a raw packet of 2.
    Bytes data = {0x83, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12};
    // The high bit of a packet's first byte marks a run and the low seven bits hold the count less
    // one: 0x83 is a run of 4, 0x01 a raw packet of 2. The run fills the three pixels of the first
    // row and one of the next. The descriptor is 0, yet the pixels are expected in stored order,
    // so run-length rows are not turned over either.
    OwnedImage image;
    ASSERT_TRUE(DecodeTga(MakeTga(10, 3, 2, 32, 0, data), image));
    EXPECT_EQ(image.iBytesPerPixel, 4);
    EXPECT_EQ(image.Pixels(), (Bytes{3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12}));

    // 0x02 is a raw packet of three pixels, here at 24 bits, where each pixel after the packet
    // byte takes 3 bytes and no alpha.
    OwnedImage raw;
    ASSERT_TRUE(DecodeTga(MakeTga(10, 3, 1, 24, 0x20, {0x02, 1, 2, 3, 4, 5, 6, 7, 8, 9}), raw));
    EXPECT_EQ(raw.Pixels(), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST(TgaTest, PacketsNeverWritePastTheImage)
{
    // A 2 x 1 image given a run of 128 and a raw packet of 128: two pixels are kept.
    Bytes run = {0xFF, 9, 8, 7};
    // 0x7F has no run bit and counts 127 + 1 = 128 pixels, all of which follow, so the data does
    // not run out before the image is full.
    Bytes raw = {0x7F};
    for (int i = 0; i < 128; ++i)
        raw.insert(raw.end(), {static_cast<uint8_t>(i), 0, 0});
    for (const Bytes& data : {run, raw}) {
        OwnedImage image;
        ASSERT_TRUE(DecodeTga(MakeTga(10, 2, 1, 24, 0, data), image));
        // Two pixels of 3 bytes make 6, whatever count the packet announces.
        EXPECT_EQ(image.Pixels().size(), 6u);
    }
}

// Missing data is not an error: the decode succeeds and the rest of the buffer must read as zero,
// not as leftover memory. The run-length case is also just long enough to be accepted, since four
// pixels need at least one packet of 1 + 3 = 4 bytes.
TEST(TgaTest, ShortFilesLeaveTheMissingPixelsBlack)
{
    struct Case {
        const char* what;
        Bytes file;
    } cases[] = {
        {"uncompressed", MakeTga(2, 2, 2, 24, 0x20, {1, 2, 3})},
        {"run-length", MakeTga(10, 2, 2, 24, 0, {0x00, 1, 2, 3})},
        {"16-bit", MakeTga(2, 2, 2, 16, 0, {0xFF, 0x7F})},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        ASSERT_TRUE(DecodeTga(c.file, image)) << c.what;
        Bytes pixels = image.Pixels();
        // All three cases decode to 3 bytes per pixel, the 16-bit one included, so 2 x 2 pixels
        // make 12 bytes.
        ASSERT_EQ(pixels.size(), 12u);
        // The one stored pixel must arrive at the very front. That is why the uncompressed case
        // uses descriptor 0x20: bottom-up, its pixel would land in the lower row.
        EXPECT_NE(pixels[0] | pixels[1] | pixels[2], 0) << c.what;
        for (size_t i = 3; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], 0) << c.what << " byte " << i;
    }
}

TEST(TgaTest, UnknownLayoutsAndImpossibleSizesAreRefused)
{
    struct Case {
        const char* what;
        Bytes file;
        // The end of the expected log line; the part before it is the same for all cases and is
        // added at the comparison. An empty file counts as an unknown format, not as a bad size.
        // For the 4096 x 4096 case, 16777216 pixels need at least 131072 packets of 5 bytes, or
        // 655360 bytes, far more than the 1024 given.
        const char* line;
    } cases[] = {
        {"RLE 16-bit", MakeTga(10, 1, 1, 16, 0, {0, 0, 0}), "unknown fileformat: test.tga"},
        {"8-bit", MakeTga(2, 1, 1, 8, 0, {0}), "unknown fileformat: test.tga"},
        {"empty file", Bytes{}, "unknown fileformat: test.tga"},
        {"zero width", MakeTga(2, 0, 4, 24, 0, {}), "bad image size: test.tga"},
        {"65535 x 65535", MakeTga(2, 65535, 65535, 32, 0, {}), "bad image size: test.tga"},
        {"4097 wide", MakeTga(2, 4097, 1, 24, 0, {}), "bad image size: test.tga"},
        {"4097 high", MakeTga(2, 1, 4097, 16, 0, {}), "bad image size: test.tga"},
        // 91 bytes declaring 65528 x 1019: once 267 MB filled for seconds.
        {"run-length 65528 x 1019", MakeTga(10, 65528, 1019, 24, 0, Bytes(73, 0xFF)), "bad image size: test.tga"},
        {"run-length 4096 x 4096 in 1 KB", MakeTga(10, 4096, 4096, 32, 0, Bytes(1024, 0xFF)),
         "bad image size: test.tga"},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        std::string log = gfxtest::CaptureLog([&] { EXPECT_FALSE(DecodeTga(c.file, image)) << c.what; });
        // The whole log is compared, so a refusal must write exactly one line.
        EXPECT_EQ(log, std::string("CImageFormatTga::Load FAILED ") + c.line + "\n") << c.what;
        // A refused file must leave no buffer in the image, since a caller that sees false has no
        // reason to look for one.
        EXPECT_EQ(image.pPixels, nullptr) << c.what;
    }
}

TEST(TgaTest, RunLengthFilesMustHoldTheirPixelsAtTheBestPacking)
{
    // 256 x 1 at 32 bits: two run packets of 128 pixels, 5 bytes each, are the least.
    const Bytes two = {0xFF, 1, 2, 3, 4, 0xFF, 5, 6, 7, 8};
    // The lower bound is 256 / 128 = 2 packets of 1 + 4 bytes, so 10 bytes pass and 9 do not. In
    // the ID field case one ID byte brings the file back to the same length, but only the 9 bytes
    // after it count. The last case shows that the bound applies to run-length files only, and
    // that a width of 4096 is still allowed.
    struct Case {
        const char* what;
        Bytes file;
        bool loads;
    } cases[] = {
        {"two full runs", MakeTga(10, 256, 1, 32, 0, two), true},
        {"one byte short", MakeTga(10, 256, 1, 32, 0, Bytes(two.begin(), two.end() - 1)), false},
        {"ID field not counted as data", MakeTga(10, 256, 1, 32, 0, Bytes(two.begin(), two.end() - 1), 1), false},
        {"4096 wide, uncompressed and short", MakeTga(2, 4096, 1, 24, 0, {}), true},
    };
    for (const Case& c : cases) {
        OwnedImage image;
        std::string log = gfxtest::CaptureLog([&] { EXPECT_EQ(DecodeTga(c.file, image), c.loads) << c.what; });
        // Loading and logging exclude each other: an accepted file writes nothing, a refused one
        // must say something.
        EXPECT_EQ(log.empty(), c.loads) << c.what << ": " << log;
    }
}

TEST(ImageFormatTest, ExtensionsAreMatchedExactly)
{
    CImageFormatTga tga;
    CImageFormatJpg jpg;
    // An extension is accepted all in lower case or all in upper case, without a dot. Mixed case
    // is refused, and a null extension gives false.
    struct Case {
        CImageFormat* format;
        const char* extension;
        bool supported;
    } cases[] = {{&tga, "tga", true}, {&tga, "TGA", true},  {&tga, "Tga", false}, {&tga, ".tga", false},
                 {&jpg, "jpg", true}, {&jpg, "JPG", true},  {&jpg, "Jpg", false}, {&jpg, "jpeg", false},
                 {&tga, "jpg", false}, {&jpg, nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.format->SupportsExtension(c.extension), c.supported) << (c.extension ? c.extension : "null");
    EXPECT_EQ(tga.GetType(), 2);
    EXPECT_EQ(jpg.GetType(), 1);
    // The order of this list goes with JPEG being preferred when both files exist. GetExtension
    // includes the dot, ready to be appended to a name, while SupportsExtension expects none.
    EXPECT_STREQ(CImageLoader::Instance()->GetFormat(0)->GetExtension(), ".jpg");
    EXPECT_STREQ(CImageLoader::Instance()->GetFormat(1)->GetExtension(), ".tga");
}

class ImageFileTest : public gfxtest::GfxFixture {
protected:
    // The name is given without an extension; the loader adds one for each format.
    bool Load(const char* name, OwnedImage& image) { return CImageLoader::Instance()->LoadImage(name, image); }
};

TEST_F(ImageFileTest, JpegFileWinsOverTgaFile)
{
    // With only the TGA present the loader must fall back to it. The two files differ in size, so
    // the width tells which one was read.
    WriteFile("logga.tga", gfxtest::SolidTga24(2, 2, 1, 2, 3));
    {
        OwnedImage image;
        ASSERT_TRUE(Load("logga", image));
        EXPECT_EQ(image.iWidth, 2);
    }
    WriteFile("logga.jpg", gfxtest::TwoColourJpeg(16, 8));
    OwnedImage image;
    ASSERT_TRUE(Load("logga", image));
    EXPECT_EQ(image.iWidth, 16);
    EXPECT_EQ(image.iHeight, 8);
    EXPECT_EQ(image.iBytesPerPixel, 3);
    Bytes p = image.Pixels();
    // Top-left is red, bottom-right blue (allowing for compression).
    EXPECT_GT(p[0], 240);
    EXPECT_LT(p[2], 16);
    // Start of the last pixel: 16 x 8 x 3 = 384 bytes, so it begins at 381, with red there and
    // blue at 383.
    size_t last = p.size() - 3;
    EXPECT_LT(p[last], 16);
    EXPECT_GT(p[last + 2], 240);
}

TEST_F(ImageFileTest, NamesGetTheExtensionsAppended)
{
    // The file exists under exactly the name asked for, yet it is not found, because an extension
    // is added even to a name that already has one.
    WriteFile("pic.tga", gfxtest::SolidTga24(2, 2, 1, 2, 3));
    OwnedImage image;
    std::string log = LogOf([&] { EXPECT_FALSE(Load("pic.tga", image)); });
    EXPECT_EQ(log, "CImageLoader::LoadImage FAILED File not found: pic.tga\n");
}

TEST_F(ImageFileTest, JpegsOtherThanThreeComponentColourAreRefused)
{
    struct Case {
        J_COLOR_SPACE space;
        int components;
        const char* line;
    } cases[] = {
        {JCS_GRAYSCALE, 1, "CImageFormatJpg::Load FAILED Grayscale not supported: odd.jpg\n"},
        {JCS_CMYK, 4, "CImageFormatJpg::Load FAILED unsupported colour components 4: odd.jpg\n"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file. The sample value does not matter, as the refusal
        // depends on the colour layout alone.
        WriteFile("odd.jpg", gfxtest::EncodeJpeg(8, 8, c.space, c.components, [](int, int, int) { return 99; }));
        OwnedImage image;
        std::string log = LogOf([&] { EXPECT_FALSE(Load("odd", image)); });
        // The format's own line is the whole log: the loader does not add "File not found" for a
        // file that exists but is refused.
        EXPECT_EQ(log, c.line);
        EXPECT_EQ(image.pPixels, nullptr);
    }
}

TEST_F(ImageFileTest, CutOffJpegStillGivesTheWholeImage)
{
    // A busy picture, so that the cut falls well inside the scan data.
    Bytes jpeg = gfxtest::EncodeJpeg(64, 64, JCS_RGB, 3, [](int x, int y, int c) {
        // The product is cut to its low byte, which gives noisy values that compress badly and so
        // a long scan.
        return static_cast<uint8_t>((x * 37 + y * 11 + c * 71) * (x ^ y));
    });
    ASSERT_GT(jpeg.size(), 4000u);
    // More than 4000 bytes before the cut leaves at least 2000, enough to hold the headers and
    // part of the scan.
    jpeg.resize(jpeg.size() / 2);
    WriteFile("cut.jpg", jpeg);
    OwnedImage image;
    ASSERT_TRUE(Load("cut", image));
    EXPECT_EQ(image.iWidth, 64);
    EXPECT_EQ(image.iHeight, 64);
    EXPECT_NE(image.pPixels, nullptr);
}

// The JPEG with the size in its frame header changed to width x height.
Bytes WithFrameSize(Bytes jpeg, int width, int height)
{
    // Looks for the baseline frame header, FF C0. After the marker come two length bytes and one
    // precision byte, then height and width, high byte first: 9000 is 0x2328, stored as 23 28. The
    // loop bound keeps i + 8 inside the data.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return jpeg;
        }
    // Marks the test as failed but carries on, because a fatal assertion cannot be used in a
    // function that returns a value.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST_F(ImageFileTest, BrokenJpegsFailQuietlyWithEverythingReleased)
{
    Bytes jpeg = gfxtest::TwoColourJpeg(16, 16);
    Bytes header_only(jpeg.begin(), jpeg.begin() + 20);
    struct Case {
        const char* what;
        Bytes file;
        // An empty string means that nothing may be logged: damaged data fails silently, while a
        // readable header with too large a size is reported.
        std::string line;
    } cases[] = {
        {"not a JPEG", Bytes{'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}, ""},
        {"header only", header_only, ""},
        {"empty", Bytes{}, ""},
        // Within what the format can hold, but more pixels than a picture may have.
        {"9000 x 9000", WithFrameSize(jpeg, 9000, 9000), "CImageFormatJpg::Load FAILED bad image size: bad.jpg\n"},
    };
    for (const Case& c : cases) {
        WriteFile("bad.jpg", c.file);
        OwnedImage image;
        std::string log = LogOf([&] { EXPECT_FALSE(Load("bad", image)) << c.what; });
        EXPECT_EQ(log, c.line) << c.what;
        EXPECT_EQ(image.pPixels, nullptr) << c.what;
    }
}

TEST_F(ImageFileTest, TgaThroughTheFilesLayerAndItsFailures)
{
    WriteFile("pic.tga", MakeTga(2, 1, 1, 24, 0, {0x10, 0x20, 0x30}));
    OwnedImage image;
    ASSERT_TRUE(Load("pic", image));
    EXPECT_EQ(image.Pixels(), (Bytes{0x30, 0x20, 0x10}));

    // Calling the format directly takes the full file name, with no extension added.
    CImageFormatTga tga;
    OwnedImage none;
    std::string log = LogOf([&] { EXPECT_FALSE(tga.Load("absent.tga", none)); });
    // Searched for rather than compared, so other lines in the log do not matter here.
    EXPECT_NE(log.find("CImageFormatTga::Load FAILED couldn't open file: absent.tga\n"), std::string::npos);
    WriteFile("odd.tga", MakeTga(2, 1, 1, 8, 0, {0}));
    log = LogOf([&] { EXPECT_FALSE(Load("odd", none)); });
    EXPECT_EQ(log, "CImageFormatTga::Load FAILED unknown fileformat: odd.tga\n");
}

}  // namespace
