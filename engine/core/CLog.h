#pragma once
#include <fstream>

// The text log "log.dat": one printf-style line per entry, flushed at once.
// Nothing is written while it is disabled.
class CLog {
public:
    // Entries longer than this, terminator included, are cut to fit.
    static constexpr int LOG_LINE_SIZE = 1024;

    static CLog* Instance();

    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void WriteLine(const char* text);
    void SetEnabled(bool enabled) { bEnabled = enabled; }
    bool IsEnabled() const { return bEnabled; }
    bool Open();
    void Clear();
    void Close();

    ~CLog();

private:
    CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    std::ofstream fsStream;
    char szFileName[64];
    bool bEnabled = true;
};
