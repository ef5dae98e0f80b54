/*
 * Builds a zip archive in memory in one pass over the files. PackArchive writes each local header
 * and its data while recording name, checksum, size and offset in a Placed list, then replays that
 * list as the central directory and closes with the end record. PutCommon writes the fields both
 * headers share, so the two copies cannot disagree. Nothing is compressed, which is why one size
 * serves for both size fields.
 */
#include "tools/databuild/pack/ArchiveWriter.h"

#include <cctype>
#include <set>

#include "engine/core/Checksum.h"

namespace databuild {

namespace {

// Written low byte first, each signature begins with the letters PK.
constexpr uint32_t kLocalSignature = 0x04034B50u;
constexpr uint32_t kCentralSignature = 0x02014B50u;
constexpr uint32_t kEndSignature = 0x06054B50u;
constexpr uint16_t kVersion = 10;        // 1.0: stored entries only
constexpr size_t kMaxNameBytes = 254;    // the game's entry record holds 254 bytes

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

// The cast to unsigned char is required: tolower has undefined behaviour for negative char values.
std::string Lower(const std::string& s) {
    std::string r = s;
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// What the central directory needs to know about an entry already written; uOffset is where its
// local header starts.
struct Placed {
    std::string sName;
    uint32_t uCrc = 0;
    uint32_t uSize = 0;
    uint32_t uOffset = 0;
};

// Fields common to the local and the central header, from "version needed" on.
void PutCommon(std::vector<uint8_t>& out, const Placed& p) {
    Put16(out, kVersion);   // version needed to extract
    Put16(out, 0);          // flags: sizes are in the header
    Put16(out, 0);          // method: stored
    Put16(out, 0);          // time
    Put16(out, 0);          // date
    Put32(out, p.uCrc);
    Put32(out, p.uSize);    // compressed size
    Put32(out, p.uSize);    // uncompressed size
    Put16(out, static_cast<uint32_t>(p.sName.size()));
    Put16(out, 0);          // extra field length
}

}  // namespace

// Passing an earlier result as start continues the register over further bytes.
uint32_t Crc32Register(const std::vector<uint8_t>& bytes, uint32_t start) {
    uint32_t crc = start;
    for (uint8_t b : bytes) crc = Crc32Table[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// For an empty file the register stays 0xFFFFFFFF, so the result is 0.
uint32_t Crc32(const std::vector<uint8_t>& bytes) { return ~Crc32Register(bytes); }

// The contents of out are only meaningful when this returns true; a failure can leave a partial
// archive in it.
bool PackArchive(const std::vector<DataFile>& files, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    std::vector<Placed> placed;
    std::set<std::string> seen;
    for (const DataFile& f : files) {
        Placed p;
        p.sName = Lower(f.sName);
        if (p.sName.empty() || p.sName.size() > kMaxNameBytes) {
            error = "bad entry name '" + f.sName + "'";
            return false;
        }
        // Checked after lowering the case, so "Ball.png" and "ball.png" clash.
        if (!seen.insert(p.sName).second) {
            error = "duplicate entry '" + p.sName + "'";
            return false;
        }
        // 30 is the fixed part of a local header: 4 bytes of signature and 26 from PutCommon.
        // Testing before the casts below keeps size and offset within 32 bits.
        if (out.size() + 30 + p.sName.size() + f.vBytes.size() > 0xFFFFFFFFull) {
            error = "archive too large";
            return false;
        }
        p.uCrc = Crc32(f.vBytes);
        p.uSize = static_cast<uint32_t>(f.vBytes.size());
        // Must be read before the signature is appended, as it has to point at the header's first
        // byte.
        p.uOffset = static_cast<uint32_t>(out.size());
        Put32(out, kLocalSignature);
        PutCommon(out, p);
        out.insert(out.end(), p.sName.begin(), p.sName.end());
        out.insert(out.end(), f.vBytes.begin(), f.vBytes.end());
        placed.push_back(std::move(p));
    }

    const size_t centralStart = out.size();
    for (const Placed& p : placed) {
        Put32(out, kCentralSignature);
        Put16(out, kVersion);   // made by: MS-DOS, version 1.0
        PutCommon(out, p);
        Put16(out, 0);          // comment length
        Put16(out, 0);          // disk number
        Put16(out, 0);          // internal attributes
        Put32(out, 0);          // external attributes
        Put32(out, p.uOffset);
        out.insert(out.end(), p.sName.begin(), p.sName.end());
    }
    const size_t centralSize = out.size() - centralStart;
    // The end record holds the entry count in 16 bits and takes 22 bytes itself, so both limits
    // are tested before it is written.
    if (placed.size() > 0xFFFFu || out.size() + 22 > 0xFFFFFFFFull) {
        error = "archive too large";
        return false;
    }
    Put32(out, kEndSignature);
    Put16(out, 0);  // this disk
    Put16(out, 0);  // disk of the central directory
    // The count appears twice: entries on this disk, then entries in total, equal for a
    // single-disk archive.
    Put16(out, static_cast<uint32_t>(placed.size()));
    Put16(out, static_cast<uint32_t>(placed.size()));
    Put32(out, static_cast<uint32_t>(centralSize));
    Put32(out, static_cast<uint32_t>(centralStart));
    Put16(out, 0);  // comment length
    return true;
}

}  // namespace databuild
