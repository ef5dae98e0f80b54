#pragma once

// Hands a text (a web address) to the desktop to open with its default program.
// Nothing is reported back. A null text does nothing.
void OpenWithShell(const char* text);
