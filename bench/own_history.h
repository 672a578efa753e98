// A history, a cache, a home and data folder (where practice records go) and a settings folder of
// a benchmark's own: what it keeps or remembers goes to a fresh folder under the temporary folder,
// never to the user's, and is removed at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class OwnHistoryFolder {
public:
    explicit OwnHistoryFolder(const std::string& program)
        : folder_(std::filesystem::temp_directory_path() / ("loopset-" + program + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        setenv("LOOPSET_HISTORY_DIR", (folder_ / "history").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder_ / "cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        setenv("HOME", (folder_ / "home").c_str(), 1);
    }
    ~OwnHistoryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    OwnHistoryFolder(const OwnHistoryFolder&) = delete;
    OwnHistoryFolder& operator=(const OwnHistoryFolder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};
