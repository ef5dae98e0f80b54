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
    bool ReplaceFiles(const std::vector<std::string>& names,
                      const std::vector<std::vector<uint8_t>>& contents) override;
    void FinishReplacingFiles(const std::vector<std::string>& names) override;

    const std::string& GetRoot() const { return sRoot; }

protected:
    const std::string& MountedPath() const override { return sRoot; }

private:
    bool Refuses(const char* operation, const std::string& name) const;
    // The native paths of the names; false when one of them is refused.
    bool NativePaths(const char* operation, const std::vector<std::string>& names,
                     std::vector<std::string>& paths) const;

    std::string sRoot;  // ends in one backslash once mounted
};
