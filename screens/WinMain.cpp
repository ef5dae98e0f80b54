/*
 * Runs the program from the archive check to the end of the window's loop. WinMain compares the
 * archives with their expected checksums, mounts the data, registers the state factory and the two
 * game callbacks, and then gives control to CAppWindow. The order matters: nothing is mounted
 * before the check has passed, and the hooks are in place before the window starts the engine.
 */
#include "screens/WinMain.h"

#include <string>

#include "engine/core/CAppWindow.h"
#include "engine/core/CEngine.h"
#include "engine/core/CLog.h"
#include "engine/core/CStateManager.h"
#include "engine/core/Checksum.h"
#include "engine/core/StartupLog.h"
#include "engine/files/CFileManager.h"
#include "game/ArchiveChecksums.h"
#include "game/state/GameProgress.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/Paths.h"
#include "screens/CreateState.h"
#include "screens/GameCallbacks.h"

bool PathExists(const char* path)
{
    // A null path counts as missing and never reaches ResolvePath.
    return path && platform::fs::Exists(platform::fs::ResolvePath(path));
}

bool VerifyDataArchives(const DataArchiveCheck* checks, int count)
{
    for (int i = 0; i < count; ++i) {
        // The same test as PathExists, on the path the check then reads.
        const std::string native = platform::fs::ResolvePath(checks[i].szPath);
        // A missing archive is no failure; only one that is present with another checksum is.
        if (!platform::fs::Exists(native))
            continue;
        if (FileCrc32(native.c_str(), false) != checks[i].uExpectedCrc)
            return false;
    }
    return true;
}

bool VerifyDataArchives()
{
    static const DataArchiveCheck kShipped[] = {
        {"zorlith_data\\gfx.jvd", kGfxArchiveCrc},
        {"zorlith_data\\levels.jvd", kLevelsArchiveCrc},
        {"zorlith_data\\sound.jvd", kSoundArchiveCrc},
    };
    // The count has to follow the number of rows in the table.
    return VerifyDataArchives(kShipped, 3);
}

int WinMain(InstanceHandle instance, InstanceHandle, const char*, int)
{
    CLog::Instance()->SetEnabled(false);
    {
        CStartupStep step("archive checks");
        if (!VerifyDataArchives())
            return -1;
    }

    CFileManager* files = CFileManager::Instance();
    files->MountFileSystem(".\\zorlith_data");
    files->MountFileSystem(".\\zorlith_data\\gfx.jvd");
    files->MountFileSystem(".\\zorlith_data\\sound.jvd");
    files->MountFileSystem(".\\zorlith_data\\levels.jvd");

    // The window's Create runs the whole game, so whatever the engine calls back has to be
    // registered before it.
    CStateManager::SetStateFactory(CreateState);
    CEngine::SetInitCallback(GameInit);
    CEngine::SetShutdownCallback(GameShutdown);
    CurrentLevelName = "1.lvl";
    CEngine::Instance()->SetLogging(true);

    CAppWindow::Instance()->Create(instance, "Zorlith", 640, 480, true, 32, 32, 0);
    return 0;
}
