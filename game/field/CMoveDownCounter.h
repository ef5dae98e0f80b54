#pragma once
#include <cstdint>

class CFile;

// Shots fired since the board last moved down, and whether they have reached the
// difficulty's limit. Stored in the saved game as int32 shots and one flag byte.
class CMoveDownCounter {
public:
    CMoveDownCounter() = default;
    virtual ~CMoveDownCounter() = default;

    // Shots left before a descent; 0 or negative once the limit is reached.
    int32_t Remaining() const;
    void Reset();
    // One more shot; sets the flag at the limit. Returns the limit.
    int32_t CountShot();
    // Five bytes, little-endian; a null file does nothing.
    void Save(CFile* file) const;
    void Load(CFile* file);

    int32_t iShots = 0;
    uint8_t bLimitReached = 0;
};
