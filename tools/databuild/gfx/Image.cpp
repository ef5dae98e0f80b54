/*
 * Turns RGBA pixels into complete TGA or JPEG files held in memory, and edits pixel images in
 * place. The encoders only read their image and keep no state between calls. Pasting and colour
 * bleeding change the image passed in, so they have to run before it is encoded.
 */
#include "tools/databuild/gfx/Image.h"

#include <cstdio>
#include <cstdlib>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>

namespace databuild {

std::vector<uint8_t> EncodeTga32(const RgbaImage& image) {
    std::vector<uint8_t> out(18, 0);
    out[2] = 2;  // uncompressed true colour
    // Sizes are stored low byte first: a width of 640 (0x280) becomes 0x80, then 0x02.
    out[12] = static_cast<uint8_t>(image.iWidth);
    out[13] = static_cast<uint8_t>(image.iWidth >> 8);
    out[14] = static_cast<uint8_t>(image.iHeight);
    out[15] = static_cast<uint8_t>(image.iHeight >> 8);
    out[16] = 32;
    out[17] = 0x28;  // 8 alpha bits, top row first
    out.reserve(out.size() + image.vPixels.size());
    for (size_t i = 0; i + 3 < image.vPixels.size(); i += 4) {
        // TGA stores blue, green, red, alpha, so the red and blue bytes trade places.
        out.push_back(image.vPixels[i + 2]);
        out.push_back(image.vPixels[i + 1]);
        out.push_back(image.vPixels[i + 0]);
        out.push_back(image.vPixels[i + 3]);
    }
    return out;
}

std::vector<uint8_t> EncodeJpeg(const RgbaImage& image, int iQuality) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    // The standard error manager ends the process on a fatal libjpeg error, so no failure comes
    // back to the caller.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* pBuffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed; this
    // function then has to free it.
    jpeg_mem_dest(&info, &pBuffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.iWidth);
    info.image_height = static_cast<JDIMENSION>(image.iHeight);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, iQuality, TRUE);
    // The defaults subsample the chroma; equal factors for all three components keep it at full
    // resolution. This has to follow jpeg_set_defaults, which resets them.
    for (int c = 0; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.iWidth) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.iWidth; ++x) {
            const uint8_t* p = image.At(x, y);
            row[static_cast<size_t>(x) * 3 + 0] = p[0];
            row[static_cast<size_t>(x) * 3 + 1] = p[1];
            row[static_cast<size_t>(x) * 3 + 2] = p[2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Pointer and size are final only once jpeg_finish_compress has flushed the output.
    std::vector<uint8_t> out(pBuffer, pBuffer + size);
    jpeg_destroy_compress(&info);
    std::free(pBuffer);
    return out;
}

void Blit(RgbaImage& dst, const RgbaImage& src, int x, int y) {
    for (int j = 0; j < src.iHeight; ++j) {
        for (int i = 0; i < src.iWidth; ++i) {
            const int dx = x + i, dy = y + j;
            // The part of src that hangs over an edge is dropped, so x and y may be negative.
            if (dx < 0 || dy < 0 || dx >= dst.iWidth || dy >= dst.iHeight) continue;
            const uint8_t* s = src.At(i, j);
            uint8_t* d = dst.At(dx, dy);
            for (int k = 0; k < 4; ++k) d[k] = s[k];
        }
    }
}

void BleedColour(RgbaImage& image, int iPasses) {
    const int w = image.iWidth, h = image.iHeight;
    std::vector<uint8_t> known(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) known[static_cast<size_t>(y) * w + x] = image.At(x, y)[3] != 0;
    for (int pass = 0; pass < iPasses; ++pass) {
        // Pixels filled in this pass count as known only in the next one, so colour spreads at
        // most one pixel per pass whatever the scan order.
        std::vector<uint8_t> next = known;
        RgbaImage src = image;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (known[static_cast<size_t>(y) * w + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (!known[static_cast<size_t>(ny) * w + nx]) continue;
                        const uint8_t* p = src.At(nx, ny);
                        for (int k = 0; k < 3; ++k) sum[k] += p[k];
                        ++n;
                    }
                }
                if (n == 0) continue;
                uint8_t* d = image.At(x, y);
                // Adding n / 2 rounds to nearest: a sum of 301 over two neighbours gives 302 / 2 =
                // 151. Alpha stays 0, so the pixel remains invisible.
                for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
                next[static_cast<size_t>(y) * w + x] = 1;
            }
        }
        known.swap(next);
    }
}

}  // namespace databuild
