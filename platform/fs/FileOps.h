#pragma once
// File operations on native (already resolved) paths.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform::fs {

bool Exists(const std::string& nativePath);       // a file or a folder
bool IsDirectory(const std::string& nativePath);
// Renames; fails when the new name already exists, never replacing it.
bool RenameNoReplace(const std::string& from, const std::string& to);
// Makes the folder when it is missing; true when it is there afterwards.
bool CreateFolder(const std::string& nativePath);
// Deletes a file; folders are refused.
bool RemoveFile(const std::string& nativePath);
// The file a write to `nativePath` really changes: symbolic links followed to their
// final target (a dangling link names the file it would create); the path itself
// when it is no link.
std::string FollowLinks(const std::string& nativePath);
// True when the file exists and the user cannot or chose not to write it (no write
// permission bit at all counts too, so the choice holds for every account).
bool IsReadOnlyFile(const std::string& nativePath);
// Makes a new empty file beside `target` for a replacement to be written into; its
// path goes to `tempPath`. It takes the permissions of the file it will replace.
bool CreateTempBeside(const std::string& target, std::string& tempPath);
// True for the name (without folder) of a replacement file that CreateTempBeside
// makes; such files are never game data.
bool IsReplacementName(const std::string& fileName);
// Deletes the replacement files of `target` that a killed writer left behind.
void RemoveStaleReplacements(const std::string& target);
// Forces a written file to the disk, then moves it over `target` (when that may still
// be replaced).
bool CommitReplacement(const std::string& tempPath, const std::string& target);
// Opens a regular file (links followed) for reading, or for appending when `append` is
// set (created when missing). A FIFO, a device or a folder is refused, without waiting
// for a writer or reading a byte of it. Null when refused or not there.
std::FILE* OpenRegularFile(const std::string& nativePath, bool append);
// True when a write may put a new file at `nativePath`: nothing is there, or a regular
// file. A FIFO, a device, a folder or a loop of links is never replaced.
bool IsReplaceable(const std::string& nativePath);

// Replaces every target with its new contents, or none of them, even when the program
// is killed on the way: each new file is written and synced beside its target, then a
// marker beside the first target names them, then each is moved over its target and
// the marker is removed. The marker is ".<name>.pair" beside the first target and lists
// the new files' names. Targets are followed through links and must be replaceable and
// writable. A replacement that a kill cut short is finished first.
bool ReplaceTogether(const std::vector<std::string>& targets, const std::vector<std::vector<uint8_t>>& contents);
// Finishes what a killed ReplaceTogether of the same targets left: with its marker the
// moves are completed, without it the new files are removed, so the targets are all old
// or all new. Also removes every leftover replacement file of the targets.
void FinishReplaceTogether(const std::vector<std::string>& targets);
// For tests: called with 1, 2, ... after each step of ReplaceTogether (each new file
// written, the marker written, each move, the marker removed); null for none.
using ReplaceStepHook = void (*)(int step);
void SetReplaceStepHook(ReplaceStepHook hook);
// Size of a file in bytes, -1 when it cannot be read.
long long FileLength(const std::string& nativePath);

}  // namespace platform::fs
