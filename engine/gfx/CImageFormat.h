#pragma once
#include "engine/gfx/CImage.h"

// One image file format the loader understands.
class CImageFormat {
public:
    virtual ~CImageFormat() = default;
    // The file name extension, with the dot.
    virtual const char* GetExtension() = 0;
    virtual int GetType() = 0;
    // True for the format's extension (without the dot) in lower or upper case.
    virtual bool SupportsExtension(const char* extension) = 0;
    // Decodes the file; on false the image holds no pixels.
    virtual bool Load(const char* path, CImage& image) = 0;
    virtual const char* GetDescription() = 0;
};
