/*
 * Turns loaded samples and tracker modules into one stereo stream. Loading decodes and converts a
 * sample to the mix rate up front, so Render only has to add frames, scale them by volume and
 * clamp the sum. Control calls and Render share the state under mtx, and slow work such as
 * decoding or destroying modules is kept outside it. Open must come before any load, and Play
 * works only while the output runs.
 */
#include "platform/audio/Mixer.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

#include "platform/audio/AudioService.h"
#include "platform/audio/OggDecoder.h"
#include "platform/audio/WavDecoder.h"

namespace platform::audio {

namespace {

constexpr int kMaxPlaybacks = 65535;

int ClampVolume(int volume) { return std::clamp(volume, 0, 100); }

}  // namespace

// Returns an empty vector for no frames, a rate of 0 or less, or anything but mono or stereo;
// LoadSample treats that as failure.
std::vector<int16_t> ToStereoAtRate(const PcmSound& sound, int rate) {
    std::vector<int16_t> out;
    const size_t frames = sound.FrameCount();
    if (frames == 0 || sound.iRate <= 0 || rate <= 0 || (sound.iChannels != 1 && sound.iChannels != 2)) return out;
    const auto channels = static_cast<size_t>(sound.iChannels);
    // Mono has a single channel, so both output sides read it.
    auto at = [&](size_t frame, size_t channel) {
        return sound.vSamples[frame * channels + (channels == 2 ? channel : 0)];
    };
    if (sound.iRate == rate) {
        out.resize(frames * 2);
        for (size_t f = 0; f < frames; ++f) {
            out[2 * f] = at(f, 0);
            out[2 * f + 1] = at(f, 1);
        }
        return out;
    }
    const uint64_t srcRate = static_cast<uint64_t>(sound.iRate);
    const uint64_t dstRate = static_cast<uint64_t>(rate);
    // Rounded up so a partial last step still gets a frame: 3 frames from 44100 to 22050 give 2,
    // taken at source frames 0 and 2.
    const size_t outFrames = static_cast<size_t>((frames * dstRate + srcRate - 1) / srcRate);
    out.resize(outFrames * 2);
    for (size_t j = 0; j < outFrames; ++j) {
        const uint64_t scaled = static_cast<uint64_t>(j) * srcRate;
        // Output frame j lies at j * srcRate / dstRate in the source; the remainder is the weight
        // of the next frame. From 11025 to 22050, j = 1 gives index 0 and rest 11025, so 100 and
        // 200 blend to 150. Integers keep the position from drifting over long sounds.
        const auto index = static_cast<size_t>(scaled / dstRate);
        const auto rest = static_cast<int64_t>(scaled % dstRate);
        // The last frame has no successor and is blended with itself.
        const size_t next = index + 1 < frames ? index + 1 : index;
        for (size_t c = 0; c < 2; ++c) {
            const int64_t a = at(index, c);
            const int64_t b = at(next, c);
            out[2 * j + c] = static_cast<int16_t>(a + (b - a) * rest / static_cast<int64_t>(dstRate));
        }
    }
    return out;
}

Mixer::Music::~Music() {
    if (pModule) openmpt_module_destroy(pModule);
}

Mixer::Mixer() = default;

Mixer::~Mixer() { Close(); }

bool Mixer::Open(int rate) {
    std::lock_guard lock(mtx);
    if (bOpen || rate <= 0) return false;
    bOpen = true;
    bRunning = true;
    iRate = rate;
    return true;
}

void Mixer::Close() {
    std::vector<std::unique_ptr<Sample>> samples;
    std::vector<std::unique_ptr<Music>> music;
    {
        std::lock_guard lock(mtx);
        // iNextHandle is not reset, so handles from before a Close do not match sounds loaded
        // after the next Open.
        bOpen = false;
        bRunning = false;
        samples.swap(vSamples);
        music.swap(vMusic);
    }
    // Modules are destroyed outside the lock so rendering never waits on it.
}

bool Mixer::IsOpen() const {
    std::lock_guard lock(mtx);
    return bOpen;
}

int Mixer::GetRate() const {
    std::lock_guard lock(mtx);
    return iRate;
}

bool Mixer::Start() {
    std::lock_guard lock(mtx);
    if (!bOpen) return false;
    bRunning = true;
    return true;
}

bool Mixer::Pause() {
    std::lock_guard lock(mtx);
    if (!bOpen) return false;
    bRunning = false;
    return true;
}

bool Mixer::Stop() {
    std::lock_guard lock(mtx);
    if (!bOpen) return false;
    // Positions are kept, so after Start a Play without restart resumes where the channel stopped.
    bRunning = false;
    for (auto& sample : vSamples) {
        for (auto& playback : sample->vPlaybacks) playback.bPlaying = false;
    }
    for (auto& music : vMusic) music->bPlaying = false;
    return true;
}

bool Mixer::IsRunning() const {
    std::lock_guard lock(mtx);
    return bRunning;
}

void Mixer::SetSampleVolume(int volume) {
    std::lock_guard lock(mtx);
    iSampleVolume = ClampVolume(volume);
}

void Mixer::SetMusicVolume(int volume) {
    std::lock_guard lock(mtx);
    iMusicVolume = ClampVolume(volume);
}

int Mixer::GetSampleVolume() const {
    std::lock_guard lock(mtx);
    return iSampleVolume;
}

int Mixer::GetMusicVolume() const {
    std::lock_guard lock(mtx);
    return iMusicVolume;
}

// The caller must hold mtx.
uint32_t Mixer::NewHandle() {
    if (iNextHandle == 0) iNextHandle = 1;  // skip 0 after a wrap
    return iNextHandle++;
}

uint32_t Mixer::LoadSample(const void* data, size_t size, int maxPlaybacks, uint32_t flags) {
    if (!data || size == 0) return 0;
    PcmSound sound;
    if (LooksLikeWav(data, size)) {
        if (!DecodeWav(data, size, sound)) return 0;
    } else if (LooksLikeOgg(data, size)) {
        if (!DecodeOgg(data, size, sound)) return 0;
    } else {
        return 0;
    }
    return LoadSample(sound, maxPlaybacks, flags);
}

uint32_t Mixer::LoadSample(const PcmSound& sound, int maxPlaybacks, uint32_t flags) {
    if (maxPlaybacks < 1 || maxPlaybacks > kMaxPlaybacks) return 0;
    // The rate is read first and the conversion runs without the lock, so rendering goes on
    // meanwhile. The check under the lock below rejects the sample if the mixer was closed or
    // reopened at another rate in between.
    const int rate = GetRate();
    if (!IsOpen()) return 0;
    auto sample = std::make_unique<Sample>();
    sample->vFrames = ToStereoAtRate(sound, rate);
    // An empty sample must not get in: a looping one would never advance in MixSample and would
    // hang Render.
    if (sample->vFrames.empty()) return 0;
    sample->iFlags = flags;
    sample->vPlaybacks.resize(static_cast<size_t>(maxPlaybacks));

    std::lock_guard lock(mtx);
    if (!bOpen || iRate != rate) return 0;
    sample->hSample = NewHandle();
    // Numbered right after the sample under the same lock: sample 5 with 3 playbacks gets channels
    // 6, 7 and 8. FindPlayback depends on this run.
    for (auto& playback : sample->vPlaybacks) playback.hChannel = NewHandle();
    const uint32_t handle = sample->hSample;
    vSamples.push_back(std::move(sample));
    return handle;
}

bool Mixer::FreeSample(uint32_t sample) {
    // Declared before the lock so that it is destroyed after the lock is released, and the memory
    // is freed without holding up Render.
    std::unique_ptr<Sample> freed;
    std::lock_guard lock(mtx);
    auto it = std::find_if(vSamples.begin(), vSamples.end(), [&](const auto& s) { return s->hSample == sample; });
    if (sample == 0 || it == vSamples.end()) return false;
    freed = std::move(*it);
    vSamples.erase(it);
    return true;
}

uint32_t Mixer::GetChannel(uint32_t sample) {
    std::lock_guard lock(mtx);
    auto it = std::find_if(vSamples.begin(), vSamples.end(), [&](const auto& s) { return s->hSample == sample; });
    if (sample == 0 || it == vSamples.end()) return 0;
    Sample& s = **it;
    // A playback that is not playing (never started, ended or stopped) is free.
    auto chosen = std::find_if(s.vPlaybacks.begin(), s.vPlaybacks.end(), [](const Playback& p) { return !p.bPlaying; });
    if (chosen == s.vPlaybacks.end()) {
        if (!(s.iFlags & kSampleOverPos)) return 0;
        // All busy: take over the playback that has played longest.
        chosen = std::max_element(s.vPlaybacks.begin(), s.vPlaybacks.end(),
                                  [](const Playback& a, const Playback& b) { return a.iPos < b.iPos; });
    }
    // The channel is rewound and silent until Play. It is not reserved: a second GetChannel before
    // that Play returns the same one.
    chosen->iPos = 0;
    chosen->bPlaying = false;
    return chosen->hChannel;
}

// The caller must hold mtx, and the pointer is good only while it does. Sets owner only when a
// playback is found.
Mixer::Playback* Mixer::FindPlayback(uint32_t channel, Sample** owner) const {
    if (channel == 0) return nullptr;
    for (const auto& sample : vSamples) {
        // Channel handles of a sample follow its own handle in one run.
        if (channel <= sample->hSample || channel > sample->hSample + sample->vPlaybacks.size()) continue;
        // For sample 5, channel 7 is index 7 - 5 - 1 = 1. The handle is compared as well, since a
        // run that wrapped past 0 is not consecutive.
        Playback& playback = sample->vPlaybacks[channel - sample->hSample - 1];
        if (playback.hChannel != channel) continue;
        if (owner) *owner = sample.get();
        return &playback;
    }
    return nullptr;
}

// Needs mtx held, like FindPlayback.
Mixer::Music* Mixer::FindMusic(uint32_t music) const {
    if (music == 0) return nullptr;
    for (const auto& m : vMusic) {
        if (m->hMusic == music) return m.get();
    }
    return nullptr;
}

uint32_t Mixer::LoadMusic(const void* data, size_t size, uint32_t flags) {
    if (!data || size == 0 || !IsOpen()) return 0;
    auto music = std::make_unique<Music>();
    // The module is parsed before taking the lock, so a long load does not stall rendering. If the
    // mixer has closed by then, the Music destructor frees the module.
    music->pModule = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr);
    if (!music->pModule) return 0;
    // For libopenmpt a repeat count of -1 loops forever and 0 plays once; a ramping strength of -1
    // is its default and 0 turns ramping off.
    openmpt_module_set_repeat_count(music->pModule, (flags & kSampleLoop) ? -1 : 0);
    openmpt_module_set_render_param(music->pModule, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                    (flags & kMusicRamp) ? -1 : 0);

    std::lock_guard lock(mtx);
    if (!bOpen) return 0;
    music->hMusic = NewHandle();
    const uint32_t handle = music->hMusic;
    vMusic.push_back(std::move(music));
    return handle;
}

bool Mixer::FreeMusic(uint32_t music) {
    std::unique_ptr<Music> freed;
    std::lock_guard lock(mtx);
    auto it = std::find_if(vMusic.begin(), vMusic.end(), [&](const auto& m) { return m->hMusic == music; });
    if (music == 0 || it == vMusic.end()) return false;
    freed = std::move(*it);
    vMusic.erase(it);
    return true;
}

bool Mixer::Play(uint32_t channel, bool restart) {
    std::lock_guard lock(mtx);
    if (!bRunning) return false;  // the output must be started first
    Sample* sample = nullptr;
    if (Playback* playback = FindPlayback(channel, &sample)) {
        // A playback that ran to its end starts over even without restart: 100 frames are 200
        // values, and iPos 100 * 2 reaches that. This also keeps iPos below the length, as
        // MixSample expects.
        if (restart || playback->iPos * 2 >= sample->vFrames.size()) playback->iPos = 0;
        playback->bPlaying = true;
        return true;
    }
    if (Music* music = FindMusic(channel)) {
        if (restart) openmpt_module_set_position_seconds(music->pModule, 0.0);
        music->bPlaying = true;
        return true;
    }
    return false;
}

bool Mixer::StopChannel(uint32_t channel) {
    std::lock_guard lock(mtx);
    if (Playback* playback = FindPlayback(channel)) {
        playback->bPlaying = false;
        return true;
    }
    if (Music* music = FindMusic(channel)) {
        music->bPlaying = false;
        return true;
    }
    return false;
}

bool Mixer::IsPlaying(uint32_t channel) const {
    std::lock_guard lock(mtx);
    if (const Playback* playback = FindPlayback(channel)) return playback->bPlaying;
    if (const Music* music = FindMusic(channel)) return music->bPlaying;
    return false;
}

// Adds each playing playback to accum, scaled by 0..100; Render divides by 100 at the end. Runs
// under Render's lock.
void Mixer::MixSample(Sample& sample, int64_t* accum, size_t frames) {
    const size_t length = sample.vFrames.size() / 2;
    const bool loop = (sample.iFlags & kSampleLoop) != 0;
    for (auto& playback : sample.vPlaybacks) {
        if (!playback.bPlaying) continue;
        size_t done = 0;
        while (done < frames) {
            // Each run stops at the end of the block or of the sample. A looping sample of 300
            // frames fills a 512-frame block with runs of 300 and 212.
            const size_t run = std::min(frames - done, length - playback.iPos);
            const int16_t* src = sample.vFrames.data() + 2 * playback.iPos;
            int64_t* dst = accum + 2 * done;
            for (size_t i = 0; i < 2 * run; ++i) dst[i] += src[i] * iSampleVolume;
            done += run;
            playback.iPos += run;
            if (playback.iPos < length) continue;
            if (!loop) {
                playback.bPlaying = false;
                break;
            }
            playback.iPos = 0;
        }
    }
}

void Mixer::MixMusic(Music& music, int64_t* accum, size_t frames) {
    // The buffer only grows, so blocks of a steady size need no further allocation on the audio
    // path.
    if (vMusicBuffer.size() < 2 * frames) vMusicBuffer.resize(2 * frames);
    const size_t got = openmpt_module_read_interleaved_stereo(music.pModule, iRate, frames, vMusicBuffer.data());
    for (size_t i = 0; i < 2 * got; ++i) accum[i] += vMusicBuffer[i] * iMusicVolume;
    if (got < frames) music.bPlaying = false;  // a module that does not loop has ended
}

void Mixer::Render(int16_t* out, size_t frames) {
    std::lock_guard lock(mtx);
    // Returning before any mixing leaves positions untouched, so paused channels continue from the
    // same frame after Start.
    if (!bRunning) {
        std::fill(out, out + 2 * frames, int16_t{0});
        return;
    }
    if (vAccum.size() < 2 * frames) vAccum.resize(2 * frames);
    std::fill(vAccum.begin(), vAccum.begin() + static_cast<std::ptrdiff_t>(2 * frames), int64_t{0});
    for (auto& sample : vSamples) MixSample(*sample, vAccum.data(), frames);
    for (auto& music : vMusic) {
        if (music->bPlaying) MixMusic(*music, vAccum.data(), frames);
    }
    for (size_t i = 0; i < 2 * frames; ++i) {
        // Clamped only after everything is summed in 64 bits: two samples of 30000 at volume 100
        // add up to 6000000, which is 60000 after the division and 32767 in the output.
        out[i] = static_cast<int16_t>(std::clamp<int64_t>(vAccum[i] / 100, -32768, 32767));
    }
}

}  // namespace platform::audio
