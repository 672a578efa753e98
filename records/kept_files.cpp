#include "kept_files.h"

#include <filesystem>
#include <system_error>

#include "configuration_file.h"
#include "configuration_history.h"
#include "history_folder.h"
#include "utf8_path.h"
#include "whole_file.h"

namespace {

// The same folder however its path is written: absolute, without "." or "..", and when it
// exists, through its links.
std::filesystem::path Resolved(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) absolute = folder;
    const std::filesystem::path real = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute : real).lexically_normal();
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    return Resolved(a) == Resolved(b);
}

// The file a path finally names: symbolic links followed, as a save follows them.
std::filesystem::path FileALinkLeadsTo(std::filesystem::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)) || error) return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// A file whose heading says what happened to it ("# history: loaded").
bool IsKeptRecord(const std::string& path) {
    std::string text, ignored;
    if (!ReadWholeFile(path, LargestConfigurationFile, text, ignored)) return false;
    const KeptConfiguration kept = KeptConfigurationFromText(text, path);
    return kept.readable && !kept.event.empty();
}

}  // namespace

std::vector<std::string> HistoryFolders(const std::string& folderInUse) {
    std::vector<std::string> folders;
    if (!folderInUse.empty()) folders.push_back(folderInUse);
    folders.push_back(DefaultHistoryFolder());
    if (PracticeHistoryFolder() != folders.back()) folders.push_back(PracticeHistoryFolder());
    return folders;
}

bool IsHistoryFolder(const std::string& folder, const std::vector<std::string>& historyFolders) {
    const std::filesystem::path path = PathOf(folder.empty() ? "." : folder);
    for (const std::string& history : historyFolders)
        if (!history.empty() && SameFolder(path, PathOf(history))) return true;
    return false;
}

KeptFileCheck CheckNotKept(const std::string& path, const std::vector<std::string>& historyFolders) {
    // The file a save writes: through a link, the one it leads to (a dangling one too).
    const std::string written = Utf8Of(FileALinkLeadsTo(PathOf(path)));
    for (const std::string& target : {path, written}) {
        const std::string folder = Utf8Of(PathOf(target).parent_path());
        for (const std::string& history : historyFolders)
            if (!history.empty() && IsHistoryFolder(folder, {history})) return {true, history};
    }
    if (IsKeptRecord(written)) return {true, {}};
    return {};
}
