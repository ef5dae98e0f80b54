/*
 * Holds the states of a layer in fixed slots, where a null pointer marks a free one. A switch is
 * requested with SetPendingState and carried out later in two steps, ExitIfPending and then
 * ApplyPending, so that other layers can be emptied in between. The factory makes each state, and
 * ExitState ends it. Events, updates and drawing go to the occupied slots in slot order.
 */
#include "engine/core/CStateManager.h"

#include "engine/core/CLog.h"

namespace {
StateFactoryFunc g_pStateFactory = nullptr;
}

CStateManager* CStateManager::MainInstance()
{
    static CStateManager manager;
    return &manager;
}

CStateManager* CStateManager::OverlayInstance()
{
    static CStateManager manager;
    return &manager;
}

void CStateManager::SetStateFactory(StateFactoryFunc factory)
{
    g_pStateFactory = factory;
}

// A second request before the switch replaces the first.
void CStateManager::SetPendingState(int id)
{
    iPendingState = id;
    bExitPending = true;
}

void CStateManager::ExitIfPending()
{
    // The id stays pending here, because ApplyPending still needs it to enter the new state.
    if (iPendingState != STATE_NO_CHANGE && bExitPending)
        ExitAll();
}

void CStateManager::ApplyPending()
{
    if (iPendingState == STATE_NO_CHANGE)
        return;
    // After ExitIfPending the layer is normally empty already, and the repeated exit then finds
    // nothing to do.
    ChangeState(iPendingState, bExitPending);
    iPendingState = STATE_NO_CHANGE;
}

bool CStateManager::ChangeState(int id, bool exitFirst)
{
    if (exitFirst)
        ExitAll();
    // False here means only that nothing was entered; an exit asked for has already taken place.
    if (id == STATE_NO_CHANGE || id == STATE_NONE)
        return false;
    return EnterState(id);
}

bool CStateManager::EnterState(int id)
{
    if (!g_pStateFactory) {
        CLog::Instance()->Printf("CStateManager::EnterState FAILED func_ptr NULL");
        return false;
    }
    int slot = FindFreeSlot();
    if (slot < 0) {
        CLog::Instance()->Printf("CStateManager::EnterState FAILED Too many engine states");
        return false;
    }
    // A null from the factory leaves the slot free.
    pStates[slot] = g_pStateFactory(id);
    if (!pStates[slot]) {
        CLog::Instance()->Printf("CStateManager::EnterState FAILED to create object");
        return false;
    }
    if (bLogging)
        CLog::Instance()->Printf("CStateManager::EnterState %d - %s", id, pStates[slot]->GetName());
    if (!pStates[slot]->Enter()) {
        // The state stays in its slot and runs like any other until the layer is emptied.
        CLog::Instance()->Printf("CStateManager::EnterState FAILED to initialize object");
        return false;
    }
    return true;
}

void CStateManager::ExitState(int slot)
{
    if (slot < 0 || slot >= MAX_STATES || !pStates[slot])
        return;
    CEngineState* state = pStates[slot];
    if (bLogging)
        CLog::Instance()->Printf("CStateManager::ExitState %s", state->GetName());
    // The slot is cleared last, so a state entered from within Leave cannot be given this slot.
    state->Leave();
    delete state;
    pStates[slot] = nullptr;
}

void CStateManager::ExitAll()
{
    for (int slot = 0; slot < MAX_STATES; ++slot)
        ExitState(slot);
}

// The lowest free slot wins, so slot order need not be age order: if slot 0 empties while slot 1
// is taken, the next state gets slot 0 and is updated and drawn before the older one.
int CStateManager::FindFreeSlot() const
{
    for (int slot = 0; slot < MAX_STATES; ++slot) {
        if (!pStates[slot])
            return slot;
    }
    return -1;
}

void CStateManager::ActivateAll()
{
    for (CEngineState* state : pStates) {
        if (state)
            state->OnActivate();
    }
}

void CStateManager::DeactivateAll()
{
    for (CEngineState* state : pStates) {
        if (state)
            state->OnDeactivate();
    }
}

bool CStateManager::EscapeAll()
{
    bool handled = false;
    for (CEngineState* state : pStates) {
        if (state && state->OnEscape())
            handled = true;
    }
    return handled;
}

void CStateManager::CharAll(int ch)
{
    for (CEngineState* state : pStates) {
        if (state)
            state->OnChar(ch);
    }
}

void CStateManager::MessageAll(int id, intptr_t param)
{
    for (CEngineState* state : pStates) {
        if (state)
            state->OnMessage(id, param);
    }
}

void CStateManager::UpdateAll(float step)
{
    for (CEngineState* state : pStates) {
        if (state)
            state->Update(step);
    }
}

void CStateManager::RenderAll()
{
    for (CEngineState* state : pStates) {
        if (state)
            state->Render();
    }
}

// Null means either an empty slot or a number outside 0 to 1; the manager keeps ownership of the
// state.
CEngineState* CStateManager::GetState(int slot) const
{
    if (slot < 0 || slot >= MAX_STATES)
        return nullptr;
    return pStates[slot];
}
