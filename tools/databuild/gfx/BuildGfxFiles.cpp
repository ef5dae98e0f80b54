// Contents of gfx.jvd: every picture of the game and the font.
#include "tools/databuild/DataFile.h"
#include "tools/databuild/gfx/AtlasArt.h"
#include "tools/databuild/gfx/FontArt.h"
#include "tools/databuild/gfx/FrameArt.h"
#include "tools/databuild/gfx/Image.h"
#include "tools/databuild/gfx/ScreenArt.h"

namespace databuild {

namespace {
constexpr int kJpegQuality = 92;
// The intro logo fills the whole screen, enlarged, over a dark gradient where blocks of a
// lower quality would show.
constexpr int kLogoJpegQuality = 98;
}

std::vector<DataFile> BuildGfxFiles() {
    std::vector<DataFile> files;
    files.push_back({"texpack_face.tga", EncodeTga32(BuildAtlas())});
    const FontArt font = BuildFont();
    files.push_back({"font.tga", EncodeTga32(font.image)});
    files.push_back({"fontdata.dat", EncodeFontMetrics(font.metrics)});
    files.push_back({"mousecursor.tga", EncodeTga32(DrawCursor())});
    files.push_back({"qel_logo.jpg", EncodeJpeg(DrawIntroLogo(), kLogoJpegQuality)});
    files.push_back({"logga.tga", EncodeTga32(DrawTitle())});
    files.push_back({"stolpar.tga", EncodeTga32(DrawFrame())});
    files.push_back({"dark.tga", EncodeTga32(DrawDarkPanel())});
    files.push_back({"bakgrund.jpg", EncodeJpeg(DrawBackground(), kJpegQuality)});
    return files;
}

}  // namespace databuild
