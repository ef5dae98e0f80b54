// The archive packer: what the game's archive reader and ordinary zip tools see.
#include "tools/databuild/pack/ArchiveWriter.h"

#include <gtest/gtest.h>

#include "engine/core/Checksum.h"
#include "engine/files/CFile.h"
#include "engine/files/CFileSystemZip.h"
#include "tests/tools/ToolsTestSupport.h"

namespace {

using databuild::DataFile;
using toolstest::Bytes;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Returns the entry's contents, or a marker text when Open gives null or Read fails, so a missing
// entry never looks like an empty one.
std::string ReadEntry(CFileSystemZip& zip, const std::string& name)
{
    CFile* f = zip.Open(name, FILEMODE_READ);
    if (!f)
        return "<none>";
    std::string out(static_cast<size_t>(f->GetSize()), '.');
    const bool ok = out.empty() || f->Read(out.data(), static_cast<int>(out.size()));
    delete f;
    return ok ? out : "<short>";
}

// Reads four bytes, lowest first: 50 4B 03 04 gives 0x04034B50. The top byte is made unsigned
// before the shift, as 0x80 or more would not fit a signed int. The caller keeps at + 3 inside b.
uint32_t Le32(const Bytes& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST(ArchiveWriterTest, GameReaderAndZipToolsSeeTheSameEntries)
{
    Bytes binary(300);
    // Steps of 7 wrap at 256 (index 37 gives 259, stored as 3) and reach every byte value, so text
    // conversion or stopping at a zero byte would show.
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<uint8_t>(i * 7);
    const std::vector<DataFile> files = {
        {"Readme.TXT", Text("hello")}, {"empty.dat", {}}, {"data.bin", binary}};
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(databuild::PackArchive(files, bytes, error)) << error;

    // Local header of the first entry: signature, stored, no flags, time 0, real CRC.
    EXPECT_EQ(Le32(bytes, 0), 0x04034B50u);
    EXPECT_EQ(bytes[6] | (bytes[7] << 8), 0);   // flags
    EXPECT_EQ(bytes[8] | (bytes[9] << 8), 0);   // method
    EXPECT_EQ(Le32(bytes, 10), 0u);             // time and date
    EXPECT_EQ(Le32(bytes, 14), databuild::Crc32(Text("hello")));
    EXPECT_EQ(Le32(bytes, 18), 5u);
    EXPECT_EQ(Le32(bytes, 22), 5u);

    toolstest::ScratchFolder dir;
    const std::string path = dir.File("test.jvd");
    toolstest::WriteAll(path, bytes);

    CFileSystemZip zip;
    ASSERT_TRUE(zip.Mount(path));
    std::vector<std::string> names;
    for (const auto& e : zip.GetEntries())
        names.push_back(e->szName);
    EXPECT_EQ(names, (std::vector<std::string>{"readme.txt", "empty.dat", "data.bin"}));
    EXPECT_EQ(ReadEntry(zip, "readme.txt"), "hello");
    EXPECT_EQ(ReadEntry(zip, "empty.dat"), "");
    EXPECT_EQ(ReadEntry(zip, "data.bin"), std::string(binary.begin(), binary.end()));
    // Lookup is by exact case, so the spelling given to the packer no longer matches.
    EXPECT_EQ(ReadEntry(zip, "Readme.TXT"), "<none>");
    zip.Unmount();

    EXPECT_EQ(toolstest::Run("unzip -tq '" + path + "'"), 0);
    EXPECT_EQ(toolstest::Run("zipinfo '" + path + "'"), 0);
    // unzip finds the lowercase name too, so it is stored that way in the archive, not made by the
    // game's reader. The pipeline's status is that of grep, which needs a whole line equal to
    // hello.
    EXPECT_EQ(toolstest::Run("unzip -p '" + path + "' readme.txt | grep -qx hello"), 0);
}

TEST(ArchiveWriterTest, EmptyListIsAValidEmptyArchive)
{
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(databuild::PackArchive({}, bytes, error));
    ASSERT_EQ(bytes.size(), 22u);  // the end record alone
    EXPECT_EQ(Le32(bytes, 0), 0x06054B50u);
}

TEST(ArchiveWriterTest, RefusesNamesTheGameCannotFind)
{
    // The repeated a.tga is not next to its twin, so comparing neighbours alone would miss it.
    // Font.tga and font.TGA collide because names are stored in lowercase.
    struct Case {
        const char* what;
        std::vector<DataFile> files;
    } cases[] = {
        {"empty name", {{"", Text("x")}}},
        {"name of 255 bytes", {{std::string(255, 'a'), Text("x")}}},
        {"same name twice", {{"a.tga", Text("1")}, {"b.tga", Text("2")}, {"a.tga", Text("3")}}},
        {"same name in other case", {{"Font.tga", Text("1")}, {"font.TGA", Text("2")}}},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        std::string error;
        EXPECT_FALSE(databuild::PackArchive(c.files, bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(databuild::PackArchive({{std::string(254, 'a'), Text("x")}}, bytes, error));
}

TEST(ArchiveWriterTest, ChecksumsMatchTheStandardAndTheGamesFileRegister)
{
    const Bytes check = Text("123456789");
    EXPECT_EQ(databuild::Crc32(check), 0xCBF43926u);
    // The register is the CRC before its final inversion, here 0x340BC6D9. With no input it keeps
    // its starting value of all ones.
    EXPECT_EQ(databuild::Crc32Register(check), ~0xCBF43926u);
    EXPECT_EQ(databuild::Crc32Register({}), 0xFFFFFFFFu);

    toolstest::ScratchFolder dir;
    const std::string path = dir.File("crc.bin");
    toolstest::WriteAll(path, check);
    // FileCrc32 gives the uninverted register, so expected values compared with it must be in that
    // form, not the CRC held in zip headers.
    EXPECT_EQ(FileCrc32(path.c_str(), false), databuild::Crc32Register(check));
}

}  // namespace
