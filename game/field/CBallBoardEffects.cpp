// Board effects: bursts at cells, falling balls and the spark emitters.
#include "game/field/CBallBoard.h"

void CBallBoard::EmitAtCell(int col, int row, int count)
{
    CellCentre(col, row, burstParticles.vEmitterPos[0], burstParticles.vEmitterPos[1]);
    burstParticles.vEmitterPos[2] = 0.0f;
    burstParticles.Emit(count);
}

// Does not set bFalling; until that is set, UpdateFallingBalls leaves the ball where it is.
void CBallBoard::AddFallingBall(int type, int frame, float x, float y, float gravity)
{
    auto ball = std::make_unique<FallingBall>();
    ball->type = type;
    ball->frame = frame;
    ball->gravity = gravity;
    ball->speed = 300.0f;
    ball->x = x;
    ball->y = y;
    fallingBalls.push_back(std::move(ball));
}

BoardActivity CBallBoard::UpdateFallingBalls(float dt)
{
    if (!bFalling)
        return BOARD_IDLE;
    // Tested before the balls move, so the step that removes the last one still reports busy and
    // the end comes one step later.
    if (fallingBalls.empty()) {
        bFalling = 0;
        return BOARD_JUST_ENDED;
    }
    for (auto& ball : fallingBalls) {
        // Speed changes before position: with gravity 600 and dt 0.01, a new ball reaches speed
        // 303 + 3 and moves 3.06 pixels.
        ball->speed += dt * ball->gravity;
        ball->y += dt * ball->speed;
    }
    // The negated test also removes a ball whose y is NaN, which would otherwise keep bFalling
    // set.
    std::erase_if(fallingBalls, [](const std::unique_ptr<FallingBall>& b) { return !(b->y <= 480.0f); });
    return BOARD_BUSY;
}

void CBallBoard::UpdateEmitters(float dt)
{
    for (auto& e : emitters) {
        e->timer += dt;
        if (e->timer >= e->interval) {
            // The remainder carries over while the interval grows from 0.02 to 0.12, then 0.22, so
            // the sparks thin out.
            e->timer -= e->interval;
            e->interval += 0.1f;
            e->count -= 1;
            sparkParticles.vEmitterPos[0] = e->x;
            sparkParticles.vEmitterPos[1] = e->y;
            sparkParticles.vEmitterPos[2] = 0.0f;
            sparkParticles.Emit(1);
        }
        e->y += fEmitterFall;
    }
    std::erase_if(emitters, [](const std::unique_ptr<ParticleEmitter>& e) { return e->count <= 0 || e->x > 400.0f; });
}

void CBallBoard::UpdateParticles(float dt)
{
    if (burstParticles.GetLive() > 0)
        burstParticles.Update(dt);
    // Runs before the live count of the sparks is read, so a new spark can start an idle system.
    UpdateEmitters(dt);
    if (sparkParticles.GetLive() > 0)
        sparkParticles.Update(dt);
}

// Flags, grids and live particles stay as they are.
void CBallBoard::DeleteEffects()
{
    colourMarks.clear();
    explosionQueue.clear();
    fallingBalls.clear();
    emitters.clear();
}
