/*
 * Holds a ten-row score table in memory and mirrors it to a file of fixed-size records. SetFile
 * picks the table and loads it, so it has to come before RecordResult, which saves to the current
 * file. Checksums are computed when a row is set and travel unchanged with it when rows are
 * shifted, saved or loaded. Default rows take their name from the language texts.
 */
#include "game/data/CHighscore.h"

#include <algorithm>
#include <cstring>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"
#include "game/data/CLanguage.h"
#include "engine/core/Checksum.h"

CHighscore HighscoreList;

namespace {

constexpr uint32_t kChecksumStart = 0xFFFFFFFF;
constexpr uint32_t kDefaultScores[CHighscore::ENTRY_COUNT] = {1000000, 500000, 400000, 300000, 200000,
                                                              10000,   75000,  50000,  25000,  10000};

using filefields::GetU32;
using filefields::PutU32;

// Copies text with its terminator, cut to fit the name field.
void CopyName(char* field, const char* text) {
    // A name of 40 characters keeps its first 27, leaving one byte for the terminator.
    size_t len = std::min(std::strlen(text), static_cast<size_t>(HighscoreEntry::NAME_SIZE - 1));
    std::memcpy(field, text, len);
    field[len] = '\0';
}

void SetEntry(HighscoreEntry& entry, uint32_t score, int level, const char* name) {
    entry.score = score;
    entry.level = level;
    std::memset(entry.name, 0, 13);
    CopyName(entry.name, name);
    entry.scoreChecksum = NumberChecksum(static_cast<int>(score), kChecksumStart);
    // Computed from the stored name rather than the argument, so it matches the text after any
    // cut.
    entry.nameChecksum = StringChecksum(entry.name, kChecksumStart);
}

}  // namespace

void CHighscore::SetFile(const std::string& name) {
    // The index points at a row of the old table and would mark the wrong result in the new one.
    ClearLast();
    sFile = name;
    File_Load();
}

void CHighscore::File_Load() {
    CFileManager* files = CFileManager::Instance();
    if (!files->FileExists(sFile)) {
        ResetToDefaults();
        return;
    }
    CFile* file = files->OpenFile(sFile, FILEMODE_READ);
    if (!file) {
        CLog::Instance()->Printf("CHighscore::File_Load FAILED couldn't load high score list");
        return;
    }
    unsigned char data[FILE_SIZE] = {};
    // Keeps the read inside data: a larger file gives its first 440 bytes, and a negative size
    // counts as zero.
    int size = std::clamp(file->GetSize(), 0, FILE_SIZE);
    file->Read(data, size);
    files->CloseFile(file);

    // Entries a short file does not hold in full take the defaults rather than
    // keeping another table's results.
    ResetToDefaults();
    // Integer division drops a partial record: 100 bytes give 2 entries, and rows 2 to 9 keep the
    // defaults.
    int complete = size / HighscoreEntry::RECORD_SIZE;
    for (int i = 0; i < complete; ++i) {
        const unsigned char* rec = data + i * HighscoreEntry::RECORD_SIZE;
        HighscoreEntry& entry = entries[i];
        std::memcpy(entry.name, rec, HighscoreEntry::NAME_SIZE);
        // The file may hold 28 name bytes without a terminator; forcing one keeps the strcpy in
        // RecordResult within the field.
        entry.name[HighscoreEntry::NAME_SIZE - 1] = '\0';
        entry.nameChecksum = GetU32(rec + 28);
        entry.score = GetU32(rec + 32);
        entry.scoreChecksum = GetU32(rec + 36);
        entry.level = static_cast<int32_t>(GetU32(rec + 40));
    }
}

void CHighscore::File_Save() {
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(sFile, FILEMODE_CREATE);
    if (!file) {
        CLog::Instance()->Printf("CHighscore::File_Save FAILED couldn't save high score list");
        return;
    }
    unsigned char data[FILE_SIZE] = {};
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        unsigned char* rec = data + i * HighscoreEntry::RECORD_SIZE;
        const HighscoreEntry& entry = entries[i];
        std::memcpy(rec, entry.name, HighscoreEntry::NAME_SIZE);
        // These offsets follow the 28-byte name and must stay the same as in File_Load.
        PutU32(rec + 28, entry.nameChecksum);
        PutU32(rec + 32, entry.score);
        PutU32(rec + 36, entry.scoreChecksum);
        PutU32(rec + 40, static_cast<uint32_t>(entry.level));
    }
    file->Write(data, FILE_SIZE);
    files->CloseFile(file);
}

void CHighscore::ResetToDefaults() {
    const char* product = Language.GetText(TXT_PRODUCT_NAME);
    for (int i = 0; i < ENTRY_COUNT; ++i) {
        entries[i] = HighscoreEntry{};
        SetEntry(entries[i], kDefaultScores[i], 0, product);
    }
}

int CHighscore::FindRank(uint32_t score) const {
    // The first row with a lower score is the rank. The test is strict, so a row with an equal
    // score is passed over.
    for (int i = 0; i < ENTRY_COUNT; ++i)
        if (entries[i].score < score) return i;
    return -1;
}

bool CHighscore::RecordResult(uint32_t score, int level, const char* name) {
    int rank = FindRank(score);
    if (rank < 0) return false;
    // Goes from the bottom up so that each row is copied before it is overwritten. For rank 7, row
    // 8 moves to 9 and row 7 to 8, and the old row 9 drops out; for rank 9 nothing moves.
    for (int i = ENTRY_COUNT - 2; i >= rank; --i) {
        HighscoreEntry& to = entries[i + 1];
        const HighscoreEntry& from = entries[i];
        std::strcpy(to.name, from.name);
        to.nameChecksum = from.nameChecksum;
        to.score = from.score;
        to.scoreChecksum = from.scoreChecksum;
        to.level = from.level;
    }
    SetEntry(entries[rank], score, level, name ? name : "");
    iLastIndex = rank;
    File_Save();
    return true;
}
