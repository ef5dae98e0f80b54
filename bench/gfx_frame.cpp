// CPU cost of one busy frame through the drawing layer into the recording device:
// 130 balls, 500 particles and 300 glyphs of text.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CFont.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CSpriteSheet.h"
#include "engine/gfx/CTextures.h"
#include "platform/render/RecordingRenderDevice.h"

namespace {

void WriteTga(const std::filesystem::path& path, int width, int height)
{
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 32, 0x20};
    b.resize(b.size() + static_cast<size_t>(width) * height * 4, 0x80);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void WriteMetrics(const std::filesystem::path& path)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < 256; ++i)
        for (int v : {(i % 16) * 32, 2, 24, 3}) {
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void BM_BusyFrame(benchmark::State& state)
{
    CLog::Instance()->SetEnabled(false);
    char pattern[] = "/tmp/zl_bench_XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::filesystem::path dir = pattern;
    WriteTga(dir / "atlas.tga", 256, 256);
    WriteTga(dir / "font.tga", 512, 512);
    WriteMetrics(dir / "fontdata.dat");
    CFileManager::Instance()->UnmountAll();
    CFileManager::Instance()->MountFileSystem(dir.string());

    platform::ScopedRecordingDevice recorder;
    CGfxOGL* gfx = CGfxOGL::Instance();
    gfx->Create(nullptr, 640, 480, 32, 32, 0, true);
    platform::RecordingRenderDevice* device = recorder.Last();
    device->bRecordCalls = false;
    device->bRecordVertices = false;
    device->pJournal = nullptr;  // the scope's journal would otherwise grow with every frame
    {
        TextureHandle atlas = CTextures::Instance()->LoadTexture("atlas", 0);
        CSpriteSheet balls;
        balls.SetFrameSize(32, 32);
        for (int i = 0; i < 14; ++i)
            balls.AddFrame(atlas, 32, 32, (i % 8) / 8.0f, (i / 8) / 8.0f, (i % 8 + 1) / 8.0f, (i / 8 + 1) / 8.0f);
        for (int i = 0; i < balls.GetCount(); ++i)
            balls.Frame(i)->SetCentered();
        CFont font;
        font.InitFromNames("font", "fontdata.dat", 32, 32);
        const char* line = "Score 0012345  Level 17  Lives";  // 30 glyphs

        int draws = 0;
        for (auto _ : state) {
            device->vDraws.clear();
            gfx->Clear();
            gfx->BeginScene();
            gfx->LoadIdentity();
            // The board: 130 balls.
            for (int i = 0; i < 130; ++i) {
                CSprite* ball = balls.Frame(i % 14);
                ball->SetPosition(static_cast<float>(16 + (i % 10) * 32), static_cast<float>(16 + (i / 10) * 28));
                ball->Draw();
            }
            // Two particle systems of 250 tinted quads, one batch each.
            for (int system = 0; system < 2; ++system) {
                gfx->EnsureTransforms();
                gfx->Enable(GL_BLEND);
                gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE);
                CTextures::Instance()->Bind(atlas);
                gfx->Begin(GL_TRIANGLES);
                for (int p = 0; p < 250; ++p) {
                    float x = static_cast<float>((p * 37) % 640), y = static_cast<float>((p * 53) % 480);
                    gfx->Color4f(1.0f, 0.8f, 0.2f, (p % 10) / 10.0f);
                    const float corners[6][2] = {{0, 0}, {0, 8}, {8, 8}, {8, 0}, {0, 0}, {8, 8}};
                    for (const auto& c : corners) {
                        gfx->TexCoord2f(c[0] / 64.0f, c[1] / 64.0f);
                        gfx->Vertex2f(x + c[0] - 0.5f, y + c[1] - 0.5f);
                    }
                }
                gfx->End();
                gfx->Color4f(1, 1, 1, 1);
            }
            // Ten lines of 30 glyphs.
            for (int l = 0; l < 10; ++l)
                font.DrawText(line, 10, static_cast<float>(10 + l * 40));
            gfx->EndScene();
            gfx->SwapBuffers();
            draws = static_cast<int>(device->vDraws.size());
            benchmark::DoNotOptimize(device->vDraws.data());
        }
        state.counters["draw_calls"] = draws;
        state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        balls.Clear();
    }
    CTextures::Instance()->DeleteAll();
    gfx->Destroy();
    CFileManager::Instance()->UnmountAll();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);
