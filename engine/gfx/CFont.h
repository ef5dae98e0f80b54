#pragma once
#include <cstdint>

#include "engine/gfx/CTextures.h"

// What CFont::Init is given.
struct FontInfo {
    char szTextureName[255] = {};
    char szMetricsFile[255] = {};  // empty: no metrics, grid setting
    int iBaseWidth = 0;            // cell width the metrics are measured in
    int iBaseHeight = 0;
    int iColumns = 0;
    int iRows = 0;
    int iFirstChar = 0;
    uint8_t bBlend = 0;
};

// A bitmap font: a texture holding a grid of glyph cells and, optionally, a metrics
// file ("fontdata.dat": 256 records of four little-endian int16 - cell x, left,
// width, right) for proportional text. Without metrics, or while scaled, every
// character takes the same advance. A string is drawn as one batch of triangles.
class CFont {
public:
    static constexpr int METRICS_RECORDS = 256;
    static constexpr int METRICS_BYTES = METRICS_RECORDS * 4 * 2;

    CFont() = default;
    ~CFont();
    CFont(const CFont&) = delete;

    bool InitFromNames(const char* textureName, const char* metricsFile, int baseWidth, int baseHeight);
    bool Init(const FontInfo& info);
    void CopyFrom(const CFont& source);
    void SetScale(bool scaled, float scale);
    void SetCharSize(int width, int height);
    void ResetCharSize();
    void DrawText(const char* text, float x, float y);
    void DrawTextCentered(const char* text, float x, float y);
    void DrawTextCenteredWidth(const char* text, float x, float y, int width);
    void DrawTextRightWidth(const char* text, float x, float y, int width);
    void DrawInt(int value, float x, float y);
    void DrawIntRight(int value, float x, float y);
    int GetTextWidth(const char* text) const;

    bool IsReady() const { return bReady != 0; }
    bool IsProportional() const { return bProportional != 0; }
    bool IsScaled() const { return bScaled != 0; }
    bool IsCopy() const { return bIsCopy != 0; }
    bool IsAdditive() const { return bAdditive != 0; }
    float GetScale() const { return fScale; }
    int GetCharWidth() const { return iCharWidth; }
    int GetCharHeight() const { return iCharHeight; }
    int GetDefaultCharWidth() const { return iDefaultCharWidth; }
    int GetDefaultCharHeight() const { return iDefaultCharHeight; }
    float GetK() const { return fK; }
    const TextureHandle& GetTexture() const { return texture; }
    const FontInfo& GetInfo() const { return info; }

private:
    CFont& operator=(const CFont&) = default;

    void BeginDraw();
    void EndDraw();
    void EmitGlyph(int code);
    void DrawTextProportional(const char* text, float x, float y);
    bool LoadMetrics(const char* fileName);

    uint8_t bIsCopy = 0;
    uint8_t bDrawing = 0;
    TextureHandle texture;
    FontInfo info;
    uint8_t bReady = 0;
    int iGlyphCount = 0;
    float fCellU = 0.0f;
    float fCellV = 0.0f;
    uint8_t bProportional = 0;
    int16_t aiMetrics[METRICS_RECORDS][4] = {};
    float afMetrics[METRICS_RECORDS][4] = {};
    uint8_t bScaled = 0;
    float fScale = 0.0f;
    float afQuad[8] = {};  // u left, v top, u right, v bottom, x left, x right, y top, y bottom
    int iDefaultCharWidth = 0;
    int iDefaultCharHeight = 0;
    int iCharWidth = 0;
    int iCharHeight = 0;
    float fK = 1.0f;
    uint8_t bAdditive = 0;
};
