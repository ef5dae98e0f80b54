#pragma once
// The software mixer behind the audio service: samples with a fixed number of
// playbacks each, tracker music through libopenmpt, global sample and music
// volumes, rendered as interleaved signed 16-bit stereo at the mix rate. It needs
// no device: the output backend (or a test) pulls frames with Render. Every call is
// safe from any thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/PcmSound.h"

struct openmpt_module;

namespace platform::audio {

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Opens the mixer at the given rate with its output running; false when open.
    bool Open(int rate);
    // Frees every sample and music; the mixer is closed until the next Open.
    void Close();
    bool IsOpen() const;
    int GetRate() const;

    // Output running (Start), paused with every channel kept (Pause), or stopped
    // with every channel stopped (Stop). Channels only play while running.
    bool Start();
    bool Pause();
    bool Stop();
    bool IsRunning() const;

    // 0..100; out-of-range values are clamped.
    void SetSampleVolume(int volume);
    void SetMusicVolume(int volume);
    int GetSampleVolume() const;
    int GetMusicVolume() const;

    // Handles, all non-zero; 0 = failure.
    uint32_t LoadSample(const void* data, size_t size, int maxPlaybacks, uint32_t flags);
    uint32_t LoadSample(const PcmSound& sound, int maxPlaybacks, uint32_t flags);
    bool FreeSample(uint32_t sample);
    uint32_t GetChannel(uint32_t sample);
    uint32_t LoadMusic(const void* data, size_t size, uint32_t flags);
    bool FreeMusic(uint32_t music);
    bool Play(uint32_t channel, bool restart);
    bool StopChannel(uint32_t channel);
    bool IsPlaying(uint32_t channel) const;

    // Mixes the next frames (two int16 values each) into out; silence while not running.
    void Render(int16_t* out, size_t frames);

private:
    struct Playback {
        uint32_t hChannel = 0;
        size_t iPos = 0;  // frames played
        bool bPlaying = false;
    };
    struct Sample {
        uint32_t hSample = 0;
        uint32_t iFlags = 0;
        std::vector<int16_t> vFrames;  // stereo at the mix rate
        std::vector<Playback> vPlaybacks;
    };
    struct Music {
        uint32_t hMusic = 0;
        openmpt_module* pModule = nullptr;
        bool bPlaying = false;
        ~Music();
    };

    uint32_t NewHandle();
    Playback* FindPlayback(uint32_t channel, Sample** owner = nullptr) const;
    Music* FindMusic(uint32_t music) const;
    void MixSample(Sample& sample, int64_t* accum, size_t frames);
    void MixMusic(Music& music, int64_t* accum, size_t frames);

    mutable std::mutex mtx;
    bool bOpen = false;
    bool bRunning = false;
    int iRate = 0;
    int iSampleVolume = 100;
    int iMusicVolume = 100;
    uint32_t iNextHandle = 1;
    std::vector<std::unique_ptr<Sample>> vSamples;
    std::vector<std::unique_ptr<Music>> vMusic;
    std::vector<int64_t> vAccum;
    std::vector<int16_t> vMusicBuffer;
};

// Converts decoded sound to stereo frames at the given rate (linear interpolation).
std::vector<int16_t> ToStereoAtRate(const PcmSound& sound, int rate);

}  // namespace platform::audio
