#pragma once
#include <cstdint>

#include "engine/gfx/CImageFormat.h"

class CFile;

// Truecolour TGA: uncompressed 24/32-bit (either row order), run-length encoded
// 24/32-bit, and uncompressed 16-bit.
class CImageFormatTga : public CImageFormat {
public:
    const char* GetExtension() override { return ".tga"; }
    int GetType() override { return 2; }
    bool SupportsExtension(const char* extension) override;
    bool Load(const char* path, CImage& image) override;
    const char* GetDescription() override { return "TGA Loader v1.00, 2004-09-23"; }

    // Decodes from an open file positioned at the header; path is for the log.
    bool Decode(CFile& file, const char* path, CImage& image);
};
