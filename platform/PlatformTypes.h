#pragma once
// Handles the engine passes around where the original platform used window and
// instance handles. Only platform/ knows what they point to.

namespace platform {
struct Window;
}

using WindowHandle = platform::Window*;
using InstanceHandle = void*;
