/*
 * Checks that SpawnDetached passes its argument to the program unchanged and reports failure for a
 * missing program or a null pointer. The proof is the file that touch creates, whose name holds
 * characters a shell would interpret.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/system/Process.h"

namespace fs = std::filesystem;

namespace {

// The detached program gives no exit to wait for, so the file is polled, for about 500 * 10 ms = 5
// s at most.
bool WaitForFile(const fs::path& path)
{
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(Process, ArgumentReachesTheProgramVerbatimWithoutAShell)
{
    // The process id keeps test runs at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("zl_spawn_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A shell would split this at the blank, run the second command and expand $HOME.
    fs::path target = dir / "a b;touch injected $HOME";
    ASSERT_TRUE(platform::system::SpawnDetached("touch", target.c_str()));
    EXPECT_TRUE(WaitForFile(target));
    EXPECT_FALSE(fs::exists(dir / "injected"));
    // An injected command would run in the current directory, so that is checked too.
    EXPECT_FALSE(fs::exists("injected"));
    fs::remove_all(dir);
}

TEST(Process, MissingProgramOrNullArgumentFails)
{
    EXPECT_FALSE(platform::system::SpawnDetached("zl-no-such-program-anywhere", "x"));
    EXPECT_FALSE(platform::system::SpawnDetached("true", nullptr));
    EXPECT_FALSE(platform::system::SpawnDetached(nullptr, "x"));
}
