#pragma once
#include <cstdint>

class CFile;

// Shot statistics of the running game; the saved game stores the five fields in order.
class CGameStats {
public:
    virtual void Reset();
    virtual void Load(CFile* file);
    virtual void Save(CFile* file);
    virtual ~CGameStats() = default;

    int32_t iShots = 0;
    int32_t iHits = 0;
    int32_t iCombos = 0;
    int32_t iAccuracy = 0;
    int32_t iComboTotal = 0;
};

extern CGameStats Stats;
