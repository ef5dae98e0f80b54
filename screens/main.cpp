// The program's entry point. Including the service header builds every engine
// service, in its fixed order, before main runs.
#include "engine/core/EngineServices.h"
#include "screens/GameFolders.h"
#include "screens/WinMain.h"

// Runs before every static object of the program: the log empties "log.dat" in the
// working folder as it is built, so the game's folder must be entered first.
__attribute__((constructor(101))) static void EnterGameFoldersFirst()
{
    EnterGameFolders();
}

int main()
{
    return WinMain(nullptr, nullptr, "", 0);
}
