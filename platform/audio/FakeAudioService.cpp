/*
 * Answers audio calls from a few settable flags and records them for a test to inspect. Loads hand
 * out handles that the channel calls look up in the maps, so a sample must be loaded and given a
 * channel before it can play. Init has to succeed before a load does.
 */
#include "platform/audio/FakeAudioService.h"

#include <algorithm>

namespace platform::audio {

bool FakeAudioService::Init(int device, int freq, uint32_t flags, WindowHandle window) {
    ++iInitCalls;
    iInitDevice = device;
    iInitFreq = freq;
    iInitFlags = flags;
    // The call and its arguments are recorded even when it fails, as a second Init without Free
    // does.
    if (!bInitSucceeds || bInitialised) return false;
    bInitialised = true;
    bPaused = false;
    return true;
}

bool FakeAudioService::Free() {
    ++iFreeCalls;
    if (!bInitialised) return false;
    bInitialised = false;
    // The play record, the counters and iNextHandle survive, so PlayCount still works afterwards
    // and old handles are not given out again.
    mSamples.clear();
    mMusic.clear();
    mChannelSample.clear();
    return true;
}

bool FakeAudioService::Start() {
    ++iStartCalls;
    bPaused = false;
    return bInitialised;
}

bool FakeAudioService::Pause() {
    ++iPauseCalls;
    bPaused = true;
    return bInitialised;
}

bool FakeAudioService::Stop() {
    ++iStopCalls;
    // Only music has a playing flag here; sample channels keep no such state.
    for (auto& [handle, music] : mMusic) music.bPlaying = false;
    return bInitialised;
}

int FakeAudioService::GetConfig(int option) {
    if (option == kConfigSampleVolume) return iSampleVolume;
    if (option == kConfigMusicVolume) return iMusicVolume;
    return -1;
}

bool FakeAudioService::SetConfig(int option, int value) {
    // Unknown options are recorded too, and values are stored unclamped.
    vSetConfigOrder.push_back(option);
    if (option == kConfigSampleVolume) iSampleVolume = value;
    else if (option == kConfigMusicVolume) iMusicVolume = value;
    else return false;
    return true;
}

uint32_t FakeAudioService::SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags) {
    if (!bInitialised || !bLoadSucceeds || !data || size == 0) return 0;
    // Samples, channels and music share one counter, so a handle belongs to just one map and
    // ChannelPlay can tell them apart.
    const uint32_t handle = iNextHandle++;
    const auto* bytes = static_cast<const uint8_t*>(data);
    mSamples[handle] = SampleRecord{size, maxPlaybacks, flags, std::vector<uint8_t>(bytes, bytes + size)};
    return handle;
}

uint32_t FakeAudioService::SampleGetChannel(uint32_t sample) {
    if (mSamples.count(sample) == 0) return 0;
    // A new channel on every call: maxPlaybacks is recorded but not enforced.
    const uint32_t channel = iNextHandle++;
    mChannelSample[channel] = sample;
    return channel;
}

bool FakeAudioService::SampleFree(uint32_t sample) { return mSamples.erase(sample) > 0; }

uint32_t FakeAudioService::MusicLoad(const void* data, size_t size, uint32_t flags) {
    if (!bInitialised || !bLoadSucceeds || !data || size == 0) return 0;
    const uint32_t handle = iNextHandle++;
    mMusic[handle] = MusicRecord{size, flags, false};
    return handle;
}

bool FakeAudioService::MusicFree(uint32_t music) { return mMusic.erase(music) > 0; }

bool FakeAudioService::ChannelPlay(uint32_t channel, bool restart) {
    if (!bPlaySucceeds) return false;
    if (auto it = mMusic.find(channel); it != mMusic.end()) {
        it->second.bPlaying = true;
        return true;
    }
    auto it = mChannelSample.find(channel);
    // SampleFree leaves the sample's channels in the map, so the sample itself must be looked up
    // again.
    if (it == mChannelSample.end() || mSamples.count(it->second) == 0) return false;
    vPlayedSamples.push_back(it->second);
    return true;
}

bool FakeAudioService::ChannelStop(uint32_t channel) {
    if (auto it = mMusic.find(channel); it != mMusic.end()) {
        it->second.bPlaying = false;
        return true;
    }
    return mChannelSample.count(channel) > 0;
}

int FakeAudioService::PlayCount(uint32_t sample) const {
    return static_cast<int>(std::count(vPlayedSamples.begin(), vPlayedSamples.end(), sample));
}

}  // namespace platform::audio
