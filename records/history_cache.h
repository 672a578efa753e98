// What was read of the history's files, remembered in the user's cache folder by their names,
// each with the size and time of the file it was read from: a folder read once is read again
// from here and only its new and changed files are opened, so that an office folder of many
// thousand records opens quickly. The cache is a copy, never a source: a remembered file that is
// gone is forgotten, any file whose size or time changed (a hand fix, a sync tool's later copy, a
// restore) is read again, only readable files are remembered, and a cache that is missing, of
// another version or damaged is built anew. Each file's entry carries a checksum, so that an entry changed
// but still well formed (a hand edit, a damaged disk) is read from its file again and the cache
// written anew. What the listing made of the files (their order, the copies listed once, the
// conflicted copies, each record's changes) is remembered with them and shown again only while
// the folder holds exactly the remembered files, each at its size and time. Never a database on
// the shared folder itself.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "configuration_history.h"

// The cache file of a history folder: HistoryCacheFolder()/<folder's digest>.cache.
std::string HistoryCacheFile(const std::string& folder);
// Reading `folder` through its cache file, without progress.
HistoryReading CachedReading(const std::string& folder);

// Whether a file name is one the history gives its files.
bool IsKeptFileName(const std::string& fileName);

// The size and times of a file as it was read.
struct FileStamp {
    std::uint64_t size = 0;
    long long modified = 0;  // when last written, nanoseconds since 1970
    // When its entry last changed, which no program can set back (a file written again at its
    // old size and given its old time, by touch -r, a restore or a sync tool, changes it); 0
    // where the listing does not tell it (Windows).
    long long changed = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

class HistoryCache {
public:
    // Reads what the cache file remembers of `folder`; nothing when `file` is empty, missing, of
    // another version, of another folder or damaged.
    HistoryCache(std::string file, std::string folder);

    // What is remembered of a file, its line as the cache keeps it; empty when nothing is.
    std::string_view LineOf(const std::string& fileName);
    // The same for each of the folder's files, in the folder's order (an empty name is not asked
    // for): a folder of a million files is mostly found in the order remembered.
    std::vector<std::string_view> LinesOf(const std::vector<std::string_view>& fileNames);
    enum class Remembered { Holds, Changed, Damaged };
    // Fills `kept` from a file's line when it holds for the file as it stands now (the same size
    // and time); safe on several threads at once.
    static Remembered Read(std::string_view line, const FileStamp& stamp, KeptConfiguration& kept);
    // How many files were taken from the cache, and whether a line of it was damaged.
    void Took(std::size_t files, bool damaged);

    // The listing as it was made before (`kept` newest first, without paths; listed[k] the index
    // among `names` of kept[k]'s file), when the folder's files, `names` in the folder's order,
    // are exactly the remembered ones in the order remembered, each at the size and time in
    // `stamps`; false otherwise, when the files are to be read and listed anew. Asked once: the
    // listing read ahead is handed over, or forgotten.
    bool RememberedListing(const std::vector<std::string_view>& names, const std::vector<FileStamp>& stamps,
                           std::vector<KeptConfiguration>& kept, std::vector<std::size_t>& listed);
    // Forgets the listing read ahead, when it is not asked for: a million records are a gigabyte.
    void ForgetListingReadAhead();

    // Remembers the readable ones of `kept` (with their stamps) unless they are exactly the files
    // taken from the cache and no listing is to be remembered; with `listed` (the indices of
    // `kept` in the order listed; empty when it was not listed or some file is unreadable) the
    // listing too. Failing to is only a slower next reading.
    void Update(const std::vector<KeptConfiguration>& kept, const std::vector<FileStamp>& stamps,
                const std::vector<std::size_t>& listed = {});

private:
    // Reads the remembered listing ahead (see RememberedListing).
    void PrepareListing();
    // The index of the line of `fileName` among the few from `from` on.
    std::optional<std::size_t> LineNamedNear(std::string_view fileName, std::size_t from) const;

    std::string file_;
    std::string folder_;
    std::string text_;                                              // the cache file as read
    std::vector<std::string_view> fileLines_;                       // in the folder's order
    std::vector<std::string_view> listingLines_;                    // newest first
    std::deque<std::string> unescapedNames_;                        // names that needed it
    std::unordered_map<std::string_view, std::string_view> lines_;  // a file's name: its line
    bool named_ = false;                                            // whether lines_ is filled
    bool prepared_ = false;                      // whether the listing was read ahead, whole
    std::vector<KeptConfiguration> preparedKept_;  // the listing read ahead, newest first
    std::vector<std::size_t> preparedListed_;      // the index of each one's file line
    std::vector<FileStamp> lineStamps_;            // the stamp of each file line
    std::size_t taken_ = 0;
    bool damaged_ = false;
};

// The cache's text for a folder's files, with the listing when `listed` is given (see Update),
// and back (exposed for tests and fuzzing): false when the text is not a whole cache of this
// version for `folder`. `listed` receives the listing remembered (empty when none), and each
// listed file in `kept` what the listing marked it with.
std::string CacheText(const std::string& folder, const std::vector<KeptConfiguration>& kept,
                      const std::vector<FileStamp>& stamps, const std::vector<std::size_t>& listed = {});
bool ParseCacheText(const std::string& text, const std::string& folder, std::vector<KeptConfiguration>& kept,
                    std::vector<FileStamp>& stamps, std::vector<std::size_t>* listed = nullptr);
