// The field's pictures and the order in which a frame of play is drawn.
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gfx/CSpriteSheet.h"
#include "game/field/CPlayField.h"
#include "game/state/CBallSpriteSheet.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"

namespace {

// Loads the field's sprites and draws one frame in back-to-front order. SetupVisuals runs first:
// it cuts sprites from the shared texture, ties the board to its ball pictures and, in play,
// starts the level. Each frame then enters through Render, which shifts the board origin and the
// ceiling while a warning lasts, hands the drawing to RenderLayers and undoes the shift.
// RenderLayers picks the layers from the turn flags and leaves early for menus, message boxes and
// the editor. Draw colour is shared state, so it is put back to white after steps that may change
// it.
constexpr float ATLAS = 256.0f;
constexpr float CEILING_X = 157.0f;
constexpr float CEILING_WIDTH = 326.0f;

void White() { CGfxOGL::Instance()->Color4f(1.0f, 1.0f, 1.0f, 1.0f); }

}  // namespace

bool CPlayField::SetupVisuals()
{
    CGfxOGL::Instance()->ClearColor(0.38f, 0.69f, 0.86f, 1.0f);
    sprBackground.Load("bakgrund");
    sprBackground.SetSize(640.0f, 480.0f);
    floatingTexts.pFont = &MainFont;
    floatingTexts.bFadeByTime = 1;
    floatingTexts.fFadeRate = 0.75f;
    // -1 means no ball is queued. CollectColours takes it as the sign to zero the deal counts, and
    // ChooseNextBall then deals a fresh queue.
    iNextType = -1;
    if (!bDemoMode) {
        sprLauncher.CreateFromTexture(TexpackFace, 64.0f, 64.0f, 192.5f / ATLAS, 32.5f / ATLAS, 1.0f, 96.0f / ATLAS);
        sprLauncher.SetPosition(LAUNCHER_POS[0], LAUNCHER_POS[1]);
        sprLauncher.SetBlend(true);
        sprLauncher.SetCentered();
        iStreak = 1;
    }
    sprFloor.CreateFromTexture(TexpackFace, 320.0f, 30.0f, 0.0f, 224.0f / ATLAS, 1.0f, 1.0f);
    sprFrame.Load("stolpar");
    sprFrame.SetTexRect(0.0f, 0.0f, 1.0f, 1.0f);
    sprFrame.SetSize(512.0f, 450.0f);
    sprFrame.SetPosition(64.0f, 2.0f);
    sprFrame.SetBlend(true);
    sprCeilingEdge.CreateFromTexture(TexpackFace, CEILING_WIDTH, 32.0f, 0.0f, 192.0f / ATLAS, 1.0f, 223.5f / ATLAS);
    sprCeilingEdge.SetPosition(CEILING_X, 0.0f);
    sprCeilingEdge.SetBlend(true);
    // The height starts at 0 because the ceiling has not come down yet; LoadState stretches it to
    // the saved descent.
    sprCeilingFill.CreateFromTexture(TexpackFace, CEILING_WIDTH, 0.0f, 0.0f, 164.5f / ATLAS, 1.0f, 192.0f / ATLAS);
    sprCeilingFill.SetPosition(CEILING_X, 0.0f);
    sprCeilingFill.SetBlend(true);
    sprDarkPanel.Load("dark");
    // Must be zeroed before FitDarkPanel, which derives the panel's size and place from it.
    iDescentPixels = 0;
    FitDarkPanel();
    sprDarkPanel.SetBlend(true);
    boxBanner.Enter();
    boxPause.Enter();
    if (!bDemoMode) {
        board.pSprites = &BallSprites;
        board.vCellStep[0] = BallSprites.GetFrameWidth();
        board.vCellStep[1] = BallSprites.GetFrameHeight();
        board.vCellStep[2] = 0.0f;
        for (int i = 0; i < 3; ++i)
            board.vOrigin[i] = CBallBoard::LEVEL_ORIGIN[i];
    }
    // The editor starts with a type 0 ball in hand and deals nothing. StartLevel comes last, once
    // the board has its sheet, cell step and origin.
    if (bEditorView) {
        iBallType = 0;
        iBallFrame = 0;
    } else if (!bDemoMode) {
        StartLevel();
    }
    return true;
}

// Keeps the panel's lower edge at 451 while its top follows the ceiling: with no descent it is 434
// high from y 17, after 30 pixels it is 404 high from y 47.
void CPlayField::FitDarkPanel()
{
    sprDarkPanel.SetSize(380.0f, static_cast<float>(434 - iDescentPixels));
    sprDarkPanel.SetPosition(130.0f, static_cast<float>(iDescentPixels + 17));
}

void CPlayField::DrawCells()
{
    // Without a sheet the count is 0, so the type test below rejects every cell and nothing is
    // drawn.
    const int images = board.pSprites ? board.pSprites->GetCount() : 0;
    for (int row = 0; row < BOARD_ROWS; ++row) {
        // Shifted rows start half a cell to the right. Column 3 of such a row lies 16 + 3 * 32 =
        // 112 pixels from the origin.
        float x = board.vOrigin[0] + (board.IsRowShifted(row) ? 16.0f : 0.0f);
        const float y = board.vOrigin[1] + CBallBoard::ROW_HEIGHT * static_cast<float>(row);
        for (int col = 0; col < BOARD_COLS; ++col, x += 32.0f) {
            const BallCell& cell = board.cells[row][col];
            if (cell.type >= 0 && cell.type < images)
                board.DrawBall(x, y, cell.type, cell.frame);
        }
    }
}

void CPlayField::DrawParticles()
{
    // White is set again after each system so that its last colour cannot tint what is drawn next.
    if (board.burstParticles.GetLive() > 0) {
        board.burstParticles.Draw();
        White();
    }
    if (board.sparkParticles.GetLive() > 0) {
        board.sparkParticles.Draw();
        White();
    }
}

void CPlayField::DrawFloatingTexts()
{
    if (floatingTexts.GetActiveCount() > 0)
        floatingTexts.Draw();
}

void CPlayField::Render()
{
    // The board and the ceiling shake together while the warning lasts; whatever
    // is drawn, they are put back at the end.
    const float origin[3] = {board.vOrigin[0], board.vOrigin[1], board.vOrigin[2]};
    // The resting places are read before the shake is added. Without putting them back, the
    // offsets would pile up from frame to frame.
    const float edgeX = sprCeilingEdge.GetX(), edgeY = sprCeilingEdge.GetY();
    const float fillX = sprCeilingFill.GetX(), fillY = sprCeilingFill.GetY();
    const float fillHeight = sprCeilingFill.GetHeight();
    if (bWarning) {
        board.vOrigin[0] = origin[0] + fShakeX;
        board.vOrigin[1] = origin[1] + fShakeY;
        board.vOrigin[2] = 0.0f;
        sprCeilingEdge.SetPosition(edgeX + fShakeX, edgeY + fShakeY);
        // The fill stays attached to the top of the screen and is stretched instead of moved: at
        // height 60 and a vertical shake of 2 it becomes 62 high, so its lower end follows the
        // edge sprite.
        sprCeilingFill.SetPosition(fillX + fShakeX, 0.0f);
        sprCeilingFill.SetSize(CEILING_WIDTH, fillHeight + fShakeY);
    }
    // The early returns are kept inside this call, so the restore below runs whichever layers were
    // drawn.
    RenderLayers();
    if (bWarning) {
        board.vOrigin[0] = origin[0];
        board.vOrigin[1] = origin[1];
        board.vOrigin[2] = 0.0f;
        sprCeilingEdge.SetPosition(edgeX, edgeY);
        sprCeilingFill.SetPosition(fillX, fillY);
        sprCeilingFill.SetSize(CEILING_WIDTH, fillHeight);
    }
}

void CPlayField::RenderLayers()
{
    sprDarkPanel.Draw();
    sprFrame.Draw();
    sprCeilingFill.Draw();
    sprCeilingEdge.Draw();
    // One 320 pixel sprite is drawn twice, side by side, to span the 640 pixel screen.
    sprFloor.SetPosition(0.0f, 450.0f);
    sprFloor.Draw();
    sprFloor.SetPosition(320.0f, 450.0f);
    sprFloor.Draw();
    if (bDemoMode)  // a menu's backdrop: the frame only
        return;
    // Behind a message box, and while the game waits to leave after saving, the board is
    // hidden but for the lost board under the game-over box.
    if (IsMessageBoxActive() || QuitAfterSave) {
        if (bTextsLive || bParticlesLive) {
            DrawParticles();
            DrawFloatingTexts();
        }
        sprLauncher.Draw();
        // The pause box takes precedence: while it is up, even a lost board stays hidden.
        if (!boxPause.IsActive() && boxBanner.IsActive() && boxBanner.IsGameOver())
            DrawCells();
        if (boxPause.IsActive())
            boxPause.Render();
        else
            boxBanner.Render();
        return;
    }
    if (bClearing) {
        DrawCells();
        DrawParticles();
        DrawFloatingTexts();
        sprLauncher.Draw();
        if (bRoundOver)
            return;
    }
    DrawCells();
    if (bEditorView) {
        int col = 0, row = 0;
        // The ball in hand is shown snapped to the cell under the pointer, so the user sees where
        // a click would put it; off the grid nothing is shown.
        if (board.CellAtPoint(col, row)) {
            float x = 0.0f, y = 0.0f;
            board.CellCorner(col, row, x, y);
            board.DrawBall(x, y, iBallType, iBallFrame);
        }
        sprLauncher.Draw();
        return;
    }
    sprLauncher.Draw();
    // This covers the flying ball too, since bBallLoaded is cleared on landing and not on firing.
    if (bBallLoaded || bJokerLoaded)
        board.DrawBall(vBallPos[0], vBallPos[1], iBallType, iBallFrame);
    if (iNextType != -1)
        board.DrawBall(NEXT_BALL_POS[0], NEXT_BALL_POS[1], iNextType, iNextFrame);
    DrawParticles();
    if (board.bJokerFlight)
        board.DrawBall(board.vJokerPos[0], board.vJokerPos[1], BALL_MULTICOLOUR, 0);
    floatingTexts.Draw();
    White();
    board.DrawArrowBall();
    board.DrawFallingBalls();
    if (bCountdown) {
        // fIdleTime serves as the animation's progress. At 0.5 the digit is half opaque, 48 pixels
        // in size and at (195, 390); as it grows, the digit swells and drifts up and to the right.
        const float p = fIdleTime;
        CGfxOGL::Instance()->Color4f(1.0f, 1.0f, 1.0f, p);
        const int size = static_cast<int>((p + 1.0f) * 32.0f);
        MainFont.SetCharSize(size, size);
        MainFont.DrawInt(iCountdownBeats, 180.0f + 30.0f * p, 410.0f - 40.0f * p);
        // MainFont is shared with the floating texts, so the enlarged size must not outlast this
        // number.
        MainFont.ResetCharSize();
        White();
    }
    board.DrawColourChanges();
}
