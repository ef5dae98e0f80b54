/*
 * Pins the CRC-32 helpers to fixed values, from the table and the single-byte step up to strings,
 * numbers and whole files. The step function takes the register and returns its next value, so a
 * caller can rebuild a file's checksum byte by byte and compare it with FileCrc32.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Checksum.h"

namespace fs = std::filesystem;

TEST(Checksum, TableIsTheReflectedIeeeTable)
{
    EXPECT_EQ(Crc32Table[0], 0u);
    EXPECT_EQ(Crc32Table[1], 0x77073096u);
    EXPECT_EQ(Crc32Table[128], 0xEDB88320u);
    EXPECT_EQ(Crc32Table[255], 0x2D02EF8Du);
}

TEST(Checksum, StepUsesOnlyTheLowByte)
{
    EXPECT_EQ(Crc32Step(0x161, 0xFFFFFFFFu), Crc32Step(0x61, 0xFFFFFFFFu));
    // As a signed char the byte E4 is -28 and widens to 0xFFFFFFE4, so the step must mask it down
    // to 0xE4.
    EXPECT_EQ(Crc32Step(static_cast<signed char>('\xE4'), 0x12345678u), Crc32Step(0xE4, 0x12345678u));
    EXPECT_EQ(Crc32StepInverted(0x61, 0xFFFFFFFFu), ~Crc32Step(0x61, 0xFFFFFFFFu));
}

TEST(Checksum, StringAndNumberChecksums)
{
    EXPECT_EQ(StringChecksum("", 0xFFFFFFFFu), 0u);
    // This is not the file CRC of the same three bytes (0x352441C2 below), so the two kinds of
    // checksum cannot be swapped.
    EXPECT_EQ(StringChecksum("abc", 0xFFFFFFFFu), 0x5900434Fu);
    EXPECT_EQ(NumberChecksum(-1, 0xFFFFFFFFu), StringChecksum("-1", 0xFFFFFFFFu));
    EXPECT_EQ(NumberChecksum(0, 0xFFFFFFFFu), StringChecksum("0", 0xFFFFFFFFu));
    EXPECT_EQ(NumberChecksum(120450, 0xFFFFFFFFu), StringChecksum("120450", 0xFFFFFFFFu));
    // Bytes above 0x7F (Swedish letters in names) count as unsigned bytes.
    EXPECT_NE(StringChecksum("\xE5", 0xFFFFFFFFu), StringChecksum("e", 0xFFFFFFFFu));
}

TEST(Checksum, FileCrc32)
{
    fs::path dir = fs::temp_directory_path() / ("zl_crc_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path abc = dir / "abc.bin";
    fs::path empty = dir / "empty.bin";
    fs::path big = dir / "big.bin";
    std::ofstream(abc, std::ios::binary) << "abc";
    std::ofstream(empty, std::ios::binary);
    {
        // Larger than one read, so the register carries across reads, and ending in
        // a piece shorter than eight bytes.
        std::ofstream out(big, std::ios::binary);
        // 200005 is 25000 groups of eight bytes plus five left over.
        for (int i = 0; i < 200005; ++i)
            out.put(static_cast<char>(i * 7));
    }
    uint32_t bigCrc = 0xFFFFFFFFu;
    for (int i = 0; i < 200005; ++i)
        bigCrc = Crc32Step(static_cast<unsigned char>(i * 7), bigCrc);

    // The flag asks for the final inversion: 0x352441C2 is the bitwise complement of 0xCADBBE3D.
    EXPECT_EQ(FileCrc32(abc.c_str(), false), 0xCADBBE3Du);
    EXPECT_EQ(FileCrc32(abc.c_str(), true), 0x352441C2u);
    EXPECT_EQ(FileCrc32(empty.c_str(), false), 0xFFFFFFFFu);
    EXPECT_EQ(FileCrc32(empty.c_str(), true), 0u);
    EXPECT_EQ(FileCrc32(big.c_str(), false), bigCrc);
    // A failure gives 0xFFFFFFFF even with the flag set, where an empty file gives 0.
    EXPECT_EQ(FileCrc32((dir / "missing.bin").c_str(), true), 0xFFFFFFFFu);
    EXPECT_EQ(FileCrc32(dir.c_str(), true), 0xFFFFFFFFu) << "a folder cannot be read";
    EXPECT_EQ(FileCrc32(nullptr, true), 0xFFFFFFFFu);
    fs::remove_all(dir);
}
