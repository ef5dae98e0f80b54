#pragma once
#include <cstddef>

// The allocation service for image pixel buffers.
class CMemory {
public:
    static CMemory* Instance();

    // A new block of `bytes` bytes; null when the allocator has none.
    void* Alloc(size_t bytes);
    // Releases a block from Alloc; null is ignored.
    void Free(void* block);

    CMemory() = default;
    CMemory(const CMemory&) = delete;
    CMemory& operator=(const CMemory&) = delete;
};
