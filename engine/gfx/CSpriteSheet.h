#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/CSprite.h"

// A numbered set of sprites cut from one texture with a common frame size.
class CSpriteSheet {
public:
    CSpriteSheet() = default;
    virtual ~CSpriteSheet();
    CSpriteSheet(const CSpriteSheet&) = delete;
    CSpriteSheet& operator=(const CSpriteSheet&) = delete;

    void SetFrameSize(float w, float h);
    float GetFrameWidth() const { return fFrameWidth; }
    float GetFrameHeight() const { return fFrameHeight; }
    bool AddFrame(TextureHandle handle, float w, float h, float uMin, float vMin, float uMax, float vMax);
    int GetCount() const { return static_cast<int>(vSprites.size()); }
    // Sprite i, or the first sprite when i is out of range; for an empty sheet a
    // sprite without data, which draws nothing.
    CSprite* Frame(int i);
    void Clear();

private:
    float fFrameWidth = 16.0f;
    float fFrameHeight = 16.0f;
    std::vector<std::unique_ptr<CSprite>> vSprites;
    CSprite emptySprite;
};
