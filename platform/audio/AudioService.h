#pragma once
// The audio library the sound service talks to: output start/pause/stop, global
// volumes, samples and one kind of tracker music, all loaded from memory.
// Handles are non-zero 32-bit numbers; 0 means failure or "none".
#include <cstddef>
#include <cstdint>

#include "platform/PlatformTypes.h"

namespace platform::audio {

// The library release the engine was written against (2.2).
inline constexpr uint32_t kLibraryVersion = 0x20002;
// The rate everything is mixed at; the output device may run at another rate.
inline constexpr int kMixRate = 22050;

// GetConfig/SetConfig options.
inline constexpr int kConfigSampleVolume = 4;  // global sample volume, 0..100
inline constexpr int kConfigMusicVolume = 6;   // global music volume, 0..100

// Load flags.
inline constexpr uint32_t kSampleLoop = 0x4;         // loop the sample or music
inline constexpr uint32_t kMusicRamp = 0x200;        // ramp volume changes in music
inline constexpr uint32_t kSampleOverPos = 0x20000;  // all playbacks busy: take over the one played longest

class AudioService {
public:
    virtual ~AudioService() = default;

    virtual uint32_t GetVersion() = 0;
    // device 1 is the first real output device; freq is the mix rate.
    virtual bool Init(int device, int freq, uint32_t flags, WindowHandle window) = 0;
    virtual bool Free() = 0;
    virtual bool Start() = 0;
    virtual bool Pause() = 0;
    virtual bool Stop() = 0;

    virtual int GetConfig(int option) = 0;  // -1 for an unknown option
    virtual bool SetConfig(int option, int value) = 0;

    // A sample from a WAV or Ogg Vorbis image in memory, playable maxPlaybacks times at once.
    virtual uint32_t SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags) = 0;
    // A playback channel of the sample, ready to play; 0 when all are busy and
    // kSampleOverPos was not given.
    virtual uint32_t SampleGetChannel(uint32_t sample) = 0;
    virtual bool SampleFree(uint32_t sample) = 0;

    // A tracker module (XM, MO3, ...) from memory; it is its own channel.
    virtual uint32_t MusicLoad(const void* data, size_t size, uint32_t flags) = 0;
    virtual bool MusicFree(uint32_t music) = 0;

    // Sample channels and music alike.
    virtual bool ChannelPlay(uint32_t channel, bool restart) = 0;
    virtual bool ChannelStop(uint32_t channel) = 0;
};

// The service in use: the SDL-backed one unless a test installed another.
AudioService* Service();
// Installs a replacement (a fake in tests); null restores the SDL-backed service.
void InstallService(AudioService* service);

}  // namespace platform::audio
