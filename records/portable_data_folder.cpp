/*
 * Finds the data folder kept beside the running program, giving an empty string when there is none
 * or the platform is not Windows.
 */
#include "portable_data_folder.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "utf8_path.h"

namespace {

bool IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

}  // namespace

std::string PortableDataFolderOf(const std::string& programFolder) {
    const std::filesystem::path folder = PathOf(programFolder).lexically_normal();
    // For D:/app/local this looks in D:/app/local, then in D:/app. A trailing separator would
    // leave filename() empty and end the search after the first.
    for (const std::filesystem::path& beside : {folder, folder.parent_path()}) {
        if (beside.empty()) continue;
        if (const auto data = beside / PortableDataFolderName; IsFolder(data)) return Utf8Of(data);
        if (folder.filename() != "local") break;  // only the local edition looks one folder up
    }
    return {};
}

std::string PortableDataFolder() {
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer's size means the path was cut off, so 260 characters become
        // 520 and it is asked again.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return PortableDataFolderOf(Utf8Of(std::filesystem::path(path).parent_path()));
#else
    return {};
#endif
}
