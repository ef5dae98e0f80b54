#pragma once
#include "engine/gfx/CSpriteSheet.h"

// The ball images: frame n shows ball type n (0 to 13), 32 x 32 each, cut from the
// shared atlas. The game and the editor fill it when they enter and empty it when
// they leave; the board draws from it.
class CBallSpriteSheet : public CSpriteSheet {
public:
    ~CBallSpriteSheet() override = default;

    // Cuts the 14 ball frames from the atlas's 8 x 8 grid of 32-pixel cells: types 0 to 7
    // from its first row, 8 to 13 from the second.
    void CutFromAtlas(TextureHandle atlas);
};

extern CBallSpriteSheet BallSprites;
