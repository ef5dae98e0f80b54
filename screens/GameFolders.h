#pragma once
// Where the game runs and keeps its files on Linux.
//
// The game names everything relative to its working folder: "log.dat" and the F8
// screenshots are written there, and it mounts the data folder "zorlith_data" in it.
// A Windows shortcut starts the game in its own folder; here the program picks that
// folder itself, before any engine service is built:
// - a working folder that holds "zorlith_data" is kept, as is a game run from its folder
//   (the build folder, say);
// - otherwise the data folder is looked for beside the program, then in the installed
//   layout relative to the program (so a moved install still finds it), then in the
//   build folder the program was made in.
// An installed data folder, or one that cannot be written, is never written to: the
// per-user folder ($XDG_DATA_HOME/zorlith, by default ~/.local/share/zorlith) becomes
// the working folder. It is mounted before the data folder, so everything the game
// writes lands there and what the player saved takes precedence over the shipped files.
#include <string>

struct GameFolders {
    // The folder the game runs in; "" leaves the working folder as it was.
    std::string sWorkingFolder;
    // The data folder as the game mounts it: relative to the working folder as the game
    // always named it, or by its full path when the game runs in the per-user folder.
    std::string sDataFolder = ".\\zorlith_data";
    // The working folder is the per-user folder, mounted first.
    bool bUserFolder = false;
};

// The per-user folder: $XDG_DATA_HOME/zorlith when that is an absolute path, else
// $HOME/.local/share/zorlith; "" when neither is known.
std::string UserDataFolder(const std::string& xdgDataHome, const std::string& home);

// The choice described above, from the working folder at start, the program's folder,
// the installed data folder's place relative to the program's, the build folder and the
// per-user folder. Asks the file system which folders hold a data folder and can be
// written; creates nothing.
GameFolders ChooseGameFolders(const std::string& workingFolder, const std::string& programFolder,
                              const std::string& installedRelative, const std::string& buildFolder,
                              const std::string& userFolder);

// Chooses for the running program, creates the per-user folder when it is used and
// enters the working folder chosen. Called once, before any static object is built.
void EnterGameFolders();

// The folders the running program entered; the defaults (the working folder as it is)
// when EnterGameFolders was not called, as in the tests.
const GameFolders& CurrentGameFolders();
