/*
 * Wraps POSIX file calls and replaces file contents by writing a hidden sibling first and renaming
 * it over the target, so a reader meets the old file or the new one. For one file,
 * CreateTempBeside makes the sibling, the caller fills it and CommitReplacement moves it into
 * place. For a group, ReplaceTogether adds a marker file whose presence decides whether an
 * interrupted run is completed or dropped by FinishReplaceTogether. That decision needs the same
 * targets in the same order on both calls. The step hook is the one piece of state kept between
 * calls.
 */
#include "platform/fs/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::fs {

// stat follows symbolic links, so a dangling link counts as not there.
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
    // These two errors are taken to mean that the flag is unsupported. Others, such as EEXIST, are
    // a real refusal, and falling through would only retry it.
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
    // A plain file of that name also gives EEXIST, so the folder test decides; a link to a folder
    // passes it.
    return errno == EEXIST && IsDirectory(nativePath);
}

bool RemoveFile(const std::string& nativePath)
{
    // The test follows links, so a symbolic link to a folder is refused as well, although unlink
    // could remove it.
    if (IsDirectory(nativePath))
        return false;
    return ::unlink(nativePath.c_str()) == 0;
}

namespace {

// Replacement files are hidden and marked, ".<name>.new-XXXXXX", so a listing skips
// them and a stale one is told apart from anything a user keeps beside the target.
constexpr char kReplacementMark[] = ".new-";
constexpr size_t kReplacementRandom = 6;  // the X's mkstemp fills in

// The folder keeps its trailing slash, so folder + name gives the path back: "a/b.txt" becomes
// "a/" and "b.txt", while "b.txt" has an empty folder.
void SplitFolder(const std::string& path, std::string& folder, std::string& name)
{
    size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReplacementPrefix(const std::string& name)
{
    return "." + name + kReplacementMark;
}

}  // namespace

std::string FollowLinks(const std::string& nativePath)
{
    std::string path = nativePath;
    for (int hop = 0; hop < 40; ++hop) {  // the kernel's own limit on a chain of links
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        // One byte more than the link's reported length: a result that fills the whole buffer may
        // have been cut off, and the path is then returned unfollowed. Some file systems report a
        // size of 0, hence the 255.
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) >= buffer.size())
            return path;
        std::string next(buffer.data(), static_cast<size_t>(n));
        // A relative link counts from the folder that holds it, not from the working folder: "a/b"
        // pointing to "../c" becomes "a/../c".
        if (next.empty() || next[0] != '/') {
            std::string folder, name;
            SplitFolder(path, folder, name);
            next = folder + next;
        }
        path = next;
    }
    return path;  // a loop of links: the open then fails on it
}

bool IsReadOnlyFile(const std::string& nativePath)
{
    struct stat st;
    if (::stat(nativePath.c_str(), &st) != 0)
        return false;
    // access alone is not enough, since it grants a privileged account writing even when the mode
    // has no write bit.
    return ::access(nativePath.c_str(), W_OK) != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The new file shares the target's folder so that the later rename stays within one file system,
// where it can swap the files in one step.
bool CreateTempBeside(const std::string& target, std::string& tempPath)
{
    std::string folder, name;
    SplitFolder(target, folder, name);
    std::string pattern = folder + ReplacementPrefix(name) + std::string(kReplacementRandom, 'X');
    // mkstemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        return false;
    // A replaced file keeps its permissions; a new one gets those of a plain new file.
    struct stat st;
    mode_t mode;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is put back at once. mkstemp creates the
        // file for its owner alone; with a mask of 022 the mode set here is 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    tempPath.assign(buffer.data());
    return true;
}

bool IsReplacementName(const std::string& fileName)
{
    const size_t mark = fileName.rfind(kReplacementMark);
    // For ".save.new-Ab12Cd" the mark is at 5 and the length is 5 + 5 + 6 = 16. A mark at 1 would
    // leave no target name between the dots.
    return fileName.size() > 1 && fileName[0] == '.' && mark != std::string::npos && mark > 1 &&
           fileName.size() == mark + std::strlen(kReplacementMark) + kReplacementRandom;
}

void RemoveStaleReplacements(const std::string& target)
{
    std::string folder, name;
    SplitFolder(target, folder, name);
    const std::string prefix = ReplacementPrefix(name);
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!d)
        return;
    // Names are collected first, because deleting entries during a readdir scan makes it
    // unspecified what the scan still returns.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d.get())) {
        const std::string entry = e->d_name;
        if (entry.size() == prefix.size() + kReplacementRandom && entry.compare(0, prefix.size(), prefix) == 0)
            stale.push_back(entry);
    }
    for (const std::string& entry : stale)
        RemoveFile(folder + entry);
}

// Once the temporary file could be opened, a failure deletes it. rename replaces a symbolic link
// itself, so a caller that wants the linked file changed passes the path from FollowLinks.
bool CommitReplacement(const std::string& tempPath, const std::string& target)
{
    int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || !IsReplaceable(target) || ::rename(tempPath.c_str(), target.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return false;
    }
    return true;
}

std::FILE* OpenRegularFile(const std::string& nativePath, bool append)
{
    // Without O_NONBLOCK opening a FIFO waits for its other end, maybe for ever.
    const int flags = (append ? O_WRONLY | O_APPEND | O_CREAT : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(nativePath.c_str(), flags, 0666);
    if (fd < 0)
        return nullptr;
    struct stat st;
    const int status = ::fcntl(fd, F_GETFL);
    // Checking the open descriptor rather than the path means the file tested is the file used.
    // O_NONBLOCK served only the open and is cleared before stdio takes over.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || status < 0 ||
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, append ? "ab" : "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool IsReplaceable(const std::string& nativePath)
{
    struct stat st;
    if (::stat(nativePath.c_str(), &st) == 0)
        return S_ISREG(st.st_mode);
    // Only a missing name counts as free; a loop of links or a folder that may not be searched
    // gives another error and is refused.
    return errno == ENOENT;
}

namespace {

ReplaceStepHook& StepHook()
{
    static ReplaceStepHook hook = nullptr;
    return hook;
}

void Step(int& step)
{
    ++step;
    if (ReplaceStepHook hook = StepHook())
        hook(step);
}

// Writes a whole new file that no one else knows of yet and forces it to the disk.
bool WriteSynced(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // There is no O_CREAT: the file must already exist, as CreateTempBeside leaves it, and a link
    // in its place is refused.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t done = 0;
    // write may take only part of the data, so the loop goes on from what was stored. An error
    // leaves done short, which makes the result false.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    const bool synced = done == bytes.size() && ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A small regular file read whole; false when it is missing, not regular or too large.
bool ReadSmall(const std::string& path, std::string& text)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path, false), std::fclose);
    if (!file)
        return false;
    char buffer[4096];
    const size_t got = std::fread(buffer, 1, sizeof(buffer), file.get());
    // End of file shows only when a read comes up short, so 4095 bytes is the largest text
    // accepted.
    if (std::ferror(file.get()) || !std::feof(file.get()))
        return false;
    text.assign(buffer, got);
    return true;
}

std::string FileName(const std::string& path)
{
    std::string folder, name;
    SplitFolder(path, folder, name);
    return name;
}

std::string Folder(const std::string& path)
{
    std::string folder, name;
    SplitFolder(path, folder, name);
    return folder;
}

// The replacement files a marker names, one line each, when every one is a
// replacement file of its own target; empty otherwise.
std::vector<std::string> MarkedReplacements(const std::string& text, const std::vector<std::string>& targets)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // Each line must end in a newline; a last line without one marks the list as incomplete
        // and voids all of it.
        if (end == std::string::npos)
            return {};
        names.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (names.size() != targets.size())
        return {};
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string prefix = ReplacementPrefix(FileName(targets[i]));
        // Names pair with targets by position. A slash among the last six characters would lead
        // into another folder, so it voids the list too.
        if (names[i].size() != prefix.size() + kReplacementRandom || names[i].compare(0, prefix.size(), prefix) != 0 ||
            names[i].find('/') != std::string::npos)
            return {};
    }
    return names;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string TogetherMarker(const std::string& firstTarget)
{
    return Folder(firstTarget) + "." + FileName(firstTarget) + ".pair";
}

}  // namespace

void SetReplaceStepHook(ReplaceStepHook hook) { StepHook() = hook; }

void FinishReplaceTogether(const std::vector<std::string>& targets)
{
    if (targets.empty())
        return;
    std::vector<std::string> real;
    for (const std::string& target : targets)
        real.push_back(FollowLinks(target));
    const std::string marker = TogetherMarker(targets[0]);
    std::string text;
    if (ReadSmall(marker, text)) {
        // Every new file was complete before the marker was written: finish the moves.
        const std::vector<std::string> names = MarkedReplacements(text, real);
        // An invalid marker gives no names, so nothing is moved and the new files are cleared away
        // below.
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string moved = Folder(real[i]) + names[i];
            if (!IsRegularFile(moved))
                continue;  // moved before the kill
            if (!IsReplaceable(real[i]) || ::rename(moved.c_str(), real[i].c_str()) != 0)
                return;  // kept, with the marker, for the next attempt
        }
    }
    struct stat st;
    if (::lstat(marker.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(marker.c_str());
    // Without a marker the old files stand; what was written for them goes.
    for (const std::string& target : real)
        RemoveStaleReplacements(target);
    RemoveStaleReplacements(marker);
}

bool ReplaceTogether(const std::vector<std::string>& targets, const std::vector<std::vector<uint8_t>>& contents)
{
    if (targets.empty() || targets.size() != contents.size())
        return false;
    std::vector<std::string> real;
    for (const std::string& target : targets) {
        real.push_back(FollowLinks(target));
        if (!IsReplaceable(real.back()) || IsReadOnlyFile(real.back()))
            return false;
    }
    FinishReplaceTogether(targets);

    int step = 0;
    std::vector<std::string> written;
    // Returns false so that a failing step can clean up and report in one statement; the reference
    // lets it see files added later.
    auto discard = [&written] {
        for (const std::string& path : written)
            ::unlink(path.c_str());
        return false;
    };
    for (size_t i = 0; i < real.size(); ++i) {
        std::string temp;
        if (!CreateTempBeside(real[i], temp))
            return discard();
        // Recorded before the write, so a file that fails halfway is discarded too.
        written.push_back(temp);
        if (!WriteSynced(temp, contents[i]))
            return discard();
        Step(step);
    }
    const std::string marker = TogetherMarker(targets[0]);
    std::string list;
    for (const std::string& path : written)
        list += FileName(path) + "\n";
    // The marker goes through its own temporary file, so it appears whole or not at all. Its
    // rename is the turning point: a kill before it keeps the old files, one after it lets the
    // next finish complete the moves.
    std::string markerTemp;
    if (!IsReplaceable(marker) || !CreateTempBeside(marker, markerTemp))
        return discard();
    if (!WriteSynced(markerTemp, std::vector<uint8_t>(list.begin(), list.end())) ||
        ::rename(markerTemp.c_str(), marker.c_str()) != 0) {
        ::unlink(markerTemp.c_str());
        return discard();
    }
    Step(step);
    for (size_t i = 0; i < real.size(); ++i) {
        if (::rename(written[i].c_str(), real[i].c_str()) != 0) {
            if (i > 0)
                return false;  // the marker stays: the next finish completes the moves
            ::unlink(marker.c_str());  // nothing moved yet: the old files stand
            return discard();
        }
        Step(step);
    }
    ::unlink(marker.c_str());
    // With two targets the hook sees 1 and 2 for the files, 3 for the marker, 4 and 5 for the
    // moves and 6 here.
    Step(step);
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
