#pragma once
// An open file of the virtual file system: a whole file in a folder, or one entry
// of an archive seen through a window on the archive file.

enum FileMode {
    FILEMODE_READ = 0,    // reading; the file must exist
    FILEMODE_WRITE = 1,   // writing; creates or empties
    FILEMODE_APPEND = 2,  // writing at the end; creates when missing
    FILEMODE_CREATE = 3,  // writing; creates or empties
};

class CFile {
public:
    virtual ~CFile() = default;
    virtual void Close() = 0;
    virtual bool IsEof() = 0;
    virtual int Tell() = 0;
    virtual bool IsValid() = 0;
    virtual bool Open(const char* path, int mode) = 0;
    virtual bool Read(void* buffer, int count) = 0;
    virtual bool ReadFloat(float* value) = 0;
    virtual bool ReadInt(int* value) = 0;
    virtual bool ReadLine(char* buffer, int size) = 0;
    virtual bool ReadWord(char* buffer, int size) = 0;
    virtual void Rewind() = 0;
    virtual void Skip(int count) = 0;
    virtual void SetSize(int size) = 0;
    virtual void SetBaseOffset(int offset) = 0;
    virtual int GetSize() = 0;
    virtual bool Write(const void* buffer, int count) = 0;
};
