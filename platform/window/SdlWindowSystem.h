#pragma once
// The window system over SDL's video subsystem.
#include <SDL_events.h>

#include "platform/window/WindowSystem.h"

namespace platform {

WindowSystem* SdlWindowSystem();

// The game's view of one SDL event.
WindowEvent ConvertSdlEvent(const SDL_Event& event);

}  // namespace platform
