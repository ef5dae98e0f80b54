/*
 * Checks GUI controls through their public calls alone, with no drawing layer created: text limits
 * and widths, hit areas, toggles, the slide-in, slider values and button layout. Controls live on
 * the stack, are set up through their setters, driven by direct calls to OnEvent or UpdateSlide,
 * and read back through getters. Text widths come from a font without a loaded picture, so an
 * expected width is simply the number of characters times the character width. The slider also
 * depends on the shared mouse cursor, whose tip has to be placed before the click is sent.
 */
#include "engine/gui/CGuiControl.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/CEngine.h"
#include "engine/gfx/CFont.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gui/CGuiImage.h"
#include "engine/gui/CGuiImageButton.h"
#include "engine/gui/CGuiSlider.h"
#include "engine/gui/CGuiText.h"
#include "engine/gui/CGuiTextButton.h"

namespace {

// Every glyph of this font is as wide as the character size the control asks for.
class ControlTest : public ::testing::Test {
protected:
    // A centred or left-placed button whose text "X" is `width` pixels wide.
    void MakeButton(CGuiTextButton& button, int width, bool centred)
    {
        // Font and character size are set before the text, so the text is measured with them. One
        // character of the given width makes the whole text exactly that wide.
        button.SetFont(&font);
        button.SetCharSize(width, 20);
        if (centred)
            button.AlignCenter();
        button.SetText("X");
        button.SetPosition(200, 100);
    }
    CFont font;
};

// A label that counts the text-changed events it is sent.
class CountingText : public CGuiText {
public:
    // Counts first and then passes every event on, so the label still behaves like a plain
    // CGuiText.
    void OnEvent(int event) override
    {
        if (event == GUIEVENT_TEXT_CHANGED)
            ++iTextEvents;
        CGuiText::OnEvent(event);
    }
    int iTextEvents = 0;
};

TEST_F(ControlTest, TextUpTo127CharactersIsTaken)
{
    CountingText text;
    text.SetFont(&font);
    text.SetCharSize(2, 2);
    const std::string fits(127, 'a');
    text.SetText(fits.c_str());
    EXPECT_EQ(std::string(text.GetText()), fits);
    // 127 characters of width 2 give 254.
    EXPECT_EQ(text.GetTextWidth(), 254);
    EXPECT_EQ(text.iTextEvents, 1);
    const std::string tooLong(128, 'b');
    // One character over the limit: the whole text is refused rather than cut, so the old text and
    // its width both stay.
    text.SetText(tooLong.c_str());
    EXPECT_EQ(std::string(text.GetText()), fits);
    EXPECT_EQ(text.GetTextWidth(), 254);
    EXPECT_EQ(text.iTextEvents, 1) << "a dropped text sends no event";
    text.SetNumber(-5);
    EXPECT_STREQ(text.GetText(), "-5");
    EXPECT_EQ(text.GetTextWidth(), 4);
    text.SetNumber(0);
    EXPECT_STREQ(text.GetText(), "0");
    // One event for the text that fitted and one for each SetNumber; the refused text added none.
    EXPECT_EQ(text.iTextEvents, 3);
}

TEST_F(ControlTest, HitTestsIncludeTheirEdges)
{
    // Left-placed, the same button answers from 200 to 301, its position plus the full width, and
    // 302 misses. Downwards both kinds answer from 100 to 120, since the height is 20 and both
    // edges count.
    struct Case {
        bool centred;
        int x;
        int y;
        bool hit;
    };
    // A 101-pixel text: centred on x = 200 it answers from 150 to 250 (101 / 2 = 50).
    const Case cases[] = {
        {true, 150, 100, true}, {true, 250, 120, true}, {true, 149, 110, false}, {true, 251, 110, false},
        {true, 200, 121, false}, {true, 200, 99, false}, {false, 200, 100, true}, {false, 301, 120, true},
        {false, 302, 110, false}, {false, 199, 110, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.centred ? "centred " : "left ") << c.x << "," << c.y);
        CGuiTextButton button;
        MakeButton(button, 101, c.centred);
        EXPECT_EQ(button.GetWidth(), 101);
        EXPECT_EQ(button.GetHeight(), 20);
        EXPECT_EQ(button.HitTest(c.x, c.y), c.hit);
    }
    CGuiTextButton right;
    MakeButton(right, 101, false);
    // The point tested next would hit the left-placed button, which covers 200 to 301; changing
    // the alignment alone takes it out of reach.
    right.AlignRight();
    EXPECT_FALSE(right.HitTest(250, 110));
    // The point lies well inside this label's box, so the miss comes from labels not being
    // interactive and not from the geometry.
    CGuiText label;
    label.SetPosition(200, 100);
    label.SetSize(100, 20);
    EXPECT_FALSE(label.HitTest(250, 110));
    EXPECT_FALSE(label.IsInteractive());
}

TEST_F(ControlTest, TogglesFlipOnClickAndCopiesStartUnchecked)
{
    CGuiTextButton toggle;
    MakeButton(toggle, 30, false);
    toggle.SetToggle(true);
    toggle.SetCommand(-1);
    toggle.SetUserValue(9);
    toggle.OnEvent(GUIEVENT_CLICK);
    EXPECT_TRUE(toggle.IsChecked());
    // Makes the source hovered as well as checked, so the copy's two false answers below show that
    // neither state is carried over.
    toggle.OnEvent(GUIEVENT_MOUSE_ENTER);

    CGuiTextButton copy;
    // Command and text are set before CopyStyle to show that it leaves them alone. The toggle flag
    // and position are taken over, while the user value 9 is not. MoveBy then turns the copied y
    // of 100 into 130.
    copy.SetCommand(42);
    copy.SetText("keep");
    copy.SetChecked(true);  // a copy always starts unchecked
    copy.CopyStyle(toggle).MoveBy(0, 30);
    EXPECT_FALSE(copy.IsChecked());
    EXPECT_FALSE(copy.IsHovered());
    EXPECT_TRUE(copy.IsToggle());
    EXPECT_EQ(copy.GetCommand(), 42);
    EXPECT_EQ(copy.GetUserValue(), 0);
    EXPECT_STREQ(copy.GetText(), "keep");
    EXPECT_EQ(copy.GetX(), 200);
    EXPECT_EQ(copy.GetY(), 130);

    toggle.OnEvent(GUIEVENT_CLICK);
    EXPECT_FALSE(toggle.IsChecked());
    toggle.SetEnabled(false);
    EXPECT_FALSE(toggle.IsInteractive());
}

TEST_F(ControlTest, SlideInTravelsBackAtConstantSpeed)
{
    CGuiTextButton button;
    button.SlideIn(0.0f, 500.0f, 0.1f);
    const float perStep = -500.0f / 0.1f * CEngine::fTimeStep;  // about -33.3
    EXPECT_NEAR(perStep, -33.33f, 0.01f);
    // Summed step by step, as the control does, because a single multiplication could round
    // differently and fail the tight float comparison.
    float expected = 500.0f;
    int steps = 0;
    while (button.UpdateSlide(CEngine::fTimeStep)) {
        expected += perStep;
        EXPECT_FLOAT_EQ(button.GetSlideOffset()[1], expected);
        ++steps;
    }
    EXPECT_FALSE(button.IsSliding());
    // At about 33.3 per step the 500 take 15 steps. The fifteenth call ends the slide and returns
    // false without moving the offset, so the loop body runs 14 times and 500 - 14 x 33.3 leaves
    // about 33.3.
    EXPECT_EQ(steps, 14);
    EXPECT_NEAR(button.GetSlideOffset()[1], 33.3f, 0.1f) << "the last offset is no longer applied";
    EXPECT_FALSE(button.UpdateSlide(CEngine::fTimeStep));
}

TEST_F(ControlTest, CharSizeResetMeasuresWithTheFontsOwnSize)
{
    CGuiText text;
    text.SetFont(&font);
    text.SetCharSize(10, 10);
    text.SetText("abc");
    EXPECT_EQ(text.GetTextWidth(), 30);
    font.SetCharSize(7, 7);
    // A size of -1 means the font's own character size instead of one chosen by the label.
    text.SetCharSize(-1, -1);
    font.SetCharSize(7, 7);  // what ResetCharSize restores depends on the font's own cell
    // The font was changed directly and not through the label, so the label has to be told to
    // measure again.
    text.UpdateTextWidth();
    EXPECT_EQ(text.GetTextWidth(), 3 * font.GetCharWidth());
}

// Sliders and image buttons carry pictures; these are cut from no texture, which
// gives them a size but nothing to draw.
void MakePicture(CSprite& sprite, float x, float y, int w, int h)
{
    sprite.CreateFromTexture(TextureHandle{}, 0, 0, 0, 0, 1, 1);
    sprite.SetSizeInt(w, h);
    sprite.SetPosition(x, y);
}

TEST(SliderTest, ClickSetsTheValueFromTheTipAlongTheTrack)
{
    // The track is the middle piece, from x = 100 to 330. A click gives (tip - 100) / 230 x 100,
    // held within 0 to 100: a tip at 157.5 gives 25, one at 50 gives 0 and one at 400 gives 100.
    CGuiSlider slider;
    slider.SetPosition(100, 200);
    MakePicture(slider.LeftEnd(), 90, 200, 10, 32);
    MakePicture(slider.Middle(), 100, 200, 230, 32);
    MakePicture(slider.RightEnd(), 330, 200, 10, 32);
    MakePicture(slider.Knob(), 0, 0, 15, 15);
    struct Case {
        float tipX;
        float value;
    };
    const Case cases[] = {{50, 0}, {100, 0}, {100 + 230 * 0.25f, 25}, {330, 100}, {400, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipX);
        // The click event carries no coordinates; the slider reads the tip from the shared cursor,
        // so it must be set first.
        CMouseCursor::Instance()->vTip.x = c.tipX;
        slider.OnEvent(GUIEVENT_CLICK);
        EXPECT_NEAR(slider.fValue, c.value, 1e-3);
        // The knob is 15 wide and its middle marks the value, so at either end half of it reaches
        // past the track.
        const float knobCentre = slider.Knob().GetX() + 7.5f;
        EXPECT_NEAR(knobCentre, 100 + 230 * c.value / 100.0f, 1e-3);
    }
    // The hit area spans all three pieces, from the left end at 90 to 330 + 10 = 340, and from 200
    // to 232, edges included.
    EXPECT_TRUE(slider.HitTest(90, 200));
    EXPECT_TRUE(slider.HitTest(340, 232));
    EXPECT_FALSE(slider.HitTest(341, 210));
    EXPECT_FALSE(slider.HitTest(200, 233));
}

TEST(ImageButtonTest, LayoutFollowsTheAlignmentAndImagesNeverTakeTheMouse)
{
    CGuiImageButton button;
    MakePicture(button.Picture(), 0, 0, 1, 1);
    button.AlignCenter();
    button.SetPosition(320, 40);
    button.SetSize(101, 50);
    // Centring uses whole numbers: 101 / 2 is 50, so the picture starts at 270 and the button
    // answers up to 370.
    EXPECT_FLOAT_EQ(button.Picture().GetX(), 320 - 50);
    EXPECT_FLOAT_EQ(button.Picture().GetWidth(), 101);
    EXPECT_TRUE(button.HitTest(270, 40));
    EXPECT_TRUE(button.HitTest(370, 90));
    EXPECT_FALSE(button.HitTest(371, 60));
    // Changing the alignment is enough to move the picture; no draw or event is needed in between.
    button.AlignLeft();
    EXPECT_FLOAT_EQ(button.Picture().GetX(), 320);

    // As a centred toggle, picture and text form one group centred on x: the group is
    // 50 + 101 + 10 wide, so the picture starts at 320 - 161 / 2 and the text 10 + 101 / 2 after x.
    CFont font;
    button.SetFont(&font);
    // Two characters of width 25 give the text width of 50 that the group sum above starts with.
    button.SetCharSize(25, 20);
    button.SetText("ab");
    button.AlignCenter();
    button.SetToggle(true);
    EXPECT_FLOAT_EQ(button.Picture().GetX(), 240);
    EXPECT_EQ(button.GetTextOffsetX(), 60);
    EXPECT_TRUE(button.HitTest(240, 40));
    EXPECT_TRUE(button.HitTest(350, 90));
    EXPECT_FALSE(button.HitTest(239, 60));
    EXPECT_FALSE(button.HitTest(351, 60));

    CGuiImage image;
    EXPECT_FALSE(image.IsInteractive());
    // A failed load is reported by the return value and leaves the image with a size of 0 x 0.
    EXPECT_FALSE(image.LoadImage("no_such_picture"));
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
}

}  // namespace
