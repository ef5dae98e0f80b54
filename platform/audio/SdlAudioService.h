#pragma once
// The audio service the game runs on: the software mixer played through an SDL
// audio device. Where no device can be opened the service runs silently (it says
// so once on standard error) and otherwise behaves as if sound played.
#include <cstdint>

#include "platform/audio/AudioService.h"
#include "platform/audio/Mixer.h"

namespace platform::audio {

class SdlAudioService final : public AudioService {
public:
    SdlAudioService() = default;
    ~SdlAudioService() override;

    uint32_t GetVersion() override;
    bool Init(int device, int freq, uint32_t flags, WindowHandle window) override;
    bool Free() override;
    bool Start() override;
    bool Pause() override;
    bool Stop() override;
    int GetConfig(int option) override;
    bool SetConfig(int option, int value) override;
    uint32_t SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags) override;
    uint32_t SampleGetChannel(uint32_t sample) override;
    bool SampleFree(uint32_t sample) override;
    uint32_t MusicLoad(const void* data, size_t size, uint32_t flags) override;
    bool MusicFree(uint32_t music) override;
    bool ChannelPlay(uint32_t channel, bool restart) override;
    bool ChannelStop(uint32_t channel) override;

    // True while an output device plays the mix (false when running silently).
    bool HasDevice() const { return iDevice != 0; }
    Mixer& GetMixer() { return mixer; }

private:
    bool OpenDevice(int freq);
    void CloseDevice();

    Mixer mixer;
    uint32_t iDevice = 0;  // SDL_AudioDeviceID
    bool bSubsystem = false;
    bool bSilentNoted = false;
};

}  // namespace platform::audio
