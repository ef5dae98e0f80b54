#pragma once
// Starting other programs without a shell in between.

namespace platform::system {

// Starts `program` (looked up in PATH) with the single argument `argument`, passed
// as one argument vector entry: no shell ever parses it. Does not wait for the
// program. False when it could not be started.
bool SpawnDetached(const char* program, const char* argument);

// Opens a document or web address with the desktop's default handler (xdg-open).
bool OpenDocument(const char* text);

}  // namespace platform::system
