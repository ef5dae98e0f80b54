/*
 * Keeps a copy of the frame as the window last got it and finds the squares where a newer frame
 * differs. TakeChanges marks the squares touched by drawing, compares only those, joins neighbours
 * into boxes and then copies the boxes into the kept frame. While nothing valid is held, it skips
 * the comparison and takes the whole frame.
 */
#include "platform/render/PixmanShownFrame.h"

#include <algorithm>
#include <cstring>

namespace platform::pixman {

namespace {

// The frame is compared with the one shown in squares of this many pixels.
constexpr int kTile = 16;
constexpr uint32_t kRgbMask = 0x00FFFFFFu;

}  // namespace

void ShownFrame::Init(int frameWidth, int frameHeight)
{
    iFrameWidth = frameWidth;
    iFrameHeight = frameHeight;
    // Rounded up so that a partial square at the edge counts: a width of 100 gives (100 + 15) / 16
    // = 7 columns, the last one 4 pixels wide.
    iColumns = (frameWidth + kTile - 1) / kTile;
    iRows = (frameHeight + kTile - 1) / kTile;
    vShown.assign(static_cast<size_t>(frameWidth) * static_cast<size_t>(frameHeight), 0);
}

void ShownFrame::TakeChanges(const std::vector<uint32_t>& frame, Region& drawn, Region& changed)
{
    if (!bValid) {
        changed.Add({0, 0, iFrameWidth, iFrameHeight});
    } else {
        MarkDrawnSquares(drawn);
        FindChangedSquares(frame, changed);
    }
    // Squares left out of changed already match in colour, so copying just these boxes keeps
    // vShown equal to what the window shows.
    int count = 0;
    const pixman_box32_t* boxes = changed.Boxes(count);
    for (int i = 0; i < count; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y) {
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(iFrameWidth) + static_cast<size_t>(boxes[i].x1);
            std::memcpy(&vShown[at], &frame[at], static_cast<size_t>(boxes[i].x2 - boxes[i].x1) * 4);
        }
    bValid = true;
}

void ShownFrame::MarkDrawnSquares(Region& drawn)
{
    // Box ends are exclusive, hence the - 1 below: x from 16 to 32 marks column 1 alone. The marks
    // are indexed unchecked, so drawn must lie inside the frame.
    vTileDrawn.assign(static_cast<size_t>(iColumns) * static_cast<size_t>(iRows), 0);
    int count = 0;
    const pixman_box32_t* boxes = drawn.Boxes(count);
    for (int i = 0; i < count; ++i)
        for (int ty = boxes[i].y1 / kTile; ty <= (boxes[i].y2 - 1) / kTile; ++ty)
            for (int tx = boxes[i].x1 / kTile; tx <= (boxes[i].x2 - 1) / kTile; ++tx)
                vTileDrawn[static_cast<size_t>(ty) * static_cast<size_t>(iColumns) + static_cast<size_t>(tx)] = 1;
}

// Runs of differing squares in a row become one box.
void ShownFrame::FindChangedSquares(const std::vector<uint32_t>& frame, Region& changed) const
{
    for (int row = 0; row < iRows; ++row) {
        const int ty = row * kTile, th = std::min(kTile, iFrameHeight - ty);
        int runStart = -1;
        // One step past the last column closes a run that reaches the right edge. If columns 2 and
        // 3 differ, the run starts at 32 and column 4 closes it at 64.
        for (int column = 0; column <= iColumns; ++column) {
            const int tx = column * kTile;
            const bool differs =
                column < iColumns &&
                vTileDrawn[static_cast<size_t>(row) * static_cast<size_t>(iColumns) + static_cast<size_t>(column)] &&
                SquareDiffers(frame, tx, ty);
            if (differs && runStart < 0)
                runStart = tx;
            if (!differs && runStart >= 0) {
                changed.Add({runStart, ty, std::min(tx, iFrameWidth), ty + th});
                runStart = -1;
            }
        }
    }
}

// The quick memcmp settles equal rows; only a row that fails it is checked pixel by pixel.
bool ShownFrame::SquareDiffers(const std::vector<uint32_t>& frame, int x, int y) const
{
    const int w = std::min(kTile, iFrameWidth - x), yEnd = std::min(y + kTile, iFrameHeight);
    for (; y < yEnd; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(iFrameWidth) + static_cast<size_t>(x);
        if (std::memcmp(&frame[at], &vShown[at], static_cast<size_t>(w) * 4) == 0)
            continue;
        for (int i = 0; i < w; ++i)  // the unused top byte is no change
            if (((frame[at + i] ^ vShown[at + i]) & kRgbMask) != 0)
                return true;
    }
    return false;
}

}  // namespace platform::pixman
