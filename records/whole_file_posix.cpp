#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "ready_pages.h"
#include "utf8_path.h"
#include "whole_file.h"

namespace {

constexpr int MostLinksFollowed = 40;

std::string SystemText(int code) { return std::strerror(code); }

// The file a path finally names: symbolic links followed (a dangling one too, so that saving
// through it creates the file it points to).
bool FollowLinks(const std::filesystem::path& path, std::filesystem::path& target, int& code) {
    target = path;
    for (int hop = 0; hop < MostLinksFollowed; ++hop) {
        struct stat status {};
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            code = error.value();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    code = ELOOP;
    return false;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The rename itself reaches the disk only with the folder. A folder that cannot be opened for
// reading or synced (a failing disk or share, a file system that offers no sync of folders) is
// left to the system: the file is in its place for every reader either way, and so saved.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

class Save {
public:
    // `replace`: whether an existing file is replaced; otherwise its name counts as taken.
    Save(const std::string& path, bool replace, std::string& error)
        : path_(path), error_(error), replace_(replace) {}

    bool NameTaken() const { return nameTaken_; }

    bool Run(const std::string& text) {
        int code = 0;
        if (!FollowLinks(path_, target_, code)) return Fail("its symbolic link cannot be followed", code);
        folder_ = FolderOf(target_);
        if (!CheckTarget() || !MakeTemporary()) return false;
        const bool written = KeepOwnership() && Write(text);
        if (!written || !Close() || !Rename()) {
            unlink(temporary_.c_str());
            return false;
        }
        SyncFolder(folder_);
        return true;
    }

private:
    bool Fail(const std::string& what, int code) {
        error_ = path_ + ": cannot be saved: " + what + (code ? ": " + SystemText(code) : std::string());
        return false;
    }

    bool CheckTarget() {
        if (stat(target_.c_str(), &existing_) != 0) {
            if (errno != ENOENT) return Fail("its state cannot be read", errno);
            exists_ = false;
            return true;
        }
        if (!replace_) return TakenName();
        if (S_ISDIR(existing_.st_mode)) return Fail("it is a folder", 0);
        if (!S_ISREG(existing_.st_mode)) return Fail("it is not an ordinary file", 0);
        // Marked read-only (no write permission for anyone), or not writable by this user.
        if ((existing_.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(target_.c_str(), W_OK) != 0)
            return Fail("the file is read-only (save it under another name)", 0);
        exists_ = true;
        return true;
    }

    bool MakeTemporary() {
        // A short hidden name that never ends in the configuration's extension.
        std::string name = (folder_ / ".loopset-save-XXXXXX").string();
        const int fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return Fail("the folder " + folder_.string() + " does not take the new file's temporary copy", errno);
        fd_ = fd;
        temporary_ = name;
        return true;
    }

    bool KeepOwnership() {
        const mode_t mode = exists_ ? existing_.st_mode & 07777 : NewFileMode();
        if (fchmod(fd_, mode) != 0) return Fail("the file's permissions cannot be kept", errno);
        if (exists_ && fchown(fd_, existing_.st_uid, existing_.st_gid) != 0) {
            [[maybe_unused]] const int ignored = fchown(fd_, static_cast<uid_t>(-1), existing_.st_gid);
        }
        return true;
    }

    bool Write(const std::string& text) {
        if (!WriteAll(fd_, text)) return Fail("writing failed", errno);
        if (fsync(fd_) != 0) return Fail("the written file did not reach the disk", errno);
        return true;
    }

    bool Close() {
        const int result = close(fd_);
        fd_ = -1;
        return result == 0 || Fail("closing the written file failed", errno);
    }

    bool Rename() {
        if (!replace_) return MoveInAsNew();
        if (rename(temporary_.c_str(), target_.c_str()) != 0)
            return Fail(exists_ ? "the old file cannot be replaced" : "the new file cannot be put in place", errno);
        return true;
    }

    // A second link fails when the name exists, even if another process took it a moment ago;
    // folders without hard links (FAT) get a rename after one more look.
    bool MoveInAsNew() {
        if (link(temporary_.c_str(), target_.c_str()) == 0) {
            unlink(temporary_.c_str());
            return true;
        }
        if (errno == EEXIST) return TakenName();
        struct stat status {};
        if (lstat(target_.c_str(), &status) == 0) return TakenName();
        if (rename(temporary_.c_str(), target_.c_str()) != 0) return Fail("the new file cannot be put in place", errno);
        return true;
    }

    bool TakenName() {
        nameTaken_ = true;
        return Fail("a file of that name exists", 0);
    }

    const std::string& path_;
    std::string& error_;
    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::filesystem::path temporary_;
    struct stat existing_ {};
    bool exists_ = false;
    bool replace_;
    bool nameTaken_ = false;
    int fd_ = -1;
};

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& text, std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    // Opening never waits (a FIFO without a writer) nor makes a terminal this program's own.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return fail("cannot be read: " + SystemText(errno));
    struct stat status {};
    if (fstat(fd, &status) != 0) status = {};
    if (S_ISDIR(status.st_mode)) {
        close(fd);
        return fail("is a folder, not a file");
    }
    std::string content;
    // A regular file is read into the text itself, in one read when it can be: a cache of a
    // million records is hundreds of megabytes.
    std::size_t chunk = 16384;
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        const std::size_t expected = std::min(static_cast<std::size_t>(status.st_size), limit + 1);
        content.reserve(expected + chunk);
        MakePagesReady(content.data(), expected);
        chunk = std::max(chunk, expected);
    }
    for (;;) {
        const std::size_t at = content.size();
        content.resize(at + chunk);
        const ssize_t got = read(fd, content.data() + at, chunk);
        const int code = got < 0 ? errno : 0;
        content.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        chunk = 16384;
        if (code == EINTR) continue;
        if (code == EAGAIN) {
            // A pipe whose writer has not written yet (loopset-cli show <(...)).
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, -1);
            continue;
        }
        if (got < 0) {
            close(fd);
            return fail("cannot be read: " + SystemText(code));
        }
        if (got == 0) break;
        if (content.size() > limit) {
            close(fd);
            return fail("too large for a configuration");
        }
    }
    close(fd);
    text = std::move(content);
    return true;
}

bool ReplaceFileWhole(const std::string& path, const std::string& text, std::string& error) {
    return Save(path, true, error).Run(text);
}

NewFile CreateFileWhole(const std::string& path, const std::string& text, std::string& error) {
    Save save(path, false, error);
    if (save.Run(text)) return NewFile::Created;
    return save.NameTaken() ? NewFile::NameTaken : NewFile::Failed;
}
