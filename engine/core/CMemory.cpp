/*
 * Passes straight to malloc and free, so new blocks hold uninitialised bytes.
 */
#include "engine/core/CMemory.h"

#include <cstdlib>

CMemory* CMemory::Instance()
{
    static CMemory memory;
    return &memory;
}

void* CMemory::Alloc(size_t bytes)
{
    return std::malloc(bytes);
}

void CMemory::Free(void* block)
{
    std::free(block);
}
