#pragma once
// A frame record cut into the pieces the pixman device draws: its clears of the target,
// and its runs of triangles, a pair that makes a parallelogram with one texture mapping
// one piece, an upright one a rectangle of pixels.
#include <vector>

#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/PixmanPiece.h"
#include "platform/render/PixmanTextures.h"

namespace platform::pixman {

class PieceCutter {
public:
    PieceCutter(int frameWidth, int frameHeight) : iFrameWidth(frameWidth), iFrameHeight(frameHeight) {}

    // pieces gets the record's pieces in the order they draw.
    void Cut(const FrameRecord& record, const Textures& textures, std::vector<Piece>& pieces);

private:
    void CutDraw(const FrameRecord& record, const FrameCommand& command, const Texture* texture,
                 std::vector<Piece>& pieces);
    // Every vertex where it lands in the frame, into vCorners.
    void PlaceCorners(const DrawState& state, const RenderVertex* vertices, int count, const Texture* texture);
    // The frame pixels within the coverage's rectangle; empty when none are.
    pixman_box32_t Clipped(const Coverage& coverage) const;

    int iFrameWidth;
    int iFrameHeight;
    std::vector<Corner> vCorners;  // of the draw being cut
};

}  // namespace platform::pixman
