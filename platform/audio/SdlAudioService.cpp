/*
 * Joins a software mixer to an SDL audio device: SDL calls back for sound whenever the device
 * needs more, and the mixer renders straight into SDL's buffer. Init opens the mixer before the
 * device and Free closes them in the reverse order, so the callback never meets a closed mixer.
 * Start, Pause and Stop ask the mixer first and touch the device only if it agrees. A device id of
 * zero means silent running, in which the mixer still takes every call. Volume, sample, music and
 * channel calls pass to the mixer.
 */
#include "platform/audio/SdlAudioService.h"

#include <SDL.h>

#include <cstdio>

namespace platform::audio {

namespace {

constexpr int kDeviceBufferFrames = 512;  // about 23 ms at the mix rate

void FillFromMixer(void* user, Uint8* stream, int length) {
    // SDL gives the length in bytes, while Render counts frames. A frame is two 16-bit channels,
    // or 4 bytes, so a 2048-byte request asks for 512 frames.
    static_cast<Mixer*>(user)->Render(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / 4);
}

}  // namespace

SdlAudioService::~SdlAudioService() { Free(); }

uint32_t SdlAudioService::GetVersion() { return kLibraryVersion; }

// A failure can leave the audio subsystem initialised, with bSubsystem recording it, so the caller
// must run CloseDevice afterwards, as Init does.
bool SdlAudioService::OpenDevice(int freq) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    bSubsystem = true;
    SDL_AudioSpec want{};
    want.freq = freq;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kDeviceBufferFrames;
    want.callback = FillFromMixer;
    // SDL keeps this pointer and uses it from its own audio thread, so the service must stay at
    // the same address while the device is open.
    want.userdata = &mixer;
    // No changes allowed: SDL converts the mix to the device's own rate and format.
    iDevice = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    return iDevice != 0;
}

void SdlAudioService::CloseDevice() {
    if (iDevice != 0) {
        SDL_CloseAudioDevice(iDevice);
        iDevice = 0;
    }
    if (bSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        bSubsystem = false;
    }
}

bool SdlAudioService::Init(int device, int freq, uint32_t flags, WindowHandle window) {
    if (!mixer.Open(freq)) return false;
    if (!OpenDevice(freq)) {
        if (!bSilentNoted) {
            // The error text is read before CloseDevice, since further SDL calls may replace it.
            std::fprintf(stderr, "No audio output device could be opened (%s); playing without sound.\n",
                         SDL_GetError());
            bSilentNoted = true;
        }
        CloseDevice();
        // Having no device still counts as success. The mixer stays open, so later calls work and
        // Free has something to close.
        return true;
    }
    // SDL opens a device paused; without this call the callback would never run.
    SDL_PauseAudioDevice(iDevice, 0);
    return true;
}

bool SdlAudioService::Free() {
    if (!mixer.IsOpen()) return false;
    CloseDevice();  // no more callbacks into the mixer after this
    mixer.Close();
    return true;
}

bool SdlAudioService::Start() {
    if (!mixer.Start()) return false;
    if (iDevice != 0) SDL_PauseAudioDevice(iDevice, 0);
    return true;
}

bool SdlAudioService::Pause() {
    if (!mixer.Pause()) return false;
    if (iDevice != 0) SDL_PauseAudioDevice(iDevice, 1);
    return true;
}

bool SdlAudioService::Stop() {
    if (!mixer.Stop()) return false;
    if (iDevice != 0) SDL_PauseAudioDevice(iDevice, 1);
    return true;
}

int SdlAudioService::GetConfig(int option) {
    if (option == kConfigSampleVolume) return mixer.GetSampleVolume();
    if (option == kConfigMusicVolume) return mixer.GetMusicVolume();
    // -1 stands for an option this service does not know.
    return -1;
}

bool SdlAudioService::SetConfig(int option, int value) {
    if (option == kConfigSampleVolume) {
        mixer.SetSampleVolume(value);
        return true;
    }
    if (option == kConfigMusicVolume) {
        mixer.SetMusicVolume(value);
        return true;
    }
    return false;
}

uint32_t SdlAudioService::SampleLoad(const void* data, size_t size, int maxPlaybacks, uint32_t flags) {
    return mixer.LoadSample(data, size, maxPlaybacks, flags);
}

uint32_t SdlAudioService::SampleGetChannel(uint32_t sample) { return mixer.GetChannel(sample); }

bool SdlAudioService::SampleFree(uint32_t sample) { return mixer.FreeSample(sample); }

uint32_t SdlAudioService::MusicLoad(const void* data, size_t size, uint32_t flags) {
    return mixer.LoadMusic(data, size, flags);
}

bool SdlAudioService::MusicFree(uint32_t music) { return mixer.FreeMusic(music); }

bool SdlAudioService::ChannelPlay(uint32_t channel, bool restart) { return mixer.Play(channel, restart); }

bool SdlAudioService::ChannelStop(uint32_t channel) { return mixer.StopChannel(channel); }

}  // namespace platform::audio
