#pragma once
#include <cstdint>

class CFloatingTextList;
class CSoundEffect;

// What the ball board asks of the play field that owns it: the power-up sounds, the
// combo text, the floating score texts, and the way sounds and messages leave the
// board. The play field implements it and hands itself to CBallBoard::SetHost; tests
// put a recorder in its place. Without a host the board plays its sounds and sends
// its messages directly and shows no texts.
class CBoardHost {
public:
    virtual ~CBoardHost() = default;

    virtual void PlayPowerupSound(int type) = 0;
    virtual void ShowCombo(float x, float y) = 0;
    // The list that shows the 250 points of a special ball; null shows nothing.
    virtual CFloatingTextList* FloatingTexts() = 0;

    virtual void PlaySound(CSoundEffect& sound);
    virtual void BroadcastMessage(int id, intptr_t param);
};

// The board's way out when it has no host.
void BoardPlaySound(CSoundEffect& sound);
void BoardBroadcastMessage(int id, intptr_t param);
