/*
 * Answers questions about the process's folders and environment through std::filesystem and POSIX
 * calls, turning errors into an empty string or false instead of exceptions.
 */
#include "platform/fs/Folders.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::fs {

std::string ExecutableFolder()
{
    std::error_code ec;
    // On Linux this link names the running program, whatever the working folder or the way it was
    // started.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string WorkingFolder()
{
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ec ? std::string() : cwd.string();
}

bool ChangeWorkingFolder(const std::string& path)
{
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories returns false for a folder that already exists, so the final state is
    // tested instead.
    return std::filesystem::is_directory(path, ec);
}

bool CanWriteFolder(const std::string& path)
{
    // Adding an entry to a folder takes both write and search permission.
    return !path.empty() && ::access(path.c_str(), W_OK | X_OK) == 0;
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace platform::fs
