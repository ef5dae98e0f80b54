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
#include "screens/GameFolders.h"
#include "screens/GameCallbacks.h"

bool PathExists(const char* path)
{
    return path && platform::fs::Exists(platform::fs::ResolvePath(path));
}

bool VerifyDataArchives(const DataArchiveCheck* checks, int count)
{
    for (int i = 0; i < count; ++i) {
        // The same test as PathExists, on the path the check then reads.
        const std::string native = platform::fs::ResolvePath(checks[i].szPath);
        if (!platform::fs::Exists(native))
            continue;
        if (FileCrc32(native.c_str(), false) != checks[i].uExpectedCrc)
            return false;
    }
    return true;
}

bool VerifyDataArchives()
{
    // Relative to the working folder, or by its full path when the game runs in the
    // per-user folder.
    const GameFolders& folders = CurrentGameFolders();
    const std::string folder = folders.bUserFolder ? folders.sDataFolder : "zorlith_data";
    const std::string gfx = folder + "\\gfx.jvd";
    const std::string levels = folder + "\\levels.jvd";
    const std::string sound = folder + "\\sound.jvd";
    const DataArchiveCheck shipped[] = {
        {gfx.c_str(), kGfxArchiveCrc},
        {levels.c_str(), kLevelsArchiveCrc},
        {sound.c_str(), kSoundArchiveCrc},
    };
    return VerifyDataArchives(shipped, 3);
}

void MountDataFileSystems()
{
    MountDataFileSystems(CurrentGameFolders());
}

void MountDataFileSystems(const GameFolders& folders)
{
    CFileManager* files = CFileManager::Instance();
    const std::string& data = folders.sDataFolder;
    // Run in the per-user folder, that folder comes first: every file written lands there.
    if (folders.bUserFolder)
        files->MountFileSystem("");
    files->MountFileSystem(data);
    files->MountFileSystem(data + "\\gfx.jvd");
    files->MountFileSystem(data + "\\sound.jvd");
    // Edited levels go to a folder of their own, read before the shipped archive,
    // which is never written; it lies in the per-user folder when the game runs there.
    const std::string levels = folders.bUserFolder ? ".\\levels" : ".\\zorlith_data\\levels";
    platform::fs::CreateFolder(platform::fs::ResolvePath(levels));
    files->MountFileSystem(levels);
    files->MountFileSystem(data + "\\levels.jvd");
}

int WinMain(InstanceHandle instance, InstanceHandle, const char*, int)
{
    CLog::Instance()->SetEnabled(false);
    {
        CStartupStep step("archive checks");
        if (!VerifyDataArchives())
            return -1;
    }

    MountDataFileSystems();

    CStateManager::SetStateFactory(CreateState);
    CEngine::SetInitCallback(GameInit);
    CEngine::SetShutdownCallback(GameShutdown);
    CurrentLevelName = "1.lvl";
    CEngine::Instance()->SetLogging(true);

    CAppWindow::Instance()->Create(instance, "Zorlith", 640, 480, true, 32, 32, 0);
    return 0;
}
