#include "platform/system/Process.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace platform::system {

bool SpawnDetached(const char* program, const char* argument)
{
    if (!program || !argument)
        return false;
    // The child is not waited for: the game hands its one document over as it
    // shuts down, and once the game has exited the system reaps the child.
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
    pid_t pid = 0;
    return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0;
}

bool OpenDocument(const char* text)
{
    return SpawnDetached("xdg-open", text);
}

}  // namespace platform::system
