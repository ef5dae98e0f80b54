#pragma once
// File operations on native (already resolved) paths.
#include <string>

namespace platform::fs {

bool Exists(const std::string& nativePath);       // a file or a folder
bool IsDirectory(const std::string& nativePath);
// Renames; fails when the new name already exists, never replacing it.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Makes the folder when it is missing; true when it is there afterwards.
bool CreateFolder(const std::string& nativePath);
// Deletes a file; folders are refused.
bool RemoveFile(const std::string& nativePath);
// Makes a new empty file beside `target` for a replacement to be written into; its
// path goes to `tempPath`.
bool CreateTempBeside(const std::string& target, std::string& tempPath);
// Forces a written file to the disk, then moves it over `target`.
bool CommitReplacement(const std::string& tempPath, const std::string& target);
// Size of a file in bytes, -1 when it cannot be read.
long long FileLength(const std::string& nativePath);

}  // namespace platform::fs
