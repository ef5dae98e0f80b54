// Mounts arbitrary bytes as an archive and reads every entry it lists.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/CLog.h"
#include "engine/files/CFile.h"
#include "engine/files/CFileSystemZip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once per process, with the process ID keeping parallel runs apart. The exit handler
    // must be captureless to convert to a function pointer, so it rebuilds the name; both
    // spellings have to match.
    static const std::string path = [] {
        CLog::Instance()->SetEnabled(false);
        std::atexit([] { std::remove(("/tmp/zl_fuzz_archive_" + std::to_string(::getpid()) + ".jvd").c_str()); });
        return "/tmp/zl_fuzz_archive_" + std::to_string(::getpid()) + ".jvd";
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CFileSystemZip zip;
    if (zip.Mount(path)) {
        char buffer[4096];
        for (const auto& entry : zip.GetEntries()) {
            CFile* file = zip.Open(entry->szName, FILEMODE_READ);
            if (!file)
                continue;
            int left = file->GetSize();
            // A zero or negative size skips the loop. A size of 10000 is read as 4096, 4096 and
            // 1808 bytes, and a failed read ends this entry only.
            while (left > 0) {
                int chunk = left < static_cast<int>(sizeof buffer) ? left : static_cast<int>(sizeof buffer);
                if (!file->Read(buffer, chunk))
                    break;
                left -= chunk;
            }
            // The caller owns the opened file and deletes it before the archive is unmounted.
            delete file;
        }
        zip.Unmount();
    }
    return 0;
}
