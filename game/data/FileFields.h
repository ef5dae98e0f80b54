#pragma once
#include <cstdint>
#include <cstring>

#include "engine/files/CFile.h"

// Little-endian field reads and writes through CFile, independent of the host's
// byte order and struct layout. A read that fails leaves the value untouched.
namespace filefields {

inline bool WriteU32(CFile* file, uint32_t value) {
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    return file->Write(bytes, 4);
}
inline bool WriteI32(CFile* file, int32_t value) { return WriteU32(file, static_cast<uint32_t>(value)); }
inline bool WriteFloat(CFile* file, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteU32(file, bits);
}

inline bool ReadU32(CFile* file, uint32_t* value) {
    unsigned char bytes[4];
    if (!file->Read(bytes, 4)) return false;
    *value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}
inline bool ReadI32(CFile* file, int32_t* value) {
    uint32_t raw;
    if (!ReadU32(file, &raw)) return false;
    *value = static_cast<int32_t>(raw);
    return true;
}
inline bool ReadFloat(CFile* file, float* value) {
    uint32_t raw;
    if (!ReadU32(file, &raw)) return false;
    std::memcpy(value, &raw, 4);
    return true;
}

}  // namespace filefields
