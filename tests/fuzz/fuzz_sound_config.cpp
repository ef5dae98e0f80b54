// Hands arbitrary bytes to the sound service as "sound.cfg" while it starts, then shuts
// it down (which saves the settings) and starts it again.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/sound/CSoundBass.h"
#include "tests/fuzz/FuzzSupport.h"
#include "platform/audio/FakeAudioService.h"

namespace {

using fuzz::Check;

constexpr const char* kConfigFile = "sound.cfg";



int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool InRange(int volume) { return volume >= 0 && volume <= 100; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("sound_config");
    CSoundBass* sound = CSoundBass::Instance();
    platform::audio::FakeAudioService audio;
    platform::audio::InstallService(&audio);

    // Start from known settings: the service keeps what a short file does not cover.
    const uint8_t defaults[10] = {1, 1, 50, 0, 0, 0, 70, 0, 0, 0};
    scratch.Write(kConfigFile, defaults, sizeof defaults);
    Check(sound->Init(nullptr));
    sound->Destroy();

    scratch.Write(kConfigFile, data, size);
    Check(sound->Init(nullptr));
    // The library and the options only ever see volumes they know, whatever the file held.
    Check(InRange(audio.iSampleVolume) && InRange(audio.iMusicVolume));
    const int music = sound->Mod_GetVolume();
    const int effects = sound->Sfx_GetVolume();
    Check(InRange(music) && InRange(effects));
    if (size >= 10) {
        Check(music == std::clamp(I32(data + 2), 0, 100));
        Check(effects == std::clamp(I32(data + 6), 0, 100));
    }
    // Playing with a damaged file must be as safe as with a good one.
    sound->Sfx_Play(0);
    sound->Mod_Play();
    sound->Destroy();

    // Shutting down saved the settings; the next start reads the same ones.
    Check(sound->Init(nullptr));
    Check(sound->Mod_GetVolume() == music && sound->Sfx_GetVolume() == effects);
    Check(InRange(audio.iSampleVolume) && InRange(audio.iMusicVolume));
    sound->Destroy();

    platform::audio::InstallService(nullptr);
    return 0;
}
