#pragma once
// The bitmap font: a 512 x 512 texture of 16 x 16 cells of 32 x 32 pixels, cell i
// holding the Windows-1252 character i in white inside a dark outline, coverage in alpha,
// and the metrics file "fontdata.dat" measured from the rendered cells.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/databuild/gfx/Image.h"

namespace databuild {

namespace font {
constexpr int kCell = 32;
constexpr int kColumns = 16;
constexpr int kSize = kCell * kColumns;
}  // namespace font

// One record of "fontdata.dat", in pixels of a 32-pixel cell.
struct GlyphMetrics {
    int16_t iCellX = 0;  // left edge of the cell in the texture
    int16_t iLeft = 0;   // blank columns of the cell before the ink
    int16_t iWidth = 0;  // ink columns
    int16_t iRight = 0;  // what is left of the advance after the ink
};

struct FontArt {
    RgbaImage image;
    std::array<GlyphMetrics, 256> metrics{};
};

// The Unicode character of a Windows-1252 byte; 0 for the control bytes and the
// five bytes the code page leaves undefined.
uint32_t Cp1252ToUnicode(int iByte);

FontArt BuildFont();

// 256 records of four little-endian int16 values.
std::vector<uint8_t> EncodeFontMetrics(const std::array<GlyphMetrics, 256>& metrics);

}  // namespace databuild
