#pragma once
// Path handling for the game's Windows-style names on a case-sensitive file system:
// both '\' and '/' separate parts, and every part is matched case-blind the way the
// game's file names were on Windows.
#include <string>
#include <vector>

namespace platform::fs {

// Splits a path into its parts; empty parts and "." parts are dropped.
std::vector<std::string> SplitPath(const std::string& path);

// True when the path starts at the root, names a drive ("c:") or has a ".." part:
// such a name could reach outside the folder it is joined to.
bool EscapesFolder(const std::string& name);

// Resolves a path part by part, each part matched case-blind when no exact match
// exists. Parts that match nothing are kept as given, so the result also names a
// file still to be created (reusing an existing case variant of every part that has one).
// A leading separator keeps the path absolute; otherwise it stays relative.
std::string ResolvePath(const std::string& path);

}  // namespace platform::fs
