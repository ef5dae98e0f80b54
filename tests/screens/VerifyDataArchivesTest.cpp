#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Checksum.h"
#include "game/ArchiveChecksums.h"
#include "screens/WinMain.h"

namespace {

class ArchiveCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/zl_check_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        std::filesystem::create_directory("zorlith_data");
        for (const char* name : {"gfx", "levels", "sound"})
            Write(std::string("zorlith_data/") + name + ".jvd", std::string(name) + " archive bytes");
        // Taken from the files just written, so all three entries match until a test changes
        // something.
        for (int i = 0; i < 3; ++i)
            checks[i].uExpectedCrc = FileCrc32(native[i], false);
    }
    void TearDown() override
    {
        // Step out first: the folder about to be deleted is the working directory.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    static void Write(const std::string& path, const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the bytes can be read back
        // right after the call.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Index i names the same archive here and in checks, which spells its paths with backslashes.
    const char* native[3] = {"zorlith_data/gfx.jvd", "zorlith_data/levels.jvd", "zorlith_data/sound.jvd"};
    DataArchiveCheck checks[3] = {
        {"zorlith_data\\gfx.jvd", 0}, {"zorlith_data\\levels.jvd", 0}, {"zorlith_data\\sound.jvd", 0}};
    std::filesystem::path dir;
    std::filesystem::path previous;
};

TEST_F(ArchiveCheckTest, IntactMissingChangedAndUnreadableArchives)
{
    EXPECT_TRUE(VerifyDataArchives(checks, 3));

    // One byte changed in the level archive fails the check.
    Write(native[1], "levels archive bytez");
    // The new text is as long as the old one (20 bytes), so only the checksum can tell them apart.
    EXPECT_FALSE(VerifyDataArchives(checks, 3));

    // A missing archive is no error.
    std::filesystem::remove(native[1]);
    EXPECT_TRUE(VerifyDataArchives(checks, 3));
    std::filesystem::remove_all("zorlith_data");
    EXPECT_TRUE(VerifyDataArchives(checks, 3));

    // Something that exists under the name but cannot be read as a file fails.
    std::filesystem::create_directories("zorlith_data/sound.jvd");
    // The other two archives are absent, which passes, so the failure comes from this folder
    // alone.
    EXPECT_FALSE(VerifyDataArchives(checks, 3));
}

TEST_F(ArchiveCheckTest, AnArchiveThatIsNoFileFailsAtOnce)
{
    // A FIFO would wait for a writer, a device would be read for ever: the alarm turns
    // such a hang into a failure.
    ::alarm(30);
    const std::string archive = native[2];
    for (const char* kind : {"fifo", "link to a fifo", "link to /dev/zero", "link to a folder"}) {
        SCOPED_TRACE(kind);
        // Removes the entry of the round before; for a link that is the link itself, not its
        // target.
        std::filesystem::remove(archive);
        const std::string what = kind;
        if (what == "fifo") {
            ASSERT_EQ(::mkfifo(archive.c_str(), 0666), 0);
        } else if (what == "link to a fifo") {
            std::filesystem::remove("pipe");
            ASSERT_EQ(::mkfifo("pipe", 0666), 0);
            // A relative target is resolved from the link's own folder, so "../pipe" is the FIFO
            // in the scratch folder.
            std::filesystem::create_symlink("../pipe", archive);
        } else if (what == "link to /dev/zero") {
            std::filesystem::create_symlink("/dev/zero", archive);
        } else {
            std::filesystem::create_directory("folder");
            std::filesystem::create_symlink("../folder", archive);
        }
        EXPECT_FALSE(VerifyDataArchives(checks, 3));
    }
    std::filesystem::remove(archive);
    // The same bytes as SetUp wrote, so the expected checksum holds again.
    Write(archive, "sound archive bytes");
    std::filesystem::rename(archive, "real.jvd");
    std::filesystem::create_symlink("../real.jvd", archive);
    EXPECT_TRUE(VerifyDataArchives(checks, 3)) << "a link to the archive is read as the archive";
    ::alarm(0);
}

TEST_F(ArchiveCheckTest, NamesAreFoundCaseBlind)
{
    std::filesystem::rename("zorlith_data/gfx.jvd", "zorlith_data/GFX.JVD");
    EXPECT_TRUE(PathExists("zorlith_data\\gfx.jvd"));
    EXPECT_TRUE(VerifyDataArchives(checks, 3));
    // A missing archive would pass as well; failing on one flipped bit proves the renamed file was
    // really found and read.
    checks[0].uExpectedCrc ^= 1;
    EXPECT_FALSE(VerifyDataArchives(checks, 3));
}

TEST(ShippedArchivesTest, TheBuiltArchivesPassTheirCheck)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(ZL_BINARY_DIR);
    EXPECT_EQ(FileCrc32("zorlith_data/gfx.jvd", false), kGfxArchiveCrc);
    EXPECT_EQ(FileCrc32("zorlith_data/levels.jvd", false), kLevelsArchiveCrc);
    EXPECT_EQ(FileCrc32("zorlith_data/sound.jvd", false), kSoundArchiveCrc);
    EXPECT_TRUE(VerifyDataArchives());
    std::filesystem::current_path(previous);
}

}  // namespace
