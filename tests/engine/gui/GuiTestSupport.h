/*
 * Puts fake audio and input services behind the engine's singletons and gives derived tests the
 * means to move the cursor, run one step and read back the sounds. Set-up must be complete before
 * a screen is updated, since it hands the screens their two sounds and creates the input they
 * read. A played sound is told apart by comparing its sample handle with the one noted when the
 * hover sound was loaded. Tear-down undoes all of it, because the singletons outlive each test.
 */
#pragma once
// A GUI screen driven step by step: fake mouse buttons, the cursor tip set directly,
// and two sounds on a fake audio library so the tests can hear which one played.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CEngine.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gui/CGuiState.h"
#include "engine/input/CInput.h"
#include "engine/sound/CSoundBass.h"
#include "engine/sound/CSoundEffect.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/FakeAudioService.h"
#include "platform/input/FakeInputSystem.h"
#include "tests/platform/audio/TestSounds.h"
#include "tests/support/ScratchFolder.h"

namespace guitest {

// A screen whose controls the test adds; it records the events it is sent.
class TestScreen : public CGuiState {
public:
    const char* GetName() override { return "TestScreen"; }
    // Nothing to build or release here: the controls belong to the test, which adds them before
    // entering the screen.
    bool Init() override { return true; }
    void Deinit() override {}
    void OnMessage(int id, intptr_t param) override
    {
        vMessages.push_back(id);
        CGuiState::OnMessage(id, param);
    }
    std::vector<int> vMessages;
};

class GuiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // WriteWav uses bare file names, which land in the current folder, so the scratch folder
        // comes first.
        scratch.emplace("zl_gui");
        dir = scratch->Path();
        previous = scratch->Previous();
        WriteWav("hover.wav", 1000);
        WriteWav("click.wav", 3000);

        platform::audio::InstallService(&audio);
        ASSERT_TRUE(CSoundBass::Instance()->Init(nullptr));
        hover.Load("hover");
        ASSERT_EQ(audio.mSamples.size(), 1u);
        // With one sample loaded, the first map entry must be the hover sound. The handle has to
        // be taken before the click sound is loaded.
        uHoverSample = audio.mSamples.begin()->first;
        click.Load("click");
        ASSERT_GE(hover.GetId(), 0);
        ASSERT_GE(click.GetId(), 0);
        CGuiState::SetSounds(&hover, &click);

        inputInstall = std::make_unique<platform::input::FakeInputInstall>(inputState);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        // This poll sees the left button up, so the first press in a test counts as an edge.
        Step(nullptr);  // start from a quiet step
    }
    void TearDown() override
    {
        // The order matters: screens let go of the sounds before they are freed, and the sounds
        // are freed while CSoundBass and its service are still there.
        CGuiState::SetSounds(nullptr, nullptr);
        hover.Free();
        click.Free();
        CSoundBass::Instance()->Destroy();
        platform::audio::InstallService(nullptr);
        CInput::Instance()->Destroy();
        inputInstall.reset();
        scratch.reset();
    }

    static void WriteWav(const std::string& name, int16_t level)
    {
        soundtest::WavFormat format;
        auto bytes = soundtest::MakeWav(format, std::vector<int16_t>(64, level));
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static void PointAt(float x, float y)
    {
        CMouseCursor* cursor = CMouseCursor::Instance();
        // The tip stays here until the next call, and a screen notices it only in its next step.
        cursor->vTip.x = x;
        cursor->vTip.y = y;
    }

    // One fixed step: input poll, then the given screen.
    void Step(CGuiState* screen, bool leftDown = false)
    {
        // The button is set anew in every step. Holding it means passing true each time, and
        // leaving the argument out releases it.
        if (leftDown)
            inputState->PressButton(0);
        else
            inputState->ReleaseButton(0);
        // Polling first gives the screen this step's button edge and a cleared bClickConsumed.
        CInput::Instance()->Update();
        if (screen)
            screen->Update(CEngine::fTimeStep);
    }

    // Which sounds played since the last call: 'h' hover, 'c' click.
    std::string Sounds()
    {
        std::string out;
        // Reading starts at the mark left by the last call: with three sounds played and iHeard at
        // 2, only the third is returned. Whatever is not the hover sample counts as a click.
        for (size_t i = iHeard; i < audio.vPlayedSamples.size(); ++i)
            out += audio.vPlayedSamples[i] == uHoverSample ? 'h' : 'c';
        iHeard = audio.vPlayedSamples.size();
        return out;
    }

    std::optional<testsupport::ScratchFolder> scratch;
    std::filesystem::path dir;
    std::filesystem::path previous;
    platform::audio::FakeAudioService audio;
    CSoundEffect hover;
    CSoundEffect click;
    std::shared_ptr<platform::input::FakeInputState> inputState = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> inputInstall;

private:
    uint32_t uHoverSample = 0;
    size_t iHeard = 0;
};

}  // namespace guitest
