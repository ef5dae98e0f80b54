#pragma once
#include <cstdint>
#include <string>

#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiTextButton.h"
#include "game/state/GameProgress.h"

// The level editor's button panel on the overlay: the command buttons below the
// board and one numbered toggle per existing level file in three columns on each
// side. Its buttons only broadcast; the editor carries the commands out.
class CGuiEditor : public CGuiState {
public:
    CGuiEditor() = default;
    ~CGuiEditor() override = default;

    void OnMessage(int id, intptr_t param) override;
    const char* GetName() override { return "CGuiEditor"; }
    bool Init() override;
    void Deinit() override {}

    // Adds the button of level iLevelCount; nothing once all levels have one.
    void AddLevelButton();
    // One button for each level file from 1 up to the first missing one.
    void BuildLevelList();

    CGuiTextButton btnNew, btnClear, btnSave, btnPlay, btnPlayCont, btnMoveUp, btnMoveDown, btnMainMenu;
    CGuiTextButton btnLevels[MAX_LEVELS];
    int32_t iLevelCount = 1;
    std::string sNextName;
    int32_t iNextX = 0, iNextY = 0;

    // Read access for tests: whether the control is on the screen now.
    bool Shows(const CGuiControl& control) const;
};
