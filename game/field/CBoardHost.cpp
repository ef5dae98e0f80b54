#include "game/field/CBoardHost.h"

#include "engine/sound/CSoundEffect.h"

void BoardPlaySound(CSoundEffect& sound) { sound.Play(); }

void BoardBroadcastMessage(int id, intptr_t param)
{
    // Filled in with the engine's message bus.
    (void)id;
    (void)param;
}

void CBoardHost::PlaySound(CSoundEffect& sound) { BoardPlaySound(sound); }

void CBoardHost::BroadcastMessage(int id, intptr_t param) { BoardBroadcastMessage(id, param); }
