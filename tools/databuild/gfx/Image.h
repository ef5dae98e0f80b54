#pragma once
// Pixel images of the data builder and their file encoders.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace databuild {

// Rows from the top down, each pixel red, green, blue, alpha (not premultiplied).
struct RgbaImage {
    int iWidth = 0;
    int iHeight = 0;
    std::vector<uint8_t> vPixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : iWidth(w), iHeight(h), vPixels(static_cast<size_t>(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &vPixels[(static_cast<size_t>(y) * iWidth + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &vPixels[(static_cast<size_t>(y) * iWidth + x) * 4]; }
};

// Uncompressed 32-bit true-colour TGA (image type 2), first stored row on top.
std::vector<uint8_t> EncodeTga32(const RgbaImage& image);

// Baseline colour JPEG (alpha dropped) at the given quality, 4:4:4 sampling.
std::vector<uint8_t> EncodeJpeg(const RgbaImage& image, int iQuality);

// Copies `src` into `dst` with its top-left corner at (x, y); pixels are replaced.
void Blit(RgbaImage& dst, const RgbaImage& src, int x, int y);

// Gives fully transparent pixels the colour of their opaque neighbours, a few pixels
// deep, so that filtering at the edge of a picture never fetches an unrelated colour.
void BleedColour(RgbaImage& image, int iPasses);

}  // namespace databuild
