// Things that are not regular files where the game expects one: a FIFO, a device node,
// a folder, links to each, a file no one may read. None of them blocks an open, a
// checksum or a mount; only a regular file (also through a link) is read or replaced.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "engine/core/CLog.h"
#include "engine/core/Checksum.h"
#include "engine/files/CFileManager.h"
#include "engine/files/CFileSystemZip.h"
#include "tests/engine/files/FilesTestSupport.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Built before any test changes folder, so "log.dat" lies in the test's own folder.
CLog* const g_pLog = CLog::Instance();

constexpr uint32_t kCrcOfAbc = 0xCADBBE3Du;  // the register over "abc", not complemented

class FileKindsTest : public filestest::ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        // A regression blocks in open() or reads for ever: the alarm ends it as a failure.
        ::alarm(60);
        WriteText("regular", "abc");
        WriteText("target", "abc");
        fs::create_symlink("target", "link-regular");
        ASSERT_EQ(::mkfifo("fifo", 0666), 0);
        fs::create_symlink("fifo", "link-fifo");
        // A private copy of /dev/zero's node: reading it never ends, and replacing it
        // harms nothing outside the scratch folder.
        bHaveDevice = ::mknod("device", S_IFCHR | 0666, ::makedev(1, 5)) == 0;
        fs::create_symlink("device", "link-device");
        fs::create_symlink("/dev/zero", "link-zero");
        fs::create_directory("folder");
        fs::create_symlink("folder", "link-folder");
        WriteText("locked", "abc");
        fs::permissions("locked", fs::perms::none);
        fs::create_symlink("nowhere", "dangling");
        // The child that drops to an ordinary user must reach the files.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        files.MountFileSystem("");
    }
    void TearDown() override
    {
        ::alarm(0);
        files.UnmountAll();
        ScratchFolderTest::TearDown();
    }

    // The file's contents read through the files layer, "(none)" when it does not open.
    std::string ReadThrough(const std::string& name)
    {
        CFile* file = files.OpenFile(name, FILEMODE_READ);
        if (!file)
            return "(none)";
        std::string text(static_cast<size_t>(file->GetSize()), '\0');
        if (!text.empty())
            file->Read(text.data(), static_cast<int>(text.size()));
        files.CloseFile(file);
        return text;
    }
    std::string LogSince(size_t size) const { return ReadText(previous / "log.dat").substr(size); }
    size_t LogSize() const { return ReadText(previous / "log.dat").size(); }
    // What stands at a name, without following a link, and at its end.
    static std::string Kind(const std::string& name)
    {
        std::error_code ec;
        const fs::file_status own = fs::symlink_status(name, ec);
        const fs::file_status end = fs::status(name, ec);
        return std::to_string(static_cast<int>(own.type())) + "/" + std::to_string(static_cast<int>(end.type())) +
               "/" + std::to_string(static_cast<int>(end.permissions()));
    }

    CFileManager files;
    bool bHaveDevice = false;
};

struct Case {
    const char* name;
    bool regular;     // a regular file at the end: read, checksummed and replaced
    bool device;      // needs the device node
    bool writeToo;    // safe to try to replace (no link to a real device)
};

const Case kCases[] = {
    {"regular", true, false, true},      {"link-regular", true, false, true},
    {"fifo", false, false, true},        {"link-fifo", false, false, true},
    {"device", false, true, true},       {"link-device", false, true, true},
    {"link-zero", false, false, false},  {"folder", false, false, true},
    {"link-folder", false, false, true},
};

TEST_F(FileKindsTest, OnlyRegularFilesAreReadChecksummedOrMounted)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.device && !bHaveDevice)
            continue;  // no device nodes can be made here
        const size_t logged = LogSize();
        EXPECT_EQ(ReadThrough(c.name), c.regular ? "abc" : "(none)");
        if (!c.regular) {
            EXPECT_EQ(LogSince(logged), std::string("CFileManager::OpenFile FAILED, file: ") + c.name + "\n")
                << "the one line of a file that cannot be opened";
        }
        EXPECT_EQ(FileCrc32(c.name, false), c.regular ? kCrcOfAbc : 0xFFFFFFFFu);
        CFileSystemZip archive;
        EXPECT_EQ(archive.Mount(c.name), c.regular) << "an archive that cannot be opened is not mounted";
        archive.Unmount();
    }
    EXPECT_EQ(ReadThrough("dangling"), "(none)");
}

TEST_F(FileKindsTest, OnlyRegularFilesAreReplaced)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (!c.writeToo || (c.device && !bHaveDevice))
            continue;
        const std::string before = Kind(c.name);
        for (int mode : {FILEMODE_CREATE, FILEMODE_WRITE, FILEMODE_APPEND}) {
            CFile* file = files.OpenFile(c.name, mode);
            EXPECT_EQ(file != nullptr, c.regular) << mode;
            if (file) {
                EXPECT_TRUE(file->Write("new", 3));
                files.CloseFile(file);
            }
        }
        if (c.regular) {
            EXPECT_EQ(ReadText(c.name), "newnew");
        }
        EXPECT_EQ(files.ReplaceFiles({c.name}, {{'t', 'w', 'o'}}), c.regular);
        EXPECT_EQ(Kind(c.name), before) << "a link stays a link, and nothing else is replaced";
        if (c.regular) {
            EXPECT_EQ(ReadText(c.name), "two");
        }
    }
    EXPECT_EQ(ReadText("target"), "two") << "written through the link";
    // A file nobody may write is kept, whoever runs the game; a link to nowhere makes
    // the file it names.
    EXPECT_EQ(files.OpenFile("locked", FILEMODE_CREATE), nullptr);
    EXPECT_FALSE(files.ReplaceFiles({"locked"}, {{'x'}}));
    EXPECT_EQ(Kind("locked"), std::to_string(static_cast<int>(fs::file_type::regular)) + "/" +
                                  std::to_string(static_cast<int>(fs::file_type::regular)) + "/0");
    EXPECT_TRUE(files.ReplaceFiles({"dangling"}, {{'x'}}));
    EXPECT_TRUE(fs::is_symlink("dangling"));
    EXPECT_EQ(ReadText("nowhere"), "x");
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator("."))
        count += entry.path().filename().string()[0] == '.';
    EXPECT_EQ(count, 0u) << "no replacement file or marker is left behind";
}

TEST_F(FileKindsTest, AFileNoOneMayReadIsNotReadByAPlayer)
{
    // Root reads every file: the player's view is that of an ordinary user.
    const int result = testsupport::RunUnprivileged([this] {
        CLog::Instance()->SetEnabled(false);  // the log belongs to the parent
        int failures = 0;
        failures += ReadThrough("locked") != "(none)";
        failures += FileCrc32("locked", false) != 0xFFFFFFFFu;
        CFileSystemZip archive;
        failures += archive.Mount("locked");
        return failures;
    });
    ASSERT_NE(result, testsupport::kCouldNotDrop) << "could not become an ordinary user";
    EXPECT_EQ(result, 0);
}

}  // namespace
