/*
 * Gives data tests a scratch folder for each test and small tools to build, write, read and pick
 * apart binary files. A test chains ByteWriter calls into an image, hands its bytes to WriteFile,
 * and checks what ReadAll returns with U32At and TextAt. A derived fixture that overrides SetUp or
 * TearDown must call the version here, as the folder lives between the two.
 */
#pragma once
// A scratch working folder mounted as the only file system, and byte helpers.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"

#include "tests/support/ScratchFolder.h"
namespace datatest {

using Bytes = std::vector<uint8_t>;

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.emplace("zl_data");
        dir = scratch->Path();
        previous = scratch->Previous();
    }
    void TearDown() override { scratch.reset(); }

    static void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    // Optional so that the folder begins in SetUp and ends in TearDown, not with the fixture
    // object.
    std::optional<testsupport::ScratchFolder> scratch;
    std::filesystem::path dir;
    std::filesystem::path previous;
};

inline uint32_t U32At(const Bytes& b, size_t offset)
{
    // at() throws past the end, so a short file fails the test. The bytes 00 00 48 41 give
    // 0x41480000.
    return uint32_t(b.at(offset)) | uint32_t(b.at(offset + 1)) << 8 | uint32_t(b.at(offset + 2)) << 16 |
           uint32_t(b.at(offset + 3)) << 24;
}

// Stops at the first zero byte or after size bytes, so a full field without a terminator can be
// read too.
inline std::string TextAt(const Bytes& b, size_t offset, size_t size)
{
    std::string s;
    for (size_t i = 0; i < size && b.at(offset + i) != 0; ++i) s += static_cast<char>(b[offset + i]);
    return s;
}

// Builds little-endian file images.
struct ByteWriter {
    ByteWriter& I32(int32_t v)
    {
        auto u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
        return *this;
    }
    // Adds exactly size bytes: a shorter text is filled up with zeros, a longer one is cut, and
    // one of just that size gets no terminator.
    ByteWriter& Text(const std::string& s, size_t size)
    {
        for (size_t i = 0; i < size; ++i) bytes.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    ByteWriter& Fill(uint8_t value, size_t count)
    {
        bytes.insert(bytes.end(), count, value);
        return *this;
    }
    Bytes bytes;
};

}  // namespace datatest
