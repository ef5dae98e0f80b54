#pragma once
// The pixman device's textures, by the ids it hands out.
#include <cstdint>
#include <map>
#include <memory>

#include "platform/render/PixmanTypes.h"
#include "platform/render/RenderDevice.h"

namespace platform::pixman {

// A texture's texels, kept as loaded (not premultiplied, as GL filters them) and
// premultiplied, with the views of them that draws sample.
struct Texture {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint32_t[]> straight;       // alpha, red, green, blue
    std::unique_ptr<uint32_t[]> premultiplied;  // red, green and blue times alpha
    Image colour;        // the straight texels with alpha taken as 1
    Image straightView;  // the straight texels: their colour and alpha as they are
    Image premultipliedView;
};

class Textures {
public:
    // A width x height texture of zero texels; 0 when it is too large or cannot be held.
    TextureId Create(int width, int height);
    // Null for 0 or an id it does not hold.
    Texture* Find(TextureId id) const;
    void Release(TextureId id) { mTextures.erase(id); }
    void Clear() { mTextures.clear(); }

private:
    std::map<TextureId, std::unique_ptr<Texture>> mTextures;
    TextureId nextId = 1;
};

// The texels of a width x height image of blue, green, red (and alpha) bytes put into
// texture from its top left, as far as both reach; 3-byte pixels become opaque.
void LoadTexels(Texture& texture, const uint8_t* pixels, int bytesPerPixel, int pitch, int width, int height);

}  // namespace platform::pixman
