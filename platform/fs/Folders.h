#pragma once
// The process's folders: where the program file lies, the working folder, and making
// and testing folders. Paths are native; an empty result means "unknown".
#include <string>

namespace platform::fs {

// The absolute folder holding the running program file.
std::string ExecutableFolder();
// The absolute working folder.
std::string WorkingFolder();
// Makes `path` the working folder.
bool ChangeWorkingFolder(const std::string& path);
// Makes the folder and every missing folder above it; true when it exists afterwards.
bool MakeFolders(const std::string& path);
// True when new files can be created in the folder (and it can be entered).
bool CanWriteFolder(const std::string& path);
// The value of an environment variable, "" when it is not set.
std::string EnvironmentValue(const char* name);

}  // namespace platform::fs
