// Scores of the field: floating numbers, the combo text, the balls that fall while
// effects run, and the sweep with its row bonus at the end of a level.
#include <climits>
#include <string>

#include "engine/core/CEngine.h"
#include "engine/core/NumberText.h"
#include "engine/input/CInput.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/data/TextIds.h"
#include "game/field/CPlayField.h"
#include "game/state/GameProgress.h"
#include "game/state/StateIds.h"

namespace {

constexpr float SWEEP_PERIOD = 0.01f;
constexpr float SWEEP_ROW_PAUSE = 0.1f;

// The bonus doubles per row; a board that could somehow hold more rows keeps the
// largest bonus instead of wrapping round.
int32_t Doubled(int32_t bonus)
{
    // INT32_MAX / 2 is 1073741823, which still doubles to 2147483646; one more would overflow, so
    // from 1073741824 on the result stays at INT32_MAX.
    if (bonus > INT32_MAX / 2)
        return INT32_MAX;
    if (bonus < INT32_MIN / 2)
        return INT32_MIN;
    return bonus * 2;
}

}  // namespace

void CPlayField::AddScore(const ScoreAward* award)
{
    if (!award)
        return;
    // The number floats up even when there is no current player; only the points need a profile.
    floatingTexts.AddNumber(award->iPoints, static_cast<int>(award->fX), static_cast<int>(award->fY));
    if (CurrentPlayer)
        CurrentPlayer->AddPoints(award->iPoints);
}

void CPlayField::ShowCombo(float x, float y)
{
    if (!CurrentPlayer || CurrentPlayer->iComboScore < 1)
        return;
    SFX_COMBO.Play();
    const std::string text = std::string(Language.GetText(TXT_COMBO_PLUS)) + IntToString(CurrentPlayer->iComboScore);
    // The copy stops at TEXT_SIZE - 1 characters, so the zero fill leaves a terminator behind even
    // a text that is cut short.
    char shown[CFloatingTextList::TEXT_SIZE] = {};
    for (int i = 0; i < CFloatingTextList::TEXT_SIZE - 1 && i < static_cast<int>(text.size()); ++i)
        shown[i] = text[static_cast<size_t>(i)];
    const float left = static_cast<float>(static_cast<int>(x)) - static_cast<float>(floatingTexts.GetTextWidth(shown)) * 0.5f;
    const float top = static_cast<float>(static_cast<int>(y) + 20) - static_cast<float>(floatingTexts.GetCharHeight()) * 0.5f;
    floatingTexts.AddAt(shown, left, top);
}

void CPlayField::EffectScoring()
{
    PlayerProfile* player = CurrentPlayer;
    if (!player)
        return;
    // Cleared before the early return, so an effect that removed nothing leaves no old combo score
    // for ShowCombo to show.
    player->iRemovalScore = 0;
    player->iComboScore = 0;
    if (player->iBallsRemoved < 1) {
        player->iBallsRemoved = 0;
        return;
    }
    player->iRemovalScore = RemovalValue(player->iBallsRemoved);
    player->ComboScore();
    player->AddPoints(player->iRemovalScore);
    if (player->iRemovalScore + player->iComboScore > 0) {
        if (player->iComboScore > 0)
            SFX_COMBO.Play();
        float x = 0.0f, y = 0.0f;
        board.CellCentre(board.iEffectCol, board.iEffectRow, x, y);
        floatingTexts.Add(IntToString(player->iRemovalScore).c_str(), static_cast<int>(x), static_cast<int>(y));
    }
}

// Visits at most one cell per call, row by row from iSweepRow up to iFreeRows; once bSweepDone is
// set, later calls only wait for the particles and then report the end.
void CPlayField::SweepStep(float dt)
{
    if (bSweepDone) {
        if (bParticlesLive)
            return;
        if (EditorMode) {
            CEngine::Instance()->BroadcastMessage(STATE_EDITOR, 0);
        } else if (iNextType != -1) {
            // The -1 also marks the message as sent, so later calls do not repeat it. It is set
            // first because CGame loads the next level while handling the message, and a write
            // afterwards would land on the new level's state.
            iNextType = -1;
            CEngine::Instance()->BroadcastMessage(MSG_LEVEL_DONE, 0);
        }
        return;
    }
    const CInput* input = CInput::Instance();
    if (input->MouseButtonPressed(0) || input->MouseButtonPressed(2) || input->ioKeyboard.KeyPressed(KEY_SPACE))
        board.bSweepFast = 1;
    board.fSweepTimer += dt;
    if (!board.bSweepFast && board.fSweepTimer < SWEEP_PERIOD)
        return;
    // Subtracting keeps the remainder: a step of 0.016 leaves 0.006 towards the next cell. A fast
    // sweep ignores the timer and takes a cell on every call.
    board.fSweepTimer -= SWEEP_PERIOD;
    // The end is tested before every cell, so a sweep with no row left to visit ends
    // at once rather than running past the board.
    if (board.iSweepRow >= board.iFreeRows || board.iSweepRow < 0) {
        bSweepDone = 1;
        return;
    }
    if (board.iSweepCol == 0)
        SFX_POWERUP_EXPLOSION_SMALL.Play();
    board.EmitAtCell(board.iSweepCol, board.iSweepRow, 30);
    ++board.iSweepCol;
    if (board.iSweepCol < board.Columns(board.iSweepRow))
        return;
    ScoreAward award;
    award.iPoints = board.iRowBonus;
    award.fX = 320.0f;
    award.fY = static_cast<float>(board.iSweepRow) * CBallBoard::ROW_HEIGHT + board.vOrigin[1] + 10.0f;
    CEngine::Instance()->BroadcastMessage(MSG_ADD_SCORE, reinterpret_cast<intptr_t>(&award));
    // Pushes the timer below zero, so at normal speed about 0.11 seconds must build up before the
    // next row starts.
    board.fSweepTimer -= SWEEP_ROW_PAUSE;
    board.iSweepCol = 0;
    // Doubled after the award, so a starting bonus of 100 pays 100, 200, 400 for the first three
    // rows.
    board.iRowBonus = Doubled(board.iRowBonus);
    ++board.iSweepRow;
    if (board.iSweepRow >= board.iFreeRows)
        bSweepDone = 1;
}
