#pragma once
// The level editor run the way the program runs it, headless: the states built by
// the game's own factory on both state managers, one fixed step at a time as the
// engine's frame does it (overlay, then main, then the switches asked for), on the
// play field's scratch folder with its textures, sounds and fake input. The level
// files live in "levels/", mounted as the writable level folder, optionally in
// front of a level archive built in the test.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/CStateManager.h"
#include "game/editor/CEditor.h"
#include "game/editor/CGuiEditor.h"
#include "game/editor/LevelFiles.h"
#include "screens/CreateState.h"
#include "tests/support/InputScript.h"
#include "tests/engine/files/FilesTestSupport.h"
#include "tests/game/field/FieldTestSupport.h"

namespace editortest {

using fieldtest::Bytes;
using fieldtest::Level;

// Level k carries its number in the colours of its first three cells, so every
// level of a pack is told apart by its bytes.
inline Level NumberedLevel(int k)
{
    Level level;
    level.Put(0, 0, k % 8).Put(1, 0, (k / 8) % 8).Put(2, 0, (k / 64) % 8);
    return level;
}
inline Bytes LevelBytes(int k) { return NumberedLevel(k).Bytes_(); }

class EditorFixture : public fieldtest::FieldFixture {
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        CStateManager::MainInstance()->ExitAll();  // the field fixture's listener
        listener = nullptr;
        BallSprites.Clear();  // the editor and the game cut their own
        CStateManager::SetStateFactory(CreateState);
        std::filesystem::create_directories(scratch.Path() / "levels");
        CurrentLevelName = "1.lvl";
        LastLevel = MAX_LEVELS;
    }
    void TearDown() override
    {
        CStateManager::OverlayInstance()->ExitAll();
        CStateManager::MainInstance()->ExitAll();
        FieldFixture::TearDown();
        BallSprites.Clear();
        CurrentLevelName.clear();
    }

    // --- the level files
    void WritePack(int count)
    {
        for (int k = 1; k <= count; ++k)
            WriteLevel(LevelFileName(k), NumberedLevel(k));
    }
    // The writable level folder, optionally in front of an archive of the given levels.
    void MountLevels(std::initializer_list<int> archived = {})
    {
        CFileManager::Instance()->MountFileSystem("levels/");
        if (archived.size() == 0)
            return;
        filestest::ArchiveWriter archive;
        for (int k : archived) {
            const Bytes b = LevelBytes(k);
            archive.Add(LevelFileName(k), std::string(b.begin(), b.end()));
        }
        scratch.Write("levels.jvd", archive.CentralDirectory().bytes);
        CFileManager::Instance()->MountFileSystem("levels.jvd");
    }
    Bytes OnDisk(int k) const { return scratch.Read("levels/" + LevelFileName(k)); }
    // The level read as the game reads it, whichever file system serves it.
    static Bytes Served(int k)
    {
        Bytes b;
        ReadLevelFile(LevelFileName(k), b);
        return b;
    }

    // --- the states
    static CEngineState* MainState() { return CStateManager::MainInstance()->GetState(0); }
    static CEngineState* OverlayState() { return CStateManager::OverlayInstance()->GetState(0); }
    static CEditor* Editor() { return dynamic_cast<CEditor*>(MainState()); }
    static CGuiEditor* Panel() { return dynamic_cast<CGuiEditor*>(OverlayState()); }
    // As the main menu opens the editor: main to the editor, the overlay emptied; the
    // panel the editor asks for comes one frame later.
    void OpenEditor()
    {
        CStateManager::MainInstance()->SetPendingState(STATE_EDITOR);
        CStateManager::OverlayInstance()->SetPendingState(STATE_NONE);
        Frame();
        Frame();
        ASSERT_NE(Editor(), nullptr);
        ASSERT_NE(Panel(), nullptr);
    }

    // --- one fixed step of the engine's frame, with the given buttons and keys held
    void Frame(int buttons = 0, std::initializer_list<int> keys = {})
    {
        testsupport::HoldAndRead(*input, buttons, keys);
        CStateManager* overlay = CStateManager::OverlayInstance();
        CStateManager* main = CStateManager::MainInstance();
        overlay->UpdateAll(fieldtest::STEP);
        main->UpdateAll(fieldtest::STEP);
        overlay->ExitIfPending();
        main->ExitIfPending();
        overlay->ApplyPending();
        main->ApplyPending();
    }
    template <class P>
    bool FrameUntil(P pred, int limit = 3000)
    {
        for (int i = 0; i < limit && !pred(); ++i)
            Frame();
        return pred();
    }
    void ClickAt(float x, float y, int button = 0)
    {
        PointAt(x, y);
        Frame(1 << button);
        Frame();
    }
    // A click in the middle of a panel button, as the player aims at its text.
    void ClickButton(const CGuiTextButton& button)
    {
        const int x = button.IsCentered() ? button.GetX() : button.GetX() + button.GetWidth() / 2;
        ClickAt(static_cast<float>(x), static_cast<float>(button.GetY() + button.GetHeight() / 2));
    }
    void Tap(int key)
    {
        Frame(0, {key});
        Frame();
    }
    // The level buttons on the screen, in order, and the one checked (0 for none).
    static std::vector<int> ShownLevels()
    {
        std::vector<int> shown;
        for (int k = 1; k <= MAX_LEVELS; ++k)
            if (Panel()->Shows(Panel()->btnLevels[k - 1]))
                shown.push_back(k);
        return shown;
    }
    static int CheckedLevel()
    {
        int checked = 0;
        for (int k = 1; k <= MAX_LEVELS; ++k)
            if (Panel()->btnLevels[k - 1].IsChecked())
                checked = checked ? -1 : k;  // -1: more than one
        return checked;
    }
    static std::vector<int> Range(int from, int to)
    {
        std::vector<int> r;
        for (int k = from; k <= to; ++k)
            r.push_back(k);
        return r;
    }
};

}  // namespace editortest
