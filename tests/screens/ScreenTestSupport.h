#pragma once
// The menu screens driven step by step: a scratch data folder, the drawing layer on a
// recording device with a grid font in MainFont, fake sound, keyboard, mouse and
// window, and the game's globals back at their start values.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/CStateManager.h"
#include "engine/files/FileFields.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "engine/gui/CGuiControl.h"
#include "game/data/CHighscore.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CBallBoard.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/SavedGame.h"
#include "game/state/StateIds.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/window/FakeWindowSystem.h"
#include "screens/CreateState.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/engine/gui/GuiTestSupport.h"

namespace screentest {

// What Pending() reads for a switch to `overlay` on the overlay and `main` on main.
inline std::string Switch(int overlay, int main)
{
    return std::to_string(overlay) + "/" + std::to_string(main);
}

class ScreenFixture : public guitest::GuiFixture {
protected:
    void SetUp() override
    {
        guitest::GuiFixture::SetUp();
        ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true));
        Write("font.tga", gfxtest::SolidTga24(512, 512, 255, 255, 255));
        Write("texpack_face.tga", gfxtest::SolidTga24(256, 256, 255, 255, 255));
        ASSERT_TRUE(MainFont.InitFromNames("font", "", 32, 32));
        ScaledFont.CopyFrom(MainFont);
        ScaledFont.SetScale(true, 0.5f);
        TexpackFace = CTextures::Instance()->LoadTexture("texpack_face", 0);
        UseLanguage(LANGUAGE_ENGLISH);
        ResetGlobals();
    }
    void TearDown() override
    {
        CStateManager::OverlayInstance()->ExitAll();
        CStateManager::MainInstance()->ExitAll();
        DeleteProfiles();
        ClearPending();
        Language.iLanguage = LANGUAGE_NONE;
        Language.pTable = nullptr;
        CTextures::Instance()->DeleteTexture(TexpackFace);
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        guitest::GuiFixture::TearDown();
    }

    static void ResetGlobals()
    {
        CurrentLevelName = "";
        EditorMode = 1;
        ContinueSavedGame = 1;
        HighscoreAfterGame = 0;
        HighscoreFromMenu = 0;
        NewHighscoreRank = -1;
        LastMenuState = STATE_MAINMENU;
        Difficulty = DIFFICULTY_NORMAL_MODE;
    }
    // The language, set without writing "language.dat".
    static void UseLanguage(int id)
    {
        Language.iLanguage = id;
        Language.pTable = id == LANGUAGE_SWEDISH ? static_cast<const CTextTable*>(&Language.tableSwedish)
                                                 : static_cast<const CTextTable*>(&Language.tableEnglish);
    }
    static void Write(const std::string& name, const gfxtest::Bytes& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A saved game the main menu offers to continue: the save file with the version
    // and the progress of level 1, and a board file of the full size.
    static void WriteSavedGame(const PlayerProfile& player)
    {
        SetLevel(1);
        CFileManager* files = CFileManager::Instance();
        CFile* save = files->OpenFile(player.szSaveFile, FILEMODE_CREATE);
        ASSERT_NE(save, nullptr);
        filefields::WriteI32(save, SAVEGAME_VERSION);
        SaveSessionState(save);
        while (save->Tell() < SAVE_FILE_SIZE)
            filefields::WriteU8(save, 0);
        files->CloseFile(save);
        Write(player.szLevelFile, gfxtest::Bytes(CBallBoard::SAVED_BOARD_SIZE, 0));
    }
    static void Touch(const std::string& name) { std::ofstream(name) << "x"; }
    static bool Exists(const std::string& name) { return std::filesystem::exists(name); }

    static int MainPending() { return CStateManager::MainInstance()->GetPendingState(); }
    static int OverlayPending() { return CStateManager::OverlayInstance()->GetPendingState(); }
    static void ClearPending()
    {
        CStateManager::MainInstance()->SetPendingState(STATE_NO_CHANGE);
        CStateManager::OverlayInstance()->SetPendingState(STATE_NO_CHANGE);
    }
    // "overlay/main" of the switch the screen asked for; "-" for a manager left alone.
    static std::string Pending()
    {
        auto name = [](int id) { return id == STATE_NO_CHANGE ? std::string("-") : std::to_string(id); };
        return name(OverlayPending()) + "/" + name(MainPending());
    }
    // Whether the screen asked the window to close since the last call.
    bool QuitAsked()
    {
        bool asked = false;
        for (size_t i = iCallsSeen; i < window.vCalls.size(); ++i)
            asked = asked || window.vCalls[i] == "close";
        iCallsSeen = window.vCalls.size();
        return asked;
    }

    // Builds the screen of a state id through the factory and runs it on a manager,
    // so that the broadcasts of its buttons reach it.
    template <class T>
    T& Open(int id, bool overlay = false)
    {
        CStateManager::SetStateFactory(CreateState);
        CStateManager* manager = overlay ? CStateManager::OverlayInstance() : CStateManager::MainInstance();
        manager->ExitAll();
        EXPECT_TRUE(manager->EnterState(id));
        T* screen = dynamic_cast<T*>(manager->GetState(0));
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // Steps the screen with the cursor on the control and the left button pressed,
    // then released.
    void Click(CGuiState& screen, const CGuiControl& control)
    {
        PointAt(static_cast<float>(control.GetX()), static_cast<float>(control.GetY() + 4));
        Step(&screen, false);
        Step(&screen, true);
        Step(&screen, false);
    }
    // Steps until every slide-in has ended.
    void Settle(CGuiState& screen)
    {
        PointAt(0, 479);
        for (int i = 0; i < 400 && screen.IsSliding(); ++i)
            Step(&screen);
    }

    platform::FakeWindowSystem window;
    platform::ScopedRecordingDevice recorder;

private:
    size_t iCallsSeen = 0;
};

}  // namespace screentest
