// Feeds arbitrary bytes to the TGA reader as a file.
#include <cstddef>
#include <cstdint>

#include "engine/core/CLog.h"
#include "engine/core/CMemory.h"
#include "engine/gfx/CImageFormatTga.h"
#include "tests/engine/gfx/GfxTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = [] {
        CLog::Instance()->SetEnabled(false);
        return true;
    }();
    (void)quiet;
    gfxtest::MemoryFile file(gfxtest::Bytes(data, data + size));
    CImageFormatTga tga;
    CImage image;
    if (tga.Decode(file, "fuzz.tga", image)) {
        // Touch the last byte: the buffer must hold the whole picture.
        size_t bytes = static_cast<size_t>(image.iWidth) * image.iHeight * image.iBytesPerPixel;
        volatile uint8_t last = image.pPixels[bytes - 1];
        (void)last;
    }
    CMemory::Instance()->Free(image.pPixels);
    return 0;
}
