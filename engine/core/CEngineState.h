#pragma once
#include <cstdint>

// State ids the engine itself knows; every other id belongs to the game.
constexpr int STATE_NO_CHANGE = 10000;  // nothing pending; as a change target it only exits
constexpr int STATE_NONE = 10001;       // empty the layer and enter nothing

// The root of every screen and game mode. The state manager that entered a state
// owns it and deletes it through the virtual destructor after Leave.
class CEngineState {
public:
    virtual ~CEngineState() = default;
    virtual void OnActivate() {}
    // param holds a number or the address of a value that lives until the call returns.
    virtual void OnMessage(int id, intptr_t param) {}
    virtual void OnDeactivate() {}
    // True when the state handled the key.
    virtual bool OnEscape() { return false; }
    // False when the state failed to start.
    virtual bool Enter() = 0;
    virtual void Leave() = 0;
    virtual void OnChar(int ch) {}
    virtual const char* GetName() = 0;
    virtual void Render() = 0;
    virtual void Update(float step) = 0;
};

// Makes a new state for an id, or null when it knows none of that id.
using StateFactoryFunc = CEngineState* (*)(int id);
