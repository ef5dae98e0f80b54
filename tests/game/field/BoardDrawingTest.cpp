#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/gfx/CGfxOGL.h"
#include "platform/render/RecordingRenderDevice.h"

namespace {

class BoardDrawing : public ::testing::Test, public BoardFixture {
protected:
    void SetUp() override { ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true)); }
    void TearDown() override { CGfxOGL::Instance()->Destroy(); }
    platform::RecordingRenderDevice* Device() { return recorder.Last(); }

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
    EXPECT_EQ(draw.vertexCount, 30 * 6);
    EXPECT_EQ(draw.iSrcBlend, platform::kBlendSrcAlpha);
    EXPECT_EQ(draw.iDestBlend, platform::kBlendOne);
    EXPECT_TRUE(draw.bAlphaBlend);

    // The first particle's square, half a pixel up and to the left of the grid.
    int first = 0;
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
    board.AddFallingBall(1, 0, 100, 100, 500);
    board.ApplyPowerup(CellEvent{3, 2, BALL_ARROW_LEFT, 0}, 0);
    board.DrawFallingBalls();
    board.DrawArrowBall();
    board.DrawColourChanges();
    board.DrawBallAtCell(0, 0, 2, 0);
    EXPECT_TRUE(Device()->vDraws.empty());
}

}  // namespace
