#pragma once
#include <cstdint>

// A decoded image: rows from the top down, each pixel red, green, blue and, with 4
// bytes per pixel, alpha. The pixels come from CMemory and are freed by whoever asked
// for the image, not by the destructor.
class CImage {
public:
    virtual ~CImage() = default;

    uint8_t* pPixels = nullptr;
    int iBytesPerPixel = 0;
    int iWidth = 0;
    int iHeight = 0;
};

// Largest image the loaders accept, in pixels (8192 x 8192).
constexpr long long MAX_IMAGE_PIXELS = 8192LL * 8192LL;
