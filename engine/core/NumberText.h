#pragma once
#include <string>

// Decimal text as a formatted text stream writes it; "" when the write fails.
std::string IntToString(const int& value);
// A 32-bit integer read as a formatted text stream reads it (leading blanks,
// optional sign, digits up to the first non-digit); 0 when none can be read or
// it does not fit.
int StringToInt(const std::string& text);
