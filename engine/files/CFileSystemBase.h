#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CFile;

// One mounted file system: a folder or an archive.
class CFileSystemBase {
public:
    virtual ~CFileSystemBase() = default;
    virtual bool Delete(const std::string& name) = 0;
    virtual bool Exists(const std::string& name) = 0;
    virtual bool MakeUniqueName(const char* prefix, const char* suffix, char* out) = 0;
    virtual bool IsWritable() = 0;
    // A new open file owned by the caller, or null.
    virtual CFile* Open(const std::string& name, int mode) = 0;
    virtual bool Mount(const std::string& path) = 0;
    virtual bool PathContains(const std::string& fragment);
    virtual bool Rename(const std::string& oldName, const std::string& newName) = 0;
    virtual void Unmount() = 0;
    // Replaces the named files with the new contents, all or none even under a kill;
    // false when nothing was replaced. An archive changes nothing.
    virtual bool ReplaceFiles(const std::vector<std::string>& /*names*/,
                              const std::vector<std::vector<uint8_t>>& /*contents*/)
    {
        return false;
    }
    // Finishes or undoes what a killed ReplaceFiles of the same names left behind.
    virtual void FinishReplacingFiles(const std::vector<std::string>& /*names*/) {}

protected:
    // The mounted path as PathContains searches it.
    virtual const std::string& MountedPath() const = 0;
};
