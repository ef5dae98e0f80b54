#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/files/CFile.h"

// A file held in memory: a whole file read in one go and taken apart field by field,
// or an image built field by field before it is written out in one piece.
class CMemoryFile : public CFile {
public:
    CMemoryFile() = default;
    explicit CMemoryFile(std::vector<uint8_t> bytes) : vData(std::move(bytes)) {}

    void Close() override {}
    bool IsEof() override { return bEof; }
    int Tell() override { return static_cast<int>(iPos); }
    bool IsValid() override { return true; }
    bool Open(const char*, int) override { return false; }
    bool Read(void* buffer, int count) override;
    bool ReadFloat(float*) override { return false; }
    bool ReadInt(int*) override { return false; }
    bool ReadLine(char*, int) override { return false; }
    bool ReadWord(char*, int) override { return false; }
    void Rewind() override { iPos = 0; bEof = false; }
    void Skip(int count) override;
    void SetSize(int) override {}
    void SetBaseOffset(int) override {}
    int GetSize() override { return static_cast<int>(vData.size()); }
    bool Write(const void* buffer, int count) override;

    const std::vector<uint8_t>& Bytes() const { return vData; }

private:
    std::vector<uint8_t> vData;
    size_t iPos = 0;
    bool bEof = false;
};
