// The engine's start-up and shutdown hooks: what every screen shares is loaded, and
// the player list is written at exit only when there is a player.
#include "screens/GameCallbacks.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/state/GameResources.h"
#include "platform/render/RecordingRenderDevice.h"
#include "tests/engine/gfx/GfxTestSupport.h"

namespace {

// Runs GameInit and GameShutdown against a real but temporary folder, which is the working folder
// and the mounted file system for the length of one test. SetUp also creates the graphics object
// over a recording device and writes the two images that start-up loads. Each test calls the two
// hooks in pairs and checks the shared globals between them and the files on disk after them.
// Those globals outlive a fixture, so TearDown empties them before it leaves and deletes the
// folder.
class GameCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array;
        // afterwards it holds the name of the new folder.
        char pattern[] = "/tmp/zl_callbacks_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        CFileManager::Instance()->UnmountAll();
        CFileManager::Instance()->MountFileSystem("");
        ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true));
        Write("texpack_face.tga", gfxtest::SolidTga24(64, 64, 10, 20, 30));
        Write("font.tga", gfxtest::SolidTga24(512, 512, 255, 255, 255));
    }
    void TearDown() override
    {
        // A test that stops early on a failed ASSERT can leave players behind, and the list is
        // global, so the next test would start with them.
        DeleteProfiles();
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        CFileManager::Instance()->UnmountAll();
        // The process steps out before the folder is deleted; otherwise its working folder would
        // be gone and the next current_path() would throw.
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    static void Write(const char* name, const gfxtest::Bytes& bytes)
    {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    platform::ScopedRecordingDevice recorder;
    std::filesystem::path dir;
    std::filesystem::path previous;
};

TEST_F(GameCallbacksTest, InitLoadsTheSharedResourcesAndShutdownSavesOnlyPlayers)
{
    // First start: nothing stored.
    EXPECT_TRUE(GameInit());
    EXPECT_TRUE(Language.NoneChosen());
    EXPECT_TRUE(Players.empty());
    EXPECT_NE(TexpackFace.serial, 0u);
    EXPECT_TRUE(MainFont.IsReady());
    EXPECT_FALSE(MainFont.IsCopy());
    EXPECT_TRUE(ScaledFont.IsCopy());
    EXPECT_TRUE(ScaledFont.IsScaled());
    EXPECT_FLOAT_EQ(ScaledFont.GetScale(), 0.5f);

    GameShutdown();
    EXPECT_EQ(TexpackFace.serial, 0u);
    EXPECT_FALSE(std::filesystem::exists("players.cfg")) << "no player, nothing written";

    // A player made during the run is written at exit and read at the next start.
    EXPECT_TRUE(GameInit());
    CreateProfile("Anna");
    GameShutdown();
    EXPECT_TRUE(std::filesystem::exists("players.cfg"));
    EXPECT_TRUE(Players.empty());
    // CurrentPlayer points at an object that Players owns, so it must be cleared together with the
    // list or it would dangle.
    EXPECT_EQ(CurrentPlayer, nullptr);

    EXPECT_TRUE(GameInit());
    ASSERT_EQ(Players.size(), 1u);
    EXPECT_STREQ(Players[0]->GetName(), "Anna");
    EXPECT_EQ(CurrentPlayer, Players[0].get());
    GameShutdown();
}

TEST_F(GameCallbacksTest, InitFinishesOrUndoesASaveThatAKillCutShort)
{
    EXPECT_TRUE(GameInit());
    CreateProfile("Anna");
    // Both names are copied into strings here because shutdown empties Players.
    const std::string save = Players[0]->szSaveFile;
    const std::string board = Players[0]->szLevelFile;
    GameShutdown();
    // Both new files were complete; with the marker naming them the save had begun to
    // move them in, without it the save had not got that far. A marker that names
    // anything but the save's own new files moves nothing.
    const std::string named = "." + save + ".new-AbC123\n." + board + ".new-dEf456\n";
    const struct {
        const char* what;
        std::string marker;  // "" for none
        bool moved;
    } cases[] = {
        {"marked", named, true},
        {"not marked", "", false},
        {"other files marked", "hs1.dat\n../" + board + "\n", false},
        {"the names swapped", "." + board + ".new-dEf456\n." + save + ".new-AbC123\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each unnamed stream closes at the end of its statement, so the text is on disk before
        // GameInit looks for it.
        std::ofstream(save) << "old save";
        std::ofstream(board) << "old board";
        std::ofstream("hs1.dat") << "table";
        std::ofstream("." + save + ".new-AbC123") << "new save";
        std::ofstream("." + board + ".new-dEf456") << "new board";
        // An empty marker text means that no marker file is written at all, rather than an empty
        // one.
        if (!c.marker.empty())
            std::ofstream("." + save + ".pair") << c.marker;
        EXPECT_TRUE(GameInit());
        auto text = [](const std::string& name) {
            std::ifstream in(name);
            // A file that cannot be opened yields an empty string, which matches neither the old
            // nor the new text, so a lost file fails the checks too.
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        EXPECT_EQ(text(save), c.moved ? "new save" : "old save");
        EXPECT_EQ(text(board), c.moved ? "new board" : "old board");
        // The new files and the marker all have names that start with a dot, so one scan shows
        // that start-up cleared them away, whether or not it moved them in.
        for (const auto& entry : std::filesystem::directory_iterator("."))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        EXPECT_EQ(text("hs1.dat"), "table");
        GameShutdown();
    }
}

TEST_F(GameCallbacksTest, InitNeverFailsWithoutItsFiles)
{
    std::filesystem::remove("texpack_face.tga");
    std::filesystem::remove("font.tga");
    EXPECT_TRUE(GameInit());
    EXPECT_EQ(TexpackFace.serial, 0u);
    EXPECT_FALSE(MainFont.IsReady());
    GameShutdown();
}

}  // namespace
