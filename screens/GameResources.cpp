/*
 * Defines the texture and the two fonts that GameInit fills.
 */
#include "screens/GameResources.h"

TextureHandle TexpackFace;
CFont MainFont;
CFont ScaledFont;
