/*
 * Counts shots towards the difficulty's limit, which is asked for again on each call, so a changed
 * limit applies to shots already counted.
 */
#include "game/field/CMoveDownCounter.h"

#include "engine/files/FileFields.h"
#include "game/state/GameProgress.h"

int32_t CMoveDownCounter::Remaining() const { return GetShotsBeforeDescent() - iShots; }

void CMoveDownCounter::Reset()
{
    iShots = 0;
    bLimitReached = 0;
}

int32_t CMoveDownCounter::CountShot()
{
    const int32_t limit = GetShotsBeforeDescent();
    ++iShots;
    // Past the limit this stays true; only Reset or Load can take the flag back.
    if (iShots >= limit)
        bLimitReached = 1;
    return limit;
}

void CMoveDownCounter::Save(CFile* file) const
{
    if (!file)
        return;
    filefields::WriteI32(file, iShots);
    file->Write(&bLimitReached, 1);
}

void CMoveDownCounter::Load(CFile* file)
{
    if (!file)
        return;
    filefields::ReadI32(file, &iShots);
    file->Read(&bLimitReached, 1);
}
