#pragma once
// The pieces of the frame the pixman device's target holds, and where a new frame's
// differ from them: only there is the target drawn again.
#include <vector>

#include "platform/render/CollectingRenderDevice.h"
#include "platform/render/PixmanPiece.h"
#include "platform/render/PixmanPieceCutter.h"
#include "platform/render/PixmanTextures.h"
#include "platform/render/PixmanTypes.h"

namespace platform::pixman {

class FramePieces {
public:
    FramePieces(int frameWidth, int frameHeight)
        : cutter(frameWidth, frameHeight), iFrameWidth(frameWidth), iFrameHeight(frameHeight)
    {
    }

    // Cuts record into the pieces the target holds from now on. damage gets the pixels
    // to draw: where they differ from those of previous (the frame the target holds, all
    // of it drawn) when both frames start with a clear, else all of the frame. Returns
    // true in the first case: the draws are then to be clipped to damage.
    bool Take(const FrameRecord& record, const FrameRecord* previous, const Textures& textures, Region& damage);
    const std::vector<Piece>& Held() const { return vPieces; }

private:
    // The boxes of the pieces that differ, into vDamage.
    void FindChanged(const FrameRecord& previous, const FrameRecord& record);
    // vDamage into damage; many boxes as the one around them.
    void Cover(Region& damage) const;

    PieceCutter cutter;
    int iFrameWidth;
    int iFrameHeight;
    std::vector<Piece> vPieces;  // of the frame the target holds
    std::vector<Piece> vNewPieces;
    bool bPiecesValid = false;
    std::vector<pixman_box32_t> vDamage;
};

}  // namespace platform::pixman
