// The Windows file layer under Wine: a save whose replacement fails on the way leaves a whole
// file under the name and says where the other one is; a new file that cannot take its name says
// so; names outside the ANSI code page, for saved files and the history's folder; names that are
// not text.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>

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
std::function<void(const wchar_t* replaced, const wchar_t* backup)> beforeFailing;
DWORD failure = 0;
HANDLE heldOpen = INVALID_HANDLE_VALUE;

BOOL WINAPI FailingReplace(LPCWSTR replaced, LPCWSTR, LPCWSTR backup, DWORD, LPVOID, LPVOID) {
    beforeFailing(replaced, backup);
    SetLastError(failure);
    return FALSE;
}

class WholeFileOnWindows : public TemporaryFolderTest {
protected:
    void TearDown() override {
        SetReplaceCall(nullptr);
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
    const auto keepOld = [](const wchar_t*, const wchar_t*) {};
    const auto moveOldAway = [](const wchar_t* replaced, const wchar_t* backup) { MoveFileW(replaced, backup); };
    const auto removeOld = [](const wchar_t* replaced, const wchar_t*) { DeleteFileW(replaced); };
    const auto moveOldAwayAndHoldIt = [](const wchar_t* replaced, const wchar_t* backup) {
        MoveFileW(replaced, backup);
        heldOpen = CreateFileW(backup, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    const struct {
        const char* what;
        std::function<void(const wchar_t*, const wchar_t*)> replace;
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
        {"the old file was moved away and cannot come back", moveOldAwayAndHoldIt, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         false, "new", "the old file could not be replaced in one step (", true},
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
        EXPECT_EQ(FileText(file), c.underTheName);
        if (c.saved) {
            EXPECT_EQ(Names(), std::vector<std::string>{FileName});
            continue;
        }
        EXPECT_EQ(error.rfind(Utf8Of(file) + ": cannot be saved: " + c.message, 0), 0u) << error;
        if (heldOpen != INVALID_HANDLE_VALUE) CloseHandle(heldOpen);
        heldOpen = INVALID_HANDLE_VALUE;
        const std::vector<std::string> names = Names();
        if (!c.oldKeptBeside) {
            EXPECT_EQ(names, std::vector<std::string>{FileName});
            continue;
        }
        ASSERT_EQ(names.size(), 2u);
        const std::filesystem::path kept = folder / PathOf(names[0] == FileName ? names[1] : names[0]);
        EXPECT_NE(error.find("the old one is kept as " + Utf8Of(kept)), std::string::npos) << error;
        EXPECT_EQ(FileText(kept), "old");
    }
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
