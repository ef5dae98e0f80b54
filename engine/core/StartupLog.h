#pragma once
// Where the time to the first frame goes, in the log when logging is on: one line
// per start-up step ("Start-up: window 41.2 ms") and one when the first frame has
// been presented, counted from the program's start.
#include <cstdint>

// Times the step from its construction to the end of its scope.
class CStartupStep {
public:
    explicit CStartupStep(const char* name);
    ~CStartupStep();
    CStartupStep(const CStartupStep&) = delete;
    CStartupStep& operator=(const CStartupStep&) = delete;

private:
    const char* szName;
    int64_t iBegin;
};

// Logs the time since the program started; only the first call writes.
void LogFirstFrame();
