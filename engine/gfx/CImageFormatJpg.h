#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/gfx/CImageFormat.h"

struct jpeg_common_struct;
struct jpeg_decompress_struct;

// Colour JPEG through libjpeg, decoded from the whole file held in memory.
class CImageFormatJpg : public CImageFormat {
public:
    // Largest JPEG file read into memory.
    static constexpr int MAX_FILE_BYTES = 64 * 1024 * 1024;

    const char* GetExtension() override { return ".jpg"; }
    int GetType() override { return 1; }
    bool SupportsExtension(const char* extension) override;
    bool Load(const char* path, CImage& image) override;
    const char* GetDescription() override { return "JPG Loader v1.00, 2004-11-13"; }

    // Decodes size bytes of JPEG data; path is for the log.
    bool Decode(const uint8_t* data, size_t size, const char* path, CImage& image);

    // The routines handed to the library.
    static void ErrorExit(jpeg_common_struct* info);
    static void InitSource(jpeg_decompress_struct* info);
    static int FillInputBuffer(jpeg_decompress_struct* info);
    static void SkipInputData(jpeg_decompress_struct* info, long count);
};
