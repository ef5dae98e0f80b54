#pragma once
// A play field run the way the game runs it, headless: a scratch data folder with a
// small level, textures and sounds built in the test, the drawing layer on the
// recording device, fake input, the cursor tip set by the test, and a listener in
// the main state manager that answers the field's messages as the game does.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CEngine.h"
#include "engine/core/CStateManager.h"
#include "engine/core/Random.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CMouseCursor.h"
#include "engine/gfx/CTextures.h"
#include "engine/input/CInput.h"
#include "engine/sound/CSoundBass.h"
#include "game/data/CHighscore.h"
#include "game/data/CLanguage.h"
#include "game/data/PlayerProfile.h"
#include "game/data/SoundEvents.h"
#include "game/field/CPlayField.h"
#include "game/state/CBallSpriteSheet.h"
#include "game/state/CGameStats.h"
#include "game/state/GameProgress.h"
#include "game/state/GameResources.h"
#include "game/state/StateIds.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/FakeAudioService.h"
#include "platform/input/FakeInputSystem.h"
#include "platform/render/RecordingRenderDevice.h"
#include "tests/engine/gfx/GfxTestSupport.h"
#include "tests/platform/audio/TestSounds.h"
#include "tests/support/InputScript.h"
#include "tests/support/ScratchFolder.h"

namespace fieldtest {

using Bytes = std::vector<uint8_t>;
constexpr float STEP = CEngine::fTimeStep;
constexpr int LISTENER_ID = 777;

// A level file: 130 records of {int32 type, int32 frame}, row after row.
struct Level {
    BallCell cells[BOARD_ROWS][BOARD_COLS];
    Level& Put(int col, int row, int type)
    {
        cells[row][col] = BallCell{type, 0};
        return *this;
    }
    Bytes Bytes_() const
    {
        Bytes b;
        for (const auto& line : cells)
            for (const BallCell& cell : line)
                for (int32_t v : {cell.type, cell.frame})
                    for (int k = 0; k < 4; ++k)
                        b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return b;
    }
};

// Stands in for the game in the main state manager: records every message and
// reacts to the field's events as the game does.
class GameListener : public CEngineState {
public:
    bool Enter() override { return true; }
    void Leave() override {}
    const char* GetName() override { return "GameListener"; }
    void Render() override {}
    void Update(float) override {}
    void OnMessage(int id, intptr_t param) override
    {
        messages.push_back(id);
        if (!field)
            return;
        switch (id) {
        case MSG_JOKER_ARRIVED: field->LoadJokerBall(); break;
        case MSG_ADD_SCORE: {
            const auto* award = reinterpret_cast<const ScoreAward*>(param);
            awards.push_back(award->iPoints);
            field->AddScore(award);
            break;
        }
        case MSG_RESTART_LEVEL:
            field->LoadLevel(levelName);
            field->ResetTurnState();
            field->StartLevel();
            break;
        default: break;
        }
    }
    int Count(int id) const
    {
        int n = 0;
        for (int m : messages)
            n += m == id ? 1 : 0;
        return n;
    }

    static GameListener* current;
    CPlayField* field = nullptr;
    std::string levelName;
    std::vector<int> messages;
    std::vector<int> awards;
};
inline GameListener* GameListener::current = nullptr;

// The state manager owns what the factory makes.
inline CEngineState* ListenerFactory(int id)
{
    if (id != LISTENER_ID)
        return nullptr;
    GameListener::current = new GameListener;
    return GameListener::current;
}

class FieldFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true));
        scratch.Write("texpack_face.tga", gfxtest::SolidTga24(64, 64, 200, 200, 200));
        scratch.Write("stolpar.tga", gfxtest::SolidTga24(8, 8, 10, 20, 30));
        scratch.Write("dark.tga", gfxtest::SolidTga24(8, 8, 0, 0, 0));
        scratch.Write("bakgrund.tga", gfxtest::SolidTga24(8, 8, 90, 170, 220));
        scratch.Write("font.tga", gfxtest::SolidTga24(64, 64, 255, 255, 255));
        TexpackFace = CTextures::Instance()->LoadTexture("texpack_face", 0);
        MainFont.InitFromNames("font", "fontdata.dat", 32, 32);
        BallSprites.SetFrameSize(32, 32);
        for (int i = 0; i <= BALL_TYPE_LAST; ++i)
            BallSprites.AddFrame(TexpackFace, 32, 32, 0.0f, 0.0f, 0.125f, 0.125f);
        LoadSounds();
        inputInstall = std::make_unique<platform::input::FakeInputInstall>(input);
        ASSERT_TRUE(CInput::Instance()->Create(nullptr, nullptr));
        CInput::Instance()->Update();
        Language.SetLanguage(LANGUAGE_ENGLISH);

        savedPlayer = CurrentPlayer;
        CurrentPlayer = &player;
        player.iLives = 2;
        Stats.Reset();
        Difficulty = DIFFICULTY_CHILD_MODE;
        CurrentLevel = 1;
        EditorMode = ContinueSavedGame = QuitAfterSave = ExitPending = AllLevelsDone = 0;
        HighscoreAfterGame = GameStarted = 0;
        HighscoreList.ResetToDefaults();
        PointAt(320.0f, 100.0f);
        SeedRandom(4242);

        CStateManager::SetStateFactory(ListenerFactory);
        ASSERT_TRUE(CStateManager::MainInstance()->EnterState(LISTENER_ID));
        listener = GameListener::current;
    }
    void TearDown() override
    {
        CStateManager::MainInstance()->ExitAll();
        CStateManager::MainInstance()->SetPendingState(STATE_NO_CHANGE);
        CStateManager::OverlayInstance()->SetPendingState(STATE_NO_CHANGE);
        CStateManager::SetStateFactory(nullptr);
        GameListener::current = nullptr;
        fields.clear();
        CurrentPlayer = savedPlayer;
        BallSprites.Clear();
        TexpackFace = TextureHandle{};
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        ReleaseSoundEvents();
        CGuiState::SetSounds(nullptr, nullptr);
        CSoundBass::Instance()->Destroy();
        platform::audio::InstallService(nullptr);
        CInput::Instance()->Destroy();
        inputInstall.reset();
        EditorMode = ContinueSavedGame = QuitAfterSave = ExitPending = AllLevelsDone = 0;
        HighscoreAfterGame = 0;
    }

    // --- the level and the field
    void WriteLevel(const std::string& name, const Level& level) { scratch.Write("levels/" + name, level.Bytes_()); }
    // A field set up for play on the given level, its banner already dismissed.
    CPlayField& PlayField(const std::string& levelName, const Level& level)
    {
        WriteLevel(levelName, level);
        CFileManager::Instance()->MountFileSystem("levels/");
        CPlayField& f = NewField();
        listener->field = &f;
        listener->levelName = levelName;
        f.SetupVisuals();
        // As the game loads a level: the turn state reset, two deals.
        f.LoadLevel(levelName);
        f.ResetTurnState();
        f.ChooseNextBall();
        return f;
    }
    CPlayField& NewField()
    {
        fields.push_back(std::make_unique<CPlayField>());
        return *fields.back();
    }

    // --- input, one fixed step at a time
    static void PointAt(float x, float y) { testsupport::PointAt(x, y); }
    // One step with the given buttons (bit n = button n) and keys held.
    void Step(CPlayField& f, int buttons = 0, std::initializer_list<int> keys = {})
    {
        testsupport::HoldAndRead(*input, buttons, keys);
        f.Update(STEP);
    }
    void Steps(CPlayField& f, int n)
    {
        for (int i = 0; i < n; ++i)
            Step(f);
    }
    // Quiet steps until pred holds, at most limit; false when it never did.
    template <class P>
    bool StepUntil(CPlayField& f, P pred, int limit = 3000)
    {
        for (int i = 0; i < limit; ++i) {
            if (pred())
                return true;
            Step(f);
        }
        return pred();
    }
    // A click: a press step then a release step.
    void Click(CPlayField& f, int button = 0)
    {
        Step(f, 1 << button);
        Step(f);
    }
    // Aims at (x, y) and fires, then flies until the ball has landed.
    void Shoot(CPlayField& f, float x, float y)
    {
        PointAt(x, y);
        ASSERT_TRUE(StepUntil(f, [&] { return f.bBallLoaded && !f.bFlying && !f.IsMessageBoxActive(); }));
        Click(f);
        ASSERT_TRUE(StepUntil(f, [&] { return !f.bFlying; }));
    }
    // Steps until the next ball is ready at the launcher.
    bool UntilReady(CPlayField& f, int limit = 3000)
    {
        return StepUntil(f, [&] { return f.bBallLoaded && !f.bFlying && !f.bNextBallPending && !f.board.bEffects; }, limit);
    }

    // --- sounds: which events played since the last call
    std::vector<const CSoundEffect*> Sounds()
    {
        std::vector<const CSoundEffect*> out;
        for (size_t i = heard; i < audio.vPlayedSamples.size(); ++i) {
            auto it = sampleOwner.find(audio.vPlayedSamples[i]);
            if (it != sampleOwner.end())
                out.push_back(it->second);
        }
        heard = audio.vPlayedSamples.size();
        return out;
    }
    static int Count(const std::vector<const CSoundEffect*>& sounds, const CSoundEffect& s)
    {
        int n = 0;
        for (const CSoundEffect* p : sounds)
            n += p == &s ? 1 : 0;
        return n;
    }

    platform::RecordingRenderDevice* Device() { return recorder.Last(); }

    testsupport::ScratchFolder scratch{"zl_field"};
    platform::ScopedRecordingDevice recorder;
    platform::audio::FakeAudioService audio;
    std::shared_ptr<platform::input::FakeInputState> input = std::make_shared<platform::input::FakeInputState>();
    std::unique_ptr<platform::input::FakeInputInstall> inputInstall;
    PlayerProfile player;
    PlayerProfile* savedPlayer = nullptr;
    GameListener* listener = nullptr;
    std::vector<std::unique_ptr<CPlayField>> fields;

private:
    void LoadSounds()
    {
        platform::audio::InstallService(&audio);
        ASSERT_TRUE(CSoundBass::Instance()->Init(nullptr));
        const SoundEventInfo* table = GetSoundEventTable();
        for (int i = 0; i < SOUND_EVENT_COUNT; ++i) {
            soundtest::WavFormat format;
            scratch.Write(std::string(table[i].szFileName) + ".wav",
                          soundtest::MakeWav(format, std::vector<int16_t>(32, static_cast<int16_t>(100 + i))));
            std::set<uint32_t> before;
            for (const auto& [key, record] : audio.mSamples)
                before.insert(key);
            if (table[i].iPlaybacks == 1)
                table[i].pEffect->Load(table[i].szFileName);
            else
                table[i].pEffect->LoadWithMax(table[i].szFileName, table[i].iPlaybacks);
            for (const auto& [key, record] : audio.mSamples)
                if (!before.count(key))
                    sampleOwner[key] = table[i].pEffect;
        }
    }

    std::map<uint32_t, const CSoundEffect*> sampleOwner;
    size_t heard = 0;
};

}  // namespace fieldtest
