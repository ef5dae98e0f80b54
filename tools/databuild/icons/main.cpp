// zorlith_icons DIR: draws the game's icon into DIR/hicolor/<n>x<n>/apps/zorlith.png for
// every installed size.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/databuild/icons/GameIcon.h"

// Returns 2 for a wrong argument count and 1 at the first icon that fails; icons written before it
// stay on disk.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ICON_DIR\n", argv[0]);
        return 2;
    }
    for (int size : databuild::kIconSizes) {
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor" / dims / "apps";
        // With an error code create_directories does not throw; a folder that could not be made
        // shows up as a failed write below.
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::string error;
        if (!databuild::WriteGameIcon(size, (folder / "zorlith.png").string(), error)) {
            std::fprintf(stderr, "icons: %s: %s\n", (folder / "zorlith.png").string().c_str(), error.c_str());
            return 1;
        }
    }
    return 0;
}
