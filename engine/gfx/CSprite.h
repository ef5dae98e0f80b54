/*
 * Declares a textured quad in two parts: CSprite holds placement, angle and the current texture
 * rectangle, while SpriteData holds size, blending and the frame grid. The sprite creates that
 * block on loading and, with copying disabled, is the one that deletes it.
 */
#pragma once
#include <cstdint>

#include "engine/gfx/CTextures.h"

// Size, blending and frame grid of one sprite.
struct SpriteData {
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    // Halves of the size, kept in step by CSprite::SetSize for drawing centred corners.
    float fHalfWidth = 0.0f;
    float fHalfHeight = 0.0f;
    // Off by default, so the factors below take effect only after SetBlend(true).
    uint8_t bBlend = 0;
    int iSrcFactor = 770;   // GL_SRC_ALPHA
    int iDestFactor = 771;  // GL_ONE_MINUS_SRC_ALPHA
    uint8_t bCentered = 0;
    uint8_t uReserved = 0;
    // Zero columns mean no grid, and SetFrame then ignores its argument.
    int iColumns = 0;
    int iRows = 0;
    float fUStep = 0.0f;
    float fVStep = 0.0f;
    // Texture coordinates of the corner of frame 0, added to each cell; non-zero for a region
    // inside an atlas.
    float fUOrigin = 0.0f;
    float fVOrigin = 0.0f;
};

// A textured quad: a whole texture, a rectangle of an atlas or one cell of a grid of
// frames, drawn at a position, optionally centred and rotated.
class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    virtual void Update(int32_t) {}

    bool Load(const char* textureName);
    bool CreateFromTexture(TextureHandle handle, float w, float h, float uMin, float vMin, float uMax, float vMax);
    void Draw();
    void SetPosition(float x, float y);
    void SetPositionInt(int x, int y);
    void SetPositionXYZ(float x, float y, float z);
    void MoveBy(float dx, float dy);
    void SetSize(float w, float h);
    void SetSizeInt(int w, int h);
    void SetCentered();
    void SetAngle(float degrees);
    void SetBlend(bool blend);
    void SetBlendFunc(int sourceFactor, int destinationFactor);
    void SetTexRect(float uMin, float vMin, float uMax, float vMax);
    void SetFrameGrid(int columns, int rows, float uStep, float vStep);
    void SetFrameSize(float frameWidth, float frameHeight);
    void SetFrame(int n);
    int GetFrameCount() const;

    // Read access for the owners.
    const TextureHandle& GetTexture() const { return texture; }
    const SpriteData* GetData() const { return pData; }
    float GetX() const { return fX; }
    float GetY() const { return fY; }
    float GetZ() const { return fZ; }
    float GetAngle() const { return fAngle; }
    bool IsRotated() const { return bRotate != 0; }
    int GetFrame() const { return iFrame; }
    float GetWidth() const { return pData ? pData->fWidth : 0.0f; }
    float GetHeight() const { return pData ? pData->fHeight : 0.0f; }
    float GetUMin() const { return fUMin; }
    float GetUMax() const { return fUMax; }
    float GetVMin() const { return fVMin; }
    float GetVMax() const { return fVMax; }
    bool OwnsTexture() const { return bOwnsTexture != 0; }

private:
    void NewData();

    TextureHandle texture;
    CSprite* pParent = nullptr;
    // Set together with pData in NewData; the destructor deletes the block only when this is set.
    uint8_t bOwnsData = 0;
    // Cleared by CreateFromTexture, which borrows its texture.
    uint8_t bOwnsTexture = 1;
    SpriteData* pData = nullptr;
    float fX = 0.0f;
    float fY = 0.0f;
    float fZ = 0.0f;
    uint8_t bRotate = 0;
    float fAngle = 0.0f;
    // No frame chosen yet; -1 keeps the first SetFrame(0) from looking like a repeat.
    int iFrame = -1;
    // The whole texture until a frame or rectangle is set.
    float fUMin = 0.0f;
    float fUMax = 1.0f;
    float fVMin = 0.0f;
    float fVMax = 1.0f;
};
