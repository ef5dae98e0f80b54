#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/CFile.h"
#include "engine/files/CFileSystemBase.h"

// The virtual file system: mounted folders and archives asked in mount order.
class CFileManager {
public:
    static CFileManager* Instance();

    void MountFileSystem(const std::string& path);
    bool FileExists(const std::string& name);
    CFile* OpenFile(const std::string& name, int mode);
    // Asks only the file systems whose mounted path contains fsName.
    CFile* OpenFile(const std::string& fsName, const std::string& name, int mode);
    // As above, but a file that `holds` turns down is passed over for the next file
    // system's; when none passes, the first that opened is opened again and returned.
    // `holds` may read the file; the file returned is rewound.
    CFile* OpenFile(const std::string& fsName, const std::string& name, int mode, bool (*holds)(CFile&));
    void CloseFile(CFile*& file);
    bool RenameFile(const std::string& oldName, const std::string& newName);
    bool DeleteFile(const std::string& name);
    // Replaces the named files in the first folder, all or none even under a kill.
    bool ReplaceFiles(const std::vector<std::string>& names, const std::vector<std::vector<uint8_t>>& contents);
    // Finishes or undoes, in the first folder, what a killed ReplaceFiles of the same
    // names left behind, so they are all old or all new.
    void FinishReplacingFiles(const std::vector<std::string>& names);
    void UnmountAll();
    int GetFileSystemCount() const { return static_cast<int>(vFileSystems.size()); }

    CFileManager() = default;
    ~CFileManager();
    CFileManager(const CFileManager&) = delete;
    CFileManager& operator=(const CFileManager&) = delete;

private:
    std::vector<std::unique_ptr<CFileSystemBase>> vFileSystems;
};
