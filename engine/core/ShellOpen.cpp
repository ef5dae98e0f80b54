#include "engine/core/ShellOpen.h"

#include "platform/system/Process.h"

void OpenWithShell(const char* text)
{
    if (!text)
        return;
    // The desktop opener gets the text as one argument; no shell ever parses it.
    platform::system::OpenDocument(text);
}
