#include "game/state/SavedGame.h"

#include <algorithm>
#include <cstring>

#include "engine/core/CLog.h"
#include "engine/core/NumberText.h"
#include "engine/files/CFileManager.h"
#include "engine/files/CMemoryFile.h"
#include "engine/files/FileFields.h"
#include "game/data/CHighscore.h"
#include "game/data/PlayerProfile.h"
#include "game/field/BallCell.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"

namespace {

// A staging copy of the session: the progress globals are assigned from it only after the whole
// record has been read and accepted, so a refused record cannot leave them half changed.
struct SessionRecord {
    uint8_t highscoreAfterGame = 0;
    uint8_t allLevelsDone = 0;
    int32_t firstLevel = 0;
    int32_t currentLevel = 0;
    int32_t lastLevel = 0;
    int32_t newHighscoreRank = -1;
    int32_t difficulty = 0;
    char levelName[SAVED_LEVEL_NAME_SIZE] = {};
};

// Reads the record; true when all of it was there and it is in range.
bool ReadSessionRecord(CFile* file, SessionRecord& r)
{
    using namespace filefields;
    // The operands run from left to right in the order SaveSessionState writes them, and the chain
    // stops at the first read that fails.
    const bool complete = ReadU8(file, &r.highscoreAfterGame) && ReadU8(file, &r.allLevelsDone) &&
                          ReadI32(file, &r.firstLevel) && ReadI32(file, &r.currentLevel) &&
                          ReadI32(file, &r.lastLevel) && ReadI32(file, &r.newHighscoreRank) &&
                          ReadI32(file, &r.difficulty) && file->Read(r.levelName, SAVED_LEVEL_NAME_SIZE);
    // The difficulty names a highscore file and the levels name level files.
    return complete && r.difficulty >= DIFFICULTY_CHILD_MODE && r.difficulty <= DIFFICULTY_NORMAL_MODE &&
           r.firstLevel >= 1 && r.firstLevel <= r.currentLevel && r.currentLevel <= r.lastLevel &&
           r.lastLevel <= MAX_LEVELS;
}

// A level name as the game writes it: decimal digits followed by ".lvl".
bool IsLevelFileName(const char* name, size_t size)
{
    // The bytes come from a file and may lack a terminator, hence strnlen; a length equal to size
    // means none was found. Five is the shortest valid name, one digit and the suffix. "12.lvl"
    // passes, while a path separator or a letter before the suffix fails the digit test below.
    const size_t length = strnlen(name, size);
    if (length == size || length < 5 || std::strcmp(name + length - 4, ".lvl") != 0)
        return false;
    for (size_t i = 0; i + 4 < length; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

void SaveSessionState(CFile* file)
{
    if (!file)
        return;
    using namespace filefields;
    WriteU8(file, HighscoreAfterGame);
    WriteU8(file, AllLevelsDone);
    WriteI32(file, FirstLevel);
    WriteI32(file, CurrentLevel);
    WriteI32(file, LastLevel);
    WriteI32(file, NewHighscoreRank);
    WriteI32(file, Difficulty);
    // The field has a fixed width: the zero fill pads short names, and copying at most one byte
    // less than the size leaves room for the terminator.
    char name[SAVED_LEVEL_NAME_SIZE] = {};
    std::memcpy(name, CurrentLevelName.data(), std::min(CurrentLevelName.size(), sizeof(name) - 1));
    file->Write(name, SAVED_LEVEL_NAME_SIZE);
}

bool LoadSessionState(CFile* file)
{
    // Happens before the checks, so editor mode goes off even when the record is refused.
    EditorMode = 0;
    if (!file)
        return false;
    SessionRecord r;
    if (!ReadSessionRecord(file, r)) {
        CLog::Instance()->Printf("LoadSessionState FAILED, progress record out of range");
        return false;
    }
    HighscoreAfterGame = r.highscoreAfterGame ? 1 : 0;
    AllLevelsDone = r.allLevelsDone ? 1 : 0;
    FirstLevel = r.firstLevel;
    CurrentLevel = r.currentLevel;
    LastLevel = r.lastLevel;
    // A rank outside the table does not refuse the save; it becomes -1, the value NewHighscoreRank
    // starts with.
    NewHighscoreRank = (r.newHighscoreRank >= 0 && r.newHighscoreRank < CHighscore::ENTRY_COUNT)
                           ? r.newHighscoreRank : -1;
    Difficulty = r.difficulty;
    // The name is used as a file name: only a level file name is taken as it stands.
    if (IsLevelFileName(r.levelName, sizeof(r.levelName)))
        CurrentLevelName = r.levelName;
    else
        CurrentLevelName = IntToString(CurrentLevel) + ".lvl";
    // Must follow the assignment of Difficulty, from which the file name is built: 3 selects
    // "hs3.dat".
    LoadHighscores();
    // Child mode is not stored in this record but derived from the difficulty.
    if (CurrentPlayer)
        CurrentPlayer->bChildMode = Difficulty == DIFFICULTY_CHILD_MODE ? 1 : 0;
    return true;
}

void SavePlayerState(CFile* file, const PlayerProfile& player)
{
    using namespace filefields;
    WriteI32(file, player.iScore);
    WriteI32(file, player.iRemovalScore);
    WriteI32(file, player.iComboScore);
    WriteI32(file, player.iLives);
    WriteI32(file, player.iExtraLifeBase);
    WriteU8(file, player.bExtraLife);
}

void LoadPlayerState(CFile* file, PlayerProfile& player)
{
    using namespace filefields;
    ReadI32(file, &player.iScore);
    ReadI32(file, &player.iRemovalScore);
    ReadI32(file, &player.iComboScore);
    ReadI32(file, &player.iLives);
    ReadI32(file, &player.iExtraLifeBase);
    ReadU8(file, &player.bExtraLife);
    // A negative score would wrap round in the unsigned highscore table.
    player.iScore = std::max(player.iScore, 0);
    player.iRemovalScore = std::max(player.iRemovalScore, 0);
    player.iComboScore = std::max(player.iComboScore, 0);
    player.iLives = std::max(player.iLives, 0);
    // The score is clamped first because std::clamp needs an upper bound no lower than 0. A base
    // above the score would delay the next extra life: score 120000 with base 900000 brings the
    // base down to 120000.
    player.iExtraLifeBase = std::clamp(player.iExtraLifeBase, 0, player.iScore);
    player.bExtraLife = player.bExtraLife ? 1 : 0;
}

void SaveStatsState(CFile* file) { Stats.Save(file); }

void LoadStatsState(CFile* file)
{
    Stats.Load(file);
    Stats.iShots = std::max(Stats.iShots, 0);
    // Relies on iShots being non-negative by now, as it is the upper bound: 10 shots with 25 hits
    // become 10 hits.
    Stats.iHits = std::clamp(Stats.iHits, 0, Stats.iShots);
    Stats.iCombos = std::max(Stats.iCombos, 0);
    Stats.iAccuracy = std::clamp(Stats.iAccuracy, 0, 100);
    Stats.iComboTotal = std::max(Stats.iComboTotal, 0);
}

namespace {

// Why the game cannot go on from a save file image; null when it can.
const char* SaveImageFault(const std::vector<uint8_t>& image)
{
    if (image.size() != static_cast<size_t>(SAVE_FILE_SIZE))
        return "not a save file's size";
    if (filefields::GetI32(image.data()) != SAVEGAME_VERSION)
        return "not version 5";
    CMemoryFile file(image);
    file.Skip(SAVE_SESSION_OFFSET);
    SessionRecord r;
    if (!ReadSessionRecord(&file, r))
        return "progress record out of range";
    // Play saves nothing once the game has ended, and a finished sweep reports its
    // level in the step it ends, which loads the next: a save showing either moment
    // would hold every exit for ever.
    if (r.allLevelsDone || image[SAVE_ROUND_OVER_OFFSET])
        return "the game had ended";
    if (image[SAVE_SWEEPING_OFFSET] && image[SAVE_SWEEP_DONE_OFFSET] &&
        filefields::GetI32(image.data() + SAVE_NEXT_TYPE_OFFSET) == BALL_EMPTY)
        return "the level's end was reported already";
    return nullptr;
}

}  // namespace

bool IsUsableSaveImage(const std::vector<uint8_t>& image) { return SaveImageFault(image) == nullptr; }

bool ReadSaveImage(const std::string& name, std::vector<uint8_t>& image)
{
    if (!ReadExactFile(name, SAVE_FILE_SIZE, image))
        return false;
    if (const char* fault = SaveImageFault(image)) {
        CLog::Instance()->Printf("ReadSaveImage FAILED, %s: %s", fault, name.c_str());
        return false;
    }
    return true;
}

bool HasSavedGame()
{
    if (!CurrentPlayer)
        return false;
    FinishSavedGame(*CurrentPlayer);
    // The board is not asked about: a game whose board is lost still continues, on its
    // saved level started again (CGame::LoadSavedGame), so its progress is kept.
    std::vector<uint8_t> save;
    return ReadSaveImage(CurrentPlayer->szSaveFile, save);
}

bool ReadExactFile(const std::string& name, int size, std::vector<uint8_t>& out)
{
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(name, FILEMODE_READ);
    if (!file)
        return false;
    out.assign(static_cast<size_t>(size), 0);
    const int actual = file->GetSize();
    const bool ok = actual == size && file->Read(out.data(), size);
    files->CloseFile(file);
    if (actual != size)
        CLog::Instance()->Printf("ReadExactFile FAILED, %d bytes instead of %d: %s", actual, size, name.c_str());
    return ok;
}

bool ReplaceFilePair(const std::string& firstName, const std::vector<uint8_t>& first,
                     const std::string& secondName, const std::vector<uint8_t>& second)
{
    if (CFileManager::Instance()->ReplaceFiles({firstName, secondName}, {first, second}))
        return true;
    CLog::Instance()->Printf("ReplaceFilePair FAILED, %s and %s not written", firstName.c_str(), secondName.c_str());
    return false;
}

void FinishSavedGame(const PlayerProfile& player)
{
    CFileManager::Instance()->FinishReplacingFiles({player.szSaveFile, player.szLevelFile});
}

void FinishSavedGames()
{
    for (const auto& player : Players)
        FinishSavedGame(*player);
}
