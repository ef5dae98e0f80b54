#include "engine/files/CFileSystemZip.h"

#include <algorithm>
#include <cstring>

#include "engine/core/CLog.h"
#include "engine/files/CFileStream.h"
#include "engine/files/FileFields.h"

namespace {

constexpr uint32_t kSignatureZip = 0x04034B50;   // "PK\3\4"
constexpr uint32_t kSignatureOwn = 0x04034C51;   // "QL\3\4"
constexpr int kHeaderRest = 26;                  // header bytes after the signature

bool ReadSignature(CFile& file, uint32_t& signature)
{
    uint8_t bytes[4];
    if (!file.Read(bytes, 4))
        return false;
    signature = filefields::GetU32(bytes);
    return signature == kSignatureZip || signature == kSignatureOwn;
}

}  // namespace

bool CFileSystemZip::Mount(const std::string& path)
{
    sArchivePath = path;
    CLog::Instance()->Printf("CFileSystemZip Added, path: %s", path.c_str());

    CFileStream file;
    if (!file.Open(path.c_str(), FILEMODE_READ))
        return false;
    // Every size and offset in the headers is checked against the real length, so a
    // damaged archive cannot send the walk backwards or past its end.
    const long long length = file.GetSize();
    if (length < 0) {
        return true;
    }
    file.Rewind();

    long long headerStart = 0;
    uint32_t signature = 0;
    if (!ReadSignature(file, signature))
        return true;
    for (;;) {
        uint8_t header[kHeaderRest];
        if (!file.Read(header, kHeaderRest))
            break;
        const uint32_t size = filefields::GetU32(header + 14);
        const uint16_t nameLength = filefields::GetU16(header + 22);
        const uint16_t extraLength = filefields::GetU16(header + 24);
        const long long dataOffset = headerStart + 30 + nameLength + extraLength;
        if (nameLength < 255) {
            auto entry = std::make_unique<ZipEntry>();
            if (!file.Read(entry->szName, nameLength))
                break;
            entry->szName[nameLength] = '\0';
            entry->uSize = size;
            // An extra field cut off by the end of the file still lists the entry;
            // its data starts at the end and reads nothing.
            entry->uDataOffset = static_cast<uint32_t>(std::min(dataOffset, length));
            vEntries.push_back(std::move(entry));
        }
        if (dataOffset > length)
            break;
        // An entry whose data runs past the end stays listed; its reads stop at the
        // end of the file. Nothing can follow it.
        const long long next = dataOffset + size;
        if (next + 4 > length || next > 0x7FFFFFFF)
            break;
        file.Rewind();
        file.Skip(static_cast<int>(next));
        headerStart = next;
        if (!ReadSignature(file, signature))
            break;
    }
    return true;
}

bool CFileSystemZip::Exists(const std::string& name)
{
    for (const auto& entry : vEntries) {
        if (name == entry->szName)
            return true;
    }
    return false;
}

CFile* CFileSystemZip::Open(const std::string& name, int mode)
{
    if (mode != FILEMODE_READ)
        return nullptr;
    for (const auto& entry : vEntries) {
        if (name != entry->szName)
            continue;
        CFileStream* file = new CFileStream;
        if (!file->Open(sArchivePath.c_str(), FILEMODE_READ)) {
            delete file;
            continue;
        }
        // The window keeps reads inside the entry.
        file->SetSize(static_cast<int>(entry->uSize > 0x7FFFFFFF ? 0x7FFFFFFF : entry->uSize));
        file->SetBaseOffset(static_cast<int>(entry->uDataOffset));
        file->Rewind();
        return file;
    }
    return nullptr;
}
