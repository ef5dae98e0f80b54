#pragma once
// Presents at the display's pace where presenting does not wait for the display
// itself (no vertical sync offered or honoured: Xvfb, some compositors, a window
// surface). After such a present the thread sleeps until the next refresh of an
// even grid, so the next frame starts one refresh after the last one and its fixed
// steps follow evenly (at 60 Hz the 150 Hz step gives 2, 3, 2, 3, ...).
//
// Whether presents already wait is measured over the recent ones: unpaced presents
// that come faster than the display refreshes show that nothing waits; paced presents
// that take half a refresh and end after the refresh their frame was meant for show
// that the driver waits for the display (a retrace missed) or that presents are too
// slow to need pacing, and pacing stops. Where the swap waits, nothing is added.
// Time comes from the platform clock, so a fake clock steps it in tests.
#include <cstdint>

namespace platform {

class PresentPacer {
public:
    // The display's refresh rate; 0 or less when it is not known (60 Hz is taken).
    explicit PresentPacer(int refreshHz = 0);

    // Right before the frame goes to the window.
    void BeforePresent();
    // Right after it went: sleeps until the next refresh when presents are paced.
    void AfterPresent();

    bool IsPacing() const { return bPacing; }
    int64_t RefreshTicks() const { return iPeriod; }

private:
    static constexpr int kEvidence = 8;  // presents looked back on
    static constexpr int kDecisive = 6;  // of them needed to change the mode

    void Note(bool presentWaited);

    int64_t iPeriod;
    int64_t iPresentStart = 0;
    int64_t iFrameStart = 0;  // when the frame after the last present started (on the grid when paced)
    bool bPresented = false;
    bool bPacing = false;
    bool abWaited[kEvidence] = {};
    int iEvidence = 0;  // entries of abWaited filled, oldest overwritten first
    int iNext = 0;
};

}  // namespace platform
