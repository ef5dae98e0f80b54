#pragma once
// The frame as the window shows it, and the squares of the pixman device's frame that
// differ from it: only those are sent to the window.
#include <cstdint>
#include <vector>

#include "platform/render/PixmanTypes.h"

namespace platform::pixman {

class ShownFrame {
public:
    void Init(int frameWidth, int frameHeight);
    // Whether the window shows what it holds.
    bool Valid() const { return bValid; }
    // The window no longer shows it (a new window surface).
    void Forget() { bValid = false; }
    // changed gets the squares of frame that differ from the one shown, looked for only
    // where drawn says the frame was drawn since (all of the frame when nothing valid is
    // shown); the window shows them from now on.
    void TakeChanges(const std::vector<uint32_t>& frame, Region& drawn, Region& changed);

private:
    void MarkDrawnSquares(Region& drawn);
    void FindChangedSquares(const std::vector<uint32_t>& frame, Region& changed) const;
    bool SquareDiffers(const std::vector<uint32_t>& frame, int x, int y) const;

    int iFrameWidth = 0;
    int iFrameHeight = 0;
    int iColumns = 0;  // of squares
    int iRows = 0;
    std::vector<uint32_t> vShown;     // rows from the top
    std::vector<uint8_t> vTileDrawn;  // by square, rows from the top
    bool bValid = false;
};

}  // namespace platform::pixman
