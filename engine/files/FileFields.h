/*
 * Numbers are built from and split into single bytes by shifting, and the signed and float forms
 * pass through the unsigned ones, so the byte order is settled in the 16-bit and 32-bit unsigned
 * functions alone. The file functions move a whole field in one CFile call through a small local
 * buffer. Get and Put check no length: the caller must supply 2 or 4 accessible bytes.
 */
#pragma once
// Little-endian fields, independent of the host's byte order and struct layout: the
// one set every file reader and writer of the game goes through. Get/Put work on
// bytes already in memory; Read/Write go through an open CFile. A read that fails
// leaves the value untouched.
#include <cstdint>
#include <cstring>

#include "engine/files/CFile.h"

namespace filefields {

inline uint16_t GetU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline int16_t GetI16(const unsigned char* p) { return static_cast<int16_t>(GetU16(p)); }
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit. Bytes 78 56 34 12 give 0x12345678.
inline uint32_t GetU32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t GetI32(const unsigned char* p) { return static_cast<int32_t>(GetU32(p)); }
// The bit pattern is copied, not converted: 0x3F800000 becomes 1.0f.
inline float GetFloat(const unsigned char* p) {
    const uint32_t bits = GetU32(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

inline void PutU16(unsigned char* p, uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
inline void PutU32(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}
inline void PutI32(unsigned char* p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline void PutFloat(unsigned char* p, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(p, bits);
}

inline bool WriteU8(CFile* file, uint8_t value) { return file->Write(&value, 1); }
inline bool WriteU32(CFile* file, uint32_t value) {
    unsigned char bytes[4];
    PutU32(bytes, value);
    return file->Write(bytes, 4);
}
inline bool WriteI32(CFile* file, int32_t value) { return WriteU32(file, static_cast<uint32_t>(value)); }
inline bool WriteFloat(CFile* file, float value) {
    unsigned char bytes[4];
    PutFloat(bytes, value);
    return file->Write(bytes, 4);
}

inline bool ReadU8(CFile* file, uint8_t* value) {
    unsigned char byte;
    if (!file->Read(&byte, 1)) return false;
    *value = byte;
    return true;
}
inline bool ReadU32(CFile* file, uint32_t* value) {
    unsigned char bytes[4];
    if (!file->Read(bytes, 4)) return false;
    *value = GetU32(bytes);
    return true;
}
// Goes through a local, so the caller's value changes only after all four bytes arrived.
inline bool ReadI32(CFile* file, int32_t* value) {
    uint32_t raw;
    if (!ReadU32(file, &raw)) return false;
    *value = static_cast<int32_t>(raw);
    return true;
}
inline bool ReadFloat(CFile* file, float* value) {
    unsigned char bytes[4];
    if (!file->Read(bytes, 4)) return false;
    *value = GetFloat(bytes);
    return true;
}

}  // namespace filefields
