#include "history_folder.h"

#include "portable_data_folder.h"

#include <cstdlib>
#include <filesystem>

#include "utf8_path.h"

#ifdef _WIN32
#include <windows.h>
#include <shlobj.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// "/a/b/../c/" as "/a/c": the same folder always has the same text.
std::string Cleaned(const std::filesystem::path& path) {
    std::filesystem::path normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return Utf8Of(normal);
}

#ifdef _WIN32

std::string Environment(const char* name) {
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wide.c_str());
    return value ? Utf8OfWide(value) : std::string();
}

// The local application data folder, C:\Users\NAME\AppData\Local: %LOCALAPPDATA% when it holds
// a full path, else the shell's known folder (FOLDERID_LocalAppData). Windows sets the variable
// to that folder when the user logs on, so a user sees no difference; a program started with
// another (a test in folders of its own) keeps its data and cache there, as XDG's variables do on
// Linux.
std::filesystem::path LocalApplicationData() {
    if (const std::filesystem::path set = PathOf(Environment("LOCALAPPDATA")); set.is_absolute()) return set;
    PWSTR folder = nullptr;
    std::string utf8;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DONT_VERIFY, nullptr, &folder)))
        utf8 = Utf8OfWide(folder);
    CoTaskMemFree(folder);
    return PathOf(utf8);
}

std::filesystem::path GenericDataFolder() { return LocalApplicationData(); }
std::filesystem::path GenericCacheFolder() { return LocalApplicationData(); }

#else

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// $HOME, else the home the user database gives.
std::filesystem::path HomeFolder() {
    if (const std::string home = Environment("HOME"); !home.empty()) return PathOf(home);
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return PathOf(found->pw_dir);
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is to be
// ignored), else the given place under the home folder.
std::filesystem::path XdgFolder(const char* variable, const char* underHome) {
    const std::filesystem::path set = PathOf(Environment(variable));
    return set.is_absolute() ? set : HomeFolder() / underHome;
}

std::filesystem::path GenericDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path GenericCacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

#endif

}  // namespace

std::string DefaultHistoryFolder() {
    if (const std::string portable = PortableDataFolder(); !portable.empty())
        return Cleaned(PathOf(portable) / "history");
    // The generic location, not the application's own: the two editions and loopset-cli are
    // programs of different names that share one history.
    return Cleaned(GenericDataFolder() / "loopset" / "history");
}

std::string HistoryFolder(const std::string& chosen) {
    if (const std::string fromEnvironment = Environment(HistoryFolderVariable); !fromEnvironment.empty())
        return fromEnvironment;
    return chosen.empty() ? DefaultHistoryFolder() : chosen;
}

// The user's own folder, whichever folder the office's records go to (chosen in the window, by
// LOOPSET_HISTORY_DIR or by --history-dir).
std::string PracticeHistoryFolder() { return DefaultHistoryFolder(); }

std::string FolderForRecord(bool practice, const std::string& folderInUse) {
    if (folderInUse.empty()) return {};
    return practice ? PracticeHistoryFolder() : folderInUse;
}

std::string UserCacheFolder() { return Cleaned(GenericCacheFolder()); }

std::string HistoryCacheFolderOf(const std::string& portableFolder) {
    if (!portableFolder.empty()) return Cleaned(PathOf(portableFolder) / "history-cache");
    return Cleaned(GenericCacheFolder() / "loopset" / "history-cache");
}

std::string HistoryCacheFolder() { return HistoryCacheFolderOf(PortableDataFolder()); }
