#pragma once
// The drawing resources every screen shares, filled by GameInit and released by GameShutdown.
#include "engine/gfx/CFont.h"
#include "engine/gfx/CTextures.h"

// The atlas "texpack_face": ball images, HUD icons, slider parts and the launcher.
extern TextureHandle TexpackFace;
// The font of every screen, the HUD, the message boxes and the play field's texts.
extern CFont MainFont;
// A copy of MainFont with half the advance, for the highscore scores.
extern CFont ScaledFont;
