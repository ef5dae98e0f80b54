/*
 * Hands out the audio service in use: an installed replacement, or else an SDL-backed one built on
 * the first call that needs it.
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/SdlAudioService.h"

namespace platform::audio {

namespace {

AudioService*& Installed() {
    static AudioService* installed = nullptr;
    return installed;
}

}  // namespace

AudioService* Service() {
    if (AudioService* installed = Installed()) return installed;
    static SdlAudioService sdl;
    return &sdl;
}

void InstallService(AudioService* service) { Installed() = service; }

}  // namespace platform::audio
