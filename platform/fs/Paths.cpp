/*
 * Turns names with either kind of slash and any letter case into paths that exist on disk where
 * possible. SplitPath cuts the name up, and ResolvePath rebuilds it from the left, searching a
 * folder's entries only when the exact name is missing. EscapesFolder judges the text alone and
 * never looks at the disk.
 */
#include "platform/fs/Paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>

#include "platform/fs/FileOps.h"

namespace platform::fs {

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool EntryExists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link counts as an exact match and keeps its name.
    return ::lstat(path.c_str(), &st) == 0;
}

// The name of an entry of folder `dir` equal to `part` ignoring ASCII case, or "".
std::string FindCaseVariant(const std::string& dir, const std::string& part)
{
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d)
        return {};
    while (dirent* e = ::readdir(d.get())) {
        // Unfinished replacement files are passed over, so a case-blind search cannot pick one up.
        if (::strcasecmp(e->d_name, part.c_str()) == 0 && !IsReplacementName(e->d_name))
            return e->d_name;
    }
    return {};
}

}  // namespace

std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (IsSeparator(c)) {
            // "a//./b" gives "a" and "b", while ".." is kept for the callers to handle.
            if (!current.empty() && current != ".")
                parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty() && current != ".")
        parts.push_back(current);
    return parts;
}

bool EscapesFolder(const std::string& name)
{
    if (!name.empty() && IsSeparator(name[0]))
        return true;
    // This also catches "c:save", which names a drive without any separator.
    if (name.size() >= 2 && name[1] == ':')
        return true;
    for (const std::string& part : SplitPath(name)) {
        if (part == "..")
            return true;
    }
    return false;
}

std::string ResolvePath(const std::string& path)
{
    const bool absolute = !path.empty() && IsSeparator(path[0]);
    std::string resolved;
    if (absolute)
        resolved.push_back('/');
    bool matching = true;  // once a part is missing, the parts below it cannot exist
    for (const std::string& part : SplitPath(path)) {
        std::string candidate = resolved + part;
        // With "data/maps" on disk, "Data\Maps\new.txt" becomes "data/maps/new.txt": two parts
        // take their variants, and the last is kept as given. ".." is passed through without a
        // lookup.
        if (matching && part != ".." && !EntryExists(candidate)) {
            std::string variant = FindCaseVariant(resolved, part);
            if (!variant.empty())
                candidate = resolved + variant;
            else
                matching = false;
        }
        resolved = candidate + "/";
    }
    // The size test keeps the root "/" from being trimmed to nothing.
    if (resolved.size() > 1 && resolved.back() == '/')
        resolved.pop_back();
    if (resolved.empty())
        resolved.push_back('.');
    return resolved;
}

}  // namespace platform::fs
