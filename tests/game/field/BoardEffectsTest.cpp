/*
 * Steps the board's moving effects by hand, one fixed time step at a time: particles, emitters,
 * falling balls and floating texts. Expected lifetimes are turned into step counts at 150 steps a
 * second, and random effects are either seeded or checked against ranges. Loops that wait for an
 * effect to end are mostly capped at 1000 steps, so one that never ends fails a check instead of
 * hanging the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "BoardTestSupport.h"
#include "engine/core/CEngine.h"
#include "engine/gfx/CFont.h"

namespace {

constexpr float DT = CEngine::fTimeStep;

class BoardEffects : public ::testing::Test, public BoardFixture {};

TEST_F(BoardEffects, EmitFillsFreeParticlesAndStopsAfterOnePass)
{
    CParticleSystem small(40);
    small.Init();
    small.Emit(30);
    EXPECT_EQ(small.GetLive(), 30);
    // Emit drops what does not fit: of these 30 only 10 find a slot, and the 5 after them find
    // none.
    small.Emit(30);  // only 10 are free
    EXPECT_EQ(small.GetLive(), 40);
    small.Emit(5);
    EXPECT_EQ(small.GetLive(), 40);

    board.EmitAtCell(2, 1, 30);
    EXPECT_EQ(board.burstParticles.GetLive(), 30);
}

TEST_F(BoardEffects, BurstParticlesFromASeededGenerator)
{
    auto emit = [](CBallBoard& b) {
        // Seeding inside the lambda gives both boards the same run of random numbers.
        SeedRandom(77);
        b.EmitAtCell(3, 2, 30);
        std::vector<Particle> live;
        for (int i = 0; i < b.burstParticles.GetCapacity(); ++i)
            if (b.burstParticles.GetParticle(i).active)
                live.push_back(b.burstParticles.GetParticle(i));
        return live;
    };
    const std::vector<Particle> first = emit(board);
    CBallBoard other;
    // The origin has to match that of the fixture's board, or the same seed would give shifted
    // positions.
    other.vOrigin[0] = 160;
    other.vOrigin[1] = 32;
    const std::vector<Particle> second = emit(other);
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(second.size(), 30u);

    float cx = 0, cy = 0;
    board.CellCentre(3, 2, cx, cy);
    // Velocities are kept in pixels per step, not per second, so the limit of 50 is scaled by the
    // step.
    const float speed = 50.0f * DT;
    for (size_t i = 0; i < first.size(); ++i) {
        const Particle& p = first[i];
        const Particle& q = second[i];
        EXPECT_TRUE(p.x == q.x && p.y == q.y && p.vx == q.vx && p.vy == q.vy && p.size == q.size && p.r == q.r &&
                    p.g == q.g && p.b == q.b && p.a == q.a)
            << "same seed, same particle " << i;
        EXPECT_GE(p.x, cx - 4);
        EXPECT_LT(p.x, cx + 4);
        // Together with the two range checks this leaves offsets of 0 to 7 whole pixels from cx -
        // 4.
        EXPECT_EQ(p.x - (cx - 4), std::trunc(p.x - (cx - 4))) << "whole-pixel offsets";
        EXPECT_GE(p.vx, -speed);
        EXPECT_LT(p.vx, speed);
        EXPECT_GE(p.size, 8.0f);
        EXPECT_LT(p.size, 18.0f);
        EXPECT_GE(p.r, 0.6f);
        EXPECT_LT(p.r, 0.7f);
        EXPECT_GE(p.a, 0.5f);
        EXPECT_LE(p.a, 1.0f);
    }
}

TEST_F(BoardEffects, ParticleLifetimes)
{
    SeedRandom(3);
    board.EmitAtCell(0, 0, 30);
    int updates = 0;
    while (board.burstParticles.GetLive() > 0 && updates < 1000) {
        board.burstParticles.Update(DT);
        ++updates;
        // The faintest particle starts at alpha 0.5 and lasts 0.5 / 1.7 * 150, about 44 steps.
        // With one step of slack, the 30 must still be live through update 43.
        if (updates < 0.5f / 1.7f * 150.0f - 1) {
            ASSERT_EQ(board.burstParticles.GetLive(), 30) << updates;
        }
    }
    // Alpha 0.5 to 1 at 1.7 per second: gone within about 0.6 s.
    EXPECT_LE(updates, static_cast<int>(1.0f / 1.7f * 150.0f) + 2);

    board.sparkParticles.vEmitterPos[0] = 300;
    board.sparkParticles.vEmitterPos[1] = 100;
    board.sparkParticles.Emit(20);
    updates = 0;
    while (board.sparkParticles.GetLive() > 0 && updates < 1000) {
        board.sparkParticles.Update(DT);
        ++updates;
    }
    // A spark lives for one second at most: 150 steps, and one more for rounding.
    EXPECT_LE(updates, 151);
}

TEST_F(BoardEffects, EmitterTimelineAndRemoval)
{
    auto keep = std::make_unique<ParticleEmitter>();
    keep->x = 200;
    keep->y = 50;
    // The board owns the emitter once it is pushed, so this pointer holds only while the emitter
    // is in the list. The loop below checks the list size before each read.
    ParticleEmitter* watched = keep.get();
    board.emitters.push_back(std::move(keep));
    auto right = std::make_unique<ParticleEmitter>();
    right->x = 401;
    board.emitters.push_back(std::move(right));

    // The emitter's own timeline, run with the same float arithmetic.
    float timer = 0.0f, interval = 0.02f;
    // Must equal the count a new emitter starts with, since the loop compares the two at every
    // step.
    int count = 20;
    int emissions = 0;
    board.UpdateEmitters(DT);
    ASSERT_EQ(board.emitters.size(), 1u) << "an emitter right of 400 goes at once";
    timer += DT;
    if (timer >= interval) {
        timer -= interval;
        // Each emission lengthens the next wait by 0.1 s: 0.02, 0.12, 0.22 and so on. Twenty of
        // them take about 19.4 s, some 2910 steps.
        interval += 0.1f;
        --count;
        ++emissions;
    }
    for (int step = 2; count > 0; ++step) {
        ASSERT_EQ(board.emitters.size(), 1u);
        EXPECT_EQ(watched->count, count);
        // At the top of pass "step" the board has had step - 1 updates, so the first pass expects
        // 54.
        EXPECT_FLOAT_EQ(watched->y, 50.0f + 4.0f * static_cast<float>(step - 1));
        board.UpdateEmitters(DT);
        timer += DT;
        if (timer >= interval) {
            timer -= interval;
            interval += 0.1f;
            --count;
            ++emissions;
        }
    }
    // The loop stops when the mirrored count reaches 0, so the board has to drop its emitter in
    // the very update that makes the last emission.
    EXPECT_TRUE(board.emitters.empty());
    EXPECT_EQ(emissions, 20);
}

TEST_F(BoardEffects, FallingBallsAccelerateAndLeaveBelowTheScreen)
{
    board.AddFallingBall(1, 0, 100, 32, 500.0f);
    board.AddFallingBall(2, 0, 100, 32 + 28 * 12, 1700.0f);
    board.bFalling = 1;
    EXPECT_EQ(board.UpdateFallingBalls(DT), BOARD_BUSY);
    EXPECT_FLOAT_EQ(board.fallingBalls[0]->speed, 300.0f + 500.0f * DT);
    // The speed grows first and the ball then moves at the new speed: 300 becomes about 303.3,
    // which carries it from 32 to about 34.02. Moving before accelerating would give 34.0.
    EXPECT_FLOAT_EQ(board.fallingBalls[0]->y, 32 + DT * (300.0f + 500.0f * DT));
    int steps = 1;
    while (board.fallingBalls.size() == 2 && steps < 1000) {
        board.UpdateFallingBalls(DT);
        ++steps;
    }
    ASSERT_EQ(board.fallingBalls.size(), 1u);
    EXPECT_EQ(board.fallingBalls[0]->type, 1) << "the lower, heavier ball left first";
    while (!board.fallingBalls.empty())
        board.UpdateFallingBalls(DT);
    // The end is reported once, by the first update that starts with an empty list; that update
    // also clears bFalling, and later ones report idle.
    EXPECT_EQ(board.UpdateFallingBalls(DT), BOARD_JUST_ENDED);
    EXPECT_FALSE(board.bFalling);
    EXPECT_EQ(board.UpdateFallingBalls(DT), BOARD_IDLE);
}

TEST_F(BoardEffects, FloatingTextSlots)
{
    CFloatingTextList texts;
    for (int i = 0; i < 20; ++i)
        texts.AddNumber(i, 100, 50);
    EXPECT_EQ(texts.GetActiveCount(), 20);
    texts.Add("dropped", 100, 50);
    EXPECT_EQ(texts.GetActiveCount(), 20);
    // With the 20 slots taken, the extra text is dropped and does not overwrite the last one.
    EXPECT_STREQ(texts.GetSlot(19).text, "19");

    // Fading by time at 0.75 per second: a text lives about 1.33 s.
    CFloatingTextList fading;
    fading.bFadeByTime = 1;
    fading.fFadeRate = 0.75f;
    fading.Add("a", 0, 0);
    int steps = 0;
    while (fading.GetActiveCount() > 0 && steps < 1000) {
        fading.Update(DT);
        ++steps;
    }
    // 1 / 0.75 * 150 is 200 steps; the margin allows for rounding in the repeated subtraction.
    EXPECT_NEAR(steps, 1.0f / 0.75f * 150.0f, 1.5f);
}

TEST_F(BoardEffects, FloatingTextIsCentredOnItsPoint)
{
    CFont font;
    font.SetCharSize(10, 16);
    CFloatingTextList texts;
    // The font must be set before the text is added, because the position is worked out then from
    // the text size: 100 - 40 / 2 = 80 and 50 - 16 / 2 = 42.
    texts.pFont = &font;
    texts.AddNumber(1250, 100, 50);  // 40 pixels wide, 16 high
    EXPECT_FLOAT_EQ(texts.GetSlot(0).x, 80.0f);
    EXPECT_FLOAT_EQ(texts.GetSlot(0).y, 42.0f);
}

TEST_F(BoardEffects, FloatingTextSearchesOnFromTheLastSlot)
{
    CFloatingTextList texts;
    texts.fFadeRate = 2.0f;  // per step: any text added before the update dies
    texts.Add("0", 0, 0);
    texts.Add("1", 0, 0);
    texts.Update(DT);
    // Both slots are free by now, so a search from the start of the list would have put this text
    // in slot 0.
    texts.Add("2", 0, 0);
    EXPECT_EQ(texts.GetActiveCount(), 1);
    EXPECT_EQ(texts.GetSlot(1).active, 1) << "search starts at the slot used last";
    EXPECT_STREQ(texts.GetSlot(1).text, "2");
}

TEST_F(BoardEffects, LongFloatingTextKeepsItsFirstNineteenCharacters)
{
    CFloatingTextList texts;
    const std::string longText = "Combo +1234567890123456789";
    texts.Add(longText.c_str(), 10, 10);
    ASSERT_EQ(texts.GetActiveCount(), 1);
    // The text is 26 characters long; what stays is "Combo +" and twelve digits, properly
    // terminated. AddAt below keeps to the same limit.
    EXPECT_EQ(std::string(texts.GetSlot(0).text), longText.substr(0, 19));
    texts.AddAt(longText.c_str(), 0, 0);
    EXPECT_EQ(std::string(texts.GetSlot(1).text), longText.substr(0, 19));
}

}  // namespace
