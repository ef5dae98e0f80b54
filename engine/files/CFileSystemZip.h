#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/CFileSystemBase.h"

// One listed entry of an archive.
struct ZipEntry {
    uint32_t uSize = 0;          // the entry's byte count
    char szName[256] = {};       // zero-terminated, at most 254 bytes
    uint32_t uDataOffset = 0;    // archive position of the entry's first data byte
};

// A read-only archive of stored entries, walked once by its local headers.
class CFileSystemZip : public CFileSystemBase {
public:
    bool Delete(const std::string&) override { return false; }
    bool Exists(const std::string& name) override;
    bool MakeUniqueName(const char*, const char*, char*) override { return false; }
    bool IsWritable() override { return false; }
    CFile* Open(const std::string& name, int mode) override;
    bool Mount(const std::string& path) override;
    bool Rename(const std::string&, const std::string&) override { return false; }
    void Unmount() override { vEntries.clear(); }

    const std::vector<std::unique_ptr<ZipEntry>>& GetEntries() const { return vEntries; }

protected:
    const std::string& MountedPath() const override { return sArchivePath; }

private:
    std::string sArchivePath;
    std::vector<std::unique_ptr<ZipEntry>> vEntries;
};
