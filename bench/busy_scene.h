#pragma once
// The busiest play frame the drawing benchmarks draw: 130 balls, the launcher, two
// particle systems of 250 tinted quads and ten lines of 30 glyphs, from textures
// written to a scratch folder. Each frame moves the particles a little and turns the
// launcher, as play does; either can be held still.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/files/CFileManager.h"
#include "engine/gfx/CFont.h"
#include "engine/gfx/CGfxOGL.h"
#include "engine/gfx/CSpriteSheet.h"
#include "engine/gfx/CTextures.h"

namespace bench {

inline void WriteTga(const std::filesystem::path& path, int width, int height)
{
    // An 18-byte TGA header: type 2 is uncompressed true colour, sizes are little-endian (256
    // becomes 0, 1), 32 bits per pixel, and 0x20 puts the origin at the top left.
    std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                              static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 32, 0x20};
    // Each channel is 0x80, alpha included, so the image is a uniform half-transparent grey. The
    // cast makes the product size_t rather than int.
    b.resize(b.size() + static_cast<size_t>(width) * height * 4, 0x80);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Writes 256 records of four little-endian 16-bit values, 2048 bytes in all. The first value steps
// by 32 and wraps every 16 records: record 17 holds 32, 2, 24, 3.
inline void WriteMetrics(const std::filesystem::path& path)
{
    std::vector<uint8_t> b;
    for (int i = 0; i < 256; ++i)
        for (int v : {(i % 16) * 32, 2, 24, 3}) {
            b.push_back(static_cast<uint8_t>(v));
            b.push_back(static_cast<uint8_t>(v >> 8));
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The scene's files in a scratch folder, mounted while it lives.
class SceneFiles {
public:
    SceneFiles()
    {
        char pattern[] = "/tmp/zl_bench_XXXXXX";
        // mkdtemp fills in the X's in place, hence the writable array. On failure dir stays empty
        // and the existing mounts are left alone.
        if (!::mkdtemp(pattern))
            return;
        dir = pattern;
        WriteTga(dir / "atlas.tga", 256, 256);
        WriteTga(dir / "font.tga", 512, 512);
        WriteMetrics(dir / "fontdata.dat");
        CFileManager::Instance()->UnmountAll();
        CFileManager::Instance()->MountFileSystem(dir.string());
    }
    ~SceneFiles()
    {
        // Unmounted first, so the file manager never refers to a folder that is already gone.
        CFileManager::Instance()->UnmountAll();
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    // A copy would delete the folder while the other object still used it.
    SceneFiles(const SceneFiles&) = delete;
    SceneFiles& operator=(const SceneFiles&) = delete;
    bool Ok() const { return !dir.empty(); }

private:
    std::filesystem::path dir;
};

// Its sprites and font; made after the drawing layer, gone before it.
class BusyScene {
public:
    BusyScene()
    {
        atlas = CTextures::Instance()->LoadTexture("atlas", 0);
        balls.SetFrameSize(32, 32);
        for (int i = 0; i < 14; ++i)
            balls.AddFrame(atlas, 32, 32, (i % 8) / 8.0f, (i / 8) / 8.0f, (i % 8 + 1) / 8.0f, (i / 8 + 1) / 8.0f);
        for (int i = 0; i < balls.GetCount(); ++i)
            balls.Frame(i)->SetCentered();
        launcher.CreateFromTexture(atlas, 64, 64, 0.5f, 0.5f, 0.75f, 0.75f);
        launcher.SetCentered();
        launcher.SetBlend(true);
        launcher.SetPosition(320, 418);
        font.InitFromNames("font", "fontdata.dat", 32, 32);
    }
    ~BusyScene()
    {
        balls.Clear();
        // Drops every texture the manager holds, not just those of this scene.
        CTextures::Instance()->DeleteAll();
    }
    BusyScene(const BusyScene&) = delete;
    BusyScene& operator=(const BusyScene&) = delete;

    // One whole frame, cleared, drawn and presented; frame moves the particles, aim
    // turns the launcher (degrees).
    void Frame(int frame, float aim = 0.0f)
    {
        CGfxOGL* gfx = CGfxOGL::Instance();
        gfx->Clear();
        gfx->BeginScene();
        gfx->LoadIdentity();
        for (int i = 0; i < 130; ++i) {
            // Fourteen sprites serve 130 balls, so each must be drawn before its next turn moves
            // it. Ball 23 sits in column 3, row 2, at (112, 72).
            CSprite* ball = balls.Frame(i % 14);
            ball->SetPosition(static_cast<float>(16 + (i % 10) * 32), static_cast<float>(16 + (i / 10) * 28));
            ball->Draw();
        }
        launcher.SetAngle(aim);
        launcher.Draw();
        for (int system = 0; system < 2; ++system) {
            gfx->EnsureTransforms();
            gfx->Enable(GL_BLEND);
            gfx->BlendFunc(GL_SRC_ALPHA, GL_ONE);
            CTextures::Instance()->Bind(atlas);
            gfx->Begin(GL_TRIANGLES);
            for (int p = 0; p < 250; ++p) {
                // A repeatable scatter without random numbers: particle 20 in frame 5 lands at
                // (105, 105). Both systems get the same positions and overlap exactly. A negative
                // frame could give negative coordinates, as % keeps the sign.
                float x = static_cast<float>((p * 37 + frame) % 640), y = static_cast<float>((p * 53 + frame) % 480);
                gfx->Color4f(1.0f, 0.8f, 0.2f, (p % 10) / 10.0f);
                // Two triangles sharing the diagonal from (0, 0) to (8, 8), so a system submits
                // 1500 vertices.
                const float corners[6][2] = {{0, 0}, {0, 8}, {8, 8}, {8, 0}, {0, 0}, {8, 8}};
                for (const auto& c : corners) {
                    gfx->TexCoord2f(c[0] / 64.0f, c[1] / 64.0f);
                    gfx->Vertex2f(x + c[0] - 0.5f, y + c[1] - 0.5f);
                }
            }
            gfx->End();
            gfx->Disable(GL_BLEND);
            // Puts the colour back to white so the last particle's tint does not carry over.
            gfx->Color4f(1, 1, 1, 1);
        }
        for (int l = 0; l < 10; ++l)
            font.DrawText("Score 0012345  Level 17  Lives", 10, static_cast<float>(10 + l * 40));
        gfx->EndScene();
        gfx->SwapBuffers();
    }

private:
    TextureHandle atlas{};
    CSpriteSheet balls;
    CSprite launcher;
    CFont font;
};

}  // namespace bench
