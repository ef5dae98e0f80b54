/*
 * Tests the screenshot writer on real files, with a recording render device supplying a known
 * picture of 3 x 2 pixels. Each test works in an empty folder of its own, calls SaveScreenshot and
 * reads the result back byte by byte. Covered are the file layout, the choice of a free name,
 * sizes above 16 bits and a write that breaks off.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "engine/core/CEngine.h"
#include "engine/core/EngineServices.h"
#include "platform/render/RecordingRenderDevice.h"

namespace fs = std::filesystem;

namespace {

// Runs in a folder of its own (screenshots go to the working folder) with the
// drawing layer on a recording device whose frame is a 3 x 2 test picture.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        folder = fs::temp_directory_path() / ("zl_shot_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, since a leftover picture
        // would shift the file numbers.
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        ASSERT_TRUE(g_pGfx->Create(nullptr, 3, 2, 32, 32, 0, false));
        platform::RecordingRenderDevice* device = devices.Last();
        ASSERT_NE(device, nullptr);
        device->iFrameWidth = 3;
        device->iFrameHeight = 2;
        // Red, green, blue per pixel, bottom row first.
        device->vFrame = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    }

    void TearDown() override
    {
        g_pGfx->Destroy();
        // The folder is left before it is removed, so the process does not stay in a deleted one.
        fs::current_path(previous);
        fs::remove_all(folder);
    }

    static void Touch(int n)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "qel%02d.tga", n);
        // The short text lets a test tell an untouched placeholder from a picture.
        std::ofstream(name, std::ios::binary) << "taken";
    }

    static std::vector<uint8_t> Read(const char* name)
    {
        // A file that is missing reads as an empty vector, so the comparison fails without a
        // separate check.
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    platform::ScopedRecordingDevice devices;
    fs::path previous;
    fs::path folder;
    CEngine engine;
};

}  // namespace

// The 18 header bytes give width 3, height 2 and 24 bits per pixel. The first pixel 1, 2, 3 is
// stored as 3, 2, 1, and the 9-byte rows follow each other without padding.
TEST_F(ScreenshotTest, WritesAnUncompressedTgaBottomRowFirstInBlueGreenRed)
{
    engine.SaveScreenshot();
    const std::vector<uint8_t> expected = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 2, 0, 24, 0,
        3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10, 15, 14, 13, 18, 17, 16,
    };
    EXPECT_EQ(Read("qel00.tga"), expected);
}

TEST_F(ScreenshotTest, TakesTheFirstFreeNameAndGivesUpWhenAllAreTaken)
{
    for (int n = 0; n <= 41; ++n)
        Touch(n);
    engine.SaveScreenshot();
    EXPECT_EQ(Read("qel42.tga").size(), 18u + 3 * 2 * 3);
    EXPECT_FALSE(fs::exists("qel43.tga"));

    // Number 42 now belongs to the picture just taken, so these files complete the hundred names.
    for (int n = 43; n <= 99; ++n)
        Touch(n);
    engine.SaveScreenshot();
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        // Nine characters fit "qel99.tga"; a three-digit number would make ten.
        EXPECT_EQ(entry.path().filename().string().size(), 9u) << entry.path();
    }
    EXPECT_EQ(files, 100);
    EXPECT_EQ(Read("qel99.tga"), (std::vector<uint8_t>{'t', 'a', 'k', 'e', 'n'}));
}

// A width of 70000 leaves 70000 - 65536 = 4464 in the header, while the pixel data keeps its full
// length of 210000 bytes.
TEST_F(ScreenshotTest, SizeFieldsHoldTheLow16Bits)
{
    g_pGfx->SetClientSize(70000, 1);
    devices.Last()->vFrame.clear();
    engine.SaveScreenshot();
    std::vector<uint8_t> file = Read("qel00.tga");
    // Stops the test before the header bytes of a shorter file are indexed.
    ASSERT_GE(file.size(), 18u);
    EXPECT_EQ(file[12] | (file[13] << 8), 70000 & 0xFFFF);
    EXPECT_EQ(file[14] | (file[15] << 8), 1);
    EXPECT_EQ(file.size(), 18u + 70000u * 3);
}

TEST_F(ScreenshotTest, AWriteThatFailsLeavesNothingAndTheNameFree)
{
    // Files may grow to 20 bytes, as on a disk that fills up during the write.
    rlimit previousLimit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
    // Passing the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write return an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previousLimit;
    // The 18-byte header fits and the 36-byte picture does not, so the write breaks off partway.
    // Only the soft limit is lowered, which can be raised again without privileges.
    small.rlim_cur = 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    engine.SaveScreenshot();
    ::setrlimit(RLIMIT_FSIZE, &previousLimit);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(fs::is_empty(folder)) << "no cut picture and no replacement file";

    // With the limit lifted, the same number 00 must be used again.
    engine.SaveScreenshot();
    EXPECT_EQ(Read("qel00.tga").size(), 18u + 3 * 2 * 3);
}
