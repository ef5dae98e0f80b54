/*
 * Reads a TGA header, picks one of three pixel decoders from it and fills a CImage with red,
 * green, blue[, alpha] bytes. Load opens and closes the file around Decode, which checks the
 * declared size before it allocates and zeroes the pixel block. The decoders share the file's read
 * position, so header, identification field and pixels must be read in that order. A decoder that
 * runs out of file just stops, and Decode still returns true.
 */
#include "engine/gfx/CImageFormatTga.h"

#include <cstring>

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "engine/core/CMemory.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"

namespace {

constexpr int TGA_HEADER_SIZE = 18;
constexpr int TGA_TYPE_RLE_TRUECOLOUR = 10;
constexpr int TGA_DESCRIPTOR_TOP_DOWN = 0x20;

// Stores a file pixel (blue, green, red[, alpha]) as red, green, blue[, alpha].
void StorePixel(uint8_t* to, const uint8_t* filePixel, int bytesPerPixel)
{
    to[0] = filePixel[2];
    to[1] = filePixel[1];
    to[2] = filePixel[0];
    if (bytesPerPixel == 4)
        to[3] = filePixel[3];
}

// Packets until every pixel is stored; a packet that would run past the last pixel
// is cut there, and a file that ends early leaves the rest of the pixels black.
void DecodeRle(CFile& file, uint8_t* pixels, size_t pixelCount, int bytesPerPixel)
{
    size_t stored = 0;
    uint8_t filePixel[4] = {};
    while (stored < pixelCount) {
        uint8_t header = 0;
        if (!file.Read(&header, 1))
            return;
        // A header below 128 announces header + 1 separate pixels, so 2 means three pixels read
        // one by one.
        if (header < 128) {
            for (int i = 0; i <= header && stored < pixelCount; ++i) {
                if (!file.Read(filePixel, bytesPerPixel))
                    return;
                StorePixel(pixels + stored * bytesPerPixel, filePixel, bytesPerPixel);
                ++stored;
            }
        } else {
            // From 128 up, one file pixel is repeated header - 127 times: 128 stores it once, 130
            // three times and 255 the most, 128 times.
            if (!file.Read(filePixel, bytesPerPixel))
                return;
            for (int i = 0; i < header - 127 && stored < pixelCount; ++i) {
                StorePixel(pixels + stored * bytesPerPixel, filePixel, bytesPerPixel);
                ++stored;
            }
        }
    }
}

// Reads each row straight into its final place and swaps red and blue there, so no row buffer is
// needed. In a bottom-up file of height 4 the first row read goes to row 3.
void DecodeTrueColour(CFile& file, uint8_t* pixels, int width, int height, int bytesPerPixel, bool topDown)
{
    size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    for (int n = 0; n < height; ++n) {
        uint8_t* row = pixels + static_cast<size_t>(topDown ? n : height - 1 - n) * rowBytes;
        bool ok = file.Read(row, static_cast<int>(rowBytes));
        for (size_t x = 0; x < rowBytes; x += bytesPerPixel) {
            uint8_t blue = row[x];
            row[x] = row[x + 2];
            row[x + 2] = blue;
        }
        // Tested after the swap, so that whatever a short last row did deliver is already in
        // red-first order.
        if (!ok)
            return;
    }
}

// Widens five bits per channel to eight by placing them in the top bits, with red from bits 10 to
// 14. 0x7FFF becomes 248, 248, 248, and the highest bit of the pair is dropped.
void Decode16(CFile& file, uint8_t* pixels, size_t pixelCount)
{
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t bytes[2];
        if (!file.Read(bytes, 2))
            return;
        unsigned v = filefields::GetU16(bytes);
        uint8_t* to = pixels + i * 3;
        to[0] = static_cast<uint8_t>((v >> 7) & 0xF8);
        to[1] = static_cast<uint8_t>((v >> 2) & 0xF8);
        to[2] = static_cast<uint8_t>((v & 0x1F) << 3);
    }
}

}  // namespace

bool CImageFormatTga::SupportsExtension(const char* extension)
{
    return extension && (std::strcmp(extension, "tga") == 0 || std::strcmp(extension, "TGA") == 0);
}

bool CImageFormatTga::Load(const char* path, CImage& image)
{
    CFile* file = g_pFileManager->OpenFile(path ? path : "", FILEMODE_READ);
    if (!file) {
        g_pLog->Printf("CImageFormatTga::Load FAILED couldn't open file: %s", path ? path : "");
        return false;
    }
    bool ok = Decode(*file, path ? path : "", image);
    g_pFileManager->CloseFile(file);
    return ok;
}

bool CImageFormatTga::Decode(CFile& file, const char* path, CImage& image)
{
    image.pPixels = nullptr;
    uint8_t header[TGA_HEADER_SIZE] = {};
    file.Read(header, TGA_HEADER_SIZE);
    // The length is one byte, so 255 bytes hold the longest field; reading it moves the file on to
    // the pixels.
    if (header[0] > 0) {
        uint8_t id[255];
        file.Read(id, header[0]);
    }
    int imageType = header[2];
    int width = filefields::GetU16(header + 12);
    int height = filefields::GetU16(header + 14);
    int depth = header[16];
    bool topDown = (header[17] & TGA_DESCRIPTOR_TOP_DOWN) != 0;

    enum { RLE, TRUECOLOUR, SIXTEEN, OTHER } kind = OTHER;
    if (imageType == TGA_TYPE_RLE_TRUECOLOUR)
        kind = (depth == 24 || depth == 32) ? RLE : OTHER;
    else if (depth == 24 || depth == 32)
        kind = TRUECOLOUR;
    else if (depth == 16)
        kind = SIXTEEN;
    if (kind == OTHER) {
        g_pLog->Printf("CImageFormatTga::Load FAILED unknown fileformat: %s", path);
        return false;
    }

    // Widened before multiplying because two 16-bit sides can exceed an int: 65535 * 65535 is
    // about 4.29 billion.
    long long pixelCount = static_cast<long long>(width) * height;
    int bytesPerPixel = kind == SIXTEEN ? 3 : depth / 8;
    // A run-length file holds at least one packet (a count byte and a pixel) for every
    // 128 pixels; one shorter than that is damaged, whatever size it declares.
    const long long leastRleBytes = (pixelCount + 127) / 128 * (1 + bytesPerPixel);
    // For 256 x 256 run-length pixels at 24 bits the least is 512 packets of 4 bytes, 2048 bytes.
    // The signed difference goes negative for a file shorter than its header and so fails the
    // test.
    const long long dataBytes = static_cast<long long>(file.GetSize()) - TGA_HEADER_SIZE - header[0];
    if (pixelCount <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        (kind == RLE && dataBytes < leastRleBytes)) {
        g_pLog->Printf("CImageFormatTga::Load FAILED bad image size: %s", path);
        return false;
    }
    size_t bytes = static_cast<size_t>(pixelCount) * bytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(g_pMemory->Alloc(bytes));
    if (!pixels) {
        g_pLog->Printf("CImageFormatTga::Load FAILED out of memory: %s", path);
        return false;
    }
    // Pixels a short file does not supply stay black rather than undefined.
    std::memset(pixels, 0, bytes);

    switch (kind) {
    case RLE: DecodeRle(file, pixels, static_cast<size_t>(pixelCount), bytesPerPixel); break;
    case TRUECOLOUR: DecodeTrueColour(file, pixels, width, height, bytesPerPixel, topDown); break;
    case SIXTEEN: Decode16(file, pixels, static_cast<size_t>(pixelCount)); break;
    case OTHER: break;
    }

    // Ownership passes to the caller here, who frees the block through g_pMemory as
    // CTextures::Reload does.
    image.pPixels = pixels;
    image.iBytesPerPixel = bytesPerPixel;
    image.iWidth = width;
    image.iHeight = height;
    return true;
}
