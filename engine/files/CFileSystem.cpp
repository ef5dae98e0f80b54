/*
 * Serves a folder on disk by joining each name to sRoot and passing the result to platform::fs or,
 * for opening, to a CFileStream, which resolves the path itself. Mount comes first, because it
 * sets the root the other calls prepend. From then on a name goes through Refuses before the disk
 * is touched, and a refusal is logged and ends the call.
 */
#include "engine/files/CFileSystem.h"

#include <cstring>

#include "engine/core/CLog.h"
#include "engine/files/CFileStream.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Paths.h"

bool CFileSystem::Refuses(const char* operation, const std::string& name) const
{
    // Some names come from files the player can edit; keep every one inside the folder.
    if (!platform::fs::EscapesFolder(name))
        return false;
    CLog::Instance()->Printf("CFileSystem::%s FAILED, name outside the folder: %s", operation, name.c_str());
    return true;
}

bool CFileSystem::Mount(const std::string& path)
{
    // With sRoot still empty, Exists tests the path as given and skips the folder check, so an
    // absolute mount path is accepted.
    if (!path.empty() && !Exists(path)) {
        CLog::Instance()->Printf("CFileSystem::Mount FAILED, path %s doesn't exist", path.c_str());
        return false;
    }
    // Later calls simply concatenate, so the separator must be in place: "data" becomes "data\"
    // and an empty path becomes ".\".
    sRoot = path.empty() ? "." : path;
    if (sRoot.back() != '\\')
        sRoot += '\\';
    CLog::Instance()->Printf("CFileSystem Added, path: %s", sRoot.c_str());
    return true;
}

bool CFileSystem::Exists(const std::string& name)
{
    // Before mounting the root is empty and the mount path itself is asked about.
    if (!sRoot.empty() && Refuses("Exists", name))
        return false;
    return platform::fs::Exists(platform::fs::ResolvePath(sRoot + name));
}

CFile* CFileSystem::Open(const std::string& name, int mode)
{
    if (Refuses("Open", name))
        return nullptr;
    CFileStream* file = new CFileStream;
    std::string path = sRoot + name;
    if (!file->Open(path.c_str(), mode)) {
        delete file;
        return nullptr;
    }
    return file;
}

bool CFileSystem::Rename(const std::string& oldName, const std::string& newName)
{
    if (Refuses("Rename", oldName) || Refuses("Rename", newName))
        return false;
    std::string from = platform::fs::ResolvePath(sRoot + oldName);
    std::string to = platform::fs::ResolvePath(sRoot + newName);
    // A case variant of the new name counts as the new name existing.
    if (platform::fs::Exists(to))
        return false;
    return platform::fs::RenameNoReplace(from, to);
}

bool CFileSystem::Delete(const std::string& name)
{
    if (Refuses("Delete", name))
        return false;
    return platform::fs::RemoveFile(platform::fs::ResolvePath(sRoot + name));
}

// Tries prefix + 1 + suffix up to 99999 and returns the first name Exists does not find. Nothing
// is created, so the name is not reserved. The caller's buffer must hold prefix, up to five
// digits, suffix and the final zero; on failure it holds an empty string.
bool CFileSystem::MakeUniqueName(const char* prefix, const char* suffix, char* out)
{
    out[0] = '\0';
    for (int n = 1; n < 100000; ++n) {
        std::string candidate = std::string(prefix) + std::to_string(n) + suffix;
        if (!Exists(candidate)) {
            std::memcpy(out, candidate.c_str(), candidate.size() + 1);
            return true;
        }
    }
    return false;
}

bool CFileSystem::NativePaths(const char* operation, const std::vector<std::string>& names,
                              std::vector<std::string>& paths) const
{
    for (const std::string& name : names) {
        if (Refuses(operation, name))
            return false;
        // Appended in the order of names, so paths[i] still pairs with contents[i] in
        // ReplaceFiles.
        paths.push_back(platform::fs::ResolvePath(sRoot + name));
    }
    return true;
}

bool CFileSystem::ReplaceFiles(const std::vector<std::string>& names,
                               const std::vector<std::vector<uint8_t>>& contents)
{
    std::vector<std::string> paths;
    // The && stops at a refused name, so one bad name leaves every file untouched.
    return NativePaths("ReplaceFiles", names, paths) && platform::fs::ReplaceTogether(paths, contents);
}

void CFileSystem::FinishReplacingFiles(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    if (NativePaths("FinishReplacingFiles", names, paths))
        platform::fs::FinishReplaceTogether(paths);
}
