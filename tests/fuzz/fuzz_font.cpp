// Hands arbitrary bytes to the game as "fontdata.dat", the metrics of its proportional
// font, then measures and draws every character with the font plain and scaled.
#include <cstdint>
#include <string>

#include "engine/gfx/CFont.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "platform/render/RecordingRenderDevice.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/fuzz/FuzzSupport.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // These statics initialise in order on the first run: the folder must exist before the font
    // picture is written, and the recorder is constructed before Create runs.
    static const fuzz::ScratchFolder scratch("font");
    static platform::ScopedRecordingDevice recorder;
    static const bool created = [] {
        const gfxtest::Bytes tga = gfxtest::SolidTga24(64, 64, 255, 255, 255);
        scratch.Write("font.tga", tga.data(), tga.size());
        return CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true);
    }();
    Check(created);
    scratch.Write("fontdata.dat", data, size);

    std::string every;
    // Starts at 1 because a zero byte would end the C string early.
    for (int c = 1; c < 256; ++c)
        every.push_back(static_cast<char>(c));
    {
        // The inner scope destroys the font before DeleteAll removes the textures.
        CFont font;
        Check(font.InitFromNames("font", "fontdata.dat", 32, 32));
        // Initialisation must succeed even with too few metrics bytes; the font is then simply not
        // proportional.
        Check(font.IsProportional() == (size >= CFont::METRICS_BYTES));
        for (bool scaled : {false, true}) {
            font.SetScale(scaled, 1.5f);
            (void)font.GetTextWidth(every.c_str());
            font.DrawText(every.c_str(), 10.0f, 20.0f);
            font.DrawTextCentered(every.c_str(), 320.0f, 20.0f);
            font.DrawTextRightWidth(every.c_str(), 10.0f, 20.0f, 600);
            // The lowest 32-bit int, whose negation does not fit in an int.
            font.DrawIntRight(-2147483647 - 1, 600.0f, 40.0f);
        }
        // Cleared each run so that recorded drawing does not pile up on the static recorder.
        recorder.Last()->ClearRecord();
    }
    CTextures::Instance()->DeleteAll();
    return 0;
}
