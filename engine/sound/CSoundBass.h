#pragma once
#include <cstdint>
#include <string>

#include "platform/PlatformTypes.h"

// The sound service: up to 64 sampled effects addressed by small ids, one looping
// tracker module, the global effect and music volumes (0..100) and two switches,
// all four kept in "sound.cfg".
class CSoundBass {
public:
    static constexpr int MAX_SOUNDS = 64;
    static constexpr int DEFAULT_MUSIC_VOLUME = 50;
    static constexpr int DEFAULT_EFFECTS_VOLUME = 70;

    static CSoundBass* Instance();

    // Starts the audio library and loads the configuration; false stops the start.
    bool Init(WindowHandle window);
    // Saves the configuration and shuts the audio library down.
    void Destroy();
    void Pause();
    void Resume();

    bool File_LoadConfig();
    bool File_SaveConfig();

    // Loads name + ".wav", else name + ".ogg"; writes the sound id, or -1, to *id.
    void Sfx_Add(int* id, const std::string& name, int maxPlaybacks);
    // The playing channel, 0 when nothing plays.
    uint32_t Sfx_Play(int id);
    void Sfx_Delete(int id);
    int Sfx_GetVolume();
    void Sfx_SetVolume(int volume);

    bool Mod_Load(const std::string& name);
    bool Mod_Play();
    bool Mod_Stop();
    bool Mod_Free();
    bool Mod_IsLoaded();
    int Mod_GetVolume();
    void Mod_SetVolume(int volume);

    ~CSoundBass() = default;
    CSoundBass(const CSoundBass&) = delete;
    CSoundBass& operator=(const CSoundBass&) = delete;

private:
    CSoundBass();

    uint32_t hModule = 0;
    uint32_t hSamples[MAX_SOUNDS];  // 0xFFFFFFFF = the id is free
    int32_t iMusicVolume = 0;
    int32_t iEffectsVolume = 0;
    std::string sConfigFileName;
    char szModuleName[255] = {};
    uint8_t bEffectsOn = 1;
    uint8_t bMusicOn = 1;
};
