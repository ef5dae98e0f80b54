#include "platform/render/PresentPacer.h"

#include "platform/system/Clock.h"

namespace platform {

namespace {
constexpr int kUnknownRefreshHz = 60;
}

PresentPacer::PresentPacer(int refreshHz)
    : iPeriod(system::CLOCK_TICKS_PER_SECOND / (refreshHz > 0 ? refreshHz : kUnknownRefreshHz))
{
}

void PresentPacer::BeforePresent()
{
    iPresentStart = system::ClockNow();
}

void PresentPacer::AfterPresent()
{
    const int64_t now = system::ClockNow();
    if (bPresented) {
        if (bPacing) {
            // Paced: a present that took half a refresh and ended after the refresh its
            // frame was meant for waited for the display (a retrace missed), or presents
            // are too slow to need pacing.
            Note(now - iPresentStart >= iPeriod / 2 && now > iFrameStart + iPeriod);
        } else {
            // Unpaced: presents closer than a refresh were not held back by the display.
            // A pause (no present for two refreshes) tells nothing.
            const int64_t interval = now - iFrameStart;
            if (interval <= 2 * iPeriod)
                Note(interval >= iPeriod * 9 / 10);
        }
    }
    bPresented = true;
    if (!bPacing) {
        iFrameStart = now;
        return;
    }
    const int64_t next = iFrameStart + iPeriod;
    if (now < next) {
        system::SleepTicks(next - now);
        iFrameStart = next;
    } else if (now - next < iPeriod) {
        iFrameStart = next;  // a little late: the grid stays, the next frame is shorter
    } else {
        iFrameStart = now;  // after a pause the grid starts again
    }
}

void PresentPacer::Note(bool presentWaited)
{
    abWaited[iNext] = presentWaited;
    iNext = (iNext + 1) % kEvidence;
    if (iEvidence < kEvidence)
        ++iEvidence;
    int waited = 0;
    for (int i = 0; i < iEvidence; ++i)
        waited += abWaited[i] ? 1 : 0;
    const int against = bPacing ? waited : iEvidence - waited;
    if (against < kDecisive)
        return;
    // The evidence means something else in the other mode: it starts afresh.
    bPacing = !bPacing;
    iEvidence = 0;
    iNext = 0;
}

}  // namespace platform
