#pragma once
// A fresh folder under the system's temporary folder for one test: optionally made
// the working folder and mounted as the only file system, always removed afterwards
// with the previous working folder and mounts restored to none.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/CFileManager.h"

namespace testsupport {

class ScratchFolder {
public:
    enum Use {
        ENTER_AND_MOUNT,  // the working folder, mounted as "" (plain relative names)
        ENTER_ONLY,       // the working folder, nothing mounted
        MOUNT_PATH,       // mounted by its own path, the working folder left alone
        FOLDER_ONLY,      // neither mounted nor entered
    };

    explicit ScratchFolder(const std::string& tag = "zl", Use use = ENTER_AND_MOUNT) : eUse(use)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (tag + "_XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "no scratch folder";
            return;
        }
        path = pattern;
        if (eUse == ENTER_AND_MOUNT || eUse == ENTER_ONLY) {
            previous = std::filesystem::current_path();
            std::filesystem::current_path(path);
        }
        if (eUse == ENTER_AND_MOUNT || eUse == MOUNT_PATH) {
            CFileManager::Instance()->UnmountAll();
            CFileManager::Instance()->MountFileSystem(eUse == ENTER_AND_MOUNT ? "" : path.string() + "/");
        }
    }
    ~ScratchFolder()
    {
        if (eUse == ENTER_AND_MOUNT || eUse == MOUNT_PATH)
            CFileManager::Instance()->UnmountAll();
        if (!previous.empty())
            std::filesystem::current_path(previous);
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    const std::filesystem::path& Previous() const { return previous; }
    std::string operator/(const std::string& name) const { return (path / name).string(); }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) const
    {
        std::ifstream in(path / name, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path / name); }

private:
    Use eUse;
    std::filesystem::path path;
    std::filesystem::path previous;
};

}  // namespace testsupport
