// What the picture controls and the GUI screen hand to the drawing layer: frames,
// colours, the slide-in displacement, and what a hidden control or screen draws.
#include <algorithm>

#include "engine/core/CEngine.h"
#include "engine/gfx/CFont.h"
#include "engine/gui/CGuiImage.h"
#include "engine/gui/CGuiImageButton.h"
#include "engine/gui/CGuiState.h"
#include "engine/gui/CGuiTextButton.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

// The least a screen needs in these tests: Init reports success so that Enter can succeed, and the
// test adds the controls from outside.
class Screen : public CGuiState {
public:
    const char* GetName() override { return "Screen"; }
    bool Init() override { return true; }
    void Deinit() override {}
};

// Runs the controls against the recording device, so the tests compare recorded vertices, colours
// and matrices instead of pixels. The sheet is large enough to be divided into frames, while the
// tile is used whole.
class GuiDrawTest : public gfxtest::GfxFixture {
protected:
    void SetUp() override
    {
        // The base SetUp comes first, because it provides the folder the two pictures are written
        // to.
        GfxFixture::SetUp();
        WriteFile("sheet.tga", gfxtest::SolidTga24(128, 64, 1, 2, 3));
        WriteFile("tile.tga", gfxtest::SolidTga24(16, 16, 1, 2, 3));
    }

    // Top-left screen corner of the last draw: its vertices through its world matrix.
    void DrawnCorner(float& x0, float& y0)
    {
        // At least one draw must have been recorded before this is called, as the last one is read
        // without a check.
        const platform::RecordedDraw& d = device()->vDraws.back();
        const platform::RenderVertex* v = device()->DrawVertices(d);
        // Starts far beyond any screen position, so the first vertex always replaces it.
        x0 = y0 = 1e9f;
        for (int i = 0; i < d.vertexCount; ++i) {
            float x, y, z;
            platform::TransformPoint(d.world, v[i].x, v[i].y, 0, x, y, z);
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
        }
    }

    // The drawing layer's colour word for a colour.
    static uint32_t ColourOf(float r, float g, float b, float a)
    {
        // Call this only while white is current. It ends by setting white and expects that to
        // match the colour it found, so calling it after another Color4f would fail the test.
        // Reading the word back keeps the tests free of how the layer packs its colours.
        const uint32_t before = gfx()->GetCurrentColour();
        gfx()->Color4f(r, g, b, a);
        const uint32_t colour = gfx()->GetCurrentColour();
        gfx()->Color4f(1, 1, 1, 1);
        EXPECT_EQ(gfx()->GetCurrentColour(), before);
        return colour;
    }
};

TEST_F(GuiDrawTest, HoverShowsFrameOneAndAWholePictureKeepsItsLook)
{
    CGuiImageButton button;
    ASSERT_TRUE(button.LoadImage("sheet"));
    EXPECT_EQ(button.GetWidth(), 128);
    EXPECT_EQ(button.GetHeight(), 64);
    // Two frames side by side, each half the picture wide, so frame 1 starts at u = 0.5 and frame
    // 0 at 0.
    button.Picture().SetFrameGrid(2, 1, 0.5f, 1.0f);
    button.Picture().SetFrame(0);
    button.OnEvent(GUIEVENT_MOUSE_ENTER);
    EXPECT_EQ(button.Picture().GetFrame(), 1);
    EXPECT_FLOAT_EQ(button.Picture().GetUMin(), 0.5f);
    button.OnEvent(GUIEVENT_MOUSE_LEAVE);
    EXPECT_EQ(button.Picture().GetFrame(), 0);
    EXPECT_FLOAT_EQ(button.Picture().GetUMin(), 0.0f);

    // No grid is set here, so there is no second frame to show: hovering must leave the full range
    // from 0 to 1 and not move off the picture.
    CGuiImageButton whole;
    ASSERT_TRUE(whole.LoadImage("tile"));
    whole.OnEvent(GUIEVENT_MOUSE_ENTER);
    EXPECT_FLOAT_EQ(whole.Picture().GetUMin(), 0.0f);
    EXPECT_FLOAT_EQ(whole.Picture().GetUMax(), 1.0f);
}

TEST_F(GuiDrawTest, ToggleImageButtonShowsItsFourLooks)
{
    CGuiImageButton toggle;
    ASSERT_TRUE(toggle.LoadImage("sheet"));
    toggle.Picture().SetFrameGrid(2, 2, 0.5f, 0.5f);
    toggle.SetToggle(true);
    struct Case {
        bool hovered;
        bool checked;
        int frame;
    };
    // The frame is 2 for hovered plus 1 for checked, so hovered and checked together give 3.
    const Case cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hovered << c.checked);
        toggle.OnEvent(c.hovered ? GUIEVENT_MOUSE_ENTER : GUIEVENT_MOUSE_LEAVE);
        toggle.SetChecked(c.checked);
        // The frame is read after drawing, when both the mouse event and the checked state set
        // after it have had their effect.
        toggle.Draw();
        EXPECT_EQ(toggle.Picture().GetFrame(), c.frame);
    }
}

TEST_F(GuiDrawTest, OverrideColourTintsOnlyThePictureAndLeavesWhiteCurrent)
{
    const uint32_t white = ColourOf(1, 1, 1, 1);
    const uint32_t dimmed = ColourOf(0.25f, 0.25f, 0.25f, 1);
    // If both colours gave the same word, the vertex checks below would pass without proving
    // anything.
    ASSERT_NE(dimmed, white);

    CGuiImage logo;
    ASSERT_TRUE(logo.LoadImage("tile"));
    logo.SetOverrideColor(0.25f, 0.25f, 0.25f, 1);
    logo.Draw();
    ASSERT_FALSE(device()->vDraws.empty());
    const platform::RecordedDraw& draw = device()->vDraws.back();
    for (int i = 0; i < draw.vertexCount; ++i)
        EXPECT_EQ(device()->DrawVertices(draw)[i].colour, dimmed);
    EXPECT_EQ(gfx()->GetCurrentColour(), white);

    // Without the override the picture takes whatever colour is current.
    const uint32_t red = ColourOf(1, 0, 0, 1);
    logo.ClearOverrideColor();
    // ColourOf has just put white back, so red must be made current again before the draw.
    gfx()->Color4f(1, 0, 0, 1);
    logo.Draw();
    EXPECT_EQ(device()->DrawVertices(device()->vDraws.back())[0].colour, red);
    gfx()->Color4f(1, 1, 1, 1);
}

TEST_F(GuiDrawTest, SlidingTextIsDrawnDisplacedUntilItsTimeRunsOut)
{
    WriteFile("font.tga", gfxtest::SolidTga24(512, 512, 255, 255, 255));
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "", 32, 32));
    CGuiTextButton button;
    button.SetFont(&font);
    button.SetText("Ab");
    button.SetPosition(100, 50);
    // Starts the text 500 pixels below its place and brings it back within 0.1 seconds.
    button.SlideIn(0.0f, 500.0f, 0.1f);
    float x, y;
    button.Draw();
    DrawnCorner(x, y);
    // Text is drawn half a pixel up and left of its position: 100 - 0.5 = 99.5, and 50 - 0.5 + 500
    // = 549.5 with the full slide offset.
    EXPECT_FLOAT_EQ(x, 99.5f);
    EXPECT_FLOAT_EQ(y, 549.5f);
    int steps = 0;
    while (button.UpdateSlide(CEngine::fTimeStep)) {
        button.Draw();
        DrawnCorner(x, y);
        // The resting corner is at 49.5, so each drawn y has to be that plus the offset the button
        // reports at this step.
        EXPECT_NEAR(y, 49.5f + button.GetSlideOffset()[1], 1e-3f);
        ++steps;
    }
    // Makes sure the loop really ran; a slide that ended at once would skip every check inside it.
    EXPECT_GT(steps, 10);
    // The offset has not quite reached zero, but it is no longer applied.
    EXPECT_GT(button.GetSlideOffset()[1], 1.0f);
    // With the slide over, the text jumps to its resting place although an offset remains. The
    // world matrix must be back to no shift too, or whatever is drawn next would be displaced.
    button.Draw();
    DrawnCorner(x, y);
    EXPECT_FLOAT_EQ(x, 99.5f);
    EXPECT_FLOAT_EQ(y, 49.5f);
    EXPECT_EQ(device()->vDraws.back().world.m[3][1], 0.0f) << "the transform is reset after a slide";
}

TEST_F(GuiDrawTest, TextColoursApplyByHighlightAndWhiteIsCurrentAfterwards)
{
    WriteFile("font.tga", gfxtest::SolidTga24(512, 512, 255, 255, 255));
    CFont font;
    ASSERT_TRUE(font.InitFromNames("font", "", 32, 32));
    // All four words are fetched before the loop, while white is current as ColourOf requires.
    const uint32_t white = ColourOf(1, 1, 1, 1);
    const uint32_t grey = ColourOf(0.5f, 0.5f, 0.5f, 1);
    const uint32_t yellow = ColourOf(1, 1, 0, 1);
    const uint32_t red = ColourOf(1, 0, 0, 1);

    struct Case {
        const char* what;
        // A button counts as highlighted when it is hovered or is a checked toggle. The hover
        // colour applies only if highlighted and set; otherwise the normal colour applies, and
        // with neither set the current colour is used.
        bool colour, hoverColour, hovered;
        bool checkedToggle = false;
        bool disabled = false;
        uint32_t drawn = 0;
    };
    const Case cases[] = {
        {"colour", true, true, false, false, false, grey},
        {"hover colour while hovered", true, true, true, false, false, yellow},
        {"colour while hovered without a hover colour", true, false, true, false, false, grey},
        {"neither: the current colour stays", false, false, true, false, false, red},
        {"a checked toggle is highlighted without the mouse", true, true, false, true, false, yellow},
        {"a disabled button is still drawn", true, true, false, false, true, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGuiTextButton button;
        button.SetFont(&font);
        button.SetText("Ab");
        if (c.colour)
            button.SetColor(0.5f, 0.5f, 0.5f, 1);
        if (c.hoverColour)
            button.SetHoverColor(1, 1, 0, 1);
        if (c.hovered)
            button.OnEvent(GUIEVENT_MOUSE_ENTER);
        if (c.checkedToggle) {
            button.SetToggle(true);
            // The click checks the toggle without any mouse-enter event, so the highlight can come
            // only from the checked state.
            button.OnEvent(GUIEVENT_CLICK);
        }
        button.SetEnabled(!c.disabled);
        device()->ClearRecord();
        // Red is none of the button's own colours and not white either, so a button that sets no
        // colour can be told from one that does.
        gfx()->Color4f(1, 0, 0, 1);
        button.Draw();
        ASSERT_FALSE(device()->vDraws.empty());
        EXPECT_EQ(device()->DrawVertices(device()->vDraws.back())[0].colour, c.drawn);
        // A button with either colour set leaves white current after drawing. One with neither
        // must not touch the current colour, so red is still there.
        EXPECT_EQ(gfx()->GetCurrentColour(), c.colour || c.hoverColour ? white : red);
        gfx()->Color4f(1, 1, 1, 1);
    }
}

TEST_F(GuiDrawTest, HiddenControlsAndHiddenScreensDrawNothing)
{
    Screen screen;
    CGuiImage image;
    ASSERT_TRUE(image.LoadImage("tile"));
    // The screen is given the address of a local image, which has to stay alive for as long as the
    // screen draws it.
    screen.AddControl(&image);
    ASSERT_TRUE(screen.Enter());

    struct Case {
        const char* what;
        bool controlVisible;
        // Hiding the screen lasts from one case to the next, so the order of the cases matters:
        // the third hides it, the fourth shows it again, and the last expects it to be still
        // shown.
        int message;  // sent before drawing; 0 = none
        size_t draws;
    };
    const Case cases[] = {
        {"shown", true, 0, 1},
        {"control hidden", false, 0, 0},
        {"screen hidden", true, MSG_GUI_HIDE, 0},
        {"screen shown again", true, MSG_GUI_SHOW, 1},
        {"other messages change nothing", true, MSG_GUI_HIDE + 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew in every case, unlike the screen's own state, so a hidden control does not
        // affect the cases after it.
        image.bVisible = c.controlVisible ? 1 : 0;
        if (c.message)
            screen.OnMessage(c.message, 0);
        // Cleared after the message is sent, so only what Render draws is counted.
        device()->ClearRecord();
        screen.Render();
        EXPECT_EQ(device()->vDraws.size(), c.draws);
    }
    screen.Leave();
}

}  // namespace
