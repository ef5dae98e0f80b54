#pragma once
#include <cstdint>

#include "engine/core/CEngineState.h"

// One layer of running states (at most two) with one pending switch request,
// applied by the engine at the end of a frame.
class CStateManager {
public:
    static constexpr int MAX_STATES = 2;

    static CStateManager* MainInstance();
    static CStateManager* OverlayInstance();
    // One factory serves both layers.
    static void SetStateFactory(StateFactoryFunc factory);

    void SetPendingState(int id);
    void ExitIfPending();
    void ApplyPending();
    bool ChangeState(int id, bool exitFirst);
    bool EnterState(int id);
    void ExitState(int slot);
    void ExitAll();
    int FindFreeSlot() const;

    void ActivateAll();
    void DeactivateAll();
    // Asks every state, also after one has handled it.
    bool EscapeAll();
    void CharAll(int ch);
    void MessageAll(int id, intptr_t param);
    void UpdateAll(float step);
    void RenderAll();

    CEngineState* GetState(int slot) const;
    int GetPendingState() const { return iPendingState; }
    bool IsExitPending() const { return bExitPending; }

    // Writes the enter and exit log lines.
    bool bLogging = false;

    CStateManager() = default;
    ~CStateManager() = default;  // the engine empties both layers before exit
    CStateManager(const CStateManager&) = delete;
    CStateManager& operator=(const CStateManager&) = delete;

private:
    CEngineState* pStates[MAX_STATES] = {nullptr, nullptr};
    int iPendingState = STATE_NO_CHANGE;
    bool bExitPending = false;
};
