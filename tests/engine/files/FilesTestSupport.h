/*
 * Gives file tests a folder per test and a way to make archives byte by byte. The fixture enters
 * the folder in SetUp and leaves it in TearDown, so its static helpers and the tests can use plain
 * relative names. The archive writer appends to a public byte vector, which a test may cut or
 * extend before passing it to WriteFile.
 */
#pragma once
// A scratch folder that the test runs in, and a writer for small archives.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"
namespace filestest {

using Bytes = std::vector<uint8_t>;

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The optional delays construction until SetUp and lets TearDown end the folder's life at
        // a known point, before the fixture itself is destroyed.
        scratch.emplace("zl_files", testsupport::ScratchFolder::ENTER_ONLY);
        dir = scratch->Path();
        previous = scratch->Previous();
    }
    void TearDown() override { scratch.reset(); }

    static void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::filesystem::path p(path);
        // A bare file name has an empty parent path, for which there is no folder to create.
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        WriteFile(path, Bytes(text.begin(), text.end()));
    }
    // A file that cannot be opened gives an empty result, the same as an empty file.
    static Bytes ReadAll(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string ReadText(const std::string& path)
    {
        Bytes b = ReadAll(path);
        return std::string(b.begin(), b.end());
    }

    std::optional<testsupport::ScratchFolder> scratch;
    std::filesystem::path dir;
    std::filesystem::path previous;
};

// Builds archives entry by entry, in the stored local-header layout.
class ArchiveWriter {
public:
    struct Options {
        uint32_t signature = 0x04034B50;
        uint16_t extraLength = 0;
        // The type is wider than the 32-bit field so that 0xFFFFFFFF can be declared and still
        // differ from -1.
        int64_t declaredSize = -1;  // -1: the real size
    };

    // Appends a 30-byte header, the name, the extra field and the data, in that order. The
    // checksum stays zero, and both size fields get the same value because stored data is not
    // compressed. Name lengths must fit in 16 bits. Returning the writer allows chained calls.
    ArchiveWriter& Add(const std::string& name, const std::string& data, Options o)
    {
        Put32(o.signature);
        Put16(10);
        Put16(0);
        Put16(0);
        Put16(0);
        Put16(0);
        Put32(0);
        uint32_t size = o.declaredSize < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(o.declaredSize);
        Put32(size);
        Put32(size);
        Put16(static_cast<uint16_t>(name.size()));
        Put16(o.extraLength);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), o.extraLength, 0xEE);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    ArchiveWriter& Add(const std::string& name, const std::string& data) { return Add(name, data, Options{}); }

    // A central-directory record and end record, as ordinary zip tools write them.
    ArchiveWriter& CentralDirectory()
    {
        // Only the signatures are filled in; the other 42 and 18 bytes are zero and do not
        // describe the added entries.
        Put32(0x02014B50);
        bytes.insert(bytes.end(), 42, 0);
        Put32(0x06054B50);
        bytes.insert(bytes.end(), 18, 0);
        return *this;
    }
    ArchiveWriter& Raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }

    Bytes bytes;

private:
    void Put16(uint16_t v)
    {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Put32(uint32_t v)
    {
        // The low half goes first, which together with Put16 gives little-endian order.
        Put16(static_cast<uint16_t>(v));
        Put16(static_cast<uint16_t>(v >> 16));
    }
};

}  // namespace filestest
