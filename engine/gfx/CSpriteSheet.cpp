/*
 * Collects sprites made from texture handles into a numbered list that owns them.
 */
#include "engine/gfx/CSpriteSheet.h"

CSpriteSheet::~CSpriteSheet()
{
    Clear();
}

void CSpriteSheet::SetFrameSize(float w, float h)
{
    fFrameWidth = w;
    fFrameHeight = h;
}

bool CSpriteSheet::AddFrame(TextureHandle handle, float w, float h, float uMin, float vMin, float uMax, float vMax)
{
    auto sprite = std::make_unique<CSprite>();
    bool ok = sprite->CreateFromTexture(handle, w, h, uMin, vMin, uMax, vMax);
    if (ok) {
        // The frame size in force now is used; a later SetFrameSize affects only sprites added
        // after it.
        sprite->SetFrameSize(fFrameWidth, fFrameHeight);
        sprite->SetBlend(true);
    }
    // Appended either way, so frame numbers follow the order of the calls.
    vSprites.push_back(std::move(sprite));
    return ok;
}

CSprite* CSpriteSheet::Frame(int i)
{
    if (vSprites.empty())
        return &emptySprite;
    if (i < 0 || i >= GetCount())
        return vSprites[0].get();
    return vSprites[static_cast<size_t>(i)].get();
}

void CSpriteSheet::Clear()
{
    // Destroys the sprites, so pointers to them obtained from Frame must not be used afterwards.
    vSprites.clear();
}
