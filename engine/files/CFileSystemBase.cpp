/*
 * Looks for the fragment anywhere in the mounted path, case-sensitively; an empty one matches.
 */
#include "engine/files/CFileSystemBase.h"

bool CFileSystemBase::PathContains(const std::string& fragment)
{
    const std::string& path = MountedPath();
    if (fragment.size() > path.size())
        return false;
    return path.find(fragment) != std::string::npos;
}
