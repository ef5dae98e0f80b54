// Hands arbitrary bytes to the picture loader as an entry of an archive, so every read
// goes through the archive's window on its file; another entry follows, so a read
// past the window's end would reach foreign bytes.
//
// Input: byte 0 picks the entry's name ("pic.tga" when the low bit is set, else
// "pic.jpg"), the rest is the entry.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CMemory.h"
#include "engine/files/CFileManager.h"
#include "engine/gfx/CImageLoader.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using fuzz::Check;

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A stored entry in the archive's local-header layout.
void AddEntry(std::vector<uint8_t>& archive, const std::string& name, const uint8_t* data, size_t size)
{
    Put32(archive, 0x04034B50);
    for (int i = 0; i < 5; ++i)
        Put16(archive, i == 0 ? 10 : 0);
    Put32(archive, 0);
    Put32(archive, static_cast<uint32_t>(size));
    Put32(archive, static_cast<uint32_t>(size));
    Put16(archive, static_cast<uint32_t>(name.size()));
    Put16(archive, 0);
    archive.insert(archive.end(), name.begin(), name.end());
    archive.insert(archive.end(), data, data + size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The archive is written into the scratch folder, and only the archive is mounted
    // while pictures are asked for.
    static const fuzz::ScratchFolder scratch("archive_picture");
    if (size < 1)
        return 0;

    std::vector<uint8_t> archive;
    AddEntry(archive, (data[0] & 1) ? "pic.tga" : "pic.jpg", data + 1, size - 1);
    const std::vector<uint8_t> foreign(4096, 0xFF);
    AddEntry(archive, "next.bin", foreign.data(), foreign.size());
    Put32(archive, 0x02014B50);
    archive.insert(archive.end(), 42, 0);
    scratch.Write("pictures.jvd", archive.data(), archive.size());

    CFileManager* files = CFileManager::Instance();
    files->UnmountAll();
    files->MountFileSystem(scratch.Path("pictures.jvd"));
    Check(files->GetFileSystemCount() == 1);
    CImage image;
    if (CImageLoader::Instance()->LoadImage("pic", image)) {
        Check(image.iWidth > 0 && image.iHeight > 0 && image.pPixels);
        const size_t bytes = static_cast<size_t>(image.iWidth) * image.iHeight * image.iBytesPerPixel;
        volatile uint8_t last = image.pPixels[bytes - 1];
        (void)last;
    }
    CMemory::Instance()->Free(image.pPixels);
    files->UnmountAll();
    return 0;
}
