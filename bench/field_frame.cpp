// The play field's busiest frame: a full board under the end-of-level sweep, both
// particle systems at their cap, all 20 floating texts and a message box, stepped at
// 150 Hz and drawn into the recording device once every 10 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/CEngine.h"
#include "engine/core/Random.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CTextures.h"
#include "game/data/PlayerProfile.h"
#include "game/field/CPlayField.h"
#include "game/state/CBallSpriteSheet.h"
#include "game/state/GameResources.h"
#include "platform/render/RecordingRenderDevice.h"

namespace {

// An uncompressed 24-bit TGA of one grey.
void WriteTga(const std::string& path, int size)
{
    // Header of a 24-bit TGA, square, so the same two size bytes appear twice: 64 is stored as 64,
    // 0.
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8),
                              static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), 24, 0};
    b.resize(b.size() + static_cast<size_t>(size * size * 3), 128);
    FILE* f = std::fopen(path.c_str(), "wb");
    // A file that can't be opened is left out without an error.
    if (!f)
        return;
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// Owns everything the play field needs to run without a window: scratch textures, the recording
// device, a player and the global sprites and font. The constructor builds from the bottom up,
// with files mounted before textures load and the drawing layer created before anything uses it.
class Scene {
public:
    Scene()
    {
        // The process id keeps two runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("zl_bench_field_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (const char* name : {"texpack_face", "stolpar", "dark", "bakgrund", "font"})
            WriteTga((dir / (std::string(name) + ".tga")).string(), 64);
        CFileManager::Instance()->MountFileSystem(dir.string() + "/");
        CGfxOGL::Instance()->Create(nullptr, 640, 480, 32, 32, 0, true);
        TexpackFace = CTextures::Instance()->LoadTexture("texpack_face", 0);
        MainFont.InitFromNames("font", "fontdata.dat", 32, 32);
        BallSprites.SetFrameSize(32, 32);
        // BALL_TYPE_LAST is included, so every type from 0 up has a frame. All share one eighth of
        // the texture per side, 8 of 64 texels.
        for (int i = 0; i <= BALL_TYPE_LAST; ++i)
            BallSprites.AddFrame(TexpackFace, 32, 32, 0.0f, 0.0f, 0.125f, 0.125f);
        // The global points at a member of this scene, so the destructor has to clear it.
        CurrentPlayer = &player;
        // A fixed seed gives each run the same random sequence.
        SeedRandom(7);
        field = std::make_unique<CPlayField>();
        field->SetupVisuals();
        field->ResetTurnState();
        // The last row stays empty. Colours run diagonally, so neighbours within a row always
        // differ: row 3, column 7 gets 10 % 8 = 2.
        for (int r = 0; r < BOARD_ROWS - 1; ++r)
            for (int c = 0; c < field->board.Columns(r); ++c)
                field->board.SetCell((r + c) % 8, 0, c, r);
        field->bSweeping = 1;
    }
    ~Scene()
    {
        // The field goes first, while the player, sprites and textures it was set up with still
        // exist; textures go before the drawing layer that made them.
        field.reset();
        CurrentPlayer = nullptr;
        BallSprites.Clear();
        CTextures::Instance()->DeleteAll();
        CGfxOGL::Instance()->Destroy();
        CFileManager::Instance()->UnmountAll();
        // The overload with an error code doesn't throw for a failed removal, which would end the
        // program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Keeps every part of the frame at its busiest.
    void Refill()
    {
        CPlayField& f = *field;
        // Restarts the sweep from the first cell with the starting bonus once it has finished or
        // run past its rows, so there is always a sweep under way.
        if (f.bSweepDone || f.board.iSweepRow >= f.board.iFreeRows) {
            f.bSweepDone = 0;
            f.board.iSweepRow = 0;
            f.board.iSweepCol = 0;
            f.board.iRowBonus = CPlayField::RowBonusStart;
        }
        f.board.bSweepFast = 1;
        // Asks for a full capacity rather than the exact gap, and so relies on Emit stopping at
        // the cap.
        for (CParticleSystem* system : {&f.board.burstParticles, &f.board.sparkParticles})
            if (system->GetLive() < system->GetCapacity())
                system->Emit(system->GetCapacity());
        while (f.floatingTexts.GetActiveCount() < CFloatingTextList::SLOTS)
            f.floatingTexts.Add("12345", 200 + f.floatingTexts.GetActiveCount() * 5, 200);
        if (!f.boxBanner.IsActive()) {
            f.boxBanner.Clear();
            f.boxBanner.AddLine("GAME OVER", 210);
            f.boxBanner.AddLine("Accuracy 100%", 240);
            f.boxBanner.SetMode(CUTSCENE_GAME_OVER);
        }
        // Update runs this timer on, so it is set again for each frame and the box never reaches
        // its end.
        f.boxBanner.fTimer = 2.5f;
    }

    // Declared first, so the recorder is in place before the constructor body creates the drawing
    // layer, and is destroyed last, after the destructor body has shut that layer down.
    platform::ScopedRecordingDevice recorder;
    std::filesystem::path dir;
    PlayerProfile player;
    std::unique_ptr<CPlayField> field;
};

// Refill and the clearing of the records lie inside the timed loop and count towards the result.
// The frame_cpu_ms counter is an inverted rate: 2000 iterations in 0.3 s give 2 / 0.3, inverted
// 0.15 ms.
void BM_FieldBusiestFrame(benchmark::State& state)
{
    Scene scene;
    CGfxOGL* gfx = CGfxOGL::Instance();
    int frame = 0;
    for (auto _ : state) {
        scene.Refill();
        // 150 steps per second in 100 frames per second: one step, then two.
        const int steps = (frame++ & 1) ? 2 : 1;
        for (int i = 0; i < steps; ++i)
            scene.field->Update(CEngine::fTimeStep);
        gfx->BeginScene();
        scene.field->Render();
        gfx->EndScene();
        // Without both clears the recorded calls would pile up over all iterations and memory
        // growth would distort the timing.
        scene.recorder.Last()->ClearRecord();
        scene.recorder.vJournal.clear();
    }
    // Milliseconds of CPU per 10 ms frame; the budget is 0.2.
    state.counters["frame_cpu_ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bursts_live"] = scene.field->board.burstParticles.GetLive();
}

}  // namespace

BENCHMARK(BM_FieldBusiestFrame)->Unit(benchmark::kMicrosecond);
