#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/files/CFile.h"

// A file on disk, or a window on one (an archive entry). A file opened to be
// written from scratch is written beside its target and replaces it only when it is
// closed with every write done, so an interrupted save keeps the previous file.
class CFileStream : public CFile {
public:
    CFileStream() = default;
    ~CFileStream() override;
    CFileStream(const CFileStream&) = delete;
    CFileStream& operator=(const CFileStream&) = delete;

    void Close() override;
    bool IsEof() override { return bEof; }
    int Tell() override;
    bool IsValid() override { return true; }
    bool Open(const char* path, int mode) override;
    bool Read(void* buffer, int count) override;
    bool ReadFloat(float* value) override;
    bool ReadInt(int* value) override;
    bool ReadLine(char* buffer, int size) override;
    bool ReadWord(char* buffer, int size) override;
    void Rewind() override;
    void Skip(int count) override;
    void SetSize(int size) override;
    void SetBaseOffset(int offset) override;
    int GetSize() override;
    bool Write(const void* buffer, int count) override;

private:
    bool HasError() const { return bEof || bFail || bBad; }
    bool Seek(long long offset, int whence);
    int NextByte();  // -1 at the end, which sets the end-of-file bit

    FILE* pStream = nullptr;
    bool bEof = false;
    bool bFail = false;
    bool bBad = false;
    uint8_t bSizeKnown = 0;
    int32_t iSize = 0;
    int32_t iBaseOffset = 0;
    bool bWindowed = false;     // reads stop at iBaseOffset + iSize
    std::string sTarget;        // file to replace on a successful close
    std::string sReplacement;   // where the new contents are written meanwhile
};
