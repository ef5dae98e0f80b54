/*
 * Picks the folder the game runs in and makes it the process's working folder. EnterGameFolders
 * gathers the candidates from the system, ChooseGameFolders ranks them by which one holds the data
 * folder, and the result is kept in one static object that CurrentGameFolders reads. The choice
 * itself changes nothing on disk, so it can be repeated with other arguments when the per-user
 * folder cannot be made.
 */
#include "screens/GameFolders.h"

#include <filesystem>

#include "platform/fs/FileOps.h"
#include "platform/fs/Folders.h"

#ifndef ZL_INSTALLED_DATA
#define ZL_INSTALLED_DATA "../share/zorlith"
#endif
#ifndef ZL_BUILD_FOLDER
#define ZL_BUILD_FOLDER ""
#endif

namespace {

constexpr const char* kDataFolderName = "zorlith_data";

bool HoldsDataFolder(const std::string& folder)
{
    // An empty name would otherwise turn into "/zorlith_data" and test the root of the file
    // system.
    return !folder.empty() && platform::fs::IsDirectory(folder + "/" + kDataFolderName);
}

GameFolders& Entered()
{
    // Built on first use, because EnterGameFolders runs before the program's ordinary static
    // objects exist.
    static GameFolders folders;
    return folders;
}

}  // namespace

std::string UserDataFolder(const std::string& xdgDataHome, const std::string& home)
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    if (!xdgDataHome.empty() && xdgDataHome[0] == '/')
        return xdgDataHome + "/zorlith";
    if (!home.empty())
        return home + "/.local/share/zorlith";
    // An empty result makes ChooseGameFolders stay in the game folder.
    return {};
}

GameFolders ChooseGameFolders(const std::string& workingFolder, const std::string& programFolder,
                              const std::string& installedRelative, const std::string& buildFolder,
                              const std::string& userFolder)
{
    GameFolders chosen;
    std::string gameFolder;
    bool installed = false;
    if (HoldsDataFolder(workingFolder)) {
        gameFolder = workingFolder;
    } else if (HoldsDataFolder(programFolder)) {
        gameFolder = programFolder;
    } else if (!programFolder.empty() && HoldsDataFolder(programFolder + "/" + installedRelative)) {
        // Resolves the ".." in the text alone: "/opt/zl/bin" with "../share/zorlith" gives
        // "/opt/zl/share/zorlith".
        gameFolder = (std::filesystem::path(programFolder) / installedRelative).lexically_normal().string();
        // Normalising keeps a trailing slash; the size test spares the root "/".
        if (gameFolder.size() > 1 && gameFolder.back() == '/')
            gameFolder.pop_back();
        installed = true;
    } else if (HoldsDataFolder(buildFolder)) {
        gameFolder = buildFolder;
    }
    if (gameFolder.empty())
        return chosen;  // nothing found: run as started, the mounts fail and are skipped

    const std::string dataFolder = gameFolder + "/" + kDataFolderName;
    // Both are tested, as files are written beside the data folder as well as into it.
    const bool writable = platform::fs::CanWriteFolder(gameFolder) && platform::fs::CanWriteFolder(dataFolder);
    if ((installed || !writable) && !userFolder.empty()) {
        chosen.sWorkingFolder = userFolder;
        chosen.sDataFolder = dataFolder;
        chosen.bUserFolder = true;
    } else {
        chosen.sWorkingFolder = gameFolder;
    }
    return chosen;
}

void EnterGameFolders()
{
    using namespace platform::fs;
    const std::string start = WorkingFolder();
    const std::string program = ExecutableFolder();
    GameFolders chosen = ChooseGameFolders(start, program, ZL_INSTALLED_DATA, ZL_BUILD_FOLDER,
                                           UserDataFolder(EnvironmentValue("XDG_DATA_HOME"), EnvironmentValue("HOME")));
    // Without a per-user folder the game still runs from its data, though it keeps nothing.
    if (chosen.bUserFolder && !MakeFolders(chosen.sWorkingFolder))
        chosen = ChooseGameFolders(start, program, ZL_INSTALLED_DATA, ZL_BUILD_FOLDER, "");
    // After a failed change the process is still where it started, so the defaults are what must
    // be recorded.
    if (!chosen.sWorkingFolder.empty() && !ChangeWorkingFolder(chosen.sWorkingFolder))
        chosen = GameFolders();
    Entered() = chosen;
}

const GameFolders& CurrentGameFolders()
{
    return Entered();
}
