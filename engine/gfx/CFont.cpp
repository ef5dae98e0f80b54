/*
 * Draws text from a texture divided into equal glyph cells. Init loads the texture, derives the
 * cell sizes and tries the metrics; DrawText then takes either the grid path or the proportional
 * one. Both open a batch with BeginDraw, fill afQuad and call EmitGlyph for each character they
 * draw, and send the batch with EndDraw. GetTextWidth follows the same advance rules, which the
 * centred and right-aligned calls rely on. A copied font shares its source's texture without
 * owning it, so the source must outlive the copy's drawing.
 */
#include "engine/gfx/CFont.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"
#include "engine/gfx/CGfxOGL.h"

namespace {

// Cuts a long name to size - 1 characters and still terminates it; null becomes an empty name.
void CopyName(char* to, size_t size, const char* from)
{
    std::snprintf(to, size, "%s", from ? from : "");
}

// Metric units times k, cut towards zero.
int Trunc(float value)
{
    return static_cast<int>(value);
}

}  // namespace

CFont::~CFont()
{
    // Only the owner deletes the texture; a serial of 0 means none was loaded.
    if (!bIsCopy && texture.serial != 0)
        g_pTextures->DeleteTexture(texture);
}

bool CFont::InitFromNames(const char* textureName, const char* metricsFile, int baseWidth, int baseHeight)
{
    FontInfo description;
    CopyName(description.szTextureName, sizeof(description.szTextureName), textureName);
    CopyName(description.szMetricsFile, sizeof(description.szMetricsFile), metricsFile);
    description.iBaseWidth = baseWidth;
    description.iBaseHeight = baseHeight;
    // 16 x 16 cells starting at character 0 give a cell to each of the 256 byte values.
    description.iColumns = 16;
    description.iRows = 16;
    description.iFirstChar = 0;
    description.bBlend = 1;
    return Init(description);
}

bool CFont::Init(const FontInfo& description)
{
    info = description;
    // The caller's arrays may be full to the last byte, so both names are terminated before they
    // are used as strings.
    info.szTextureName[sizeof(info.szTextureName) - 1] = '\0';
    info.szMetricsFile[sizeof(info.szMetricsFile) - 1] = '\0';
    g_pLog->Printf("CFont::Init %s", info.szTextureName);
    // A grid needs at least one cell each way.
    if (info.iColumns < 1)
        info.iColumns = 1;
    if (info.iRows < 1)
        info.iRows = 1;
    // Cell size in texture coordinates: 16 columns give 0.0625.
    fCellU = 1.0f / static_cast<float>(info.iColumns);
    fCellV = 1.0f / static_cast<float>(info.iRows);
    iGlyphCount = info.iColumns * info.iRows;

    texture = g_pTextures->LoadTexture(info.szTextureName, 0);
    bReady = texture.serial != 0 ? 1 : 0;
    const TextureRecord* record = g_pTextures->Lookup(texture);
    iDefaultCharWidth = iCharWidth = record->iWidth / info.iColumns;
    iDefaultCharHeight = iCharHeight = record->iHeight / info.iRows;
    // Pixels per metric unit: a 32 pixel cell measured in a base width of 16 gives 2. A base width
    // of 0 gives 0 instead of a division by zero.
    fK = info.iBaseWidth != 0 ? static_cast<float>(iCharWidth) / static_cast<float>(info.iBaseWidth) : 0.0f;

    // Cleared first, so a failed or absent metrics file leaves the grid setting even on a second
    // Init.
    bProportional = 0;
    if (info.szMetricsFile[0] != '\0' && !LoadMetrics(info.szMetricsFile))
        g_pLog->Printf("CFont::Init Load font info data FAILED, filename: %s", info.szMetricsFile);
    return true;
}

// All 256 records or none: a short file leaves the font on the grid setting.
bool CFont::LoadMetrics(const char* fileName)
{
    CFile* file = g_pFileManager->OpenFile(fileName, FILEMODE_READ);
    if (!file)
        return false;
    uint8_t bytes[METRICS_BYTES];
    // The size is tested before reading; bytes beyond the 2048 needed are ignored. The tables are
    // filled only after the whole read succeeded.
    bool ok = file->GetSize() >= METRICS_BYTES && file->Read(bytes, METRICS_BYTES);
    g_pFileManager->CloseFile(file);
    if (!ok)
        return false;
    // Base width times columns is the texture's width in metric units. With 16 and 16, a metric of
    // 40 becomes 40 / 256 = 0.15625. Init must have set info before this.
    float toTexture = info.iBaseWidth != 0 ? 1.0f / static_cast<float>(info.iBaseWidth * info.iColumns) : 0.0f;
    for (int i = 0; i < METRICS_RECORDS; ++i)
        for (int f = 0; f < 4; ++f) {
            aiMetrics[i][f] = filefields::GetI16(bytes + (i * 4 + f) * 2);
            afMetrics[i][f] = static_cast<float>(aiMetrics[i][f]) * toTexture;
        }
    bProportional = 1;
    return true;
}

void CFont::CopyFrom(const CFont& source)
{
    // Copying onto itself would mark the owner as a copy, and its texture would no longer be
    // deleted.
    if (this == &source)
        return;
    *this = source;
    // Must follow the assignment, which brings over the source's own flag.
    bIsCopy = 1;
}

void CFont::SetScale(bool scaled, float scale)
{
    bScaled = scaled ? 1 : 0;
    fScale = scale;
}

void CFont::SetCharSize(int width, int height)
{
    if (width == iCharWidth && height == iCharHeight)
        return;
    iCharWidth = width;
    iCharHeight = height;
    // fK follows the width, so proportional glyphs and advances resize with the cell. The height
    // has no part in it.
    fK = info.iBaseWidth != 0 ? static_cast<float>(width) / static_cast<float>(info.iBaseWidth) : 0.0f;
}

void CFont::ResetCharSize()
{
    SetCharSize(iDefaultCharWidth, iDefaultCharHeight);
}

// Prepares the state for one batch and opens it; the texture and blending set here hold for the
// whole string. Begin resets the vertex counters, so this must not be called while another batch
// is being filled.
void CFont::BeginDraw()
{
    CGfxOGL* gfx = g_pGfx;
    bDrawing = 1;
    gfx->EnsureTransforms();
    g_pTextures->Bind(texture);
    if (info.bBlend) {
        gfx->Enable(GL_BLEND);
        gfx->BlendFunc(GL_SRC_ALPHA, bAdditive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gfx->Disable(GL_BLEND);
    }
    gfx->Disable(GL_DEPTH_TEST);
    gfx->Begin(GL_TRIANGLES);
}

void CFont::EndDraw()
{
    bDrawing = 0;
    g_pGfx->End();
}

// Emits the current quad as two triangles, every corner half a pixel up and left.
void CFont::EmitGlyph(int)
{
    CGfxOGL* gfx = g_pGfx;
    const float uL = afQuad[0], vT = afQuad[1], uR = afQuad[2], vB = afQuad[3];
    // Both edges move together, so the size is kept: a 16 pixel glyph at x = 100 spans 99.5 to
    // 115.5.
    const float xL = afQuad[4] - 0.5f, xR = afQuad[5] - 0.5f, yT = afQuad[6] - 0.5f, yB = afQuad[7] - 0.5f;
    gfx->TexCoord2f(uL, vT);
    gfx->Vertex2f(xL, yT);
    gfx->TexCoord2f(uL, vB);
    gfx->Vertex2f(xL, yB);
    gfx->TexCoord2f(uR, vB);
    gfx->Vertex2f(xR, yB);
    gfx->TexCoord2f(uR, vT);
    gfx->Vertex2f(xR, yT);
    gfx->TexCoord2f(uL, vT);
    gfx->Vertex2f(xL, yT);
    gfx->TexCoord2f(uR, vB);
    gfx->Vertex2f(xR, yB);
}

void CFont::DrawText(const char* text, float x, float y)
{
    if (!bReady || !text)
        return;
    if (bProportional && !bScaled) {
        DrawTextProportional(text, x, y);
        return;
    }
    BeginDraw();
    for (int i = 0; text[i] != '\0'; ++i) {
        // Where char is signed, bytes above 127 would otherwise be negative and fail the range
        // test.
        int code = static_cast<unsigned char>(text[i]);
        if (code < info.iFirstChar || code >= info.iFirstChar + iGlyphCount)
            continue;
        // The place comes from the index in the string, so a character outside the grid leaves a
        // gap one cell wide.
        int offset = iCharWidth * i;
        float xLeft = bScaled ? x + static_cast<float>(offset) * fScale : x + static_cast<float>(offset);
        int index = code - info.iFirstChar;
        // With 16 columns and first character 0, code 65 is column 1, row 4: u starts at 0.0625
        // and, with 16 rows, v at 0.25.
        int column = index % info.iColumns;
        int row = index / info.iColumns;
        afQuad[0] = static_cast<float>(column) * fCellU;
        afQuad[1] = static_cast<float>(row) * fCellV;
        afQuad[2] = afQuad[0] + fCellU;
        afQuad[3] = afQuad[1] + fCellV;
        afQuad[4] = xLeft;
        afQuad[5] = xLeft + static_cast<float>(iCharWidth);
        afQuad[6] = y;
        afQuad[7] = y + static_cast<float>(iCharHeight);
        EmitGlyph(code);
    }
    EndDraw();
}

void CFont::DrawTextProportional(const char* text, float x, float y)
{
    BeginDraw();
    int pen = 0;
    for (int i = 0; text[i] != '\0'; ++i) {
        int code = static_cast<unsigned char>(text[i]);
        int j = code - info.iFirstChar;
        // A grid may have more cells than the 256 metric records, hence the third test. Skipped
        // characters do not move the pen, unlike on the grid path.
        if (code < info.iFirstChar || code >= info.iFirstChar + iGlyphCount || j >= METRICS_RECORDS)
            continue;
        const int16_t* m = aiMetrics[j];
        const float* f = afMetrics[j];
        int row = j / info.iColumns;
        // The quad covers only the glyph's own width: the left metric is skipped in the texture
        // and added to the screen position below.
        afQuad[0] = f[0] + f[1];
        afQuad[2] = afQuad[0] + f[2];
        afQuad[1] = static_cast<float>(row) * fCellV;
        afQuad[3] = afQuad[1] + fCellV;
        afQuad[4] = x + static_cast<float>(pen + Trunc(static_cast<float>(m[1]) * fK));
        afQuad[5] = afQuad[4] + static_cast<float>(Trunc(static_cast<float>(m[2]) * fK));
        afQuad[6] = y;
        afQuad[7] = y + static_cast<float>(iCharHeight);
        EmitGlyph(code);
        // The sum is cut once, not metric by metric. With left 1, width 5, right 1 and fK 1.5, the
        // glyph starts at 1, is 7 wide and advances 10.
        pen += Trunc(static_cast<float>(m[1] + m[2] + m[3]) * fK);
    }
    EndDraw();
}

int CFont::GetTextWidth(const char* text) const
{
    if (!text)
        return 0;
    int length = static_cast<int>(std::strlen(text));
    // Scaling is tested first because it overrides the metrics, as in DrawText. Three 16 pixel
    // characters at 0.7 give 33.6, rounded to 34.
    if (bScaled)
        return static_cast<int>(std::lround(static_cast<double>(static_cast<float>(length * iCharWidth) * fScale)));
    if (!bProportional)
        return length * iCharWidth;
    int width = 0;
    for (int i = 0; i < length; ++i) {
        int code = static_cast<unsigned char>(text[i]);
        int j = code - info.iFirstChar;
        if (code < info.iFirstChar || code >= info.iFirstChar + iGlyphCount || j >= METRICS_RECORDS)
            continue;
        // Cut per character to match the pen: two advances of 10.5 make 20, not 21.
        width += Trunc(static_cast<float>(aiMetrics[j][1] + aiMetrics[j][2] + aiMetrics[j][3]) * fK);
    }
    return width;
}

void CFont::DrawTextCentered(const char* text, float x, float y)
{
    // The half is a whole number: a width of 21 moves the text 10 pixels left.
    DrawText(text, x - static_cast<float>(GetTextWidth(text) / 2), y);
}

void CFont::DrawTextCenteredWidth(const char* text, float x, float y, int width)
{
    DrawText(text, x - static_cast<float>(width / 2), y);
}

void CFont::DrawTextRightWidth(const char* text, float x, float y, int width)
{
    DrawText(text, x - static_cast<float>(width), y);
}

void CFont::DrawInt(int value, float x, float y)
{
    // Enough for the longest 32-bit value, "-2147483648", and its terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    DrawText(text, x, y);
}

void CFont::DrawIntRight(int value, float x, float y)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    DrawText(text, x - static_cast<float>(GetTextWidth(text)), y);
}
