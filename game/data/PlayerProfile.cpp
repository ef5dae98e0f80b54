#include "game/data/PlayerProfile.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/core/CLog.h"
#include "engine/core/NumberText.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"

std::vector<std::unique_ptr<PlayerProfile>> Players;
PlayerProfile* CurrentPlayer = nullptr;

namespace {

constexpr const char* kPlayersFile = "players.cfg";

using filefields::GetI32;
using filefields::GetU32;
using filefields::PutI32;
using filefields::PutU32;

// Terminates a fixed text field and clears every byte after the terminator.
void TerminateField(char* field, int size) {
    field[size - 1] = '\0';
    size_t len = std::strlen(field);
    std::memset(field + len, 0, static_cast<size_t>(size) - len);
}

void CopyField(char* field, int size, const std::string& text) {
    std::memset(field, 0, static_cast<size_t>(size));
    std::memcpy(field, text.data(), std::min(text.size(), static_cast<size_t>(size - 1)));
}

// True for "ply" + N + suffix with N a positive decimal number without leading zeros:
// the only names the game gives saved games, since they are later written and deleted.
bool IsPlayerFileName(const char* name, const char* suffix) {
    if (std::strncmp(name, "ply", 3) != 0) return false;
    const char* p = name + 3;
    if (*p < '1' || *p > '9') return false;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
        ++p;
        if (++digits > 9) return false;
    }
    return std::strcmp(p, suffix) == 0;
}

std::string PlayerFileName(size_t n, const char* suffix) { return "ply" + IntToString(static_cast<int>(n)) + suffix; }

// Makes a record read from the file safe to use: terminated texts, a name length that
// matches the name, file names of the game's own form (rebuilt from the list position
// otherwise) and shot counts that play can reach.
void SanitiseLoadedProfile(PlayerProfile& profile, size_t position) {
    TerminateField(profile.szName, PlayerProfile::NAME_SIZE);
    TerminateField(profile.szSaveFile, PlayerProfile::FILE_NAME_SIZE);
    TerminateField(profile.szLevelFile, PlayerProfile::FILE_NAME_SIZE);
    profile.iNameLength = static_cast<int32_t>(std::strlen(profile.szName));
    if (!IsPlayerFileName(profile.szSaveFile, ".sav"))
        CopyField(profile.szSaveFile, PlayerProfile::FILE_NAME_SIZE, PlayerFileName(position, ".sav"));
    if (!IsPlayerFileName(profile.szLevelFile, ".lvl"))
        CopyField(profile.szLevelFile, PlayerProfile::FILE_NAME_SIZE, PlayerFileName(position, ".lvl"));
    // The counts of a shot being scored never exceed the balls one board holds.
    profile.iBallsRemoved = std::clamp(profile.iBallsRemoved, 0, PlayerProfile::MAX_BOARD_BALLS);
    profile.iComboChain = std::clamp(profile.iComboChain, 0, PlayerProfile::MAX_BOARD_BALLS);
}

// Suffixes for keeping files aside where the game never reads them: ".old", then
// ".old2", ".old3", ...
constexpr int kAsideSuffixes = 999;
std::string AsideSuffix(int n) { return n == 1 ? ".old" : ".old" + IntToString(n); }

// The first suffix that none of the names carries on disk yet; 0 when all are taken.
int FreeSuffix(std::initializer_list<const char*> names) {
    CFileManager* files = CFileManager::Instance();
    for (int n = 1; n <= kAsideSuffixes; ++n) {
        bool free = true;
        for (const char* name : names) free = free && !files->FileExists(name + AsideSuffix(n));
        if (free) return n;
    }
    return 0;
}

bool ReadWhole(const std::string& name, std::vector<unsigned char>& out) {
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(name, FILEMODE_READ);
    if (!file) return false;
    const int size = file->GetSize();
    out.assign(static_cast<size_t>(size > 0 ? size : 0), 0);
    const bool read = size >= 0 && (size == 0 || file->Read(out.data(), size));
    files->CloseFile(file);
    return read;
}

// A copy of "players.cfg" under a name the game never reads (none again when the last
// copy already holds the same bytes); the copy's name, empty when none could be made.
std::string KeepCopy() {
    std::vector<unsigned char> bytes, last;
    const int n = FreeSuffix({kPlayersFile});
    if (n == 0 || !ReadWhole(kPlayersFile, bytes)) return {};
    if (n > 1 && ReadWhole(kPlayersFile + AsideSuffix(n - 1), last) && last == bytes)
        return kPlayersFile + AsideSuffix(n - 1);
    CFileManager* files = CFileManager::Instance();
    const std::string aside = kPlayersFile + AsideSuffix(n);
    CFile* copy = files->OpenFile(aside, FILEMODE_CREATE);
    if (!copy) return {};
    const bool written = copy->Write(bytes.data(), static_cast<int>(bytes.size()));
    files->CloseFile(copy);
    return written ? aside : std::string();
}

// Sums wrap as two's-complement int32 arithmetic does, without undefined behaviour.
int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

// Points for the removed balls, counting them down to 0: the first three together
// give 500; then every further ball (or the only one or two) gives 500, 550, 600, ...
// Summed in closed form, so any count costs the same; modulo 2^32 like the running sum.
int32_t RemovalValue(int32_t& balls) {
    uint64_t value = 0;
    if (balls >= 3) {
        value = 500;
        balls -= 3;
    }
    if (balls > 0) {
        const uint64_t m = static_cast<uint64_t>(balls);
        value += 500 * m + 50 * (m * (m - 1) / 2);
        balls = 0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Combo points of a chain of successful matches: 0 up to a chain of 1, then 200, 400,
// 800, 1200, 1800, ... Step n (n = chain - 1) adds 200 n to the value of step n - 2, so
// the value is 200 j (j + 1) for n = 2j and 200 (j + 1)^2 for n = 2j + 1; modulo 2^32.
int32_t ComboValue(int32_t chain) {
    const int64_t n = int64_t{chain} - 1;
    if (n <= 0) return 0;
    const uint64_t j = static_cast<uint64_t>(n / 2);
    const uint64_t sum = (n % 2 == 0) ? j * (j + 1) : (j + 1) * (j + 1);
    return static_cast<int32_t>(static_cast<uint32_t>(200 * sum));
}

int32_t PlayerProfile::ShotScore() {
    int32_t n = iBallsRemoved;
    iRemovalScore = 0;
    iComboScore = 0;
    if (n < 1) {
        iBallsRemoved = 0;
        return 0;
    }
    iRemovalScore = RemovalValue(iBallsRemoved);
    iComboScore = WrappingAdd(iComboScore, ComboValue(iComboChain));
    int32_t points = WrappingAdd(iComboScore, iRemovalScore);
    iScore = WrappingAdd(iScore, points);
    return points;
}

void PlayerProfile::ComboScore() {
    iComboScore = WrappingAdd(iComboScore, ComboValue(iComboChain));
    iScore = WrappingAdd(iScore, iComboScore);
}

void PlayerProfile::AddPoints(int32_t points) { iScore = WrappingAdd(iScore, points); }

bool PlayerProfile::Write(CFile* file) const {
    unsigned char rec[RECORD_SIZE] = {};
    PutI32(rec + 0, iLives);
    PutI32(rec + 4, iScore);
    PutI32(rec + 8, iShots);
    uint32_t timeBits;
    std::memcpy(&timeBits, &fTimePlayed, 4);
    PutU32(rec + 12, timeBits);
    PutI32(rec + 16, iExtraLifeBase);
    std::memcpy(rec + 20, szName, NAME_SIZE);
    PutI32(rec + 40, iNameLength);
    std::memcpy(rec + 44, szSaveFile, FILE_NAME_SIZE);
    std::memcpy(rec + 64, szLevelFile, FILE_NAME_SIZE);
    PutI32(rec + 84, iReserved);
    PutI32(rec + 88, iBallsRemoved);
    PutI32(rec + 92, iComboChain);
    PutI32(rec + 96, iRemovalScore);
    PutI32(rec + 100, iComboScore);
    rec[104] = bExtraLife;
    rec[105] = bChildMode;
    return file->Write(rec, RECORD_SIZE);
}

bool PlayerProfile::Read(CFile* file) {
    unsigned char rec[RECORD_SIZE];
    if (!file->Read(rec, RECORD_SIZE)) return false;
    iLives = GetI32(rec + 0);
    iScore = GetI32(rec + 4);
    iShots = GetI32(rec + 8);
    uint32_t timeBits = GetU32(rec + 12);
    std::memcpy(&fTimePlayed, &timeBits, 4);
    iExtraLifeBase = GetI32(rec + 16);
    std::memcpy(szName, rec + 20, NAME_SIZE);
    iNameLength = GetI32(rec + 40);
    std::memcpy(szSaveFile, rec + 44, FILE_NAME_SIZE);
    std::memcpy(szLevelFile, rec + 64, FILE_NAME_SIZE);
    iReserved = GetI32(rec + 84);
    iBallsRemoved = GetI32(rec + 88);
    iComboChain = GetI32(rec + 92);
    iRemovalScore = GetI32(rec + 96);
    iComboScore = GetI32(rec + 100);
    bExtraLife = rec[104];
    bChildMode = rec[105];
    return true;
}

void CreateProfile(const char* name) {
    auto profile = std::make_unique<PlayerProfile>();
    CopyField(profile->szName, PlayerProfile::NAME_SIZE, name ? name : "");
    profile->iNameLength = static_cast<int32_t>(std::strlen(profile->szName));
    Players.push_back(std::move(profile));
    size_t n = Players.size();
    PlayerProfile* created = Players.back().get();
    CopyField(created->szSaveFile, PlayerProfile::FILE_NAME_SIZE, PlayerFileName(n, ".sav"));
    CopyField(created->szLevelFile, PlayerProfile::FILE_NAME_SIZE, PlayerFileName(n, ".lvl"));
    CurrentPlayer = created;
    // A saved game already under the new profile's names belongs to a profile the list
    // has lost (a damaged "players.cfg"): it is moved aside, never offered to the new
    // player nor written over. A save of it cut between its moves is finished first (the
    // start finishes only the pairs of the profiles it knows), so the pair moved aside is
    // one pair and nothing of the save is left behind.
    CFileManager* files = CFileManager::Instance();
    files->FinishReplacingFiles({created->szSaveFile, created->szLevelFile});
    if (files->FileExists(created->szSaveFile) || files->FileExists(created->szLevelFile)) {
        const int aside = FreeSuffix({created->szSaveFile, created->szLevelFile});
        const std::string suffix = aside ? AsideSuffix(aside) : std::string();
        for (const char* file : {created->szSaveFile, created->szLevelFile}) {
            if (!files->FileExists(file)) continue;
            if (aside && files->RenameFile(file, file + suffix))
                CLog::Instance()->Printf("CreateProfile, an older saved game kept as %s", (file + suffix).c_str());
            else
                CLog::Instance()->Printf("CreateProfile FAILED, an older saved game not moved aside: %s", file);
        }
    }
}

void LoadProfiles() {
    CFileManager* files = CFileManager::Instance();
    if (!files->FileExists(kPlayersFile)) return;
    CFile* file = files->OpenFile(kPlayersFile, FILEMODE_READ);
    if (!file) {
        // Moved aside, so that the new list can be written without losing the old.
        const int n = FreeSuffix({kPlayersFile});
        const std::string aside = kPlayersFile + AsideSuffix(n);
        if (n && files->RenameFile(kPlayersFile, aside))
            CLog::Instance()->Printf("LoadProfiles FAILED, %s could not be read, kept as %s", kPlayersFile,
                                     aside.c_str());
        else
            CLog::Instance()->Printf("LoadProfiles FAILED, could not be read: %s", kPlayersFile);
        return;
    }
    int32_t count = 0;
    int32_t index = 0;
    bool whole = filefields::ReadI32(file, &count) && filefields::ReadI32(file, &index);
    if (whole) {
        // Only records the file holds in full are taken, however large the count.
        for (int32_t i = 0; i < count; ++i) {
            auto profile = std::make_unique<PlayerProfile>();
            if (!profile->Read(file)) break;
            SanitiseLoadedProfile(*profile, Players.size() + 1);
            Players.push_back(std::move(profile));
        }
    }
    // The game writes a count of at least one, that many records, nothing after them,
    // and the index of one of them.
    whole = whole && count >= 1 && Players.size() == static_cast<size_t>(count) &&
            file->GetSize() == 8 + static_cast<long long>(count) * PlayerProfile::RECORD_SIZE && index >= 0 &&
            index < count;
    if (!Players.empty()) {
        if (index < 0 || static_cast<size_t>(index) >= Players.size()) index = 0;
        CurrentPlayer = Players[static_cast<size_t>(index)].get();
    }
    files->CloseFile(file);
    if (!whole) {
        // The damaged file is kept before the next save writes the list anew.
        const std::string aside = KeepCopy();
        CLog::Instance()->Printf("LoadProfiles FAILED, %s not read whole, %d profiles kept, a copy kept as %s",
                                 kPlayersFile, static_cast<int>(Players.size()),
                                 aside.empty() ? "(none)" : aside.c_str());
    }
}

void SaveProfiles() {
    if (Players.empty()) return;
    CFileManager* files = CFileManager::Instance();
    CFile* file = files->OpenFile(kPlayersFile, FILEMODE_WRITE);
    if (!file) return;
    int32_t current = 0;
    for (size_t i = 0; i < Players.size(); ++i)
        if (Players[i].get() == CurrentPlayer) current = static_cast<int32_t>(i);
    filefields::WriteI32(file, static_cast<int32_t>(Players.size()));
    filefields::WriteI32(file, current);
    for (const auto& profile : Players) profile->Write(file);
    files->CloseFile(file);
}

void DeleteProfiles() {
    CurrentPlayer = nullptr;
    Players.clear();
}
