/*
 * Keeps a sprite's position, angle and texture rectangle, and draws them as one quad. Load or
 * CreateFromTexture must come first: they create the SpriteData block, and until then the setters
 * that need it return without effect. The frame functions cut the texture into a grid, and
 * SetFrame turns a frame number into the texture rectangle that Draw sends with the corners. Draw
 * sets the depth test, blending, texture and transform itself on each call.
 */
#include "engine/gfx/CSprite.h"

#include <cmath>

#include "engine/core/EngineServices.h"
#include "engine/gfx/CGfxOGL.h"

namespace {

// Cells of `size` that fit `frame`, to the nearest integer with halves away from
// zero; 0 when none fit or the sizes are unusable.
int CellCount(float size, float frame)
{
    double cells = static_cast<double>(size) / static_cast<double>(frame);
    // Written as a negation so that a NaN from 0 / 0 also gives 0. A size of 100 with a frame of
    // 32 makes 3.125 cells and returns 3.
    if (!(cells >= 0.5) || cells > 1.0e6)
        return 0;
    return static_cast<int>(std::lround(cells));
}

}  // namespace

CSprite::CSprite() = default;

CSprite::~CSprite()
{
    if (bOwnsData)
        delete pData;
    pData = nullptr;
    if (bOwnsTexture)
        g_pTextures->DeleteTexture(texture);
}

// Replaces the block with one of default values, so size, centring, blending and grid have to be
// set again after each load.
void CSprite::NewData()
{
    if (bOwnsData)
        delete pData;
    pData = new SpriteData();
    bOwnsData = 1;
}

bool CSprite::Load(const char* textureName)
{
    texture = g_pTextures->LoadTexture(textureName, 0);
    bOwnsTexture = 1;
    NewData();
    if (texture.serial == 0)
        return false;
    const TextureRecord* record = g_pTextures->Lookup(texture);
    SetSize(static_cast<float>(record->iWidth), static_cast<float>(record->iHeight));
    return true;
}

bool CSprite::CreateFromTexture(TextureHandle handle, float w, float h, float uMin, float vMin, float uMax,
                                float vMax)
{
    texture = handle;
    // The texture stays the caller's, so the destructor must not delete it.
    bOwnsTexture = 0;
    NewData();
    if (handle.serial == 0)
        return false;
    SetSize(w, h);
    // The origins go in before SetFrameGrid, whose SetFrame(0) adds them to the texture rectangle.
    pData->fUOrigin = uMin;
    pData->fVOrigin = vMin;
    SetFrameGrid(1, 1, uMax - uMin, vMax - vMin);
    return true;
}

void CSprite::Draw()
{
    if (!pData)
        return;  // nothing to draw before Load or CreateFromTexture
    CGfxOGL* gfx = g_pGfx;
    gfx->Disable(GL_DEPTH_TEST);
    gfx->EnsureTransforms();
    if (pData->bBlend) {
        gfx->Enable(GL_BLEND);
        gfx->BlendFunc(pData->iSrcFactor, pData->iDestFactor);
    } else {
        gfx->Disable(GL_BLEND);
    }
    g_pTextures->Bind(texture);
    gfx->ResetTransform();
    float x = fX, y = fY, z = fZ;
    if (pParent) {
        x += pParent->fX;
        y += pParent->fY;
        z += pParent->fZ;
    }
    gfx->Translatef(x - 0.5f, y - 0.5f, z);
    // The angle turns the quad about its local origin: its middle when centred, otherwise its
    // top-left corner.
    if (bRotate)
        gfx->Rotatef(fAngle, 0.0f, 0.0f, 1.0f);
    gfx->Begin(GL_TRIANGLE_STRIP);
    if (pData->bCentered) {
        gfx->TexCoord2f(fUMin, fVMin);
        gfx->Vertex2f(-pData->fHalfWidth, -pData->fHalfHeight);
        gfx->TexCoord2f(fUMin, fVMax);
        gfx->Vertex2f(-pData->fHalfWidth, pData->fHalfHeight);
        gfx->TexCoord2f(fUMax, fVMin);
        gfx->Vertex2f(pData->fHalfWidth, -pData->fHalfHeight);
        gfx->TexCoord2f(fUMax, fVMax);
        gfx->Vertex2f(pData->fHalfWidth, pData->fHalfHeight);
    } else {
        gfx->TexCoord2f(fUMin, fVMin);
        gfx->Vertex2f(0.0f, 0.0f);
        gfx->TexCoord2f(fUMin, fVMax);
        gfx->Vertex2f(0.0f, pData->fHeight);
        gfx->TexCoord2f(fUMax, fVMin);
        gfx->Vertex2f(pData->fWidth, 0.0f);
        gfx->TexCoord2f(fUMax, fVMax);
        gfx->Vertex2f(pData->fWidth, pData->fHeight);
    }
    gfx->End();
    gfx->ResetTransform();
}

void CSprite::SetPosition(float x, float y)
{
    fX = x;
    fY = y;
}

void CSprite::SetPositionInt(int x, int y)
{
    SetPosition(static_cast<float>(x), static_cast<float>(y));
}

void CSprite::SetPositionXYZ(float x, float y, float z)
{
    fX = x;
    fY = y;
    fZ = z;
}

void CSprite::MoveBy(float dx, float dy)
{
    fX += dx;
    fY += dy;
}

void CSprite::SetSize(float w, float h)
{
    if (!pData)
        return;
    pData->fWidth = w;
    pData->fHeight = h;
    pData->fHalfWidth = w * 0.5f;
    pData->fHalfHeight = h * 0.5f;
}

void CSprite::SetSizeInt(int w, int h)
{
    SetSize(static_cast<float>(w), static_cast<float>(h));
}

void CSprite::SetCentered()
{
    if (pData)
        pData->bCentered = 1;
}

void CSprite::SetAngle(float degrees)
{
    fAngle = degrees;
    // Angles within 0.00001 degrees of zero count as none, which lets Draw leave out the Rotatef
    // call.
    bRotate = (degrees >= 1e-5f || degrees <= -1e-5f) ? 1 : 0;
}

void CSprite::SetBlend(bool blend)
{
    if (pData)
        pData->bBlend = blend ? 1 : 0;
}

void CSprite::SetBlendFunc(int sourceFactor, int destinationFactor)
{
    if (!pData)
        return;
    pData->iSrcFactor = sourceFactor;
    pData->iDestFactor = destinationFactor;
}

void CSprite::SetTexRect(float uMin, float vMin, float uMax, float vMax)
{
    fUMin = uMin;
    fVMin = vMin;
    fUMax = uMax;
    fVMax = vMax;
}

void CSprite::SetFrameGrid(int columns, int rows, float uStep, float vStep)
{
    if (!pData)
        return;
    pData->iColumns = columns;
    pData->iRows = rows;
    pData->fUStep = uStep;
    pData->fVStep = vStep;
    SetFrame(0);
}

void CSprite::SetFrameSize(float frameWidth, float frameHeight)
{
    if (!pData || !(frameWidth > 0.0f) || !(frameHeight > 0.0f))
        return;  // a frame of no size cuts no cells
    // Counted from the current size before SetSize overwrites it with the frame size. A 128 x 64
    // sheet with 32 x 32 frames gives 4 columns, 2 rows and steps of 0.25 and 0.5.
    int columns = CellCount(pData->fWidth, frameWidth);
    int rows = CellCount(pData->fHeight, frameHeight);
    if (columns <= 0 || rows <= 0) {
        // No whole cell fits: no grid rather than infinite steps.
        pData->iColumns = pData->iRows = 0;
        pData->fUStep = pData->fVStep = 0.0f;
    } else {
        pData->iColumns = columns;
        pData->iRows = rows;
        pData->fUStep = 1.0f / static_cast<float>(columns);
        pData->fVStep = 1.0f / static_cast<float>(rows);
    }
    SetSize(frameWidth, frameHeight);
    SetFrame(0);
}

void CSprite::SetFrame(int n)
{
    // Numbers outside the grid leave the frame as it is; the column test also keeps the division
    // below from dividing by zero.
    if (!pData || pData->iColumns <= 0 || n == iFrame || n < 0 || n >= GetFrameCount())
        return;
    iFrame = n;
    // Frames run left to right, then down. With 4 columns and steps of 0.25, frame 6 is column 2,
    // row 1, so u runs from 0.5 to 0.75 and v from 0.25 to 0.5, plus the origins.
    int column = n % pData->iColumns;
    int row = n / pData->iColumns;
    fUMin = static_cast<float>(column) * pData->fUStep + pData->fUOrigin;
    fUMax = fUMin + pData->fUStep;
    fVMin = static_cast<float>(row) * pData->fVStep + pData->fVOrigin;
    fVMax = fVMin + pData->fVStep;
}

int CSprite::GetFrameCount() const
{
    if (!pData)
        return 1;
    return pData->iColumns * pData->iRows;
}
