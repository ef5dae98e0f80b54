#pragma once
#include <cstdint>

class CFont;

// Up to 20 short texts (scores, the combo bonus) shown in place and faded out.
class CFloatingTextList {
public:
    static constexpr int SLOTS = 20;
    static constexpr int TEXT_SIZE = 20;  // 19 characters and the terminator

    struct Slot {
        uint8_t active = 0;
        float x = 0.0f, y = 0.0f;  // top-left of the text
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        char text[TEXT_SIZE] = {};
    };

    CFloatingTextList() = default;

    void AddNumber(int value, int x, int y);
    // Centred on (x, y); a text longer than 19 characters keeps its first 19.
    void Add(const char* text, int x, int y);
    // With its top-left corner at (x, y); false when every slot is taken.
    bool AddAt(const char* text, float x, float y);
    // One fixed step of fading.
    void Update(float dt);
    void Draw();

    int GetTextWidth(const char* text) const;
    int GetCharHeight() const;
    int GetActiveCount() const { return iActiveCount; }
    const Slot& GetSlot(int i) const { return slots[i]; }

    float fColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t iNextSlot = 0;
    uint8_t bFadeByTime = 0;
    CFont* pFont = nullptr;
    float fFadeRate = 1.0f;

private:
    Slot slots[SLOTS];
    int32_t iActiveCount = 0;
};
