#pragma once
// What the parts of the pixman device pass between them: pixman images and regions,
// each freed by its one owner, and pixman's fixed-point numbers and colours.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::pixman {

inline pixman_fixed_t Fixed(double value)
{
    return pixman_double_to_fixed(value);
}

// Channels from 0 to 1, clamped.
inline pixman_color_t Colour(double r, double g, double b, double a)
{
    auto channel = [](double value) {
        return static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 1.0) * 65535.0));
    };
    return pixman_color_t{channel(r), channel(g), channel(b), channel(a)};
}

// A pixman image held by one owner.
class Image {
public:
    Image() = default;
    explicit Image(pixman_image_t* image) : p(image) {}
    ~Image() { Reset(); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept : p(other.p) { other.p = nullptr; }
    Image& operator=(Image&& other) noexcept
    {
        if (this != &other) {
            Reset();
            p = other.p;
            other.p = nullptr;
        }
        return *this;
    }
    void Reset()
    {
        if (p)
            pixman_image_unref(p);
        p = nullptr;
    }
    pixman_image_t* Get() const { return p; }
    explicit operator bool() const { return p != nullptr; }

private:
    pixman_image_t* p = nullptr;
};

// A pixman region that frees itself.
class Region {
public:
    Region() { pixman_region32_init(&r); }
    ~Region() { pixman_region32_fini(&r); }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    pixman_region32_t* Get() { return &r; }
    // An empty box adds nothing.
    void Add(const pixman_box32_t& box)
    {
        if (box.x2 > box.x1 && box.y2 > box.y1)
            pixman_region32_union_rect(&r, &r, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                                       static_cast<unsigned>(box.y2 - box.y1));
    }
    void Add(Region& other) { pixman_region32_union(&r, &r, other.Get()); }
    void Clear() { pixman_region32_clear(&r); }
    bool Empty() { return !pixman_region32_not_empty(&r); }
    // Its boxes, banded from the top left.
    const pixman_box32_t* Boxes(int& count) { return pixman_region32_rectangles(&r, &count); }
    const pixman_box32_t& Extents() { return *pixman_region32_extents(&r); }

private:
    pixman_region32_t r;
};

}  // namespace platform::pixman
