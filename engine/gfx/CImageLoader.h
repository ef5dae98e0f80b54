#pragma once
#include <memory>
#include <vector>

#include "engine/gfx/CImage.h"
#include "engine/gfx/CImageFormat.h"

// Decodes an image by name: the first of name + ".jpg" and name + ".tga" that exists.
class CImageLoader {
public:
    static CImageLoader* Instance();

    bool LoadImage(const char* name, CImage& image);

    int GetFormatCount() const { return static_cast<int>(vFormats.size()); }
    CImageFormat* GetFormat(int i) const { return vFormats[static_cast<size_t>(i)].get(); }

    CImageLoader();
    ~CImageLoader() = default;
    CImageLoader(const CImageLoader&) = delete;
    CImageLoader& operator=(const CImageLoader&) = delete;

private:
    std::vector<std::unique_ptr<CImageFormat>> vFormats;
};
