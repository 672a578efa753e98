// The folder a copy of the programs keeps its own data in: loopset-data beside the programs.
#include <gtest/gtest.h>

#include "portable_data_folder.h"
#include "temporary_folder.h"

namespace {

// Builds a folder tree like that of a carried stick and asks which data folder the programs in
// each place would use. The single test changes one tree step by step, from no loopset-data
// through a plain file of that name to real folders, so its steps depend on their order. Paths go
// through Utf8 on both sides of a comparison, which makes equal places equal texts.
class PortableDataFolder : public TemporaryFolderTest {
protected:
    std::string Utf8(const std::filesystem::path& path) const {
        // u8string gives UTF-8 whatever the platform's own path encoding is, but its char8_t text
        // does not convert to std::string, hence the copy.
        const std::u8string text = path.lexically_normal().u8string();
        return std::string(text.begin(), text.end());
    }
};

TEST_F(PortableDataFolder, IsTheLoopsetDataFolderBesideThePrograms) {
    const auto stick = folder / "stick";
    std::filesystem::create_directories(stick / "local");
    std::filesystem::create_directories(stick / "tools");
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick)), "") << "no folder: the computer's own places";
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick / "local")), "");

    WriteText(stick / "loopset-data", "a file, not a folder");
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick)), "");
    std::filesystem::remove(stick / "loopset-data");

    std::filesystem::create_directories(stick / "loopset-data");
    const std::string data = Utf8(stick / "loopset-data");
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick)), data);
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick / "local")), data) << "the local edition shares the English one's";
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick / "tools")), "") << "only the local edition looks one folder up";

    // A folder right beside the local edition wins over the shared one a level up.
    std::filesystem::create_directories(stick / "local" / "loopset-data");
    EXPECT_EQ(PortableDataFolderOf(Utf8(stick / "local")), Utf8(stick / "local" / "loopset-data"));
}

}  // namespace
