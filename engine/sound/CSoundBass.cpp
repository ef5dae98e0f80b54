/*
 * Keeps the state of the game's sound and passes the work to the audio library: effects sit in a
 * table of sample handles whose index is the id given to callers, and one module handle stands for
 * the music. Init has to run first, since it starts the library and settles the volumes, either
 * from the configuration file or from the defaults. Loading reads a whole file into a temporary
 * buffer and hands that to the library. Destroy writes the switches and volumes back before the
 * library is shut down.
 */
#include "engine/sound/CSoundBass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/files/FileFields.h"
#include "platform/audio/AudioService.h"
#include "platform/window/WindowServices.h"

namespace {

constexpr uint32_t kFreeSample = 0xFFFFFFFFu;
constexpr int kMaxId = CSoundBass::MAX_SOUNDS - 1;

// The audio library only knows 0..100; out-of-range values from the settings file
// are kept for saving but never handed on.
int ClampVolume(int volume) { return std::clamp(volume, 0, 100); }

platform::audio::AudioService* Audio() { return platform::audio::Service(); }

// Reads a little-endian int32 in place: a read cut short by the end of the file
// replaces only the low bytes it got and keeps the rest of the old value, as a
// read straight into the field would.
void ReadInt32(CFile* file, int32_t* value) {
    uint8_t bytes[4];
    // Filling the buffer with the old value first is what keeps the bytes the file can't supply.
    // With 50 in the field and only the byte 0x46 left in the file, the buffer becomes 46 00 00 00
    // and the field becomes 70.
    filefields::PutI32(bytes, *value);
    file->Read(bytes, 4);
    *value = filefields::GetI32(bytes);
}

// Reads a whole file into a new buffer; null (with the file closed) when its size
// is unusable or the memory cannot be had.
std::unique_ptr<uint8_t[]> ReadWholeFile(CFile*& file, int* size) {
    *size = file->GetSize();
    std::unique_ptr<uint8_t[]> buffer;
    // The nothrow form turns a failed allocation into a null pointer, which callers test, instead
    // of an exception. The trailing parentheses zero the buffer, so a short read leaves zeros at
    // its end.
    if (*size > 0) buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(*size)]());
    if (buffer) file->Read(buffer.get(), *size);
    // Runs on the failure path too, so a caller must not close the file again.
    CFileManager::Instance()->CloseFile(file);
    return buffer;
}

}  // namespace

CSoundBass* CSoundBass::Instance() {
    static CSoundBass instance;
    return &instance;
}

// The table has no initialiser of its own, and Sfx_Add finds room by searching for this marker, so
// it must be filled before the first effect is added.
CSoundBass::CSoundBass() { std::fill(std::begin(hSamples), std::end(hSamples), kFreeSample); }

bool CSoundBass::Init(WindowHandle window) {
    szModuleName[0] = '\0';
    sConfigFileName = "sound.cfg";

    if (Audio()->GetVersion() != platform::audio::kLibraryVersion) {
        platform::ShowMessageBox(nullptr, "BASS version 2.2 was not loaded", "Incorrect BASS.DLL");
        return false;
    }
    if (!Audio()->Init(1, platform::audio::kMixRate, 0, window)) return false;

    // These values are the fallback for a short configuration file. An empty file still counts as
    // loaded, so the volumes then stay at what the library reports here, not at 50 and 70.
    iEffectsVolume = Audio()->GetConfig(platform::audio::kConfigSampleVolume);
    iMusicVolume = Audio()->GetConfig(platform::audio::kConfigMusicVolume);

    if (File_LoadConfig()) {
        // File_LoadConfig only fills the fields, so the volumes are handed to the library here.
        // The setters in the other branch do both.
        Audio()->SetConfig(platform::audio::kConfigMusicVolume, iMusicVolume);
        Audio()->SetConfig(platform::audio::kConfigSampleVolume, iEffectsVolume);
    } else {
        Mod_SetVolume(DEFAULT_MUSIC_VOLUME);
        Sfx_SetVolume(DEFAULT_EFFECTS_VOLUME);
    }
    return true;
}

void CSoundBass::Destroy() {
    // Saving needs only the fields. The module has to go before the library does, because Mod_Free
    // still calls into it.
    File_SaveConfig();
    Mod_Free();
    Audio()->Stop();
    Audio()->Free();
}

void CSoundBass::Pause() { Audio()->Pause(); }

void CSoundBass::Resume() { Audio()->Start(); }

bool CSoundBass::File_LoadConfig() {
    if (sConfigFileName.empty()) return false;
    CLog::Instance()->Printf("CSoundBass::File_LoadConfig: %s", sConfigFileName.c_str());
    CFile* file = CFileManager::Instance()->OpenFile(sConfigFileName, FILEMODE_READ);
    if (!file) {
        CLog::Instance()->Printf("CSoundBass::File_LoadConfig FAILED open file %s", sConfigFileName.c_str());
        return false;
    }
    // A short file fills the fields it holds and leaves the others as they were.
    uint8_t byte = 0;
    if (file->Read(&byte, 1)) bEffectsOn = byte;
    if (file->Read(&byte, 1)) bMusicOn = byte;
    ReadInt32(file, &iMusicVolume);
    ReadInt32(file, &iEffectsVolume);
    // The volumes run from 0 to 100; a slider shows no knob for anything else.
    iMusicVolume = ClampVolume(iMusicVolume);
    iEffectsVolume = ClampVolume(iEffectsVolume);
    CFileManager::Instance()->CloseFile(file);
    return true;
}

bool CSoundBass::File_SaveConfig() {
    if (sConfigFileName.empty()) return false;
    CLog::Instance()->Printf("CSoundBass::File_SaveConfig: %s", sConfigFileName.c_str());
    CFile* file = CFileManager::Instance()->OpenFile(sConfigFileName, FILEMODE_CREATE);
    if (!file) {
        CLog::Instance()->Printf("CSoundBass::File_SaveConfig FAILED open file %s", sConfigFileName.c_str());
        return false;
    }
    // Order and widths must match File_LoadConfig: two switch bytes, then the music and the
    // effects volume at four bytes each, 10 bytes in all.
    file->Write(&bEffectsOn, 1);
    file->Write(&bMusicOn, 1);
    filefields::WriteI32(file, iMusicVolume);
    filefields::WriteI32(file, iEffectsVolume);
    CFileManager::Instance()->CloseFile(file);
    return true;
}

// Takes the lowest free slot, so ids of deleted effects are used again: with 0 and 2 taken, the
// next id is 1. The slot counts as taken only once a handle is stored in it at the end, so the
// early returns leave it free and need only set the id back to -1.
void CSoundBass::Sfx_Add(int* id, const std::string& name, int maxPlaybacks) {
    *id = -1;
    const auto freeSlot = std::find(std::begin(hSamples), std::end(hSamples), kFreeSample);
    if (freeSlot == std::end(hSamples)) {
        CLog::Instance()->Printf("CSoundBass::Sfx_Add FAILED no free sound id:s left");
        return;
    }
    *id = static_cast<int>(freeSlot - std::begin(hSamples));

    CFileManager* files = CFileManager::Instance();
    std::string fileName = name + ".wav";
    if (!files->FileExists(fileName)) {
        fileName = name + ".ogg";
        if (!files->FileExists(fileName)) {
            *id = -1;
            CLog::Instance()->Printf("CSoundBass::Sfx_Add FAILED couldn't locate file %s", name.c_str());
            return;
        }
    }
    CFile* file = files->OpenFile(fileName, FILEMODE_READ);
    if (!file) {
        *id = -1;
        CLog::Instance()->Printf("CSoundBass::Sfx_Add FAILED open file %s", fileName.c_str());
        return;
    }
    int size = 0;
    std::unique_ptr<uint8_t[]> data = ReadWholeFile(file, &size);
    if (!data) {
        *id = -1;
        CLog::Instance()->Printf("CSoundBass::Sfx_Add FAILED couldn't allocate data for sound file %s", name.c_str());
        return;
    }
    hSamples[*id] = Audio()->SampleLoad(data.get(), static_cast<size_t>(size), maxPlaybacks,
                                        platform::audio::kSampleOverPos);
}

uint32_t CSoundBass::Sfx_Play(int id) {
    if (!bEffectsOn) return 0;
    // -1 is what a failed Sfx_Add leaves behind, so it is ignored without a log line; other ids
    // outside 0..63 are logged.
    if (id == -1) return 0;
    if (id < 0 || id > kMaxId) {
        CLog::Instance()->Printf("CSoundBass::Sfx_Play FAILED sound id to big, max id is %d", kMaxId);
        return 0;
    }
    if (hSamples[id] == kFreeSample) {
        CLog::Instance()->Printf("CSoundBass::Sfx_Play FAILED sound id not loaded %d", id);
        return 0;
    }
    const uint32_t channel = Audio()->SampleGetChannel(hSamples[id]);
    Audio()->ChannelPlay(channel, true);
    return channel;
}

void CSoundBass::Sfx_Delete(int id) {
    if (id == -1) return;
    if (id < 0 || id > kMaxId) {
        CLog::Instance()->Printf("CSoundBass::Sfx_Delete FAILED sound id to big, max id is %d", kMaxId);
        return;
    }
    // Deleting an id twice does nothing the second time, unless Sfx_Add has given the slot to
    // another effect in between.
    if (hSamples[id] == kFreeSample) return;
    Audio()->SampleFree(hSamples[id]);
    hSamples[id] = kFreeSample;
}

int CSoundBass::Sfx_GetVolume() { return iEffectsVolume; }

void CSoundBass::Sfx_SetVolume(int volume) {
    // The field keeps the value as given: 130 is stored, returned by Sfx_GetVolume and saved,
    // while the library gets 100. The next load of the file clamps the field itself to 100.
    iEffectsVolume = volume;
    Audio()->SetConfig(platform::audio::kConfigSampleVolume, ClampVolume(volume));
}

bool CSoundBass::Mod_Load(const std::string& name) {
    // Leaves room for the terminator, so at most 254 characters are kept. The copy serves the log
    // line in Mod_Play; the file is opened by the full name, which must include its extension,
    // unlike in Sfx_Add.
    const size_t length = std::min(name.size(), sizeof(szModuleName) - 1);
    std::memcpy(szModuleName, name.data(), length);
    szModuleName[length] = '\0';

    CFile* file = CFileManager::Instance()->OpenFile(name, FILEMODE_READ);
    if (!file) {
        CLog::Instance()->Printf("CSoundBass::Mod_Load FAILED open file %s", name.c_str());
        return false;
    }
    int size = 0;
    std::unique_ptr<uint8_t[]> data = ReadWholeFile(file, &size);
    if (!data) return false;
    hModule = Audio()->MusicLoad(data.get(), static_cast<size_t>(size),
                                 platform::audio::kMusicRamp | platform::audio::kSampleLoop);
    return true;
}

bool CSoundBass::Mod_Play() {
    if (!bMusicOn) return false;
    // Having no module is not a failure: the call is skipped and the result is true. False means
    // that music is switched off or that the library refused to play.
    if (hModule != 0 && !Audio()->ChannelPlay(hModule, true)) {
        CLog::Instance()->Printf("CSoundBass::Mod_Play FAILED Couldn't play mod %s", szModuleName);
        return false;
    }
    return true;
}

bool CSoundBass::Mod_Stop() {
    if (hModule != 0) Audio()->ChannelStop(hModule);
    return true;
}

bool CSoundBass::Mod_Free() {
    if (hModule != 0) {
        Audio()->ChannelStop(hModule);
        Audio()->MusicFree(hModule);
        // Zero means no module to the other Mod_ methods, so a second Mod_Free does nothing and
        // Mod_IsLoaded turns false.
        hModule = 0;
    }
    return true;
}

bool CSoundBass::Mod_IsLoaded() { return hModule != 0; }

int CSoundBass::Mod_GetVolume() { return iMusicVolume; }

void CSoundBass::Mod_SetVolume(int volume) {
    iMusicVolume = volume;
    Audio()->SetConfig(platform::audio::kConfigMusicVolume, ClampVolume(volume));
}
