// The board's drawing calls; the play field decides the order of the layers.
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CSpriteSheet.h"
#include "game/field/CBallBoard.h"

void CBallBoard::SetParticleTexture(const TextureHandle& texture)
{
    burstParticles.SetTexture(texture, 0.25f, 0.375f, 0.5f, 0.625f);
    sparkParticles.SetTexture(texture, 0.25f, 0.375f, 0.5f, 0.625f);
}

void CBallBoard::DrawBall(float x, float y, int type, int frame)
{
    if (!pSprites || pSprites->GetCount() == 0 || type < 0)
        return;
    CSprite* sprite = pSprites->Frame(type);
    sprite->SetPosition(x, y);
    sprite->SetFrame(frame);
    sprite->Draw();
}

void CBallBoard::DrawBallAtCell(int col, int row, int type, int frame)
{
    float x = 0.0f, y = 0.0f;
    CellCorner(col, row, x, y);
    DrawBall(x, y, type, frame);
}

void CBallBoard::DrawFallingBalls()
{
    if (!pSprites)
        return;
    for (const auto& ball : fallingBalls)
        DrawBall(ball->x, ball->y, ball->type, ball->frame);
}

void CBallBoard::DrawArrowBall()
{
    if (!pSprites)
        return;
    // Each sweep shows its own arrow, the left ones first; a sweep not yet resumed from
    // a saved game shows at the saved arrow position. The flags decide: a direction
    // whose flag was cleared from outside (a level start) shows nothing.
    for (int step : {-1, +1}) {
        const int type = step < 0 ? BALL_ARROW_LEFT : BALL_ARROW_RIGHT;
        if (!(step < 0 ? bArrowLeft : bArrowRight))
            continue;
        for (const ArrowSweep& sweep : sweeps)
            if (sweep.bRunning && sweep.iStep == step)
                DrawBall(sweep.fX, sweep.fY, type, 0);
        if (!SweepRuns(step))
            DrawBall(fArrowX, fArrowY, type, 0);
    }
}

void CBallBoard::DrawColourChanges()
{
    if (!pSprites || pSprites->GetCount() == 0)
        return;
    CGfxOGL* gfx = CGfxOGL::Instance();
    for (const auto& mark : colourMarks) {
        if (mark->type < 0)
            continue;
        CSprite* sprite = pSprites->Frame(mark->type);
        float x = 0.0f, y = 0.0f;
        CellCorner(mark->column, mark->row, x, y);
        gfx->Color4f(1.0f, 1.0f, 1.0f, 0.51f - fFlashTimer);
        sprite->SetPosition(x, y);
        sprite->SetBlendFunc(770, 1);  // additive: the flash brightens the ball
        sprite->SetFrame(mark->frame);
        sprite->Draw();
        gfx->Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        sprite->SetBlendFunc(770, 771);
    }
}
