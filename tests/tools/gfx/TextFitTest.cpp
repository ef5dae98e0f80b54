// The game's texts set in the built font by the game's own CFont: every line of both
// languages fits the 640-pixel screen, and the texts drawn at fixed places (the HUD's
// tooltips, the editor's labels and level numbers) stay on screen and clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/files/CFileManager.h"
#include "engine/gfx/CFont.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "game/data/CTextTableEnglish.h"
#include "game/data/CTextTableSwedish.h"
#include "game/data/TextIds.h"
#include "game/state/GameProgress.h"
#include "platform/render/RecordingRenderDevice.h"
#include "tests/tools/ToolsTestSupport.h"

namespace {

constexpr float kScreenWidth = 640.0f;

// The screen columns a drawn text covers, from its quads' corners (drawn half a pixel up
// and left); empty when nothing was drawn.
struct Span {
    float left = 0.0f, right = 0.0f;
    bool empty = true;
};

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFileManager::Instance()->MountFileSystem(toolstest::BuiltArchive("gfx.jvd"));
        ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true));
        ASSERT_TRUE(font.InitFromNames("font", "fontdata.dat", 32, 32));
        ASSERT_TRUE(font.IsProportional());
    }
    void TearDown() override
    {
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        CFileManager::Instance()->UnmountAll();
    }

    Span Drawn(const char* text, float x, bool centred)
    {
        platform::RecordingRenderDevice* device = recorder.Last();
        device->ClearRecord();
        if (centred)
            font.DrawTextCentered(text, x, 100.0f);
        else
            font.DrawText(text, x, 100.0f);
        Span s;
        if (device->vDraws.empty())
            return s;
        const platform::RecordedDraw& d = device->vDraws.back();
        const platform::RenderVertex* v = device->DrawVertices(d);
        for (int i = 0; i < d.vertexCount; ++i) {
            const float at = v[i].x + 0.5f;
            s.left = s.empty ? at : std::min(s.left, at);
            s.right = s.empty ? at : std::max(s.right, at);
            s.empty = false;
        }
        return s;
    }

    static const CTextTable* Table(int language)
    {
        static const CTextTableEnglish english;
        static const CTextTableSwedish swedish;
        return language == 0 ? static_cast<const CTextTable*>(&english) : &swedish;
    }

    platform::ScopedRecordingDevice recorder;
    CFont font;
};

TEST_F(TextFitTest, EveryTextOfBothLanguagesFitsTheScreenAtTheFontsOwnSize)
{
    // The widest texts (the Swedish pause line among them) are centred on the screen.
    for (int language = 0; language < 2; ++language) {
        for (int id = 0; id < TXT_COUNT; ++id) {
            const char* text = Table(language)->GetText(id);
            const int width = font.GetTextWidth(text);
            EXPECT_LE(width, 640) << "language " << language << " text " << id << ": " << text;
            const Span s = Drawn(text, 320.0f, true);
            if (s.empty)
                continue;
            EXPECT_GE(s.left, 0.0f) << "language " << language << " text " << id << ": " << text;
            EXPECT_LE(s.right, kScreenWidth) << "language " << language << " text " << id << ": " << text;
        }
    }
}

TEST_F(TextFitTest, HudTooltipsCentredAtTheRightEdgeStayOnScreen)
{
    // The HUD sets its tooltips at 22 pixels, centred at x 583 under the buttons.
    font.SetCharSize(22, 22);
    for (int language = 0; language < 2; ++language)
        for (int id : {TXT_TIP_PAUSE, TXT_TIP_MAIN_MENU_1, TXT_TIP_MAIN_MENU_2, TXT_TIP_EXIT}) {
            const char* text = Table(language)->GetText(id);
            const Span s = Drawn(text, 583.0f, true);
            ASSERT_FALSE(s.empty) << text;
            EXPECT_LE(s.right, kScreenWidth) << "language " << language << ": " << text;
        }
}

TEST_F(TextFitTest, EditorLevelNumbersFitTheirColumns)
{
    // Level numbers at 32 x 30 in columns 38 apart, the last column at x 602.
    font.SetCharSize(32, 30);
    for (int level = 1; level <= MAX_LEVELS; ++level) {
        const std::string number = std::to_string(level);
        const Span s = Drawn(number.c_str(), 602.0f, false);
        ASSERT_FALSE(s.empty) << number;
        EXPECT_LE(s.right, kScreenWidth) << number;
        EXPECT_LE(font.GetTextWidth(number.c_str()), 38) << number;
    }
}

TEST_F(TextFitTest, EditorCommandLabelsInARowStayApart)
{
    // The command labels, centred at x 190, 300 and 440, row by row.
    struct Row {
        const char* labels[3];
    } rows[] = {{{"New", "Move up", "Save"}}, {{"Clear", "Move down", "Play"}}, {{nullptr, "Main Menu", "Play Cont."}}};
    const float centres[3] = {190.0f, 300.0f, 440.0f};
    for (const Row& row : rows) {
        Span previous;
        for (int i = 0; i < 3; ++i) {
            if (!row.labels[i])
                continue;
            const Span s = Drawn(row.labels[i], centres[i], true);
            ASSERT_FALSE(s.empty) << row.labels[i];
            if (!previous.empty) {
                EXPECT_LT(previous.right, s.left) << row.labels[i - 1] << " / " << row.labels[i];
            }
            previous = s;
        }
    }
}

}  // namespace
