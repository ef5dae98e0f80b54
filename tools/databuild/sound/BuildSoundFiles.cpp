// Contents of sound.jvd: the 25 effects and the menu music.
#include "tools/databuild/DataFile.h"
#include "tools/databuild/sound/AudioFiles.h"
#include "tools/databuild/sound/Effects.h"
#include "tools/databuild/sound/MenuTune.h"

namespace databuild {

namespace {
constexpr float kOggQuality = 0.4f;
}

std::vector<DataFile> BuildSoundFiles() {
    std::vector<DataFile> files;
    int iSerial = 0x5A4F0001;  // one fixed stream serial per Ogg file
    for (const EffectSound& effect : MakeEffects()) {
        DataFile f;
        if (effect.bJingle) {
            f.sName = effect.sName + ".ogg";
            f.vBytes = EncodeOgg(effect.signal, kEffectRate, kOggQuality, iSerial++);
        } else {
            f.sName = effect.sName + ".wav";
            f.vBytes = EncodeWav(effect.signal, kEffectRate);
        }
        files.push_back(std::move(f));
    }
    files.push_back({"i01.xm", BuildMenuTune()});
    return files;
}

}  // namespace databuild
