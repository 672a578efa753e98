// The Windows file layer under Wine: a save whose replacement fails on the way leaves a whole
// file under the name and says where the other one is; a new file that cannot take its name says
// so; names outside the ANSI code page, for saved files and the history's folder; names that are
// not text.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>

#include "configuration_history.h"
#include "configuration_image.h"
#include "temporary_folder.h"
#include "utf8_path.h"
#include "whole_file.h"
#include "whole_file_win32.h"

namespace {

// A name outside the ANSI code page, as the local edition's users write them.
const std::string FileName = "Čakovec.loopset";

// What the stand-in for ReplaceFileW does before it fails with its code.
std::function<void(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup)> beforeFailing;
DWORD failure = 0;
HANDLE heldOpen = INVALID_HANDLE_VALUE;

BOOL WINAPI FailingReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    beforeFailing(replaced, replacement, backup);
    SetLastError(failure);
    return FALSE;
}

// The stand-in that fails `failuresLeft` times (AlwaysHeld: every time) with `failure`, as while a
// virus scanner holds a file, and then replaces.
constexpr int AlwaysHeld = -1;
int failuresLeft = 0;
int replaceCalls = 0;

BOOL WINAPI HeldThenReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
                            LPVOID reserved) {
    ++replaceCalls;
    if (failuresLeft == 0) return ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
    if (failuresLeft > 0) --failuresLeft;
    SetLastError(failure);
    return FALSE;
}

// Opens a file as a virus scanner does, so that no one may rename or remove it, and lets go of
// it a moment later on a thread of its own.
std::thread lettingGo;

void HoldForAMoment(const wchar_t* path) {
    const HANDLE held = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    lettingGo = std::thread([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CloseHandle(held);
    });
}

class WholeFileOnWindows : public TemporaryFolderTest {
protected:
    void TearDown() override {
        SetReplaceCall(nullptr);
        if (lettingGo.joinable()) lettingGo.join();
        if (heldOpen != INVALID_HANDLE_VALUE) CloseHandle(heldOpen);
        heldOpen = INVALID_HANDLE_VALUE;
        TemporaryFolderTest::TearDown();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(Utf8Of(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ReplaceFileW fails in each of the ways Windows documents; the old file may already be gone
// from its name. Whatever it did, a whole file is under the name afterwards, the message says
// what happened and where the other file is, and nothing else is left in the folder.
TEST_F(WholeFileOnWindows, AFailedReplacementLeavesAWholeFileUnderTheName) {
    const auto keepOld = [](const wchar_t*, const wchar_t*, const wchar_t*) {};
    const auto moveOldAway = [](const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
        MoveFileW(replaced, backup);
    };
    const auto removeOld = [](const wchar_t* replaced, const wchar_t*, const wchar_t*) { DeleteFileW(replaced); };
    const auto moveOldAwayAndHoldIt = [](const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
        MoveFileW(replaced, backup);
        heldOpen = CreateFileW(backup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    const auto moveOldAwayAndHoldItForAMoment = [](const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
        MoveFileW(replaced, backup);
        HoldForAMoment(backup);
    };
    const auto removeOldAndHoldNew = [](const wchar_t* replaced, const wchar_t* replacement, const wchar_t*) {
        DeleteFileW(replaced);
        HoldForAMoment(replacement);
    };
    const auto replaceAllTheSame = [](const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup) {
        ReplaceFileW(replaced, replacement, backup, 0, nullptr, nullptr);
    };
    const struct {
        const char* what;
        std::function<void(const wchar_t*, const wchar_t*, const wchar_t*)> replace;
        DWORD code;
        bool saved;
        const char* underTheName;
        const char* message;  // what the error says after "cannot be saved: "
        bool oldKeptBeside;
    } cases[] = {
        {"the old file could not be removed", keepOld, ERROR_UNABLE_TO_REMOVE_REPLACED, false, "old",
         "the old file cannot be replaced: ", false},
        {"the new file could not take the name", keepOld, ERROR_UNABLE_TO_MOVE_REPLACEMENT, false, "old",
         "the old file cannot be replaced: ", false},
        {"the old file was moved away, the new one not in", moveOldAway, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false,
         "old", "the old file cannot be replaced: ", false},
        {"the old file was removed, the new one not in", removeOld, ERROR_UNABLE_TO_MOVE_REPLACEMENT, true, "new", "",
         false},
        {"the old file was moved away and held for a moment", moveOldAwayAndHoldItForAMoment,
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false, "old", "the old file cannot be replaced: ", false},
        // The new file takes the name, as a replacement would have it; the old one, the only copy
        // of what it held, stays where it is held.
        {"the old file was moved away and cannot come back", moveOldAwayAndHoldIt, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         true, "new", "", true},
        {"the old file was removed, the new one held for a moment", removeOldAndHoldNew,
         ERROR_UNABLE_TO_MOVE_REPLACEMENT, true, "new", "", false},
        {"the new file went in, though the call failed", replaceAllTheSame, ERROR_INVALID_PARAMETER, true, "new", "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / PathOf(FileName);
        WriteText(file, "old");
        beforeFailing = c.replace;
        failure = c.code;
        SetReplaceCall(FailingReplace);

        std::string error;
        EXPECT_EQ(ReplaceFileWhole(Utf8Of(file), "new", error), c.saved) << error;
        if (lettingGo.joinable()) lettingGo.join();
        EXPECT_EQ(FileText(file), c.underTheName);
        if (!c.saved) {
            EXPECT_EQ(error.rfind(Utf8Of(file) + ": cannot be saved: " + c.message, 0), 0u) << error;
        }
        if (heldOpen != INVALID_HANDLE_VALUE) CloseHandle(heldOpen);
        heldOpen = INVALID_HANDLE_VALUE;
        const std::vector<std::string> names = Names();
        if (!c.oldKeptBeside) {
            EXPECT_EQ(names, std::vector<std::string>{FileName});
            continue;
        }
        ASSERT_EQ(names.size(), 2u);
        const std::filesystem::path kept = folder / PathOf(names[0] == FileName ? names[1] : names[0]);
        EXPECT_EQ(FileText(kept), "old");
    }
}

// A virus scanner or the search indexer holds the old or the new file for a moment after it is
// written: the replacement is tried again until it lets go. One held for longer than a moment,
// or one that fails otherwise, fails the save, with the old file under the name and nothing else
// in the folder.
TEST_F(WholeFileOnWindows, AReplacementHeldForAMomentIsTriedAgain) {
    const struct {
        DWORD code;
        int failures;
        bool saved;
        int calls;  // 0: more than one, as many as a moment takes
    } cases[] = {
        {ERROR_SHARING_VIOLATION, 3, true, 4},
        {ERROR_ACCESS_DENIED, 3, true, 4},
        {ERROR_LOCK_VIOLATION, 3, true, 4},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, 3, true, 4},
        {ERROR_SHARING_VIOLATION, AlwaysHeld, false, 0},
        {ERROR_INVALID_PARAMETER, AlwaysHeld, false, 1},
    };
    const std::filesystem::path file = folder / PathOf(FileName);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + std::to_string(c.failures));
        WriteText(file, "old");
        failure = c.code;
        failuresLeft = c.failures;
        replaceCalls = 0;
        SetReplaceCall(HeldThenReplace);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ReplaceFileWhole(Utf8Of(file), "new", error), c.saved) << error;
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(FileText(file), c.saved ? "new" : "old");
        EXPECT_EQ(Names(), std::vector<std::string>{FileName}) << "no temporary file is left";
        if (c.calls) {
            EXPECT_EQ(replaceCalls, c.calls);
        } else {
            EXPECT_GT(replaceCalls, 1);
            EXPECT_GE(took, std::chrono::seconds(1)) << "tried again for a moment";
            EXPECT_LT(took, std::chrono::seconds(10)) << "and then given up";
        }
        if (!c.saved) {
            EXPECT_EQ(error.rfind(Utf8Of(file) + ": cannot be saved: the old file cannot be replaced: ", 0), 0u) << error;
        }
    }

    // The system's own ReplaceFileW, while another program holds the old file.
    SetReplaceCall(nullptr);
    WriteText(file, "old");
    HoldForAMoment(file.c_str());
    std::string error;
    EXPECT_TRUE(ReplaceFileWhole(Utf8Of(file), "new", error)) << error;
    lettingGo.join();
    EXPECT_EQ(FileText(file), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{FileName});
}

TEST_F(WholeFileOnWindows, ANewFileThatCannotTakeItsNameSaysSo) {
    const std::filesystem::path file = folder / "site?.loopset";
    std::string error;
    EXPECT_EQ(CreateFileWhole(Utf8Of(file), "new", error), NewFile::Failed);
    EXPECT_NE(error.find(": cannot be saved: the new file cannot be put in place: "), std::string::npos) << error;
    EXPECT_EQ(error.find("old file"), std::string::npos) << "there is no old file: " << error;
    EXPECT_EQ(FilesInFolder(), 0u) << "the temporary copy is gone";

    error.clear();
    EXPECT_TRUE(ReplaceFileWhole(Utf8Of(folder / "replaced.loopset"), "first", error)) << error;
    EXPECT_TRUE(ReplaceFileWhole(Utf8Of(folder / "replaced.loopset"), "second", error)) << error;
    EXPECT_EQ(FileText(folder / "replaced.loopset"), "second");
    EXPECT_EQ(FilesInFolder(), 1u) << "the old file does not stay beside the new one";
}

// A history folder whose name holds letters outside the ANSI code page, made by the history.
TEST_F(WholeFileOnWindows, AHistoryFolderWithANonAsciiName) {
    const std::string history = Utf8Of(folder / PathOf("Čvor loš") / "history");
    ConfigurationHistory keeper(history, "core_tests");
    HistoryRecord record = RecordOf(HistoryEvent::Loaded, EncodeImage(PresetLevels()), "\r\nOK>");
    record.port = "COM14";
    std::string error;
    ASSERT_TRUE(keeper.Keep(record, error)) << error;
    ASSERT_TRUE(keeper.Keep(record, error)) << error;

    std::vector<KeptConfiguration> kept;
    ASSERT_TRUE(ReadHistory(history, kept, error)) << error;
    ASSERT_EQ(kept.size(), 2u);
    for (const KeptConfiguration& file : kept) {
        EXPECT_TRUE(file.readable) << file.problem;
        EXPECT_EQ(file.image, EncodeImage(PresetLevels()));
        EXPECT_EQ(file.port, "COM14");
        EXPECT_TRUE(std::filesystem::exists(PathOf(file.path))) << file.path;
    }
}

// Windows names are UTF-16 that need not be text: half of a surrogate pair may stand alone.
// Such a name has no UTF-8 spelling; it becomes U+FFFD there, never an exception.
TEST(Utf8OfWindowsNames, HalfASurrogatePairBecomesAReplacementCharacter) {
    const std::string replacement = "\xEF\xBF\xBD";
    const struct {
        std::wstring name;
        std::string utf8;
        bool text;
    } cases[] = {
        {L"site.loopset", "site.loopset", true},
        {L"\x010C" L"akovec", "\xC4\x8C" "akovec", true},
        {L"\x00E9\x20AC", "\xC3\xA9\xE2\x82\xAC", true},
        {L"\xD83D\xDE97", "\xF0\x9F\x9A\x97", true},  // a pair: one character outside the first plane
        {L"a\xD800" L"b", "a" + replacement + "b", false},
        {L"a\xDC00", "a" + replacement, false},
        {L"\xDE97\xD83D", replacement + replacement, false},  // the halves in the wrong order
        {L"end\xD83D", "end" + replacement, false},
        {L"", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8OfWide(c.name), c.utf8);
        EXPECT_EQ(Utf8Of(std::filesystem::path(c.name)), c.utf8);
        EXPECT_EQ(IsTextName(c.name), c.text);
        if (!c.text) continue;
        const std::u8string library = std::filesystem::path(c.name).u8string();
        EXPECT_EQ(std::string(library.begin(), library.end()), c.utf8) << "as the standard library spells it";
    }
}

}  // namespace
