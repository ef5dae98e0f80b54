/*
 * Keeps one position over a byte vector, shared by reading, skipping and writing. It never passes
 * the vector's size, so the subtraction in Read cannot wrap.
 */
#include "engine/files/CMemoryFile.h"

#include <algorithm>
#include <cstring>

bool CMemoryFile::Read(void* buffer, int count)
{
    if (count < 0 || bEof)
        return false;
    const size_t wanted = static_cast<size_t>(count);
    // A read past the end takes nothing, so a cut-off field keeps its old value.
    if (vData.size() - iPos < wanted) {
        bEof = true;
        return false;
    }
    if (wanted)
        std::memcpy(buffer, vData.data() + iPos, wanted);
    iPos += wanted;
    return true;
}

void CMemoryFile::Skip(int count)
{
    // A negative count moves nothing, and a skip past the end stops there without setting bEof.
    iPos = std::min(vData.size(), iPos + static_cast<size_t>(std::max(count, 0)));
}

bool CMemoryFile::Write(const void* buffer, int count)
{
    if (count < 0)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (iPos == vData.size()) {
        vData.insert(vData.end(), bytes, bytes + count);
    } else {
        // Overwrites in place and grows only as needed: 10 bytes, position 8 and count 4 give 12.
        vData.resize(std::max(vData.size(), iPos + static_cast<size_t>(count)));
        std::memcpy(vData.data() + iPos, bytes, static_cast<size_t>(count));
    }
    iPos += static_cast<size_t>(count);
    return true;
}
