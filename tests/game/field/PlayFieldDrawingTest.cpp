// The order of the field's draws, read back from the recording device.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FieldTestSupport.h"

namespace fieldtest {
namespace {

// Renders a field into a recording device and compares the draws, in order, with lists of short
// strings. Draws turns each recorded draw into a picture name and a pixel position, and Backdrop
// holds the six draws that come first in every scene here, so a test appends only what its own
// scene adds. Since order is part of the comparison, a change of layering fails even when each
// position is right. The last test checks the dark panel's measures directly, without rendering.
class FieldDrawing : public FieldFixture {
protected:
    // Each draw as "picture@x,y": the picture by its texture, the pixel of its first vertex.
    std::vector<std::string> Draws(CPlayField& f)
    {
        platform::RecordingRenderDevice* device = Device();
        // Both lists are emptied together because firstVertex is an index into vVertices; clearing
        // only one would pair draws with vertices of an earlier frame.
        device->vDraws.clear();
        device->vVertices.clear();
        f.Render();
        std::vector<std::string> out;
        for (const platform::RecordedDraw& draw : device->vDraws) {
            const platform::RenderVertex& v = device->vVertices[static_cast<size_t>(draw.firstVertex)];
            const auto& m = draw.world.m;  // row vectors: the translation is the last row
            const float x = v.x * m[0][0] + v.y * m[1][0] + m[3][0];
            const float y = v.x * m[0][1] + v.y * m[1][1] + m[3][1];
            // Half a pixel is added before rounding, so a vertex at 129.5 is reported as 130.
            out.push_back(Name(f, draw.texture) + "@" + std::to_string(std::lround(x + 0.5f)) + "," +
                          std::to_string(std::lround(y + 0.5f)));
        }
        return out;
    }
    static std::string Name(CPlayField& f, platform::TextureId id)
    {
        const std::pair<const TextureHandle*, const char*> known[] = {
            {&TexpackFace, "atlas"},
            {&f.sprFrame.GetTexture(), "frame"},
            {&f.sprDarkPanel.GetTexture(), "dark"},
            {&MainFont.GetTexture(), "font"},
        };
        for (const auto& [handle, name] : known) {
            // Handles are resolved on each call and compared by device texture; a handle without a
            // record is passed over, and an unknown texture becomes "?", which fails the
            // comparison visibly.
            const TextureRecord* record = CTextures::Instance()->Lookup(*handle);
            if (record && record->texture == id)
                return name;
        }
        return "?";
    }
    static std::vector<std::string> Backdrop()
    {
        // The third and fourth entries coincide because the ceiling fill has no height before a
        // descent. Six entries here mean that a scene's own draws start at index 6.
        return {"dark@130,17", "frame@64,2", "atlas@157,0", "atlas@157,0", "atlas@0,450", "atlas@320,450"};
    }
    static std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_F(FieldDrawing, BackdropShowsTheFrameOnly)
{
    CPlayField& f = NewField();
    f.bDemoMode = 1;
    ASSERT_TRUE(f.SetupVisuals());
    f.board.SetCell(1, 0, 0, 0);  // never drawn in a backdrop
    f.boxBanner.AddLine("X", 10);
    f.boxBanner.SetMode(CUTSCENE_LEVEL_START);
    EXPECT_EQ(Draws(f), Backdrop());
}

TEST_F(FieldDrawing, EditorViewShowsTheCellsThePlacementBallAndTheLauncher)
{
    CPlayField& f = NewField();
    f.bEditorView = 1;
    ASSERT_TRUE(f.SetupVisuals());
    EXPECT_FALSE(f.IsMessageBoxActive()) << "no level start in the editor";
    // Column and row are the last two arguments: column 1 of row 0 draws at 160 + 32 = 192, 32,
    // and column 0 of row 1 at 176, 60, as odd rows sit 16 pixels to the right and rows are 28
    // apart.
    f.board.SetCell(3, 0, 1, 0);
    f.board.SetCell(5, 0, 0, 1);
    PointAt(260.0f, 100.0f);  // over cell (3, 2)
    EXPECT_EQ(Draws(f), With(Backdrop(), {"atlas@192,32", "atlas@176,60", "atlas@256,88", "atlas@288,386"}));
    PointAt(260.0f, 400.0f);  // below row 11: no placement ball
    EXPECT_EQ(Draws(f), With(Backdrop(), {"atlas@192,32", "atlas@176,60", "atlas@288,386"}));
}

TEST_F(FieldDrawing, PlayDrawsBoardLauncherBallsAndTexts)
{
    CPlayField& f = PlayField("draw.lvl", Level().Put(0, 0, 1).Put(1, 0, 1));
    const std::vector<std::string> banner = Draws(f);
    // Under the level-start banner the balls stay hidden.
    ASSERT_GE(banner.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(banner.begin(), banner.begin() + 7),
              With(Backdrop(), {"atlas@288,386"}));
    EXPECT_EQ(banner.back().substr(0, 5), "font@");

    f.boxBanner.Clear();
    // The board comes before the launcher and the launcher before the balls at 304,402 and
    // 170,410, so the ball to shoot lies on top of the launcher.
    EXPECT_EQ(Draws(f), With(Backdrop(), {"atlas@160,32", "atlas@192,32", "atlas@288,386", "atlas@304,402",
                                          "atlas@170,410"}));
    f.floatingTexts.Add("500", 200, 200);
    const std::vector<std::string> texts = Draws(f);
    // Eleven draws as above plus one for the whole text; only its font is compared, not its place.
    EXPECT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts.back().substr(0, 5), "font@");
}

TEST_F(FieldDrawing, ShakeMovesBoardAndCeilingAndIsUndone)
{
    CPlayField& f = PlayField("draw.lvl", Level().Put(0, 0, 1));
    f.boxBanner.Clear();
    f.bWarning = 1;
    // The offsets are set by hand and no step is run, so the draw must show exactly these: 157 + 2
    // = 159 for the ceiling edge, 32 - 1 = 31 for the ball.
    f.fShakeX = 2.0f;
    f.fShakeY = -1.0f;
    const std::vector<std::string> draws = Draws(f);
    EXPECT_EQ(draws[3], "atlas@159,-1") << "the ceiling edge";
    EXPECT_EQ(draws[6], "atlas@162,31") << "the ball";
    EXPECT_EQ(draws[7], "atlas@288,386") << "the launcher, centred on (320, 418), stays";
    // Rendering must leave the real positions as they were; otherwise the board would drift
    // further with each frame.
    EXPECT_FLOAT_EQ(f.board.vOrigin[0], 160.0f);
    EXPECT_FLOAT_EQ(f.board.vOrigin[1], 32.0f);
    EXPECT_FLOAT_EQ(f.sprCeilingEdge.GetX(), 157.0f);
    EXPECT_FLOAT_EQ(f.sprCeilingEdge.GetY(), 0.0f);
    EXPECT_FLOAT_EQ(f.sprCeilingFill.GetHeight(), 0.0f);
}

TEST_F(FieldDrawing, DescentNarrowsTheDarkPanel)
{
    CPlayField& f = NewField();
    f.bDemoMode = 1;
    f.SetupVisuals();
    f.iDescentPixels = 308;
    // Needed after setting the descent by hand. The panel's top moves from 17 to 17 + 308 = 325,
    // and a height of 126 puts its bottom edge at 451.
    f.FitDarkPanel();
    EXPECT_FLOAT_EQ(f.sprDarkPanel.GetWidth(), 380.0f);
    EXPECT_FLOAT_EQ(f.sprDarkPanel.GetHeight(), 126.0f);
    EXPECT_FLOAT_EQ(f.sprDarkPanel.GetY(), 325.0f);
}

}  // namespace
}  // namespace fieldtest
