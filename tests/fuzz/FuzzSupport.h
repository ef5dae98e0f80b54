#pragma once
// What the file fuzz targets share: a scratch folder mounted as the game's file
// system, and a check that stops the run at once.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"

namespace fuzz {

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

inline uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A folder of this run's own, mounted once (its subfolder, when one is named) and
// removed at exit. Saved files are flushed to the disk when closed, so a memory-backed
// folder keeps the runs fast.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* tag, const char* subfolder = "")
    {
        CLog::Instance()->SetEnabled(false);
        struct stat st;
        const bool shm = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0;
        const std::string root = std::string(shm ? "/dev/shm" : "/tmp") + "/zl_fuzz_" + tag + "_" +
                                 std::to_string(::getpid());
        sDir = *subfolder ? root + "/" + subfolder : root;
        std::filesystem::create_directories(sDir);
        CFileManager::Instance()->MountFileSystem(sDir);
        static std::string s_root;
        s_root = root;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(s_root, ignored);
        });
    }

    void Write(const char* name, const uint8_t* data, size_t size) const
    {
        FILE* f = std::fopen((sDir + "/" + name).c_str(), "wb");
        if (!f)
            std::abort();
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    std::string Path(const char* name) const { return sDir + "/" + name; }

    std::vector<uint8_t> Read(const char* name) const
    {
        std::vector<uint8_t> bytes;
        FILE* f = std::fopen((sDir + "/" + name).c_str(), "rb");
        if (!f)
            std::abort();
        uint8_t buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + got);
        std::fclose(f);
        return bytes;
    }

private:
    std::string sDir;
};

}  // namespace fuzz
