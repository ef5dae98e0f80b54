#pragma once
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiText.h"
#include "game/data/CHighscore.h"
#include "game/field/CPlayField.h"

// The ten entries of the loaded highscore table in four columns: rank, name, score,
// level. After a game it shows that game's table with the new entry in yellow; from
// the main menu the child-mode table first, then the normal-mode table.
class CGuiHighscore : public CGuiState {
public:
    static constexpr int kRows = CHighscore::ENTRY_COUNT;

    const char* GetName() override { return "CGuiHighscore"; }
    bool Init() override;
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override;
    bool OnEscape() override;
    void OnUpdate(float dt) override;
    void RenderBackground() override;

    void SetTitle();

    bool IsAfterGame() const { return bAfterGame; }
    const CGuiText& Title() const { return txtTitle; }
    const CGuiText& Footer() const { return txtFooter; }
    const CGuiText& RankCell(int row) const { return txtRank[row]; }
    const CGuiText& NameCell(int row) const { return txtName[row]; }
    const CGuiText& ScoreCell(int row) const { return txtScore[row]; }
    const CGuiText& LevelCell(int row) const { return txtLevel[row]; }

private:
    void FillRows();
    bool LeavePressed() const;

    CPlayField playField;
    bool bAfterGame = false;
    CGuiText txtFooter;
    CGuiText txtTitle;
    CGuiText txtRank[kRows];
    CGuiText txtName[kRows];
    CGuiText txtScore[kRows];
    CGuiText txtLevel[kRows];
};

// The name of the current difficulty for the highscore title: child mode, normal
// mode, or an empty text for the difficulties without a table of their own name.
const char* GetDifficultyName();
