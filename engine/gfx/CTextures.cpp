/*
 * Caches textures by name and gives out handles made of a list index and a serial number.
 * LoadTexture returns the record already held under a name or builds one through Reload, which
 * decodes the image, and GenerateTexture, which uploads it. Lookup turns a handle back into its
 * record, and Bind uses that to set the device texture. Records can outlive their device textures:
 * these can be released and rebuilt from the kept names while the handles stay valid.
 */
#include "engine/gfx/CTextures.h"

#include <cstring>

#include "engine/core/EngineServices.h"
#include "engine/core/CLog.h"
#include "engine/core/CMemory.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CImage.h"
#include "engine/gfx/CImageLoader.h"

namespace {

// Numbers the records of the whole run; 0 never names a texture.
uint32_t uSerialCounter = 0;

// Skips 0 when the counter wraps round, since a serial of 0 marks an empty handle.
uint32_t NextSerial()
{
    ++uSerialCounter;
    if (uSerialCounter == 0)
        uSerialCounter = 1;
    return uSerialCounter;
}

platform::IRenderDevice* Device()
{
    return g_pGfx->GetDevice();
}

}  // namespace

CTextures* CTextures::Instance()
{
    static CTextures textures;
    return &textures;
}

// The log and the drawing layer are touched first so that they outlive the cache,
// whose destruction at exit writes its statistics and releases its textures.
CTextures::CTextures()
{
    CLog::Instance();
    CGfxOGL::Instance();
}

// The device objects went with CGfxOGL::Destroy; at exit only the records are freed.
CTextures::~CTextures()
{
    bExiting = true;
    // Logged while the records still exist; after DeleteAll there would be no names to list.
    LogStats(true);
    DeleteAll();
}

TextureHandle CTextures::LoadTexture(const char* name, uint8_t option)
{
    if (!name)
        name = "";
    // Names are kept to 255 characters, and compared as kept.
    for (TextureRecord* record : vRecords)
        if (std::strncmp(record->szName, name, sizeof(record->szName) - 1) == 0)
            return {record->uIndex, record->uSerial};

    auto* record = new TextureRecord();
    std::strncpy(record->szName, name, sizeof(record->szName) - 1);
    record->uOption = option;
    record->uIndex = static_cast<uint32_t>(vRecords.size());
    record->uSerial = NextSerial();
    // A record joins the list only once its texture exists, so a failed name is tried afresh on
    // the next call.
    if (!Reload(record)) {
        delete record;
        return {0, 0};
    }
    vRecords.push_back(record);
    return {record->uIndex, record->uSerial};
}

bool CTextures::Reload(TextureRecord* record)
{
    CImage image;
    if (!g_pImageLoader->LoadImage(record->szName, image))
        return false;
    bool ok = GenerateTexture(record, image);
    // The decoded pixels belong to this function and are freed whether or not the upload worked.
    g_pMemory->Free(image.pPixels);
    image.pPixels = nullptr;
    return ok;
}

bool CTextures::GenerateTexture(TextureRecord* record, CImage& image)
{
    if (!image.pPixels) {
        g_pLog->Printf("CTextures::GenerateTexture - No imagedata - FAILED");
        return false;
    }
    record->uBytes = static_cast<uint32_t>(image.iBytesPerPixel) * static_cast<uint32_t>(image.iWidth) *
                     static_cast<uint32_t>(image.iHeight);
    record->iHeight = image.iHeight;
    record->iWidth = image.iWidth;
    // The decoders deliver red first; the device gets blue first.
    SwapRedBlue(image);
    // A record must be released before it is loaded again, so ReleaseAll or ReleaseDeviceTextures
    // has to precede ReloadAll.
    if (record->texture) {
        g_pLog->Printf("CTextures::GenerateTexture - Texture already loaded (FAILED)");
        return false;
    }
    platform::IRenderDevice* device = Device();
    platform::TextureId texture = device ? device->CreateTexture(image.iWidth, image.iHeight) : 0;
    if (!texture) {
        g_pLog->Printf("CTextures::GenerateTexture - CreateTexture FAILED");
        return false;
    }
    // Rows are packed without padding: a 100-pixel row of 3 bytes has a pitch of 300.
    if (!device->LoadTextureFromMemory(texture, image.pPixels, image.iBytesPerPixel,
                                       image.iWidth * image.iBytesPerPixel, image.iWidth, image.iHeight)) {
        device->ReleaseTexture(texture);
        g_pLog->Printf("CTextures::GenerateTexture - LoadSurfaceFromMemory FAILED");
        return false;
    }
    record->texture = texture;
    iMemoryInUse += static_cast<int>(record->uBytes);
    return true;
}

void CTextures::SwapRedBlue(CImage& image)
{
    if (!image.pPixels || image.iBytesPerPixel < 3)
        return;
    size_t count = static_cast<size_t>(image.iWidth) * static_cast<size_t>(image.iHeight);
    uint8_t* pixel = image.pPixels;
    for (size_t i = 0; i < count; ++i, pixel += image.iBytesPerPixel) {
        uint8_t red = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = red;
    }
}

TextureRecord* CTextures::Lookup(const TextureHandle& handle)
{
    if (handle.serial == 0)
        return &defaultRecord;
    // The index is a shortcut that goes stale when an earlier record is erased. After record 1 of
    // 0 to 2 is deleted, a handle with index 2 falls past the end and FindByHandle finds its
    // record at 1 by serial.
    if (handle.index < vRecords.size() && vRecords[handle.index]->uSerial == handle.serial)
        return vRecords[handle.index];
    return FindByHandle(handle);
}

TextureRecord* CTextures::FindByHandle(const TextureHandle& handle)
{
    for (size_t i = vRecords.size(); i-- > 0;)
        if (vRecords[i]->uSerial == handle.serial)
            return vRecords[i];
    // Callers such as CSprite::Load read the result without a null test, so an unknown serial
    // yields the default record.
    return &defaultRecord;
}

bool CTextures::Bind(const TextureHandle& handle)
{
    if (HandleEquals(handle, bound))
        return true;
    bound = handle;
    TextureRecord* record = Lookup(handle);
    if (platform::IRenderDevice* device = Device())
        device->SetTexture(0, record->texture);
    return true;
}

void CTextures::DeleteTexture(TextureHandle& handle)
{
    if (handle.serial == 0)
        return;
    for (size_t i = 0; i < vRecords.size(); ++i) {
        if (vRecords[i]->uSerial != handle.serial)
            continue;
        ReleaseTexture(vRecords[i]);
        delete vRecords[i];
        vRecords.erase(vRecords.begin() + static_cast<std::ptrdiff_t>(i));
        // Clears the caller's handle only; copies elsewhere keep a serial that now leads to the
        // default record.
        handle.serial = 0;
        return;
    }
}

void CTextures::DeleteAll()
{
    for (TextureRecord* record : vRecords) {
        ReleaseTexture(record);
        delete record;
    }
    vRecords.clear();
}

void CTextures::ReleaseTexture(TextureRecord* record)
{
    if (!record->texture)
        return;
    // Guarded by the texture test above, so the bytes are taken off once even if release is called
    // twice.
    iMemoryInUse -= static_cast<int>(record->uBytes);
    platform::IRenderDevice* device = bExiting ? nullptr : Device();
    if (device)
        device->ReleaseTexture(record->texture);
    record->texture = 0;
}

void CTextures::ReleaseAll()
{
    for (TextureRecord* record : vRecords)
        ReleaseTexture(record);
    // The same handles stay valid after a reload but stand for new device textures, so Bind must
    // not skip them as already bound.
    bound = {0, 0};
}

void CTextures::ReloadAll()
{
    for (TextureRecord* record : vRecords)
        Reload(record);
}

void CTextures::ReleaseDeviceTextures()
{
    platform::IRenderDevice* device = Device();
    for (TextureRecord* record : vRecords) {
        if (record->texture && device)
            device->ReleaseTexture(record->texture);
        record->texture = 0;
    }
    bound = {0, 0};
}

void CTextures::LogStats(bool listNames)
{
    g_pLog->Printf("Antal texturer %d, gfx mem in use %d", static_cast<int>(vRecords.size()), iMemoryInUse);
    if (listNames)
        for (TextureRecord* record : vRecords)
            g_pLog->Printf("%s", record->szName);
}
