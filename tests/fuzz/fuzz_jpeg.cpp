// Feeds the JPEG reader's in-memory decoder arbitrary bytes, and - since random
// bytes seldom get past the first marker - a small valid JPEG changed by the input:
// each pair of input bytes moves a position forward and flips bits there, and the
// first byte may cut the file short.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/CLog.h"
#include "engine/core/CMemory.h"
#include "engine/gfx/CImageFormatJpg.h"
#include "tests/engine/gfx/JpegTestSupport.h"

namespace {

const gfxtest::Bytes& Seed()
{
    static const gfxtest::Bytes seed = gfxtest::EncodeJpeg(
        24, 16, JCS_RGB, 3, [](int x, int y, int c) { return static_cast<uint8_t>(x * 9 + y * 5 + c * 80); }, 75);
    return seed;
}

void Decode(const uint8_t* data, size_t size)
{
    CImageFormatJpg jpg;
    CImage image;
    if (jpg.Decode(data, size, "fuzz.jpg", image)) {
        size_t bytes = static_cast<size_t>(image.iWidth) * image.iHeight * 3;
        volatile uint8_t last = image.pPixels[bytes - 1];
        (void)last;
    }
    CMemory::Instance()->Free(image.pPixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        CLog::Instance()->SetEnabled(false);
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    if (data[0] & 1) {
        Decode(data + 1, size - 1);
        return 0;
    }
    gfxtest::Bytes file = Seed();
    size_t position = 0;
    for (size_t i = 1; i + 1 < size; i += 2) {
        position = (position + data[i]) % file.size();
        file[position] ^= data[i + 1];
    }
    if (data[0] & 2)
        file.resize(file.size() * (data[0] >> 2) / 64 + 1);
    Decode(file.data(), file.size());
    return 0;
}
