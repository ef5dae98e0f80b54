#include "game/field/CPlayField.h"

CPlayField::CPlayField() {}
CPlayField::~CPlayField() {}
bool CPlayField::SetupVisuals() { return true; }
void CPlayField::FitDarkPanel() {}
void CPlayField::Update(float) {}
void CPlayField::Render() {}
void CPlayField::LoadLevel(const std::string&) {}
void CPlayField::SaveLevel(const std::string&) {}
void CPlayField::ClearCells() {}
void CPlayField::ResetTurnState() {}
void CPlayField::StartLevel() {}
void CPlayField::ShowLevelDone() {}
void CPlayField::ShowAllLevelsDone() {}
void CPlayField::ShowGameSaved() {}
void CPlayField::ShowPause() {}
void CPlayField::OnRoundEnd() {}
bool CPlayField::IsMessageBoxActive() const { return false; }
bool CPlayField::IsPaused() const { return false; }
bool CPlayField::HidesHud() const { return false; }
void CPlayField::HideMessageBoxes() {}
void CPlayField::FireBall(const float[3], const float[3]) {}
void CPlayField::ChooseNextBall() {}
void CPlayField::CollectColours() {}
void CPlayField::LoadJokerBall() {}
void CPlayField::PlayPowerupSound(int) {}
void CPlayField::CheckDangerRow() {}
void CPlayField::StartMoveDown() {}
void CPlayField::MoveDownStep(float) {}
void CPlayField::LoseLife() {}
void CPlayField::AddScore(const ScoreAward*) {}
void CPlayField::ShowCombo(float, float) {}

void CPlayFieldBoardHost::PlayPowerupSound(int type) { field.PlayPowerupSound(type); }
void CPlayFieldBoardHost::ShowCombo(float x, float y) { field.ShowCombo(x, y); }
CFloatingTextList* CPlayFieldBoardHost::FloatingTexts() { return &field.floatingTexts; }
