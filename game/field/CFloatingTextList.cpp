/*
 * Puts short texts into a fixed set of slots, fades them through their alpha and draws the active
 * ones. AddNumber formats its value for Add, which centres the text and leaves it to AddAt to
 * claim a slot. iActiveCount must match the active flags, since Update and Draw return early when
 * it is zero.
 */
#include "game/field/CFloatingTextList.h"

#include <string>

#include "engine/core/NumberText.h"
#include "engine/gfx/CFont.h"
#include "engine/gfx/CGfxOGL.h"

void CFloatingTextList::AddNumber(int value, int x, int y)
{
    const std::string text = IntToString(value);
    Add(text.c_str(), x, y);
}

void CFloatingTextList::Add(const char* text, int x, int y)
{
    char shown[TEXT_SIZE] = {};
    // Cut before measuring, so that the centring fits the text that is shown.
    for (int i = 0; i < TEXT_SIZE - 1 && text && text[i]; ++i)
        shown[i] = text[i];
    AddAt(shown, static_cast<float>(x - GetTextWidth(shown) / 2), static_cast<float>(y - GetCharHeight() / 2));
}

bool CFloatingTextList::AddAt(const char* text, float x, float y)
{
    // iNextSlot is public, so it is checked before use. It holds the slot filled last, and the
    // search wraps round from there.
    int start = iNextSlot;
    if (start < 0 || start >= SLOTS)
        start = 0;
    int found = -1;
    for (int k = 0; k < SLOTS; ++k) {
        const int i = (start + k) % SLOTS;
        if (!slots[i].active) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return false;
    Slot& slot = slots[found];
    ++iActiveCount;
    int n = 0;
    for (; n < TEXT_SIZE - 1 && text && text[n]; ++n)
        slot.text[n] = text[n];
    slot.text[n] = '\0';
    slot.active = 1;
    slot.r = fColour[0];
    slot.g = fColour[1];
    slot.b = fColour[2];
    slot.a = 1.0f;
    slot.x = x;
    slot.y = y;
    iNextSlot = found;
    return true;
}

void CFloatingTextList::Update(float dt)
{
    if (iActiveCount == 0)
        return;
    // Without bFadeByTime the loss is per call: a rate of 0.25 brings alpha to 0 after four calls,
    // and the fifth frees the slot.
    const float loss = bFadeByTime ? fFadeRate * dt : fFadeRate;
    for (Slot& slot : slots) {
        if (!slot.active)
            continue;
        slot.a -= loss;
        if (slot.a < 0.0f) {
            slot.active = 0;
            --iActiveCount;
        }
    }
}

int CFloatingTextList::GetTextWidth(const char* text) const { return pFont ? pFont->GetTextWidth(text) : 0; }

int CFloatingTextList::GetCharHeight() const { return pFont ? pFont->GetCharHeight() : 0; }

void CFloatingTextList::Draw()
{
    if (iActiveCount == 0)
        return;
    CGfxOGL* gfx = CGfxOGL::Instance();
    for (const Slot& slot : slots) {
        if (!slot.active)
            continue;
        gfx->Color4f(slot.r, slot.g, slot.b, slot.a);
        if (pFont)
            pFont->DrawText(slot.text, slot.x, slot.y);
    }
    // Back to white, so that later drawing is not tinted or faded.
    gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}
