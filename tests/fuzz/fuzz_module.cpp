// Hands arbitrary bytes to the game as a loose "i01.xm" next to it: the menu music is
// loaded through the sound service the way the game starts it, and a few blocks are
// mixed through the tracker library.
#include <cstdint>
#include <vector>

#include "engine/sound/CSoundBass.h"
#include "game/data/SoundEvents.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using fuzz::Check;
using namespace platform::audio;

// The real mixer behind the audio contract, with no output device: the run mixes
// on demand.
class MixerService final : public AudioService {
public:
    uint32_t GetVersion() override { return kLibraryVersion; }
    bool Init(int, int freq, uint32_t, WindowHandle) override { return mixer.Open(freq); }
    bool Free() override
    {
        mixer.Close();
        return true;
    }
    bool Start() override { return mixer.Start(); }
    bool Pause() override { return mixer.Pause(); }
    bool Stop() override { return mixer.Stop(); }
    int GetConfig(int option) override
    {
        return option == kConfigSampleVolume ? mixer.GetSampleVolume()
               : option == kConfigMusicVolume ? mixer.GetMusicVolume()
                                              : -1;
    }
    bool SetConfig(int option, int value) override
    {
        if (option == kConfigSampleVolume)
            mixer.SetSampleVolume(value);
        else if (option == kConfigMusicVolume)
            mixer.SetMusicVolume(value);
        else
            return false;
        return true;
    }
    uint32_t SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags) override
    {
        return mixer.LoadSample(data, size, maxPlaybacks, flags);
    }
    uint32_t SampleGetChannel(uint32_t sample) override { return mixer.GetChannel(sample); }
    bool SampleFree(uint32_t sample) override { return mixer.FreeSample(sample); }
    uint32_t MusicLoad(const void* data, size_t size, uint32_t flags) override
    {
        return mixer.LoadMusic(data, size, flags);
    }
    bool MusicFree(uint32_t music) override { return mixer.FreeMusic(music); }
    bool ChannelPlay(uint32_t channel, bool restart) override { return mixer.Play(channel, restart); }
    bool ChannelStop(uint32_t channel) override { return mixer.StopChannel(channel); }

    Mixer mixer;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::ScratchFolder scratch("module");
    static MixerService audio;
    static const bool started = [] {
        InstallService(&audio);
        return CSoundBass::Instance()->Init(nullptr);
    }();
    Check(started);
    scratch.Write("i01.xm", data, size);

    CSoundBass* sound = CSoundBass::Instance();
    PlayMenuMusic();
    std::vector<int16_t> out(2 * 1024);
    for (int i = 0; i < 2; ++i)
        audio.mixer.Render(out.data(), 1024);
    sound->Mod_Stop();
    sound->Mod_Free();
    Check(!sound->Mod_IsLoaded());
    return 0;
}
