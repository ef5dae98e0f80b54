/*
 * Cuts a frame record into pieces and compares them, place by place in the list, with those of the
 * frame before, so that only the differing parts are drawn again. The comparison needs the old
 * list still in vPieces; after it the new one is swapped in, and the boxes gathered in vDamage
 * leave as a region.
 */
#include "platform/render/PixmanFramePieces.h"

#include <algorithm>
#include <utility>

namespace platform::pixman {

namespace {

// A frame redraws at most this many rectangles of pieces that changed; more become one:
// clipping every draw to many rectangles costs more than it saves.
constexpr size_t kMaxDamageRects = 16;

}  // namespace

bool FramePieces::Take(const FrameRecord& record, const FrameRecord* previous, const Textures& textures,
                       Region& damage)
{
    cutter.Cut(record, textures, vNewPieces);
    // A frame without a clear at its start draws over older pixels, so equal pieces would not mean
    // equal pixels.
    const bool partial = previous && bPiecesValid && previous->StartsWithClear() && record.StartsWithClear();
    vDamage.clear();
    if (partial)
        FindChanged(*previous, record);
    else
        vDamage.push_back({0, 0, iFrameWidth, iFrameHeight});
    std::swap(vPieces, vNewPieces);
    bPiecesValid = true;
    Cover(damage);
    return partial;
}

void FramePieces::FindChanged(const FrameRecord& previous, const FrameRecord& record)
{
    const size_t count = std::max(vPieces.size(), vNewPieces.size());
    for (size_t i = 0; i < count; ++i) {
        const bool old = i < vPieces.size(), now = i < vNewPieces.size();
        if (old && now && SamePiece(vPieces[i], previous, vNewPieces[i], record))
            continue;
        // A piece moved from x 10 to x 50 damages both places: what lay under the old one must
        // reappear.
        for (const Piece* changed : {old ? &vPieces[i] : nullptr, now ? &vNewPieces[i] : nullptr})
            if (changed && changed->box.x2 > changed->box.x1)
                vDamage.push_back(changed->box);
    }
}

void FramePieces::Cover(Region& damage) const
{
    if (vDamage.size() <= kMaxDamageRects) {
        for (const pixman_box32_t& b : vDamage)
            damage.Add(b);
        return;
    }
    // Boxes 0,0,10,10 and 90,90,100,100 would give 0,0,100,100.
    pixman_box32_t around = vDamage.front();
    for (const pixman_box32_t& b : vDamage)
        around = {std::min(around.x1, b.x1), std::min(around.y1, b.y1), std::max(around.x2, b.x2),
                  std::max(around.y2, b.y2)};
    damage.Add(around);
}

}  // namespace platform::pixman
