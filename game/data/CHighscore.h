#pragma once
#include <cstdint>
#include <string>

// One result of a highscore table; also the 44-byte record of the table's file.
struct HighscoreEntry {
    static constexpr int NAME_SIZE = 28;
    static constexpr int RECORD_SIZE = 44;

    char name[NAME_SIZE] = {};
    uint32_t nameChecksum = 0;
    uint32_t score = 0;
    uint32_t scoreChecksum = 0;
    int32_t level = 0;
};

// The ten best results of one difficulty, kept in "hs" + difficulty + ".dat".
class CHighscore {
public:
    static constexpr int ENTRY_COUNT = 10;
    static constexpr int FILE_SIZE = ENTRY_COUNT * HighscoreEntry::RECORD_SIZE;  // 440

    void SetFile(const std::string& name);
    void File_Load();
    void File_Save();
    void ResetToDefaults();
    int FindRank(uint32_t score) const;
    bool RecordResult(uint32_t score, int level, const char* name);
    int GetCount() const { return ENTRY_COUNT; }
    void ClearLast() { iLastIndex = -1; }

    int32_t iLastIndex = -1;
    std::string sFile;
    HighscoreEntry entries[ENTRY_COUNT];
};

extern CHighscore HighscoreList;
