#pragma once
// Typed text arrives as UTF-8; the game's text is Windows-1252 bytes.
#include <string>

namespace platform {

// The Windows-1252 byte of a code point; -1 when the code page has none.
int Cp1252FromCodePoint(unsigned codePoint);

// Every character of the UTF-8 text that the code page holds, as its byte;
// others, control characters and malformed sequences are dropped.
std::string Utf8ToCp1252(const char* utf8);

}  // namespace platform
