// The history's folder is found without Qt, where Qt's standard locations would find it: the
// generic data location + loopset/history, the user's cache folder, and the variable that wins.
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <optional>
#include <string>

#include "history_folder.h"

namespace {

// Sets (or with nullopt removes) an environment variable for the life of the object.
class EnvironmentVariable {
public:
    // Copies the old value into a string before Set runs, because the pointer from getenv may not
    // survive a setenv or unsetenv of the same variable. A variable that was absent leaves old_
    // empty, so the destructor removes it again.
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~EnvironmentVariable() { Set(old_); }

private:
    // Absent and empty are different states here: nullopt unsets the variable, while "" leaves it
    // set with no text. The "XDG_DATA_HOME empty" case depends on that difference.
    void Set(const std::optional<std::string>& value) {
        if (value) setenv(name_, value->c_str(), 1);
        else unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// Asks Qt at the time of the call, so the variables must already be set. cleanPath collapses
// doubled slashes and drops a trailing one: "/srv/data/" with "/loopset/history" below it gives
// "/srv/data/loopset/history".
std::string QtLocation(QStandardPaths::StandardLocation location, const char* below) {
    return QDir::cleanPath(QStandardPaths::writableLocation(location) + QString::fromLatin1(below)).toStdString();
}

TEST(HistoryFolder, TheDefaultIsWhereQtsGenericDataLocationIs) {
    const struct {
        const char* name;
        std::optional<std::string> home, dataHome, cacheHome;
    } cases[] = {
        {"nothing set but the home", "/home/ana", std::nullopt, std::nullopt},
        {"a home that ends in a slash", "/home/ana/", std::nullopt, std::nullopt},
        {"XDG_DATA_HOME set", "/home/ana", "/srv/data", "/srv/cache"},
        {"XDG_DATA_HOME set with a trailing slash", "/home/ana", "/srv/data/", "/var/cache/ana/"},
        {"XDG_DATA_HOME empty", "/home/ana", "", ""},
        {"a home with letters beyond ASCII", "/home/čvor loš", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that each case's values are put back before the next case
        // sets its own.
        const EnvironmentVariable home("HOME", c.home), data("XDG_DATA_HOME", c.dataHome),
            cache("XDG_CACHE_HOME", c.cacheHome);
        EXPECT_EQ(DefaultHistoryFolder(), QtLocation(QStandardPaths::GenericDataLocation, "/loopset/history")) << c.name;
        EXPECT_EQ(UserCacheFolder(), QtLocation(QStandardPaths::GenericCacheLocation, "")) << c.name;
        EXPECT_EQ(HistoryCacheFolder(), QtLocation(QStandardPaths::GenericCacheLocation, "/loopset/history-cache")) << c.name;
    }
}

TEST(HistoryFolder, ACopyThatCarriesItsOwnDataKeepsItsCachesThereToo) {
    // XDG_CACHE_HOME is removed so that a value from the tester's own environment can't replace
    // the .cache folder under HOME that the first expectation names.
    const EnvironmentVariable home("HOME", "/home/ana"), cache("XDG_CACHE_HOME", std::nullopt);
    EXPECT_EQ(HistoryCacheFolderOf(""), "/home/ana/.cache/loopset/history-cache") << "no loopset-data: the computer's";
    EXPECT_EQ(HistoryCacheFolderOf("/media/stick/loopset-data"), "/media/stick/loopset-data/history-cache");
    EXPECT_EQ(HistoryCacheFolderOf("/media/stick/loopset-data/"), "/media/stick/loopset-data/history-cache");
}

TEST(HistoryFolder, ARelativeXdgFolderIsIgnoredAsTheBaseDirectoryRulesSay) {
    const EnvironmentVariable home("HOME", "/home/ana"), data("XDG_DATA_HOME", "data"),
        cache("XDG_CACHE_HOME", "cache");
    EXPECT_EQ(DefaultHistoryFolder(), "/home/ana/.local/share/loopset/history");
    EXPECT_EQ(UserCacheFolder(), "/home/ana/.cache");
}

TEST(HistoryFolder, TheVariableWinsThenTheChosenFolderThenTheDefault) {
    const EnvironmentVariable home("HOME", "/home/ana"), data("XDG_DATA_HOME", std::nullopt);
    {
        // The block ends this override before the next one starts. Without the removal, a variable
        // already set where the tests run would win over both the default and the chosen folder.
        const EnvironmentVariable unset(HistoryFolderVariable, std::nullopt);
        EXPECT_EQ(HistoryFolder(), "/home/ana/.local/share/loopset/history");
        EXPECT_EQ(HistoryFolder("/mnt/office/history"), "/mnt/office/history");
    }
    const EnvironmentVariable set(HistoryFolderVariable, "/tmp/kept");
    EXPECT_EQ(HistoryFolder(), "/tmp/kept");
    EXPECT_EQ(HistoryFolder("/mnt/office/history"), "/tmp/kept");
}

TEST(HistoryFolder, PracticeRecordsNeverGoIntoAChosenOfficeFolder) {
    const EnvironmentVariable home("HOME", "/home/ana"), data("XDG_DATA_HOME", std::nullopt);
    const std::string local = "/home/ana/.local/share/loopset/history";
    {
        const EnvironmentVariable unset(HistoryFolderVariable, std::nullopt);
        EXPECT_EQ(PracticeHistoryFolder(), local);
        EXPECT_EQ(FolderForRecord(true, "/mnt/office/history"), local);
        EXPECT_EQ(FolderForRecord(false, "/mnt/office/history"), "/mnt/office/history");
        // When the chosen folder is already the local one, practice and real records share it.
        EXPECT_EQ(FolderForRecord(true, local), local);
        EXPECT_EQ(FolderForRecord(true, ""), "") << "keeping turned off keeps no practice either";
    }
    // An office folder given by the environment is an office folder too.
    const EnvironmentVariable set(HistoryFolderVariable, "/tmp/kept");
    // The variable is still set here, yet practice goes to the local folder: PracticeHistoryFolder
    // passes over the variable that HistoryFolder puts first.
    EXPECT_EQ(FolderForRecord(true, "/tmp/kept"), local);
    EXPECT_EQ(PracticeHistoryFolder(), local);
}

}  // namespace
