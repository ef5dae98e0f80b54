#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CEngineState.h"
#include "game/field/CPlayField.h"

// Broadcast by the editor after every save: param 1 when the level was written, 0
// when it was not, so the panel can show that the save failed.
constexpr int MSG_EDITOR_SAVED = 1012;

// The level editor on the main state manager: a play field in editor view whose
// cells the mouse and keys edit, and the commands of its button panel (CGuiEditor):
// new, clear, open, save, reorder and test-play the level files of the pack.
class CEditor : public CEngineState {
public:
    CEditor() = default;
    ~CEditor() override = default;

    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    bool Enter() override;
    void Leave() override;
    const char* GetName() override { return "CEditor"; }
    void Render() override;
    void Update(float dt) override;

    // Writes the edited level; a level written for the first time gets its button.
    // False when the file could not be written.
    bool SaveLevel();
    // iFirstFree := the first level number without a file; the name follows it. With
    // the pack full the editor opens level 1 instead.
    void FindFreeLevel();

    CPlayField field;
    int32_t iFirstFree = 0;
    std::string sLevelName;

private:
    // Moves the edited level to the neighbouring number by (-1 up, +1 down).
    void MoveLevel(int by);
    // Saves and starts a game on the edited level: a test play of this level alone,
    // or an ordinary game from it to the end of the pack.
    void Play(bool continueToEnd);
};
