/*
 * Keeps an ordered list of mounted folders and archives and answers requests by walking it from
 * the front, so the order of the mount calls decides which copy of a name wins. A read moves on
 * when one file system cannot open the name, while a write goes no further than the first writable
 * one tried. Opened files are handed out as raw pointers that the caller owns and gives back
 * through CloseFile.
 */
#include "engine/files/CFileManager.h"

#include "engine/core/CLog.h"
#include "engine/files/CFileSystem.h"
#include "engine/files/CFileSystemZip.h"

CFileManager* CFileManager::Instance()
{
    static CFileManager manager;
    return &manager;
}

CFileManager::~CFileManager()
{
    UnmountAll();
}

void CFileManager::MountFileSystem(const std::string& path)
{
    CLog::Instance()->Printf("CFileManager::MountFileSystem %s", path.c_str());
    // Only the path's text decides, case-sensitively and at any position: "data.jvd" is mounted as
    // an archive, "data" as a folder.
    const bool archive = path.find(".zip") != std::string::npos || path.find(".jvd") != std::string::npos;
    std::unique_ptr<CFileSystemBase> fs;
    if (archive)
        fs = std::make_unique<CFileSystemZip>();
    else
        fs = std::make_unique<CFileSystem>();
    // On failure the new object is dropped and the list stays as it was; the caller learns of it
    // only through the log.
    if (!fs->Mount(path)) {
        if (archive)
            CLog::Instance()->Printf("CFileManager::MountFileSystem (CFileSystemZip) FAILED, file %s doesn't exist", path.c_str());
        else
            CLog::Instance()->Printf("CFileManager::MountFileSystem (CFileSystem) FAILED, dir %s doesn't exist", path.c_str());
        return;
    }
    vFileSystems.push_back(std::move(fs));
}

bool CFileManager::FileExists(const std::string& name)
{
    for (const auto& fs : vFileSystems) {
        if (fs->Exists(name))
            return true;
    }
    return false;
}

namespace {

// Files are written only in the first folder that may hold them: a folder that refuses a
// write (something in the way, a read-only file) does not send it on to a later folder,
// which holds files of another kind (the edited levels). Archives write nothing.
bool EndsTheSearch(CFileSystemBase& fs, int mode)
{
    return mode != FILEMODE_READ && fs.IsWritable();
}

}  // namespace

CFile* CFileManager::OpenFile(const std::string& name, int mode)
{
    for (const auto& fs : vFileSystems) {
        if (CFile* file = fs->Open(name, mode))
            return file;
        if (EndsTheSearch(*fs, mode))
            break;
    }
    CLog::Instance()->Printf("CFileManager::OpenFile FAILED, file: %s", name.c_str());
    return nullptr;
}

CFile* CFileManager::OpenFile(const std::string& fsName, const std::string& name, int mode)
{
    for (const auto& fs : vFileSystems) {
        // This filter comes before the write rule, so a writable folder that doesn't match never
        // ends the search.
        if (!fs->PathContains(fsName))
            continue;
        if (CFile* file = fs->Open(name, mode))
            return file;
        if (EndsTheSearch(*fs, mode))
            break;
    }
    CLog::Instance()->Printf("CFileManager::OpenFile FAILED, file: %s", name.c_str());
    return nullptr;
}

// Prefers the first copy that `holds` accepts and falls back to the first that opened. With copies
// in A and B, B is returned if only B passes, and A if neither does.
CFile* CFileManager::OpenFile(const std::string& fsName, const std::string& name, int mode,
                             bool (*holds)(CFile&))
{
    CFileSystemBase* firstFound = nullptr;
    for (const auto& fs : vFileSystems) {
        if (!fs->PathContains(fsName))
            continue;
        CFile* file = fs->Open(name, mode);
        if (!file) {
            if (EndsTheSearch(*fs, mode))
                break;
            continue;
        }
        if (holds(*file)) {
            // The check may have read from the file, so the caller gets it back at the start.
            file->Rewind();
            return file;
        }
        delete file;
        if (!firstFound)
            firstFound = fs.get();
    }
    if (firstFound) {
        if (CFile* file = firstFound->Open(name, mode))
            return file;
    }
    CLog::Instance()->Printf("CFileManager::OpenFile FAILED, file: %s", name.c_str());
    return nullptr;
}

void CFileManager::CloseFile(CFile*& file)
{
    if (!file)
        return;
    delete file;
    file = nullptr;
}

bool CFileManager::RenameFile(const std::string& oldName, const std::string& newName)
{
    for (const auto& fs : vFileSystems) {
        // The first file system that has the name settles the result; if its rename fails, later
        // ones are not tried.
        if (fs->Exists(oldName))
            return fs->Rename(oldName, newName);
    }
    return false;
}

bool CFileManager::DeleteFile(const std::string& name)
{
    for (const auto& fs : vFileSystems) {
        if (fs->Exists(name))
            return fs->Delete(name);
    }
    return false;
}

bool CFileManager::ReplaceFiles(const std::vector<std::string>& names,
                                const std::vector<std::vector<uint8_t>>& contents)
{
    for (const auto& fs : vFileSystems) {
        // FinishReplacingFiles picks its target by this same rule, so the mounts must not change
        // between the two calls.
        if (fs->IsWritable())
            return fs->ReplaceFiles(names, contents);
    }
    return false;
}

void CFileManager::FinishReplacingFiles(const std::vector<std::string>& names)
{
    for (const auto& fs : vFileSystems) {
        if (fs->IsWritable()) {
            fs->FinishReplacingFiles(names);
            return;
        }
    }
}

void CFileManager::UnmountAll()
{
    // Each file system is unmounted before its entry is erased, because erasing destroys the
    // object.
    while (!vFileSystems.empty()) {
        vFileSystems.front()->Unmount();
        vFileSystems.erase(vFileSystems.begin());
    }
}
