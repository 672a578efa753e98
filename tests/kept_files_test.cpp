// Kept files are never written by the program: what may be written, and what is refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_dialogue.h"
#include "kept_files.h"
#include "temporary_folder.h"

namespace {

using KeptFiles = TemporaryFolderTest;

// A single table of paths drives CheckNotKept against one real record, which
// ConfigurationHistory::Keep writes first. Each path is judged twice: whether writing there is
// refused, and whether it resolves into the history folder, be it directly, through ".." or
// through a link.
TEST_F(KeptFiles, NothingIsWrittenIntoAHistoryFolderNorOverAKeptRecord) {
    const auto history = folder / "history", own = folder / "own";
    std::filesystem::create_directories(history);
    std::filesystem::create_directories(own);
    HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
    record.port = "COM33";
    std::string error;
    ASSERT_TRUE(ConfigurationHistory(history.string(), "test", "k3f9a2").Keep(record, error)) << error;
    // Keep is given a folder and no file name, so the test reads the name back from the folder's
    // first entry.
    const auto kept = std::filesystem::directory_iterator(history)->path();
    std::filesystem::copy_file(kept, own / "copy of a record.loopset");
    // Lies beside the copied record with the same extension yet is expected to be allowed, so
    // neither folder nor extension alone may decide.
    WriteText(own / "saved.loopset", FormatConfiguration(FactoryImage(), "saved on site"));
#ifndef _WIN32
    std::filesystem::create_symlink(kept, own / "link to a record.loopset");
    std::filesystem::create_symlink(history / "new.loopset", own / "link into the history.loopset");
    std::filesystem::create_symlink(history, own / "history-link");
#endif
    const struct {
        std::filesystem::path path;
        bool refused;
        // Kept apart from refused because the copied record is refused while lying outside the
        // history folder.
        bool inHistoryFolder;
    } cases[] = {
        {history / "mine.loopset", true, true},
        {own / ".." / "history" / "mine.loopset", true, true},
        {kept, true, true},
        {own / "copy of a record.loopset", true, false},  // a kept record wherever it lies
        {own / "saved.loopset", false, false},
        {own / "new.loopset", false, false},
#ifndef _WIN32
        {own / "link to a record.loopset", true, true},
        {own / "link into the history.loopset", true, true},  // it leads to no file yet
        {own / "history-link" / "mine.loopset", true, true},
#endif
    };
    for (const auto& c : cases) {
        const KeptFileCheck check = CheckNotKept(c.path.string(), {history.string()});
        EXPECT_EQ(check.refused, c.refused) << c.path;
        // An empty historyFolder means the path does not lead into a history folder, even when it
        // is refused.
        EXPECT_EQ(!check.historyFolder.empty(), c.inHistoryFolder) << c.path;
    }
}

}  // namespace
