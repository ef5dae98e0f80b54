#include "game/state/GameResources.h"

// The services are built before these globals, so they are still there when the
// fonts release their texture at exit.
#include "engine/core/EngineServices.h"

TextureHandle TexpackFace;
CFont MainFont;
CFont ScaledFont;
