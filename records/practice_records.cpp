/*
 * Takes the practice folder's listing, drops the records not marked as practice and merges the
 * rest into the caller's list in one pass, building the result in a separate vector until it is
 * whole.
 */
#include "practice_records.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "history_cache.h"
#include "history_folder.h"
#include "utf8_path.h"

namespace {

bool SameFolder(const std::string& a, const std::string& b) {
    // Equal text is settled without the disk, so a folder that does not exist still matches
    // itself; equivalent would give an error and false.
    if (a == b) return true;
    std::error_code ignored;
    return std::filesystem::equivalent(PathOf(a), PathOf(b), ignored);
}

}  // namespace

bool AddPracticeRecords(const std::string& folder, std::vector<KeptConfiguration>& kept, std::string& error) {
    const std::string practiceFolder = PracticeHistoryFolder();
    if (SameFolder(practiceFolder, folder)) return true;
    std::vector<KeptConfiguration> practice;
    if (!ReadHistory(practiceFolder, practice, error, CachedReading(practiceFolder))) return false;
    // What remains keeps its order, as the merge needs.
    std::erase_if(practice, [](const KeptConfiguration& file) { return !file.practice; });
    if (practice.empty()) return true;
    std::vector<KeptConfiguration> merged;
    merged.reserve(kept.size() + practice.size());
    // Both lists are newest first, in the one order of every listing.
    std::merge(std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()),
               std::make_move_iterator(practice.begin()), std::make_move_iterator(practice.end()),
               std::back_inserter(merged), KeptLater);
    kept = std::move(merged);
    return true;
}
