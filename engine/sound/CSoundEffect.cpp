/*
 * Ties a sound id to the lifetime of an object: loading gets the id from the sound service, and
 * the destructor hands it back through Free.
 */
#include "engine/sound/CSoundEffect.h"

#include "engine/sound/CSoundBass.h"

CSoundEffect::~CSoundEffect() { Free(); }

void CSoundEffect::Load(const std::string& name) { CSoundBass::Instance()->Sfx_Add(&iId, name, 1); }

void CSoundEffect::LoadWithMax(const std::string& name, int maxPlaybacks) {
    CSoundBass::Instance()->Sfx_Add(&iId, name, maxPlaybacks);
}

uint32_t CSoundEffect::Play() { return CSoundBass::Instance()->Sfx_Play(iId); }

void CSoundEffect::Free() {
    if (iId != -1) {
        CSoundBass::Instance()->Sfx_Delete(iId);
        iId = -1;
    }
}
