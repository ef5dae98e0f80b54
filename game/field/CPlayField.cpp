/*
 * Steps the level in play and decides which phase owns each step. Update runs texts, particles and
 * aiming first, then goes through clearing, falling balls, sweep, message boxes, descent, dealing,
 * effects and finally player input and flight. A phase that is busy returns early and so holds
 * back those after it, which makes the order of the blocks part of the rules. Phases hand over
 * through flags such as bShotLanded, bNextBallPending and bLevelCleared, often acted on one step
 * later.
 */
#include "game/field/CPlayField.h"

#include <cmath>

#include "engine/core/CEngine.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/input/CInput.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/state/GameResources.h"

CPlayField::CPlayField()
{
    board.SetHost(&boardHost);
    board.SetParticleTexture(TexpackFace);
}

CPlayField::~CPlayField()
{
    HideMessageBoxes();
    board.DeleteEffects();
    board.burstParticles.ReleaseTexture();
    board.sparkParticles.ReleaseTexture();
}

void CPlayField::LoadLevel(const std::string& name)
{
    board.LoadLevel(name);
    iStreak = 1;
    ChooseNextBall();
    bBallLoaded = 1;
}

void CPlayField::SaveLevel(const std::string& name) { board.SaveLevel(name); }

void CPlayField::ClearCells() { board.ClearCells(); }

void CPlayField::ResetTurnState()
{
    if (CurrentPlayer)
        CurrentPlayer->iComboChain = 0;
    bLevelCleared = 0;
    bWarning = 0;
    bSweeping = 0;
    bSweepDone = 0;
    board.bSweepFast = 0;
    board.fSweepTimer = 0.0f;
    board.iSweepCol = 0;
    board.iSweepRow = 0;
    board.iRowBonus = RowBonusStart;
}

void CPlayField::UpdateFloatingTexts(float dt)
{
    // Sampled before the update, so the flag still holds in the step that ends the last text.
    bTextsLive = floatingTexts.GetActiveCount() > 0 ? 1 : 0;
    floatingTexts.Update(dt);
}

void CPlayField::UpdateParticles(float dt)
{
    const bool liveBefore = board.burstParticles.GetLive() > 0 || board.sparkParticles.GetLive() > 0;
    board.UpdateParticles(dt);
    const bool liveAfter = board.burstParticles.GetLive() > 0 || board.sparkParticles.GetLive() > 0;
    // Either sample is enough, so the step in which the last particle fades still counts as live.
    bParticlesLive = (liveBefore || liveAfter) ? 1 : 0;
}

void CPlayField::Aim()
{
    const CMouseCursor* cursor = CMouseCursor::Instance();
    if (!cursor->bMoved)
        return;
    // Converts radians to degrees and turns them so that straight up is 0: a tip right above the
    // launcher gives -90 + 90, one level with it on the right gives 90.
    const float angle =
        std::atan2(cursor->vTip.y - LAUNCHER_POS[1], cursor->vTip.x - LAUNCHER_POS[0]) * 57.29578f + 90.0f;
    sprLauncher.SetAngle(angle);
}

void CPlayField::Update(float dt)
{
    CInput* input = CInput::Instance();

    UpdateFloatingTexts(dt);
    UpdateParticles(dt);
    Aim();
    if (bClearing) {
        ClearingStep(dt);
        return;
    }
    // Falling balls carry on behind the banner and during a sweep, but stand still while the pause
    // box is open.
    const BoardActivity falling = boxPause.IsActive() ? BOARD_IDLE : board.UpdateFallingBalls(dt);
    if (bSweeping) {
        SweepStep(dt);
        return;
    }
    if (IsMessageBoxActive()) {
        BoxStep(dt);
        return;
    }
    // Comes after the box check, so a descent under way waits for an open box to close.
    MoveDownStep(dt);
    if (input->ioKeyboard.KeyPressed(KEY_P) || input->MouseButtonPressed(2)) {
        ShowPause();
        return;
    }
    // Dealing takes a step of its own after the shot has settled. The danger row is checked here,
    // once per dealt ball, which is where a reached shot limit turns into a descent.
    if (bNextBallPending && !bLevelCleared) {
        bNextBallPending = 0;
        bBallLoaded = 1;
        CheckDangerRow();
        ChooseNextBall();
        return;
    }
    if (bWarning)
        WarningShake(dt);
    if (CurrentPlayer)
        CurrentPlayer->fTimePlayed += dt;
    const BoardActivity effects = board.UpdateEffects(dt);
    if (effects == BOARD_BUSY || falling == BOARD_BUSY)
        EffectScoring();
    // Running effects hold back the win check, the idle countdown, input and flight.
    if (effects == BOARD_BUSY)
        return;
    if (!bLevelCleared) {
        // Row 0 alone decides; balls in lower rows do not prevent a win. bRoundOver keeps the
        // board emptied by a lost game from counting as cleared.
        bool rowEmpty = true;
        for (int c = 0; c < BOARD_COLS; ++c)
            rowEmpty = rowEmpty && board.cells[0][c].IsEmpty();
        bLevelCleared = (rowEmpty && !bRoundOver) ? 1 : 0;
    }
    bool sweep = false;
    if (effects == BOARD_JUST_ENDED || bShotLanded) {
        bShotLanded = 0;
        if (!bLevelCleared) {
            bNextBallPending = 1;
            return;
        }
        sweep = true;
    } else {
        sweep = bLevelCleared != 0;
    }
    if (sweep) {
        // Waiting here loses nothing: bLevelCleared stays set, so the next step asks for the sweep
        // again.
        if (falling == BOARD_BUSY)
            return;
        bWarning = 0;
        bSweeping = 1;
        return;
    }
    IdleCountdown(dt);
    if (!bFlying && bBallLoaded && input->MouseButtonPressed(0)) {
        const CMouseCursor* cursor = CMouseCursor::Instance();
        const float to[3] = {cursor->vTip.x - 16.0f, cursor->vTip.y - 16.0f, cursor->vTip.z};
        FireBall(LAUNCHER_POS, to);
    }
    if (!bFlying && bBallLoaded && input->MouseButtonPressed(1)) {
        SFX_SWAP_BALL.Play();
        // Type and frame are swapped together so that each ball keeps its own picture.
        std::swap(iBallType, iNextType);
        std::swap(iBallFrame, iNextFrame);
    }
    if (bFlying)
        FlightStep(dt);
}

void CPlayFieldBoardHost::PlayPowerupSound(int type) { field.PlayPowerupSound(type); }
void CPlayFieldBoardHost::ShowCombo(float x, float y) { field.ShowCombo(x, y); }
CFloatingTextList* CPlayFieldBoardHost::FloatingTexts() { return &field.floatingTexts; }
