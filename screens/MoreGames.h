#pragma once
// The "More games" web addresses, one per language, set when the game is built and
// kept in the program only as scrambled word tables.

// The key the addresses are scrambled with; the main menu passes it to the getters.
inline constexpr const char* MORE_GAMES_KEY = "Zorlith-MoreGames-20";

// The address, or null when the build has none or the stored table fails its
// integrity tests. The text lives in one buffer shared by both getters and stays
// valid until the next call of either.
const char* GetMoreGamesAddressSwedish(const char* key);
const char* GetMoreGamesAddressEnglish(const char* key);
