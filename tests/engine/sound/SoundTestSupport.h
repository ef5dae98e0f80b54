/*
 * Gives sound tests a fixture and a builder for settings bytes. SetUp marks where the log ends,
 * then creates the scratch folder; later log queries look only past that mark. SoundConfig returns
 * bytes that a test can pass to WriteFile.
 */
#pragma once
// A scratch working folder mounted as the only file system, and access to the
// lines the log gained during a test.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CLog.h"
#include "engine/files/CFileManager.h"

#include "tests/support/ScratchFolder.h"
namespace soundtest {

class SoundFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made absolute before the scratch folder exists, so a later change of working directory
        // cannot redirect log reads.
        logPath = std::filesystem::current_path() / "log.dat";
        logStart = LogText().size();
        scratch.emplace("zl_sound");
        dir = scratch->Path();
        previous = scratch->Previous();
    }
    void TearDown() override { scratch.reset(); }

    static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadFile(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string LogText() const {
        // A log that cannot be opened reads as empty text, which makes the starting mark 0.
        std::ifstream in(logPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // What the log gained since the test started.
    std::string NewLog() const { return LogText().substr(logStart); }
    // The added newline ties the match to a line's end but not its start: "ready" also matches
    // "not ready".
    bool Logged(const std::string& line) const { return NewLog().find(line + "\n") != std::string::npos; }

    std::optional<testsupport::ScratchFolder> scratch;
    std::filesystem::path dir;
    std::filesystem::path previous;
    std::filesystem::path logPath;
    // A byte offset; if the log shrinks below it, substr throws std::out_of_range.
    size_t logStart = 0;
};

// The 10-byte settings file: switches, then music and effect volumes.
inline std::vector<uint8_t> SoundConfig(uint8_t effectsOn, uint8_t musicOn, int32_t music, int32_t effects) {
    std::vector<uint8_t> b = {effectsOn, musicOn};
    for (int32_t v : {music, effects}) {
        // Unsigned shifts give little-endian bytes: 300 becomes 2C 01 00 00, and -1 becomes four
        // FF bytes.
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8) b.push_back(static_cast<uint8_t>(u >> shift));
    }
    return b;
}

}  // namespace soundtest
