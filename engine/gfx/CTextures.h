#pragma once
// The texture cache: an image name becomes a device texture once, and everyone else
// holds it by TextureHandle. Around a device reset every texture is released and
// built again from its image, keeping its handle.
#include <cstdint>
#include <vector>

#include "platform/render/RenderDevice.h"

struct TextureHandle {
    uint32_t index = 0;   // position of the record when it was made; a hint only
    uint32_t serial = 0;  // identity of the texture; 0 = none
};

struct TextureRecord {
    char szName[256] = {};
    platform::TextureId texture = 0;  // 0 while released or when making it failed
    int iHeight = 0;
    int iWidth = 0;
    uint8_t uOption = 0;
    uint32_t uIndex = 0;
    uint32_t uSerial = 0;
    uint32_t uBytes = 0;
};

class CImage;

class CTextures {
public:
    static CTextures* Instance();

    TextureHandle LoadTexture(const char* name, uint8_t option);
    TextureRecord* Lookup(const TextureHandle& handle);
    bool Bind(const TextureHandle& handle);
    void DeleteTexture(TextureHandle& handle);
    void DeleteAll();
    void ReleaseAll();
    void ReloadAll();
    void LogStats(bool listNames);

    // The drawing layer is going away: its textures are released now, while the
    // device still lives, and the records stay (as textureless records).
    void ReleaseDeviceTextures();

    static bool HandleEquals(const TextureHandle& a, const TextureHandle& b) { return a.serial == b.serial; }

    int GetCount() const { return static_cast<int>(vRecords.size()); }
    int GetMemoryInUse() const { return iMemoryInUse; }
    const TextureHandle& GetBound() const { return bound; }

    CTextures();
    ~CTextures();
    CTextures(const CTextures&) = delete;
    CTextures& operator=(const CTextures&) = delete;

private:
    TextureRecord* FindByHandle(const TextureHandle& handle);
    bool Reload(TextureRecord* record);
    bool GenerateTexture(TextureRecord* record, CImage& image);
    static void SwapRedBlue(CImage& image);
    void ReleaseTexture(TextureRecord* record);

    std::vector<TextureRecord*> vRecords;
    TextureHandle bound;
    TextureRecord defaultRecord;
    int iMemoryInUse = 0;
    bool bExiting = false;  // set by the destructor: no device calls at program exit
};
