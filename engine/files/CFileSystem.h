#pragma once
#include <string>

#include "engine/files/CFileSystemBase.h"

// A folder on disk. Names are joined to the folder's root; names that could reach
// outside it (absolute, drive-prefixed or with a ".." part) are refused.
class CFileSystem : public CFileSystemBase {
public:
    bool Delete(const std::string& name) override;
    bool Exists(const std::string& name) override;
    bool MakeUniqueName(const char* prefix, const char* suffix, char* out) override;
    bool IsWritable() override { return true; }
    CFile* Open(const std::string& name, int mode) override;
    bool Mount(const std::string& path) override;
    bool Rename(const std::string& oldName, const std::string& newName) override;
    void Unmount() override {}

    const std::string& GetRoot() const { return sRoot; }

protected:
    const std::string& MountedPath() const override { return sRoot; }

private:
    bool Refuses(const char* operation, const std::string& name) const;

    std::string sRoot;  // ends in one backslash once mounted
};
