#pragma once
// Small JPEG files made with libjpeg's compressor for the decoder tests.
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

#include "tests/engine/gfx/GfxTestSupport.h"

namespace gfxtest {

// A w x h JPEG in the given colour space; pixel(x, y, c) gives each component.
inline Bytes EncodeJpeg(int width, int height, J_COLOR_SPACE space, int components,
                        const std::function<uint8_t(int, int, int)>& pixel, int quality = 100)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<size_t>(x) * components + c] = pixel(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Left half red, right half blue, in RGB.
inline Bytes TwoColourJpeg(int width, int height)
{
    return EncodeJpeg(width, height, JCS_RGB, 3, [width](int x, int, int c) -> uint8_t {
        bool left = x < width / 2;
        if (c == 0)
            return left ? 255 : 0;
        if (c == 2)
            return left ? 0 : 255;
        return 0;
    });
}

}  // namespace gfxtest
