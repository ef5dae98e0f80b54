// The three archives the build puts into the data folder, and the checksums the game
// is compiled with.
#include <gtest/gtest.h>

#include "engine/core/Checksum.h"
#include "engine/files/CFileSystemZip.h"
#include "game/ArchiveChecksums.h"
#include "tests/tools/ToolsTestSupport.h"
#include "tools/databuild/DataFile.h"
#include "tools/databuild/pack/ArchiveWriter.h"

namespace {

// Puts one table of archives through three checks: the game's zip reader and the unzip command
// must both accept the file, its CRC must equal the compiled constant, and packing the same inputs
// in this process must give the same bytes. The tests read archives already on disk, so the build
// has to have made them first.
struct Archive {
    const char* szName;
    uint32_t uExpectedCrc;
    std::vector<databuild::DataFile> (*build)();
};

const Archive kArchives[] = {
    {"gfx.jvd", kGfxArchiveCrc, databuild::BuildGfxFiles},
    {"sound.jvd", kSoundArchiveCrc, databuild::BuildSoundFiles},
    {"levels.jvd", kLevelsArchiveCrc, databuild::BuildLevelFiles},
};

uint16_t EndRecordCount(const toolstest::Bytes& b)
{
    // A zip's end record takes 22 bytes when no archive comment follows it. The caller checks the
    // size first, since a shorter file would wrap this unsigned subtraction.
    const size_t end = b.size() - 22;
    // The total entry count is little-endian at offset 10 of the record: bytes 3 and 1 give 3 +
    // 256 = 259.
    return static_cast<uint16_t>(b[end + 10] | (b[end + 11] << 8));
}

TEST(DataArchivesTest, EveryArchiveWalksWithTheGameReaderAndTestsWithUnzip)
{
    for (const Archive& a : kArchives) {
        const std::string path = toolstest::BuiltArchive(a.szName);
        const toolstest::Bytes bytes = toolstest::ReadAll(path);
        ASSERT_GE(bytes.size(), 22u) << path;
        CFileSystemZip zip;
        ASSERT_TRUE(zip.Mount(path));
        // The walk must reach every entry the central directory lists.
        EXPECT_EQ(zip.GetEntries().size(), EndRecordCount(bytes)) << a.szName;
        EXPECT_GT(zip.GetEntries().size(), 0u) << a.szName;
        for (const auto& e : zip.GetEntries()) {
            const std::string name = e->szName;
            for (char c : name)
                EXPECT_FALSE(c >= 'A' && c <= 'Z') << name;
            EXPECT_LE(e->uDataOffset + e->uSize, bytes.size()) << name;
        }
        zip.Unmount();
        // With -t, unzip unpacks each entry in memory and checks its CRC, which the walk above
        // does not compare.
        EXPECT_EQ(toolstest::Run("unzip -tq '" + path + "'"), 0) << a.szName;
        EXPECT_EQ(toolstest::Run("unzip -l '" + path + "'"), 0) << a.szName;
    }
}

TEST(DataArchivesTest, CompiledChecksumsAreTheFileRegistersOfTheArchives)
{
    for (const Archive& a : kArchives) {
        const std::string path = toolstest::BuiltArchive(a.szName);
        EXPECT_EQ(FileCrc32(path.c_str(), false), a.uExpectedCrc) << a.szName;
    }
}

TEST(DataArchivesTest, BuildingAgainGivesTheSameBytes)
{
    // The archives on disk were made by the builder in its own process at build time.
    for (const Archive& a : kArchives) {
        toolstest::Bytes again;
        std::string error;
        ASSERT_TRUE(databuild::PackArchive(a.build(), again, error)) << error;
        EXPECT_TRUE(again == toolstest::ReadAll(toolstest::BuiltArchive(a.szName))) << a.szName;
    }
}

}  // namespace
