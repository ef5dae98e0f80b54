#pragma once
// States that write every call into one shared journal, and the factory that
// makes them, for the state-manager and engine tests.
#include <string>
#include <vector>

#include "engine/core/CEngineState.h"
#include "engine/core/CStateManager.h"

namespace test {

// Ids the factory knows: any id in [1, 999] and the engine's first state are
// plain recording states, ENTER_FAILS fails Enter, everything else is unknown.
constexpr int ENTER_FAILS = 500;
constexpr int FIRST_STATE = 10007;
constexpr int UNKNOWN_ID = 4242;

inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

inline void Note(const std::string& entry)
{
    Journal().push_back(entry);
}

class RecordingState : public CEngineState {
public:
    explicit RecordingState(int id) : sName("S" + std::to_string(id)), iId(id) {}
    ~RecordingState() override { Note(sName + ".delete"); }

    void OnActivate() override { Note(sName + ".activate"); }
    void OnMessage(int id, intptr_t param) override
    {
        Note(sName + ".message " + std::to_string(id) + " " + std::to_string(param));
    }
    void OnDeactivate() override { Note(sName + ".deactivate"); }
    bool OnEscape() override
    {
        Note(sName + ".escape");
        return bHandlesEscape;
    }
    bool Enter() override
    {
        Note(sName + ".enter");
        return iId != ENTER_FAILS;
    }
    void Leave() override { Note(sName + ".leave"); }
    void OnChar(int ch) override { Note(sName + ".char " + std::to_string(ch)); }
    const char* GetName() override { return sName.c_str(); }
    void Render() override
    {
        Note(sName + ".render");
        if (pOnRender)
            pOnRender(*this);
    }
    void Update(float step) override
    {
        Note(sName + ".update");
        ++iUpdates;
        if (pOnUpdate)
            pOnUpdate(*this);
    }

    std::string sName;
    int iId;
    int iUpdates = 0;
    bool bHandlesEscape = false;
    void (*pOnUpdate)(RecordingState&) = nullptr;
    void (*pOnRender)(RecordingState&) = nullptr;
};

inline CEngineState* MakeState(int id)
{
    if ((id >= 1 && id <= 999) || id == FIRST_STATE)
        return new RecordingState(id);
    return nullptr;
}

inline RecordingState* StateIn(CStateManager* manager, int slot = 0)
{
    return static_cast<RecordingState*>(manager->GetState(slot));
}

}  // namespace test
