/*
 * Turns platform clock readings into log lines in milliseconds: a step takes a reading when built
 * and logs the difference when destroyed, while LogFirstFrame measures from kProgramStart.
 */
#include "engine/core/StartupLog.h"

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "platform/system/Clock.h"

namespace {

// Read while the program's statics are made, before main.
const int64_t kProgramStart = platform::system::ClockNow();

double MillisecondsSince(int64_t begin)
{
    return static_cast<double>(platform::system::ClockNow() - begin) * 1000.0 /
           static_cast<double>(platform::system::ClockTicksPerSecond());
}

}  // namespace

// Only the pointer is kept, so the name must outlive the step; a string literal does.
CStartupStep::CStartupStep(const char* name) : szName(name), iBegin(platform::system::ClockNow()) {}

CStartupStep::~CStartupStep()
{
    g_pLog->Printf("Start-up: %s %.1f ms", szName, MillisecondsSince(iBegin));
}

void LogFirstFrame()
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    g_pLog->Printf("Start-up: first frame presented %.1f ms after the start", MillisecondsSince(kProgramStart));
}
