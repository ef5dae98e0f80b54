/*
 * Decodes a JPEG held in memory with libjpeg into rows of three bytes per pixel. Load reads the
 * whole file and passes it to Decode, which gives the library its own data source and error
 * manager. Fatal library errors leave through ErrorExit and longjmp back into Decode, which cleans
 * up and returns false. On success the pixels, allocated from g_pMemory, belong to the caller.
 */
#include "engine/gfx/CImageFormatJpg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "engine/core/CMemory.h"
#include "engine/files/CFileManager.h"

namespace {

// The error manager with the way back out of the library, and what must be freed
// when it is taken.
struct JpegErrorContext {
    // Must stay the first member: ErrorExit turns the library's pointer to it into a pointer to
    // the whole context.
    jpeg_error_mgr manager;
    jmp_buf jump;
    char szMessage[256];
    uint8_t* pPixels;
};

// Warnings are not printed.
void SilentOutput(j_common_ptr) {}

const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};

}  // namespace

// Mixed case such as "Jpg" is not accepted.
bool CImageFormatJpg::SupportsExtension(const char* extension)
{
    return extension && (std::strcmp(extension, "jpg") == 0 || std::strcmp(extension, "JPG") == 0);
}

void CImageFormatJpg::ErrorExit(jpeg_common_struct* info)
{
    // libjpeg requires that error_exit never returns, hence the jump. Its messages are at most 200
    // characters long, so the 256 byte buffer holds them.
    auto* context = reinterpret_cast<JpegErrorContext*>(info->err);
    (*info->err->format_message)(info, context->szMessage);
    std::longjmp(context->jump, 1);
}

// Nothing to prepare: Decode sets the data pointer and byte count itself.
void CImageFormatJpg::InitSource(jpeg_decompress_struct*) {}

// The whole file is in memory: when it is used up the data ends with an end-of-image
// marker, so a cut-off file decodes as if it were complete.
int CImageFormatJpg::FillInputBuffer(jpeg_decompress_struct* info)
{
    info->src->next_input_byte = kEndOfImage;
    info->src->bytes_in_buffer = sizeof(kEndOfImage);
    return TRUE;
}

void CImageFormatJpg::SkipInputData(jpeg_decompress_struct* info, long count)
{
    if (count <= 0)
        return;
    // A skip that reaches or passes the end goes to the end marker instead: with 10 bytes left,
    // skipping 10 or more does so.
    if (static_cast<size_t>(count) < info->src->bytes_in_buffer) {
        info->src->next_input_byte += count;
        info->src->bytes_in_buffer -= static_cast<size_t>(count);
    } else {
        FillInputBuffer(info);
    }
}

namespace {
void TermSource(j_decompress_ptr) {}
}  // namespace

bool CImageFormatJpg::Load(const char* path, CImage& image)
{
    image.pPixels = nullptr;
    if (!path)
        path = "";
    CFile* file = g_pFileManager->OpenFile(path, FILEMODE_READ);
    if (!file) {
        g_pLog->Printf("CImageFormatJpg::Load FAILED couldn't open file: %s", path);
        return false;
    }
    // An empty file fails in the decoder like any other broken one, without a line.
    int size = file->GetSize();
    // Checked before the size is converted and used for the buffer, as a negative one would become
    // huge.
    if (size < 0 || size > MAX_FILE_BYTES) {
        g_pFileManager->CloseFile(file);
        g_pLog->Printf("CImageFormatJpg::Load FAILED bad file size: %s", path);
        return false;
    }
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    bool read = file->Read(buffer.data(), size);
    g_pFileManager->CloseFile(file);
    if (!read) {
        g_pLog->Printf("CImageFormatJpg::Load FAILED couldn't open file: %s", path);
        return false;
    }
    return Decode(buffer.data(), buffer.size(), path, image);
}

bool CImageFormatJpg::Decode(const uint8_t* data, size_t size, const char* path, CImage& image)
{
    image.pPixels = nullptr;
    if (!data || size == 0)
        return false;

    jpeg_decompress_struct info;
    JpegErrorContext context;
    context.pPixels = nullptr;
    context.szMessage[0] = '\0';
    // Fills in the default handlers, so the two replacements must come after it.
    info.err = jpeg_std_error(&context.manager);
    context.manager.error_exit = ErrorExit;
    context.manager.output_message = SilentOutput;

    // Set before the first library call that can fail, since a jump needs a valid target in a
    // function still running.
    if (setjmp(context.jump)) {
        // A fatal error inside the library: give back everything, no pixels.
        jpeg_destroy_decompress(&info);
        g_pMemory->Free(context.pPixels);
        image.pPixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&info);
    // Memory from the permanent pool lives until jpeg_destroy_decompress, which frees the source
    // along with the rest.
    auto* source = static_cast<jpeg_source_mgr*>(
        (*info.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info), JPOOL_PERMANENT, sizeof(jpeg_source_mgr)));
    source->init_source = InitSource;
    source->fill_input_buffer = FillInputBuffer;
    source->skip_input_data = SkipInputData;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = TermSource;
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
    info.src = source;

    jpeg_read_header(&info, TRUE);
    // Multiplied in 64 bits, since 65535 x 65535 overflows a signed 32-bit value. The limit is on
    // the area, so 8192 x 2048 still passes. It comes before the decoder allocates its working
    // buffers.
    if (static_cast<long long>(info.image_width) * info.image_height > MAX_IMAGE_PIXELS) {
        jpeg_destroy_decompress(&info);
        g_pLog->Printf("CImageFormatJpg::Load FAILED bad image size: %s", path);
        return false;
    }
    // Both settings influence the decoded pixel values and must be made between reading the header
    // and starting.
    info.dct_method = JDCT_FLOAT;
    info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&info);
    // The output sizes are read after jpeg_start_decompress, which settles them.
    image.iWidth = static_cast<int>(info.output_width);
    image.iHeight = static_cast<int>(info.output_height);

    if (info.out_color_space == JCS_GRAYSCALE) {
        jpeg_destroy_decompress(&info);
        g_pLog->Printf("CImageFormatJpg::Load FAILED Grayscale not supported: %s", path);
        return false;
    }
    if (info.output_components != 3) {
        // The pixels are three bytes each; CMYK and other layouts are refused.
        jpeg_destroy_decompress(&info);
        g_pLog->Printf("CImageFormatJpg::Load FAILED unsupported colour components %d: %s",
                                 info.output_components, path);
        return false;
    }

    // Rows are packed without padding: 640 pixels take 1920 bytes, and 480 such rows 921600.
    size_t rowBytes = static_cast<size_t>(image.iWidth) * 3;
    // Kept in the context so that the error branch can free it if a later row fails.
    context.pPixels = static_cast<uint8_t*>(g_pMemory->Alloc(rowBytes * image.iHeight));
    if (!context.pPixels) {
        jpeg_destroy_decompress(&info);
        g_pLog->Printf("CImageFormatJpg::Load FAILED out of memory: %s", path);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = context.pPixels + static_cast<size_t>(info.output_scanline) * rowBytes;
        // No row delivered means no progress, and the loop would otherwise not end.
        if (jpeg_read_scanlines(&info, &row, 1) == 0)
            break;
    }
    // This can still raise a fatal error, for instance when rows are left unread, so the image
    // gets the pixels only afterwards.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    image.pPixels = context.pPixels;
    image.iBytesPerPixel = 3;
    return true;
}
