/*
 * Draws a game board into a recording render device, then reads the recorded draws back to check
 * how many went out, with which blending, and where their corners lie. One fixture runs on a board
 * without ball images, the other gives the board a sheet of fourteen. Draws pile up in vDraws for
 * the length of a test, so an expected count covers what was drawn earlier in it too.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/core/CEngine.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CSpriteSheet.h"
#include "platform/render/RecordingRenderDevice.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

class BoardDrawing : public ::testing::Test, public BoardFixture {
protected:
    void SetUp() override { ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true)); }
    void TearDown() override { CGfxOGL::Instance()->Destroy(); }
    platform::RecordingRenderDevice* Device() { return recorder.Last(); }

    // As a member it exists before SetUp creates the graphics and outlives the Destroy in
    // TearDown.
    platform::ScopedRecordingDevice recorder;
};

TEST_F(BoardDrawing, LiveParticlesGoOutAsOneAdditiveTriangleBatch)
{
    board.burstParticles.Draw();
    EXPECT_TRUE(Device()->vDraws.empty()) << "nothing while no particle lives";

    board.EmitAtCell(4, 3, 30);
    board.burstParticles.Draw();
    ASSERT_EQ(Device()->vDraws.size(), 1u);
    const platform::RecordedDraw& draw = Device()->vDraws[0];
    // Each particle is a square of two triangles, six vertices, so 30 particles give 180.
    EXPECT_EQ(draw.vertexCount, 30 * 6);
    EXPECT_EQ(draw.iSrcBlend, platform::kBlendSrcAlpha);
    EXPECT_EQ(draw.iDestBlend, platform::kBlendOne);
    EXPECT_TRUE(draw.bAlphaBlend);

    // The first particle's square, half a pixel up and to the left of the grid.
    int first = 0;
    // The batch follows slot order, so its first six vertices belong to the first active slot.
    // v[0] and v[5] are opposite corners, and size is half the side of the square.
    while (!board.burstParticles.GetParticle(first).active)
        ++first;
    const Particle& p = board.burstParticles.GetParticle(first);
    const platform::RenderVertex* v = Device()->DrawVertices(draw);
    EXPECT_FLOAT_EQ(v[0].x, p.x - p.size - 0.5f);
    EXPECT_FLOAT_EQ(v[0].y, p.y - p.size - 0.5f);
    EXPECT_FLOAT_EQ(v[5].x, p.x + p.size - 0.5f);
    EXPECT_FLOAT_EQ(v[5].y, p.y + p.size - 0.5f);
    EXPECT_FLOAT_EQ(v[0].u, 0.0f);  // no atlas square set on this board
}

TEST_F(BoardDrawing, NoBallImagesNoBalls)
{
    // The falling ball and the arrow sweep do exist on the board, so an empty draw list here comes
    // from the missing sprite sheet.
    board.AddFallingBall(1, 0, 100, 100, 500);
    board.ApplyPowerup(CellEvent{3, 2, BALL_ARROW_LEFT, 0}, 0);
    board.DrawFallingBalls();
    board.DrawArrowBall();
    board.DrawColourChanges();
    board.DrawBallAtCell(0, 0, 2, 0);
    EXPECT_TRUE(Device()->vDraws.empty());
}

// The ball images cut from a small atlas, as the game cuts them.
class BoardSprites : public gfxtest::GfxFixture, public BoardFixture {
protected:
    void SetUp() override
    {
        GfxFixture::SetUp();
        WriteFile("balls.tga", gfxtest::SolidTga24(64, 64, 1, 2, 3));
        const TextureHandle atlas = textures()->LoadTexture("balls", 0);
        sheet.SetFrameSize(32, 32);
        // The fourteen frames are cut with the same arguments and look alike; the tests tell draws
        // apart by count, colour and blending, not by picture.
        for (int i = 0; i < 14; ++i)
            ASSERT_TRUE(sheet.AddFrame(atlas, 32, 32, 0, 0, 0.5f, 0.5f));
        board.pSprites = &sheet;
    }
    void TearDown() override
    {
        // The sheet lets go of its frames before the fixture that supplied their texture is torn
        // down.
        sheet.Clear();
        GfxFixture::TearDown();
    }
    platform::RecordingRenderDevice* Device() { return device(); }

    CSpriteSheet sheet;
};

TEST_F(BoardSprites, ColourFlashIsAdditiveAndLeavesWhiteAndNormalBlendingBehind)
{
    Place({{3, 2, 1}, {5, 2, 1}});
    board.ChangeColour(CellEvent{4, 2, BALL_CHANGE_COLOUR, 0}, 6);
    ASSERT_EQ(board.colourMarks.size(), 2u);
    board.fFlashTimer = 0.21f;

    board.DrawColourChanges();
    board.DrawBallAtCell(0, 0, 2, 0);
    ASSERT_EQ(Device()->vDraws.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        const platform::RecordedDraw& flash = Device()->vDraws[i];
        EXPECT_TRUE(flash.bAlphaBlend);
        EXPECT_EQ(flash.iSrcBlend, platform::kBlendSrcAlpha);
        EXPECT_EQ(flash.iDestBlend, platform::kBlendOne);
        const uint32_t alpha = Device()->DrawVertices(flash)[0].colour >> 24;
        // 0.3 * 255 is 76.5, so the tolerance of 1 accepts 76 or 77, whichever way the alpha is
        // rounded.
        EXPECT_NEAR(static_cast<double>(alpha), 0.3 * 255, 1.0);
    }
    // The ball drawn next is opaque white with the sprite's own blending again.
    const platform::RecordedDraw& ball = Device()->vDraws[2];
    EXPECT_EQ(Device()->DrawVertices(ball)[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(ball.iDestBlend, platform::kBlendInvSrcAlpha);
    // The blend factor is stored in the sprite, which later draws share. The ball above uses frame
    // 2, so frame 6, the new colour, needs its own check.
    EXPECT_EQ(sheet.Frame(6)->GetData()->iDestFactor, 771);
}

TEST_F(BoardSprites, EverySweepingArrowIsDrawn)
{
    board.DrawArrowBall();
    EXPECT_TRUE(Device()->vDraws.empty()) << "no sweep, no arrow";
    board.ApplyPowerup(CellEvent{3, 2, BALL_ARROW_LEFT, 0}, 0);
    board.ApplyPowerup(CellEvent{5, 4, BALL_ARROW_LEFT, 0}, 0);
    board.ApplyPowerup(CellEvent{2, 6, BALL_ARROW_RIGHT, 0}, 0);
    board.DrawArrowBall();
    EXPECT_EQ(Device()->vDraws.size(), 3u);

    // A level start clears the flags from outside: the sweeps are gone for good, and a
    // later landing does not bring them back.
    board.bArrowLeft = board.bArrowRight = board.bEffects = 0;
    board.DrawArrowBall();
    // The list was not cleared, so a count still at 3 means this call added nothing.
    EXPECT_EQ(Device()->vDraws.size(), 3u);
    board.ApplyPowerup(CellEvent{7, 8, BALL_EXPLOSION, 0}, 0);
    EXPECT_FALSE(board.bArrowLeft || board.bArrowRight);
    // One step is enough to end the effects: no old sweep is left to keep them busy.
    EXPECT_EQ(board.UpdateEffects(CEngine::fTimeStep), BOARD_JUST_ENDED);
}

}  // namespace
