/*
 * Reads, writes, compares and swaps whole level files, which are named by their number. A write
 * counts as done only when the same bytes can be read back, and the swap builds on that, parking
 * the first level in a backup file before it overwrites either name. Failures come back as false.
 */
#include "game/editor/LevelFiles.h"

#include "engine/core/CLog.h"
#include "engine/core/NumberText.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"
#include "game/field/CBallBoard.h"

namespace {

// Where the first level of a swap waits while the second is written, so that a level
// survives even a program killed between the two writes.
const char* const kBackupName = "_tmp.lvl";
// No level file is larger than this; anything bigger is not a level.
constexpr int kMaxLevelBytes = 1 << 16;

// Tries at most once per file system and stops as soon as the name is gone, so a copy that cannot
// be deleted does not keep the loop running.
void RemoveBackup()
{
    CFileManager* files = CFileManager::Instance();
    for (int i = 0; i < files->GetFileSystemCount() && LevelFileExists(kBackupName); ++i)
        files->DeleteFile(kBackupName);
}

}  // namespace

std::string LevelFileName(int n) { return IntToString(n) + ".lvl"; }

// "12.lvl" gives 12; a name without a dot is converted whole.
int LevelNumber(const std::string& name) { return StringToInt(name.substr(0, name.find('.'))); }

bool ReadLevelFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    CFileManager* files = CFileManager::Instance();
    CFile* file = CBallBoard::OpenLevelFile(name);
    if (!file)
        return false;
    const int size = file->GetSize();
    // Checked before the buffer is sized, so an oversized file costs no memory. Exactly 65536
    // bytes still pass, and an empty file succeeds with empty bytes.
    bool ok = size >= 0 && size <= kMaxLevelBytes;
    if (ok) {
        bytes.assign(static_cast<size_t>(size), 0);
        ok = size == 0 || file->Read(bytes.data(), size);
    }
    files->CloseFile(file);
    return ok;
}

bool WriteLevelFile(const std::string& name, const std::vector<uint8_t>& bytes)
{
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile("levels", name, FILEMODE_CREATE);
    if (!file)
        return false;
    bool written = bytes.empty() || file->Write(bytes.data(), static_cast<int>(bytes.size()));
    // Closing commits the file; only what can be read back afterwards counts.
    files->CloseFile(file);
    std::vector<uint8_t> check;
    written = written && ReadLevelFile(name, check) && check == bytes;
    if (!written)
        CLog::Instance()->Printf("WriteLevelFile FAILED, file: %s", name.c_str());
    return written;
}

bool LevelFileHolds(const std::string& name, const CBallBoard& board)
{
    std::vector<uint8_t> bytes;
    if (!ReadLevelFile(name, bytes) || bytes.size() != static_cast<size_t>(BOARD_CELLS) * 8)
        return false;
    // Cells lie row by row, 8 bytes each: cell 3 has its type at bytes 24 to 27 and its frame at
    // 28 to 31.
    for (int i = 0; i < BOARD_CELLS; ++i) {
        const int row = i / BOARD_COLS, col = i % BOARD_COLS;
        // A position that is not playable is compared as a default cell, whatever the board holds
        // there.
        const BallCell cell = board.IsPlayable(col, row) ? board.cells[row][col] : BallCell{};
        if (filefields::GetI32(&bytes[i * 8]) != cell.type || filefields::GetI32(&bytes[i * 8 + 4]) != cell.frame)
            return false;
    }
    return true;
}

bool SwapLevelFiles(const std::string& a, const std::string& b)
{
    std::vector<uint8_t> first, second;
    // Both levels are in memory before the first write, so a missing one leaves both files as they
    // were.
    if (!ReadLevelFile(a, first) || !ReadLevelFile(b, second)) {
        CLog::Instance()->Printf("SwapLevelFiles: %s and %s are not both there", a.c_str(), b.c_str());
        return false;
    }
    if (!WriteLevelFile(kBackupName, first))
        return false;
    if (!WriteLevelFile(a, second)) {
        RemoveBackup();
        return false;
    }
    if (!WriteLevelFile(b, first)) {
        // Puts the old content of a back from memory; the backup goes only once that write is
        // confirmed, because until then it may be the sole copy on disk.
        if (WriteLevelFile(a, first))
            RemoveBackup();
        else
            CLog::Instance()->Printf("SwapLevelFiles FAILED, %s is kept in %s", a.c_str(), kBackupName);
        return false;
    }
    RemoveBackup();
    return true;
}
