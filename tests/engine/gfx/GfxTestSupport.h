#pragma once
// Fixtures for the drawing tests: a scratch folder mounted in the file manager, the
// drawing layer on a recording device, and small image files built in memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CLog.h"
#include "engine/files/CFile.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "platform/render/RecordingRenderDevice.h"

#include "tests/support/ScratchFolder.h"
namespace gfxtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// An 18-byte TGA header, the ID field, then the given pixel data.
inline Bytes MakeTga(int type, int width, int height, int depth, int descriptor, const Bytes& data,
                     int idLength = 0)
{
    Bytes b;
    b.push_back(static_cast<uint8_t>(idLength));
    b.push_back(0);
    b.push_back(static_cast<uint8_t>(type));
    Put16(b, 0);
    Put16(b, 0);
    b.push_back(0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, width);
    Put16(b, height);
    b.push_back(static_cast<uint8_t>(depth));
    b.push_back(static_cast<uint8_t>(descriptor));
    for (int i = 0; i < idLength; ++i)
        b.push_back(static_cast<uint8_t>(0xA0 + i));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A w x h 24-bit bottom-up TGA of one colour, given as red, green, blue.
inline Bytes SolidTga24(int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
    Bytes data;
    for (int i = 0; i < width * height; ++i) {
        data.push_back(b);
        data.push_back(g);
        data.push_back(r);
    }
    return MakeTga(2, width, height, 24, 0, data);
}

// A read-only file over bytes in memory.
class MemoryFile : public CFile {
public:
    explicit MemoryFile(Bytes data) : vData(std::move(data)) {}
    void Close() override {}
    bool IsEof() override { return iPos >= vData.size(); }
    int Tell() override { return static_cast<int>(iPos); }
    bool IsValid() override { return true; }
    bool Open(const char*, int) override { return true; }
    bool Read(void* buffer, int count) override
    {
        if (count < 0)
            return false;
        size_t left = vData.size() - iPos;
        size_t n = std::min(left, static_cast<size_t>(count));
        if (n)
            std::memcpy(buffer, vData.data() + iPos, n);
        iPos += n;
        return n == static_cast<size_t>(count);
    }
    bool ReadFloat(float* value) override { return Read(value, 4); }
    bool ReadInt(int* value) override { return Read(value, 4); }
    bool ReadLine(char*, int) override { return false; }
    bool ReadWord(char*, int) override { return false; }
    void Rewind() override { iPos = 0; }
    void Skip(int count) override { iPos = std::min(vData.size(), iPos + static_cast<size_t>(std::max(count, 0))); }
    void SetSize(int) override {}
    void SetBaseOffset(int) override {}
    int GetSize() override { return static_cast<int>(vData.size()); }
    bool Write(const void*, int) override { return false; }

private:
    Bytes vData;
    size_t iPos = 0;
};

// The log lines written while `body` runs. The log is reopened in a folder of this
// process first, since test processes running side by side share a working folder.
template <class F>
std::string CaptureLog(F body)
{
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zl_gfx_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    static const struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{folder};
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    CLog::Instance()->SetEnabled(true);
    CLog::Instance()->Open();  // empties and reopens "log.dat" here
    std::filesystem::current_path(previous);
    body();
    std::ifstream in(folder / "log.dat", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A scratch folder mounted as the only file system, and the drawing layer created
// on a recording device. Everything is undone afterwards.
class GfxFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch.emplace("zl_gfx", testsupport::ScratchFolder::MOUNT_PATH);
        dir = scratch->Path();
        ASSERT_TRUE(gfx()->Create(nullptr, 640, 480, 32, 32, 0, true));
        ASSERT_NE(recorder.Last(), nullptr);
    }
    void TearDown() override
    {
        CTextures::Instance()->DeleteAll();
        gfx()->Destroy();
        scratch.reset();
    }

    static CGfxOGL* gfx() { return CGfxOGL::Instance(); }
    static CTextures* textures() { return CTextures::Instance(); }
    platform::RecordingRenderDevice* device() const { return recorder.Last(); }

    void WriteFile(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void RemoveFile(const std::string& name) const { std::filesystem::remove(dir / name); }

    template <class F>
    std::string LogOf(F body) const
    {
        return CaptureLog(body);
    }

    platform::ScopedRecordingDevice recorder;
    std::optional<testsupport::ScratchFolder> scratch;
    std::filesystem::path dir;
};

}  // namespace gfxtest
