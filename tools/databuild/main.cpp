// zorlith_databuild DATA_DIR HEADER: makes gfx.jvd, sound.jvd and levels.jvd in
// DATA_DIR and writes HEADER with each archive's CRC-32 register for the start-up check.
// Files whose bytes did not change are left untouched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/databuild/DataFile.h"
#include "tools/databuild/pack/ArchiveWriter.h"

namespace {

// Compares with the file on disk first and returns true without writing when the bytes match,
// which keeps its modification time. Otherwise the bytes go to a temporary file beside the target,
// which is then renamed over it, so the old content stays in place until the new file is written.
bool WriteIfChanged(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    {
        // The inner scope closes the reader before the rename; Windows can refuse to replace a
        // file that is still open.
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (old == bytes) return true;
        }
    }
    std::error_code ec;
    // The result is not examined here: if the directory is missing, opening the temporary file
    // fails and is reported below.
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path tmp = path.string() + ".tmp";
    {
        // Leaving this scope flushes and closes the stream, which must happen before the rename.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "databuild: cannot write %s\n", tmp.string().c_str());
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "databuild: cannot replace %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// The longest result is 11 characters plus the terminator, so it fits the buffer; 0x1A becomes
// 0x0000001Au.
std::string Hex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08Xu", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR CHECKSUM_HEADER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dataDir = argv[1];
    // One row per archive: output file, constant name in the header, and the builder that supplies
    // its entries. uCrc is filled in by the loop below.
    struct Archive {
        const char* szFile;
        const char* szConstant;
        std::vector<databuild::DataFile> (*build)();
        uint32_t uCrc = 0;
    } archives[] = {
        {"gfx.jvd", "kGfxArchiveCrc", databuild::BuildGfxFiles},
        {"sound.jvd", "kSoundArchiveCrc", databuild::BuildSoundFiles},
        {"levels.jvd", "kLevelsArchiveCrc", databuild::BuildLevelFiles},
    };
    // The first failure ends the run with 1, before the header is written, so the header is only
    // produced once all archives have succeeded.
    for (Archive& a : archives) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!databuild::PackArchive(a.build(), bytes, error)) {
            std::fprintf(stderr, "databuild: %s: %s\n", a.szFile, error.c_str());
            return 1;
        }
        // Taken over the whole archive, its headers and directory included, not over the packed
        // files alone.
        a.uCrc = databuild::Crc32Register(bytes);
        if (!WriteIfChanged(dataDir / a.szFile, bytes)) return 1;
    }

    std::string header =
        "// Written by the data builder: the CRC-32 register (started at 0xFFFFFFFF, not\n"
        "// complemented) of each shipped archive, checked at start-up.\n"
        "#pragma once\n#include <cstdint>\n\n";
    for (const Archive& a : archives)
        header += "inline constexpr uint32_t " + std::string(a.szConstant) + " = " + Hex(a.uCrc) + ";\n";
    if (!WriteIfChanged(argv[2], std::vector<uint8_t>(header.begin(), header.end()))) return 1;
    return 0;
}
