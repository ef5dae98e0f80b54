#pragma once
// The game's desktop icon: three of the game's glossy balls stacked as on the board.
#include <string>

namespace databuild {

// The icon sizes installed into the hicolor theme, in pixels.
constexpr int kIconSizes[] = {48, 64, 128, 256};

// Draws the icon at `iSize` x `iSize` pixels and writes it as a PNG file.
bool WriteGameIcon(int iSize, const std::string& path, std::string& error);

}  // namespace databuild
