#include "engine/core/CLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/fs/FileOps.h"

CLog* CLog::Instance()
{
    static CLog log;
    return &log;
}

CLog::CLog()
{
    std::snprintf(szFileName, sizeof(szFileName), "%s", "log.dat");
    bEnabled = true;
    Open();
}

CLog::~CLog()
{
    Close();
}

void CLog::Printf(const char* format, ...)
{
    if (!bEnabled || !format)
        return;
    // vsnprintf cuts a longer entry at the buffer's end and always terminates it.
    char buffer[LOG_LINE_SIZE];
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The buffer's content is unspecified after a formatting error, so an empty line is logged.
    if (written < 0)
        buffer[0] = '\0';
    WriteLine(buffer);
}

void CLog::WriteLine(const char* text)
{
    if (!bEnabled || !text || !fsStream.good())
        return;
    fsStream << text << "\n";
    fsStream.flush();
}

bool CLog::Open()
{
    if (fsStream.is_open())
        fsStream.close();
    fsStream.clear();
    // A FIFO, a device or a folder in its place is never opened: the open could wait for
    // a reader for ever, and a device would be written to. Nothing is logged then.
    if (!platform::fs::IsReplaceable(szFileName))
        return false;
    Clear();
    fsStream.open(szFileName, std::ios::out | std::ios::app);
    return fsStream.good();
}

void CLog::Clear()
{
    std::ofstream truncate(szFileName, std::ios::out | std::ios::trunc);
}

void CLog::Close()
{
    if (fsStream.is_open()) {
        fsStream.flush();
        fsStream.close();
    }
}
