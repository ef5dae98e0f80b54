#pragma once
// Helpers for the data builder's tests: a scratch folder, whole-file reads and the
// archives the build put into the data folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace toolstest {

using Bytes = std::vector<uint8_t>;

inline std::string BuiltArchive(const char* name)
{
    return std::string(ZL_BINARY_DIR) + "/zorlith_data/" + name;
}

inline Bytes ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Exit status of a shell command, its output thrown away.
inline int Run(const std::string& command)
{
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder under the system's temp folder, removed with the object.
class ScratchFolder : public testsupport::ScratchFolder {
public:
    ScratchFolder() : testsupport::ScratchFolder("zl_tools", FOLDER_ONLY) {}
    std::string File(const std::string& name) const { return (Path() / name).string(); }
};

}  // namespace toolstest
