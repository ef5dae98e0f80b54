#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/CLog.h"

namespace fs = std::filesystem;

namespace {

// Runs the log in a folder of its own: the log's file name is relative, so
// reopening it after the change of folder writes there.
class CLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        folder = fs::temp_directory_path() / ("zl_log_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::current_path(folder);
        wasEnabled = CLog::Instance()->IsEnabled();
        CLog::Instance()->SetEnabled(true);
        ASSERT_TRUE(CLog::Instance()->Open());
    }

    void TearDown() override
    {
        // Closed before the folder goes, then opened again back in the old folder so that later
        // tests find a working log.
        CLog::Instance()->Close();
        fs::current_path(previous);
        CLog::Instance()->Open();
        CLog::Instance()->SetEnabled(wasEnabled);
        fs::remove_all(folder);
    }

    static std::string Contents()
    {
        // Binary mode keeps the line ends exactly as the log wrote them.
        std::ifstream in("log.dat", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path previous;
    fs::path folder;
    bool wasEnabled = true;
};

}  // namespace

TEST_F(CLogTest, OpenEmptiesTheFileAndEntriesAreLinesWrittenAtOnce)
{
    CLog::Instance()->Printf("old entry");
    ASSERT_TRUE(CLog::Instance()->Open());
    EXPECT_EQ(Contents(), "");
    CLog::Instance()->Printf("Client Rect Size %d*%d", 640, 480);
    CLog::Instance()->Printf("CStateManager::ExitState %s", "CIntro");
    // No Close: every entry is flushed as it is written.
    EXPECT_EQ(Contents(), "Client Rect Size 640*480\nCStateManager::ExitState CIntro\n");
}

TEST_F(CLogTest, DisabledLogWritesNothing)
{
    CLog::Instance()->SetEnabled(false);
    CLog::Instance()->Printf("CEngine::Activate");
    // The switch also holds for direct writes, not just for formatted ones.
    CLog::Instance()->WriteLine("direct");
    EXPECT_TRUE(fs::exists("log.dat"));
    EXPECT_EQ(Contents(), "");
    CLog::Instance()->SetEnabled(true);
    CLog::Instance()->Printf("CEngine::Deactivate");
    EXPECT_EQ(Contents(), "CEngine::Deactivate\n");
}

TEST_F(CLogTest, LongEntryIsCutToTheLineBuffer)
{
    std::string name(3000, 'x');
    CLog::Instance()->Printf("CFileManager::OpenFile FAILED, file: %s", name.c_str());
    CLog::Instance()->Printf("next");
    // One character of the buffer is taken by the terminating zero. The line end is not part of
    // the cut, so the next entry still starts on its own line.
    std::string expected = ("CFileManager::OpenFile FAILED, file: " + name).substr(0, CLog::LOG_LINE_SIZE - 1);
    EXPECT_EQ(Contents(), expected + "\nnext\n");
}

// A FIFO in the log's place would hold the program at its start until something read it;
// the log stays closed instead and the FIFO stays as it was.
TEST_F(CLogTest, AFifoInPlaceOfTheFileIsNeitherOpenedNorReplaced)
{
    CLog::Instance()->Close();
    fs::remove("log.dat");
    ASSERT_EQ(::mkfifo("log.dat", 0600), 0);
    ::alarm(20);  // a regression fails here instead of hanging the suite
    EXPECT_FALSE(CLog::Instance()->Open());
    CLog::Instance()->Printf("not written");
    ::alarm(0);
    EXPECT_TRUE(fs::is_fifo("log.dat"));
    fs::remove("log.dat");
}
