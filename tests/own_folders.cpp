// Every test program keeps what it writes in folders of its own, whoever starts it (ctest, a
// developer, a script): before main runs, the variables that name the home folder, the XDG data,
// config, state and cache folders, the history folder and (on Windows) the profile and
// application data folders point into a fresh folder made for this run, removed again when the
// program ends. So no record, cache, setting or memory of Qt's or of a file dialog reaches the
// user's own. A test that wants other folders sets the variables itself, after this.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "history_folder.h"

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

long ThisProcess() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

void SetVariable(const char* name, const fs::path& value) {
#ifdef _WIN32
    const std::wstring wide(name, name + std::char_traits<char>::length(name));
    _wputenv_s(wide.c_str(), value.wstring().c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

[[noreturn]] void Stop(const std::string& why) {
    std::fprintf(stderr, "test program: %s; nothing is run rather than touching the user's folders\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(70);
}

// A folder that did not exist before, only for this user: mkdir is atomic, so a name another
// program took is never shared.
fs::path FreshFolder() {
    std::error_code error;
    const fs::path temporary = fs::temp_directory_path(error);
    if (error) Stop("no temporary folder (" + error.message() + ")");
    std::mt19937_64 draw(std::random_device{}() ^ static_cast<unsigned long long>(ThisProcess()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            temporary / ("loopset-tests-" + std::to_string(ThisProcess()) + "-" + std::to_string(draw() % 1000000000));
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, error);
            return folder;
        }
        if (error) Stop("cannot make a folder in the temporary folder (" + error.message() + ")");
    }
    Stop("no free folder name in the temporary folder");
}

class OwnFolders {
public:
    OwnFolders() : folder_(FreshFolder()), owner_(ThisProcess()) {
        const fs::path home = folder_ / "home";
        SetVariable("HOME", home);
        SetVariable("XDG_DATA_HOME", home / ".local" / "share");
        SetVariable("XDG_CONFIG_HOME", home / ".config");
        SetVariable("XDG_STATE_HOME", home / ".local" / "state");
        SetVariable("XDG_CACHE_HOME", home / ".cache");
#ifdef _WIN32
        // The history's data and cache folders (practice records, the cache) follow
        // LOCALAPPDATA; Qt's and the shell's own known folders stay in the profile (under Wine
        // the test prefix's).
        SetVariable("USERPROFILE", home);
        SetVariable("APPDATA", home / "AppData" / "Roaming");
        SetVariable("LOCALAPPDATA", home / "AppData" / "Local");
#endif
        SetVariable(HistoryFolderVariable, folder_ / "history");
        std::error_code error;
        fs::create_directories(home, error);
        if (error) Stop("cannot make its home folder (" + error.message() + ")");
    }
    ~OwnFolders() {
        // A child that a test forked ends with the parent's copy of this object: the folder is
        // the parent's to remove.
        if (ThisProcess() != owner_) return;
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    fs::path folder_;
    long owner_;
};

// Made while the program starts, before main, a test framework or a QApplication reads any of
// the variables.
const OwnFolders ownFolders;

}  // namespace
