#pragma once
#include <cstdint>

#include "platform/PlatformTypes.h"
#include "screens/GameFolders.h"

// One data archive the start-up check reads, with the CRC-32 register (started at
// 0xFFFFFFFF, not complemented) of the archive the game ships with.
struct DataArchiveCheck {
    const char* szPath;
    uint32_t uExpectedCrc;
};

// True when an entry of that name exists (case-blind, '\' or '/' separated).
bool PathExists(const char* path);
// True when every present archive of the table has its expected value; stops at the first that has not.
bool VerifyDataArchives(const DataArchiveCheck* checks, int count);
// The check of the three shipped archives: gfx, levels, sound.
bool VerifyDataArchives();

// The data folder and its archives; the folder "levels" inside it, made when
// missing, is where edited levels are written and read first.
void MountDataFileSystems();
// The same for the given folders (the per-user folder first when the game runs there).
void MountDataFileSystems(const GameFolders& folders);

// The program: checks the archives, mounts the data, hands control to the window.
// -1 when an archive was changed, otherwise 0.
int WinMain(InstanceHandle instance, InstanceHandle previousInstance, const char* commandLine, int showFlag);
