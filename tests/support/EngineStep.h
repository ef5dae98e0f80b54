#pragma once
// One fixed step of both state layers as the engine's frame takes it, for tests that run
// the screens without the engine's loop: the overlay updated before the main layer, then
// the switches asked for applied (every layer leaves before any enters).
#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"

namespace testsupport {

inline void StepLayers()
{
    CStateManager* overlay = CStateManager::OverlayInstance();
    CStateManager* main = CStateManager::MainInstance();
    overlay->UpdateAll(CEngine::fTimeStep);
    main->UpdateAll(CEngine::fTimeStep);
    overlay->ExitIfPending();
    main->ExitIfPending();
    overlay->ApplyPending();
    main->ApplyPending();
}

}  // namespace testsupport
