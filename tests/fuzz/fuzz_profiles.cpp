// Hands arbitrary bytes to the game as "players.cfg" and as "language.dat", the two
// settings files a player finds next to the game and may edit or damage.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using fuzz::Check;



uint32_t FloatBits(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

// The only file names a profile may carry: "ply" + a number + suffix, nothing that
// could reach outside the game's folder.
bool IsOwnFileName(const char* name, int size, const char* suffix)
{
    const void* end = std::memchr(name, '\0', static_cast<size_t>(size));
    if (!end)
        return false;
    const std::string text(name);
    if (text.rfind("ply", 0) != 0 || text.size() <= 3 + std::strlen(suffix))
        return false;
    if (text.compare(text.size() - std::strlen(suffix), std::string::npos, suffix) != 0)
        return false;
    for (size_t i = 3; i < text.size() - std::strlen(suffix); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void CheckLoadedProfiles(size_t fileSize)
{
    const size_t records = fileSize >= 8 ? (fileSize - 8) / PlayerProfile::RECORD_SIZE : 0;
    Check(Players.size() <= records);
    Check((CurrentPlayer == nullptr) == Players.empty());
    bool currentListed = CurrentPlayer == nullptr;
    for (const auto& p : Players) {
        currentListed = currentListed || p.get() == CurrentPlayer;
        const void* end = std::memchr(p->szName, '\0', PlayerProfile::NAME_SIZE);
        Check(end != nullptr);
        Check(p->iNameLength == static_cast<int32_t>(std::strlen(p->szName)));
        Check(IsOwnFileName(p->szSaveFile, PlayerProfile::FILE_NAME_SIZE, ".sav"));
        Check(IsOwnFileName(p->szLevelFile, PlayerProfile::FILE_NAME_SIZE, ".lvl"));
    }
    Check(currentListed);
}

// Every field of a profile, floats by their bits, so that NaN compares equal to itself.
std::vector<uint32_t> Fields(const PlayerProfile& p)
{
    std::vector<uint32_t> f = {static_cast<uint32_t>(p.iLives),        static_cast<uint32_t>(p.iScore),
                               static_cast<uint32_t>(p.iShots),        FloatBits(p.fTimePlayed),
                               static_cast<uint32_t>(p.iExtraLifeBase), static_cast<uint32_t>(p.iNameLength),
                               static_cast<uint32_t>(p.iReserved),     static_cast<uint32_t>(p.iBallsRemoved),
                               static_cast<uint32_t>(p.iComboChain),   static_cast<uint32_t>(p.iRemovalScore),
                               static_cast<uint32_t>(p.iComboScore),   p.bExtraLife,
                               p.bChildMode};
    for (int i = 0; i < PlayerProfile::NAME_SIZE; ++i)
        f.push_back(static_cast<uint8_t>(p.szName[i]));
    for (int i = 0; i < PlayerProfile::FILE_NAME_SIZE; ++i) {
        f.push_back(static_cast<uint8_t>(p.szSaveFile[i]));
        f.push_back(static_cast<uint8_t>(p.szLevelFile[i]));
    }
    return f;
}

void FuzzProfiles(const fuzz::ScratchFolder& scratch, const uint8_t* data, size_t size)
{
    DeleteProfiles();
    scratch.Write("players.cfg", data, size);
    LoadProfiles();
    CheckLoadedProfiles(size);
    // A file not read whole is kept beside, byte for byte, before anything writes it.
    const std::string copy = scratch.Path("players.cfg.old");
    if (std::filesystem::exists(copy)) {
        Check(scratch.Read("players.cfg.old") == std::vector<uint8_t>(data, data + size));
        std::filesystem::remove(copy);
    }

    // What was taken in must survive the game's own save and load unchanged.
    std::vector<std::vector<uint32_t>> before;
    for (const auto& p : Players)
        before.push_back(Fields(*p));
    size_t currentIndex = 0;
    for (size_t i = 0; i < Players.size(); ++i)
        if (Players[i].get() == CurrentPlayer)
            currentIndex = i;
    if (!Players.empty()) {
        SaveProfiles();
        DeleteProfiles();
        LoadProfiles();
        Check(!std::filesystem::exists(copy));  // the game's own file is read whole
        Check(Players.size() == before.size());
        for (size_t i = 0; i < Players.size(); ++i)
            Check(Fields(*Players[i]) == before[i]);
        Check(CurrentPlayer == Players[currentIndex].get());
    }

    // A game goes on with every loaded profile: the next shot is scored at once.
    for (const auto& p : Players) {
        Check(p->iBallsRemoved >= 0 && p->iBallsRemoved <= PlayerProfile::MAX_BOARD_BALLS);
        Check(p->iComboChain >= 0 && p->iComboChain <= PlayerProfile::MAX_BOARD_BALLS);
        PlayerProfile copy = *p;
        copy.ShotScore();
        copy.iComboScore = 0;
        copy.ComboScore();
    }

    // A new player joins the list read from the damaged file.
    CreateProfile(reinterpret_cast<const char*>(data + (size > 20 ? 20 : 0)));
    CheckLoadedProfiles(8 + Players.size() * PlayerProfile::RECORD_SIZE);
    Check(CurrentPlayer == Players.back().get());
    DeleteProfiles();
}

void FuzzLanguage(const fuzz::ScratchFolder& scratch, const uint8_t* data, size_t size)
{
    scratch.Write("language.dat", data, size);
    Check(Language.Load());
    if (size >= 4) {
        int32_t expected;
        std::memcpy(&expected, data, 4);  // the test host is little-endian, as the file
        Check(Language.GetLanguage() == expected);
    }
    for (int id = -3; id < TXT_COUNT + 3; ++id)
        Check(Language.GetText(id) != nullptr);
    // Loading saved the language back: a second load finds the same one.
    const int32_t chosen = Language.GetLanguage();
    Check(Language.Load());
    Check(Language.GetLanguage() == chosen);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("profiles");
    // Keep the name argument of CreateProfile terminated.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.push_back(0);
    FuzzProfiles(scratch, bytes.data(), size);
    FuzzLanguage(scratch, bytes.data(), size);
    return 0;
}
