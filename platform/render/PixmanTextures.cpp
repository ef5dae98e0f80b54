/*
 * Holds the textures by id, each with two texel arrays and three pixman images laid over them.
 * LoadTexels writes both arrays in one pass, so the images show new texels without being made
 * again.
 */
#include "platform/render/PixmanTextures.h"

#include <algorithm>
#include <new>

namespace platform::pixman {

TextureId Textures::Create(int width, int height)
{
    // As large as a GL texture may be on the software rasterisers.
    constexpr int kMaxSize = 16384;
    if (width <= 0 || height <= 0 || width > kMaxSize || height > kMaxSize)
        return 0;
    auto texture = std::make_unique<Texture>();
    texture->width = width;
    texture->height = height;
    // Texels the machine cannot hold make no texture, as with a driver out of memory.
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The parentheses zero the texels, and nothrow gives null instead of an exception. At 16384 x
    // 16384 each array takes 1 GiB, so a failure here is a real case.
    texture->straight.reset(new (std::nothrow) uint32_t[texels]());
    texture->premultiplied.reset(new (std::nothrow) uint32_t[texels]());
    if (!texture->straight || !texture->premultiplied)
        return 0;
    const int stride = width * 4;
    // The images point into the arrays without owning them. Two share the straight texels and
    // differ only in whether the top byte is read as alpha.
    texture->colour = Image(pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, texture->straight.get(), stride));
    texture->straightView =
        Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, texture->straight.get(), stride));
    texture->premultipliedView =
        Image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, texture->premultiplied.get(), stride));
    if (!texture->colour || !texture->straightView || !texture->premultipliedView)
        return 0;
    const TextureId id = nextId++;
    // Zero means no texture, so the counter skips it when it wraps around.
    if (nextId == 0)
        nextId = 1;
    mTextures[id] = std::move(texture);
    return id;
}

// The pointer stays good until that id is released or the map is cleared; adding other textures
// does not move it.
Texture* Textures::Find(TextureId id) const
{
    auto it = id ? mTextures.find(id) : mTextures.end();
    return it == mTextures.end() ? nullptr : it->second.get();
}

void LoadTexels(Texture& texture, const uint8_t* pixels, int bytesPerPixel, int pitch, int width, int height)
{
    const int w = std::min(width, texture.width), h = std::min(height, texture.height);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * static_cast<size_t>(bytesPerPixel);
            const uint32_t b = p[0], g = p[1], r = p[2], a = bytesPerPixel == 4 ? p[3] : 255;
            // Indexed by the texture's own width, which may differ from that of the loaded image.
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(texture.width) + static_cast<size_t>(x);
            texture.straight[i] = (a << 24) | (r << 16) | (g << 8) | b;
            // Adding 127 rounds to the nearest: 100 at alpha 127 gives 12827 / 255 = 50, where
            // plain division would give 49. Alpha 255 leaves a channel unchanged.
            auto times = [a](uint32_t c) { return (c * a + 127) / 255; };
            texture.premultiplied[i] = (a << 24) | (times(r) << 16) | (times(g) << 8) | times(b);
        }
    }
}

}  // namespace platform::pixman
