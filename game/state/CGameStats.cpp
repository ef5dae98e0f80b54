/*
 * Keeps the game's shared shot counters and copies them to and from a file as five consecutive
 * 32-bit integers, without checking their values.
 */
#include "game/state/CGameStats.h"

#include "engine/files/FileFields.h"

CGameStats Stats;

void CGameStats::Reset() {
    iShots = 0;
    iHits = 0;
    iCombos = 0;
    iAccuracy = 0;
    iComboTotal = 0;
}

void CGameStats::Load(CFile* file) {
    if (!file) return;
    // This order must mirror Save, as nothing in the file tells the fields apart.
    filefields::ReadI32(file, &iShots);
    filefields::ReadI32(file, &iHits);
    filefields::ReadI32(file, &iCombos);
    filefields::ReadI32(file, &iAccuracy);
    filefields::ReadI32(file, &iComboTotal);
}

void CGameStats::Save(CFile* file) {
    if (!file) return;
    filefields::WriteI32(file, iShots);
    filefields::WriteI32(file, iHits);
    filefields::WriteI32(file, iCombos);
    filefields::WriteI32(file, iAccuracy);
    filefields::WriteI32(file, iComboTotal);
}
