// The whole-file writers on Windows: CREATE_NEW temporaries, ReplaceFileW and write-through moves.
#include <windows.h>

#include <filesystem>
#include <string>

#include "utf8_path.h"
#include "whole_file.h"
#include "whole_file_win32.h"

namespace {

std::string SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text(buffer ? buffer : L"", length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty()) return "error " + std::to_string(code);
    return Utf8OfWide(text);
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool Close() {
        if (!Valid()) return true;
        const bool closed = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

std::wstring TemporaryBeside(const std::wstring& target, unsigned attempt, const wchar_t* start = L".loopset-save-") {
    const std::filesystem::path folder = FolderOf(target);
    const std::wstring name = start + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(attempt);
    return (folder / name).wstring();
}

// CREATE_NEW: never a file that is already there, whoever put it there.
HANDLE CreateTemporary(const std::wstring& target, std::wstring& temporary) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryBeside(target, attempt);
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& text, std::string& error) {
    const auto fail = [&](const std::string& what) {
        error = path + ": " + what;
        return false;
    };
    const std::wstring wide = PathOf(path).wstring();
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail("is a folder, not a file");
    Handle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return fail("cannot be read: " + SystemText(GetLastError()));
    std::string content;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr))
            return fail("cannot be read: " + SystemText(GetLastError()));
        if (got == 0) break;
        content.append(buffer, got);
        if (content.size() > limit) return fail("too large for a configuration");
    }
    text = std::move(content);
    return true;
}

namespace {

ReplaceCall replaceCall = ReplaceFileW;

constexpr ULONGLONG HoldWaitedOut = 2000;  // milliseconds
constexpr DWORD HoldLookedAtEvery = 50;

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A virus scanner or the search indexer opens a file for a moment after it is written (the new
// one) or replaced (the old one); until it lets go, renaming or removing the file fails so.
bool HeldByAnother(DWORD code) {
    return code == ERROR_SHARING_VIOLATION || code == ERROR_ACCESS_DENIED || code == ERROR_LOCK_VIOLATION;
}

// Calls `step` again while it fails in a way `held` takes for a file held by another program, for
// up to HoldWaitedOut; the last failure's code stays GetLastError's.
template <typename Step, typename Held>
bool TriedWhileHeld(Step step, Held held) {
    const ULONGLONG giveUpAt = GetTickCount64() + HoldWaitedOut;
    while (!step()) {
        const DWORD code = GetLastError();
        if (!held(code) || GetTickCount64() >= giveUpAt) {
            SetLastError(code);
            return false;
        }
        Sleep(HoldLookedAtEvery);
    }
    return true;
}

bool MoveInto(const std::wstring& from, const std::wstring& to) {
    return TriedWhileHeld([&] { return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0; },
                          HeldByAnother);
}

// Removes a file of this writer's own: a new one that did not go in, an old one replaced.
void Remove(const std::wstring& path) {
    TriedWhileHeld([&] { return DeleteFileW(path.c_str()) != 0; }, HeldByAnother);
}

// ReplaceFileW, tried again while a file is held and both are still under their own names (as it
// leaves them when it fails before it moved either; ERROR_UNABLE_TO_REMOVE_REPLACED is how it
// says that the old one is held).
bool Replace(const std::wstring& target, const std::wstring& temporary, const std::wstring& backup) {
    const auto held = [&](DWORD code) {
        return (HeldByAnother(code) || code == ERROR_UNABLE_TO_REMOVE_REPLACED) && Exists(target) &&
               Exists(temporary) && !Exists(backup);
    };
    return TriedWhileHeld(
        [&] {
            return replaceCall(target.c_str(), temporary.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                               nullptr, nullptr) != 0;
        },
        held);
}

// A name beside the target that nothing holds yet, for the old file while it is replaced.
std::wstring UnusedNameBeside(const std::wstring& target) {
    std::wstring name;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryBeside(target, attempt, L".loopset-old-");
        if (!Exists(name)) break;
    }
    return name;
}

// The rename of a file reaches the disk with its folder. A folder that cannot be flushed (FAT,
// some network shares, a failing disk) is left to the system: the file is in its place for every
// reader either way, and so saved.
void FlushFolderOf(const std::wstring& target) {
    Handle handle(CreateFileW(FolderOf(target).c_str(), FILE_ADD_FILE | SYNCHRONIZE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.Valid()) FlushFileBuffers(handle.get());
}

// What became of the two files when ReplaceFileW failed. Usually the old file is still in its
// place; but ReplaceFileW may have moved it to the backup name and then failed to move the new
// one in (ERROR_UNABLE_TO_MOVE_REPLACEMENT(_2)), on some systems removed it, or even have put the
// new one in before it failed. The old file is put back under the name; when it cannot be, the
// new one goes there, as a replacement would have it, and the old one is removed after it (one
// held for longer than a moment stays, the only copy of what it held). Only when neither file
// can take the name does the message say where each is kept.
struct AfterFailedReplace {
    bool newInPlace = false;
    std::string problem;
};

AfterFailedReplace SettleFailedReplace(const std::wstring& target, const std::wstring& temporary,
                                       const std::wstring& backup, DWORD code) {
    const std::string why = SystemText(code);
    if (Exists(target) && !Exists(temporary)) return {true, {}};
    if (Exists(target) || (Exists(backup) && MoveInto(backup, target))) {
        Remove(temporary);
        Remove(backup);  // a copy some systems make before they fail
        return {false, "the old file cannot be replaced: " + why};
    }
    if (MoveInto(temporary, target)) return {true, {}};
    std::string problem = "the old file cannot be replaced (" + why + "), and neither file could be put back: " +
                          "the new file is kept as " + Utf8Of(temporary);
    return {false, problem + (Exists(backup) ? ", the old one as " + Utf8Of(backup) : ", the old one is gone")};
}

NewFile SaveWhole(const std::string& path, const std::string& text, bool replace, std::string& error) {
    const auto fail = [&](const std::string& what, DWORD code) {
        error = path + ": cannot be saved: " + what + (code ? ": " + SystemText(code) : std::string());
        return NewFile::Failed;
    };
    const auto taken = [&] {
        fail("a file of that name exists", 0);
        return NewFile::NameTaken;
    };
    const std::wstring target = PathOf(path).wstring();
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && !replace) return taken();
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return fail("it is a folder", 0);
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
        return fail("the file is read-only (save it under another name)", 0);

    std::wstring temporary;
    Handle file(CreateTemporary(target, temporary));
    if (!file.Valid()) {
        const DWORD code = GetLastError();
        const std::string folder = Utf8Of(FolderOf(target));
        return fail("the folder " + folder + " does not take the new file's temporary copy", code);
    }

    DWORD written = 0;
    const bool wrote = WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                       written == text.size();
    DWORD code = wrote ? 0 : GetLastError();
    const bool flushed = wrote && FlushFileBuffers(file.get());
    if (wrote && !flushed) code = GetLastError();
    const bool closed = file.Close();
    if (!closed && !code) code = GetLastError();
    if (!wrote || !flushed || !closed) {
        Remove(temporary);
        return fail(!wrote ? "writing failed" : !flushed ? "the written file did not reach the disk"
                                                         : "closing the written file failed",
                    code);
    }
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (exists) {
        // ReplaceFileW keeps the old file's attributes and permissions. The old file goes to a
        // name of our own on the way, so that it can be found if the replacement fails.
        const std::wstring backup = UnusedNameBeside(target);
        if (!Replace(target, temporary, backup)) {
            const AfterFailedReplace after = SettleFailedReplace(target, temporary, backup, GetLastError());
            if (!after.newInPlace) {
                error = path + ": cannot be saved: " + after.problem;
                return NewFile::Failed;
            }
        }
        Remove(backup);
    } else if (!MoveInto(temporary, target)) {
        code = GetLastError();
        Remove(temporary);
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the name was taken meanwhile.
        if (!replace && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)) return taken();
        return fail("the new file cannot be put in place", code);
    }
    FlushFolderOf(target);
    return NewFile::Created;
}

}  // namespace

void SetReplaceCall(ReplaceCall call) { replaceCall = call ? call : ReplaceFileW; }

bool ReplaceFileWhole(const std::string& path, const std::string& text, std::string& error) {
    return SaveWhole(path, text, true, error) == NewFile::Created;
}

NewFile CreateFileWhole(const std::string& path, const std::string& text, std::string& error) {
    return SaveWhole(path, text, false, error);
}
