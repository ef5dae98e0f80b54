/*
 * Passes sounds and messages straight on to the effect and the engine; the host's default methods
 * take the same route.
 */
#include "game/field/CBoardHost.h"

#include "engine/core/CEngine.h"
#include "engine/sound/CSoundEffect.h"

void BoardPlaySound(CSoundEffect& sound) { sound.Play(); }

void BoardBroadcastMessage(int id, intptr_t param) { CEngine::Instance()->BroadcastMessage(id, param); }

void CBoardHost::PlaySound(CSoundEffect& sound) { BoardPlaySound(sound); }

void CBoardHost::BroadcastMessage(int id, intptr_t param) { BoardBroadcastMessage(id, param); }
