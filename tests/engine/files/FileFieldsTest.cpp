/*
 * Checks that number fields have one fixed byte order, low byte first, both in memory and in a
 * file. The memory test compares the Get and Put functions with hand-written bytes. The file test
 * writes a run of fields through a CFileStream, compares the raw bytes, then reads them back in
 * the same order.
 */
#include "engine/files/FileFields.h"

#include <cstring>

#include "engine/files/CFileStream.h"
#include "tests/engine/files/FilesTestSupport.h"

namespace {

TEST(FileFieldsTest, FieldsAreLittleEndianWhateverTheHost)
{
    const unsigned char bytes[4] = {0x01, 0x80, 0xFE, 0xFF};
    EXPECT_EQ(filefields::GetU16(bytes), 0x8001u);
    EXPECT_EQ(filefields::GetI16(bytes), -32767);
    EXPECT_EQ(filefields::GetU32(bytes), 0xFFFE8001u);
    // 0xFFFE8001 is 0x17FFF below 2 to the power 32, so the signed reading is -0x17FFF.
    EXPECT_EQ(filefields::GetI32(bytes), -0x17FFF);

    unsigned char out[4] = {};
    filefields::PutI32(out, -0x17FFF);
    EXPECT_EQ(0, std::memcmp(out, bytes, 4));
    filefields::PutU16(out, 0x1234);
    EXPECT_EQ(out[0], 0x34);
    EXPECT_EQ(out[1], 0x12);
    EXPECT_EQ(out[2], 0xFE);  // only its own two bytes

    filefields::PutFloat(out, 1.0f);
    const unsigned char one[4] = {0x00, 0x00, 0x80, 0x3F};
    EXPECT_EQ(0, std::memcmp(out, one, 4));
    EXPECT_EQ(filefields::GetFloat(one), 1.0f);
}

class FileFieldsFileTest : public filestest::ScratchFolderTest {};

TEST_F(FileFieldsFileTest, FileFieldsRoundTripAndAShortReadLeavesTheValue)
{
    {
        // The inner block ends the writing stream's life before the file is opened again for
        // checking.
        CFileStream f;
        ASSERT_TRUE(f.Open("fields.bin", FILEMODE_CREATE));
        EXPECT_TRUE(filefields::WriteU8(&f, 0xA5));
        EXPECT_TRUE(filefields::WriteI32(&f, -2));
        EXPECT_TRUE(filefields::WriteU32(&f, 0xDEADBEEFu));
        EXPECT_TRUE(filefields::WriteFloat(&f, -0.5f));
        EXPECT_TRUE(filefields::WriteU8(&f, 7));  // a lone byte: too short for a 32-bit field
    }
    EXPECT_EQ(ReadAll("fields.bin"),
              filestest::Bytes({0xA5, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE, 0x00, 0x00, 0x00, 0xBF, 0x07}));

    CFileStream f;
    ASSERT_TRUE(f.Open("fields.bin", FILEMODE_READ));
    uint8_t u8 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    float f32 = 0.0f;
    EXPECT_TRUE(filefields::ReadU8(&f, &u8));
    EXPECT_TRUE(filefields::ReadI32(&f, &i32));
    EXPECT_TRUE(filefields::ReadU32(&f, &u32));
    EXPECT_TRUE(filefields::ReadFloat(&f, &f32));
    EXPECT_EQ(u8, 0xA5);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(f32, -0.5f);
    // The reads above used 13 of the 14 bytes. One byte cannot fill a 32-bit field, so the read
    // fails and must not store a partial value.
    int32_t kept = 42;
    EXPECT_FALSE(filefields::ReadI32(&f, &kept));
    EXPECT_EQ(kept, 42);
}

}  // namespace
