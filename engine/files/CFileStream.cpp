#include "engine/files/CFileStream.h"

#include <cctype>
#include <climits>

#include "engine/core/CLog.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Paths.h"

CFileStream::~CFileStream()
{
    Close();
}

void CFileStream::Close()
{
    if (!pStream)
        return;
    // Flushing first brings out write errors while the stream still exists; either failure sets
    // bBad, which the commit below looks at.
    if (!HasError() && std::fflush(pStream) != 0)
        bBad = true;
    if (std::fclose(pStream) != 0)
        bBad = true;
    pStream = nullptr;
    // Only the write and create modes fill sReplacement. The commit comes after fclose, so the
    // temporary file is complete by then; on any error it is removed and the target stays as it
    // was.
    if (!sReplacement.empty()) {
        bool complete = !HasError();
        if (!complete || !platform::fs::CommitReplacement(sReplacement, sTarget)) {
            std::remove(sReplacement.c_str());
            CLog::Instance()->Printf("CFileStream::Close FAILED, %s kept unchanged", sTarget.c_str());
        }
        sReplacement.clear();
    }
}

bool CFileStream::Open(const char* path, int mode)
{
    if (pStream || !path || mode < FILEMODE_READ || mode > FILEMODE_CREATE) {
        bFail = true;
        return false;
    }
    std::string native = platform::fs::ResolvePath(path);
    if (platform::fs::IsDirectory(native)) {
        bFail = true;
        return false;
    }
    if (mode != FILEMODE_READ) {
        // A link is written through to the file it names, and a file the user made
        // read-only is not replaced behind their back: that save fails.
        // A FIFO, a device or a folder at the end of a link is never replaced.
        native = platform::fs::FollowLinks(native);
        if (!platform::fs::IsReplaceable(native) || platform::fs::IsReadOnlyFile(native)) {
            bFail = true;
            return false;
        }
        platform::fs::RemoveStaleReplacements(native);
    }
    switch (mode) {
    case FILEMODE_READ:
        pStream = platform::fs::OpenRegularFile(native, false);
        break;
    case FILEMODE_APPEND:
        pStream = platform::fs::OpenRegularFile(native, true);
        break;
    default:  // FILEMODE_WRITE, FILEMODE_CREATE
        if (platform::fs::CreateTempBeside(native, sReplacement)) {
            pStream = std::fopen(sReplacement.c_str(), "wb");
            if (pStream)
                sTarget = native;
            else
                std::remove(sReplacement.c_str());
        }
        if (!pStream)
            sReplacement.clear();
        break;
    }
    if (!pStream) {
        bFail = true;
        return false;
    }
    return !bFail && !bBad;  // bits of an earlier failed open stay set
}

// The position counts from the start of the file on disk, not from iBaseOffset. The end-of-file
// bit alone does not make it -1.
int CFileStream::Tell()
{
    if (!pStream || bFail || bBad)
        return -1;
    long long pos = ftello(pStream);
    if (pos < 0 || pos > INT_MAX)
        return -1;
    return static_cast<int>(pos);
}

bool CFileStream::Read(void* buffer, int count)
{
    if (!pStream || HasError() || count < 0) {
        bFail = true;
        return false;
    }
    size_t wanted = static_cast<size_t>(count);
    bool clipped = false;
    if (bWindowed) {
        long long pos = ftello(pStream);
        // With base 100, size 50 and position 140, a read of 20 has 10 bytes left: those 10 are
        // stored, then the call fails as at a real end of file.
        long long end = static_cast<long long>(iBaseOffset) + iSize;
        long long left = pos < 0 ? 0 : (end > pos ? end - pos : 0);
        if (static_cast<long long>(wanted) > left) {
            wanted = static_cast<size_t>(left);
            clipped = true;
        }
    }
    size_t got = wanted ? std::fread(buffer, 1, wanted, pStream) : 0;
    if (got < wanted || clipped) {
        if (std::ferror(pStream))
            bBad = true;
        bEof = true;
        bFail = true;
        return false;
    }
    return true;
}

int CFileStream::NextByte()
{
    int c = std::fgetc(pStream);
    if (c == EOF)
        bEof = true;
    return c;
}

bool CFileStream::ReadFloat(float* value)
{
    if (!pStream || HasError()) {
        bFail = true;
        return false;
    }
    // When no number matches, *value keeps its old content.
    int r = std::fscanf(pStream, " %f", value);
    // A number that runs up to the end of the file is stored, but the end was hit
    // while looking for more digits.
    if (std::feof(pStream))
        bEof = true;
    if (r != 1)
        bFail = true;
    return !HasError();
}

bool CFileStream::ReadInt(int* value)
{
    if (!pStream || HasError()) {
        bFail = true;
        return false;
    }
    int r = std::fscanf(pStream, " %d", value);
    // A number that runs up to the end of the file is stored, but the end was hit
    // while looking for more digits.
    if (std::feof(pStream))
        bEof = true;
    if (r != 1)
        bFail = true;
    return !HasError();
}

// Takes one line without its line end. With size 4, "abc" and a line feed succeed, while "abcd"
// stores "abc", puts "d" back and fails. A last line without a line feed is stored too, but the
// call returns false because the end was reached.
bool CFileStream::ReadLine(char* buffer, int size)
{
    if (!pStream || HasError() || !buffer || size <= 0) {
        bFail = true;
        return false;
    }
    int stored = 0;
    bool sawLineFeed = false;
    int c = 0;
    while (stored < size - 1) {
        c = NextByte();
        if (c == EOF)
            break;
        if (c == '\n') {
            sawLineFeed = true;
            break;
        }
        buffer[stored++] = static_cast<char>(c);
    }
    buffer[stored] = '\0';
    if (!sawLineFeed && !bEof) {
        // The buffer filled before the line ended: a line feed may follow at once.
        c = NextByte();
        if (c == '\n')
            sawLineFeed = true;
        else {
            if (c != EOF)
                std::ungetc(c, pStream);
            bFail = true;
        }
    }
    // An empty line is a success; nothing stored and no line feed is not.
    if (stored == 0 && !sawLineFeed)
        bFail = true;
    // Cuts at the first carriage return, which removes the one left by a CR LF line end.
    for (int i = 0; i < stored; ++i) {
        if (buffer[i] == '\r' || buffer[i] == '\n') {
            buffer[i] = '\0';
            break;
        }
    }
    return !HasError();
}

// Skips white space, then takes at most size - 1 characters. With size 4, "hello" comes as "hel"
// and then "lo". A word ending at the end of the file is stored, yet the call returns false.
bool CFileStream::ReadWord(char* buffer, int size)
{
    if (!pStream || HasError() || !buffer || size <= 0) {
        bFail = true;
        return false;
    }
    int c = NextByte();
    while (c != EOF && std::isspace(c))
        c = NextByte();
    int stored = 0;
    while (c != EOF && !std::isspace(c) && stored < size - 1) {
        buffer[stored++] = static_cast<char>(c);
        c = NextByte();
    }
    // The character after the word was already taken and goes back for the next read.
    if (c != EOF)
        std::ungetc(c, pStream);
    buffer[stored] = '\0';
    if (stored == 0)
        bFail = true;
    return !HasError();
}

// Refused after any error, the end of file included, so Rewind cannot revive a stream that has hit
// its end.
bool CFileStream::Seek(long long offset, int whence)
{
    if (!pStream || HasError()) {
        bFail = true;
        return false;
    }
    if (fseeko(pStream, static_cast<off_t>(offset), whence) != 0) {
        bFail = true;
        return false;
    }
    return true;
}

void CFileStream::Rewind()
{
    Seek(iBaseOffset, SEEK_SET);
}

void CFileStream::Skip(int count)
{
    Seek(count, SEEK_CUR);
}

// Fixes the size GetSize reports and turns on the window that Read obeys.
void CFileStream::SetSize(int size)
{
    iSize = size;
    bSizeKnown = 1;
    bWindowed = true;
}

// Does not move the position; Rewind does that.
void CFileStream::SetBaseOffset(int offset)
{
    iBaseOffset = offset;
}

// Measures by seeking to the end and back, once; the result is kept, so later writes do not change
// it. A failed measurement gives -1.
int CFileStream::GetSize()
{
    if (bSizeKnown)
        return iSize;
    int pos = Tell();
    Seek(0, SEEK_END);
    iSize = Tell();
    bSizeKnown = 1;
    Seek(pos, SEEK_SET);
    return iSize;
}

bool CFileStream::Write(const void* buffer, int count)
{
    if (!pStream || HasError())
        return false;
    if (count < 0) {
        bFail = true;
        return false;
    }
    size_t n = static_cast<size_t>(count);
    // A short write sets bBad, which also makes Close keep the old target.
    if (n && std::fwrite(buffer, 1, n, pStream) != n)
        bBad = true;
    // The flush is where the bytes really reach the file (a full disk shows here),
    // so its failure is this write's failure too.
    if (std::fflush(pStream) != 0)
        bBad = true;
    return !HasError();
}
