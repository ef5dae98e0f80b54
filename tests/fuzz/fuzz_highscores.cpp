// Hands arbitrary bytes to a highscore table as its "hs<d>.dat", then enters a result
// the way the game does at the end of a game.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "game/data/CHighscore.h"

namespace {

using fuzz::Check;
using fuzz::U32;

constexpr const char* kTableFile = "hs1.dat";




bool SameEntry(const HighscoreEntry& a, const HighscoreEntry& b)
{
    return std::memcmp(a.name, b.name, HighscoreEntry::NAME_SIZE) == 0 && a.nameChecksum == b.nameChecksum &&
           a.score == b.score && a.scoreChecksum == b.scoreChecksum && a.level == b.level;
}

void CheckTable(const CHighscore& table)
{
    for (const HighscoreEntry& e : table.entries)
        Check(std::memchr(e.name, '\0', HighscoreEntry::NAME_SIZE) != nullptr);
    Check(table.iLastIndex >= -1 && table.iLastIndex < CHighscore::ENTRY_COUNT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("highscores");
    scratch.Write(kTableFile, data, size);

    CHighscore table;
    table.SetFile(kTableFile);
    CheckTable(table);
    // Every record the file holds in full is taken as it stands.
    const size_t complete = (size < CHighscore::FILE_SIZE ? size : CHighscore::FILE_SIZE) / HighscoreEntry::RECORD_SIZE;
    for (size_t i = 0; i < complete; ++i) {
        const uint8_t* rec = data + i * HighscoreEntry::RECORD_SIZE;
        const HighscoreEntry& e = table.entries[i];
        Check(std::strncmp(e.name, reinterpret_cast<const char*>(rec), HighscoreEntry::NAME_SIZE - 1) == 0);
        Check(e.nameChecksum == U32(rec + 28));
        Check(e.score == U32(rec + 32));
        Check(e.scoreChecksum == U32(rec + 36));
        Check(e.level == static_cast<int32_t>(U32(rec + 40)));
    }

    // A result drawn from the input's tail goes in and is saved; reading the file
    // back gives the same table.
    uint32_t score = 0;
    int32_t level = 0;
    const uint8_t* tail = size >= 8 ? data + size - 8 : nullptr;
    if (tail) {
        score = U32(tail);
        level = static_cast<int32_t>(U32(tail + 4));
    }
    char name[40] = {};
    for (size_t i = 0; i < sizeof name - 1 && i < size; ++i)
        name[i] = static_cast<char>(data[i] ? data[i] : 'x');
    const int rank = table.FindRank(score);
    Check(rank >= -1 && rank < CHighscore::ENTRY_COUNT);
    const bool entered = table.RecordResult(score, level, name);
    Check(entered == (rank >= 0));
    CheckTable(table);
    if (entered) {
        Check(table.iLastIndex == rank);
        Check(table.entries[rank].score == score);
        Check(table.entries[rank].level == level);
        CHighscore reread;
        reread.SetFile(kTableFile);
        for (int i = 0; i < CHighscore::ENTRY_COUNT; ++i)
            Check(SameEntry(reread.entries[i], table.entries[i]));
    }
    return 0;
}
