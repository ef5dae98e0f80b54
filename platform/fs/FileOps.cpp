#include "platform/fs/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace platform::fs {

bool Exists(const std::string& nativePath)
{
    struct stat st;
    return ::stat(nativePath.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& nativePath)
{
    struct stat st;
    return ::stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RenameNoReplace(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: link refuses an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

bool CreateFolder(const std::string& nativePath)
{
    if (::mkdir(nativePath.c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && IsDirectory(nativePath);
}

bool RemoveFile(const std::string& nativePath)
{
    if (IsDirectory(nativePath))
        return false;
    return ::unlink(nativePath.c_str()) == 0;
}

bool CreateTempBeside(const std::string& target, std::string& tempPath)
{
    std::string pattern = target + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return false;
    // Keep the permissions a plain new file would get.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    tempPath.assign(buffer.data());
    return true;
}

bool CommitReplacement(const std::string& tempPath, const std::string& target)
{
    int fd = ::open(tempPath.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

long long FileLength(const std::string& nativePath)
{
    struct stat st;
    if (::stat(nativePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long long>(st.st_size);
}

}  // namespace platform::fs
