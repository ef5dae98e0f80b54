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

// Largest image the loaders accept: 4096 pixels each way, far above the game's largest
// picture (640 x 480), so a damaged size field cannot make them fill gigabytes.
constexpr int MAX_IMAGE_SIDE = 4096;
constexpr long long MAX_IMAGE_PIXELS = static_cast<long long>(MAX_IMAGE_SIDE) * MAX_IMAGE_SIDE;
