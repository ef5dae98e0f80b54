#pragma once
// An audio service for unit tests: no mixing and no device, only a record of what
// was asked. Install it with platform::audio::InstallService(&fake) and restore
// the real one with InstallService(nullptr).
#include <cstdint>
#include <map>
#include <vector>

#include "platform/audio/AudioService.h"

namespace platform::audio {

class FakeAudioService final : public AudioService {
public:
    struct SampleRecord {
        size_t iSize = 0;
        int iMaxPlaybacks = 0;
        uint32_t iFlags = 0;
        std::vector<uint8_t> vData;
    };
    struct MusicRecord {
        size_t iSize = 0;
        uint32_t iFlags = 0;
        bool bPlaying = false;
    };

    // What the next calls answer.
    uint32_t iVersion = kLibraryVersion;
    bool bInitSucceeds = true;
    bool bPlaySucceeds = true;
    bool bLoadSucceeds = true;  // false: SampleLoad and MusicLoad answer 0

    // What was asked.
    bool bInitialised = false;
    bool bPaused = false;
    int iInitCalls = 0;
    int iInitDevice = 0;  // arguments of the last Init
    int iInitFreq = 0;
    uint32_t iInitFlags = 0xFFFFFFFFu;
    int iFreeCalls = 0;
    int iStartCalls = 0;
    int iPauseCalls = 0;
    int iStopCalls = 0;
    int iSampleVolume = 100;
    int iMusicVolume = 100;
    std::vector<int> vSetConfigOrder;      // options in the order SetConfig got them
    std::map<uint32_t, SampleRecord> mSamples;  // loaded and not yet freed
    std::map<uint32_t, MusicRecord> mMusic;
    std::vector<uint32_t> vPlayedSamples;  // sample handle of every successful ChannelPlay on a sample channel

    uint32_t GetVersion() override { return iVersion; }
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

    // How many times the sample was played.
    int PlayCount(uint32_t sample) const;

private:
    uint32_t iNextHandle = 1;
    std::map<uint32_t, uint32_t> mChannelSample;  // channel -> sample
};

}  // namespace platform::audio
