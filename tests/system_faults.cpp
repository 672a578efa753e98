#include "system_faults.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <mutex>

namespace {

std::atomic<int> folderSyncError{0};
std::atomic<int> listingError{0};
std::atomic<int> listingEntriesLeft{0};
std::atomic<int> renameError{0};

// The file RemoveAtOpen watches; opens come from every thread of the program, until its very end.
struct WatchedFile {
    std::mutex guard;
    std::string path;
    int opensBefore = 0;
};

WatchedFile& Watched() {
    // Never deleted, so an open made while static objects are being destroyed still finds a live
    // mutex.
    static WatchedFile* const watched = new WatchedFile;
    return *watched;
}

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

namespace system_faults {

void FailFolderSync(int error) { folderSyncError = error; }

void FailListingAfter(int entries, int error) {
    // The count goes in before the error that arms it, so a reader on another thread cannot meet
    // the new error with an old count.
    listingEntriesLeft = entries;
    listingError = error;
}

void FailRename(int error) { renameError = error; }

void RemoveAtOpen(const std::string& path, int opensBefore) {
    WatchedFile& watched = Watched();
    const std::lock_guard lock(watched.guard);
    watched.path = path;
    watched.opensBefore = opensBefore;
}

void Clear() {
    folderSyncError = 0;
    listingError = 0;
    renameError = 0;
    RemoveAtOpen({}, 0);
}

}  // namespace system_faults

extern "C" int fsync(int fd) {
    static const auto real = Next<int (*)(int)>("fsync");
    struct stat status {};
    if (const int error = folderSyncError; error && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        errno = error;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    if (const int error = renameError) {
        errno = error;
        return -1;
    }
    return real(from, to);
}

extern "C" dirent* readdir(DIR* folder) {
    static const auto real = Next<dirent* (*)(DIR*)>("readdir");
    // With 2 entries, the calls see 2 and 1 and pass; the third sees 0 and fails, as do later
    // ones, the count going negative.
    if (const int error = listingError; error && listingEntriesLeft-- <= 0) {
        errno = error;
        return nullptr;
    }
    return real(folder);
}

extern "C" int open(const char* path, int flags, ...) {
    static const auto real = Next<int (*)(const char*, int, ...)>("open");
    mode_t mode = 0;
    // O_TMPFILE shares bits with O_DIRECTORY, so the whole mask is compared; reading a mode the
    // caller did not pass would be undefined.
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    {
        WatchedFile& watched = Watched();
        const std::lock_guard lock(watched.guard);
        // With opensBefore 1, the first open sees 1 and the second sees 0 and unlinks. The path
        // must match as spelled.
        if (!watched.path.empty() && watched.path == path && watched.opensBefore-- == 0) {
            unlink(path);
            watched.path.clear();
        }
    }
    return real(path, flags, mode);
}
