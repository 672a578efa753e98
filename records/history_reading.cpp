// Reading the history's folder: every file listed, read (or taken from the cache of what was
// read before), put in order, copies of one record listed once, and each compared with the one
// kept before it of the same detector (by its name; without one, by its line).
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "civil_days.h"
#include "configuration_history.h"
#include "detector_naming.h"
#include "detector_overview.h"
#include "history_cache.h"
#include "on_helpers.h"
#include "ready_pages.h"
#include "utf8_path.h"
#include "whole_file.h"

namespace {

// One entry of the history's folder: a file to read, or something else (a FIFO, a device, a
// name that is not text) that is listed as unreadable without being opened.
struct FolderEntry {
    std::string path;  // UTF-8
    std::string name;
    bool ordinary = true;
    const char* whyNotOpened = "is not an ordinary file";  // when not ordinary
    FileStamp stamp;  // when the listing gives it
    bool stamped = false;
    bool folder = false;  // a folder, or a link to one: not listed
};

// Whether a name of the folder is the office's standard's: on Windows, whose file names know no
// case, "Standard.loopset" is that same file.
bool IsOfficeStandardName(std::string_view name) {
#ifdef _WIN32
    const std::string_view standard = OfficeStandardFileName;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(name.begin(), name.end(), standard.begin(), standard.end(),
                      [&](char a, char b) { return lower(a) == lower(b); });
#else
    return name == OfficeStandardFileName;
#endif
}

// Whether a name of the folder is listed: a configuration's (".loopset", in any case), never a
// hidden file (a save under way, a sync tool's ".syncthing.NAME.tmp") nor a sync tool's
// temporary file ("~syncthing~NAME.tmp"), nor anything else a sync tool or a person put there.
bool IsListedName(std::string_view name) {
    if (name.starts_with('.') || name.starts_with("~syncthing~")) return false;
    // The office's standard configuration is no record.
    if (IsOfficeStandardName(name)) return false;
    constexpr std::string_view extension = ".loopset";
    if (name.size() <= extension.size()) return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    for (std::size_t i = 0; i < extension.size(); ++i)
        if ((end[i] | 0x20) != extension[i]) return false;
    return true;
}

std::string ListingFailed(const std::string& folder, int code) {
    return "the history folder " + folder + " cannot be read: " + std::system_category().message(code);
}

#ifdef _WIN32

constexpr const char* NameNotText = "its name cannot be read as text; rename it";

// A FILETIME counts 100 ns steps since 1601-01-01 UTC; the stamps count nanoseconds since 1970,
// as std::filesystem's file_clock gives them.
long long NanosecondsSince1970(const FILETIME& time) {
    constexpr long long StepsFrom1601To1970 = 116'444'736'000'000'000LL;
    const unsigned long long steps = static_cast<unsigned long long>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    return (static_cast<long long>(steps) - StepsFrom1601To1970) * 100;
}

FileStamp StampFound(const WIN32_FIND_DATAW& found) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
    stamp.modified = NanosecondsSince1970(found.ftLastWriteTime);
    return stamp;
}

// A symbolic link or a junction: a reparse point that names another file. Other reparse points
// (a file a sync tool keeps in the cloud until it is opened) are the files themselves.
bool IsLink(const WIN32_FIND_DATAW& found) {
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(found.dwReserved0);
}

// The listing of a folder of many thousand files, as the system gives it, each file with its size
// and the time it was last written, by which a remembered file is known to be unchanged. A link is
// followed to what it leads to, as on Linux: the listing gives only the link's own.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) {
    const std::filesystem::path folderPath = PathOf(folder);
    WIN32_FIND_DATAW found;
    const HANDLE listing = FindFirstFileExW((folderPath / L"*").c_str(), FindExInfoBasic, &found,
                                            FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return true;  // not made yet
        error = ListingFailed(folder, static_cast<int>(code));
        return false;
    }
    do {
        const std::wstring_view name = found.cFileName;
        if (!IsListedName(Utf8OfWide(name))) continue;
        const bool link = IsLink(found);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !link) continue;
        FolderEntry listed;
        listed.path = Utf8Of(folderPath / name);
        listed.name = Utf8OfWide(name);
        if (!IsTextName(name)) {
            // No UTF-8 path opens it: listed under its nearest spelling.
            listed.ordinary = false;
            listed.whyNotOpened = NameNotText;
        } else if (link) {
            // Something that cannot be told (a link leading nowhere) is tried, and says why it fails.
            std::error_code unknown;
            const auto led = std::filesystem::status(PathOf(listed.path), unknown);
            if (!unknown && std::filesystem::is_directory(led)) continue;
            listed.ordinary = unknown || std::filesystem::is_regular_file(led) || !std::filesystem::exists(led);
        } else {
            listed.stamp = StampFound(found);
            listed.stamped = true;
        }
        entries.push_back(std::move(listed));
    } while (FindNextFileW(listing, &found));
    const DWORD code = GetLastError();
    FindClose(listing);
    if (code == ERROR_NO_MORE_FILES) return true;
    error = ListingFailed(folder, static_cast<int>(code));
    return false;
}

#else

// Names read from the folder, handed to a helper together.
constexpr std::size_t NamesInABatch = 256;

// The size and times of each file of `batch`, and its path: on a helper, while the folder's
// listing goes on (a folder of a million files asks the system that many times).
void StampBatch(int folder, const std::string& prefix, std::vector<FolderEntry>& batch) {
    for (FolderEntry& listed : batch) {
        listed.path = prefix + listed.name;
        struct stat status {};
        // Something that cannot be told (a link leading nowhere) is tried, and says why it fails.
        const bool told = fstatat(folder, listed.name.c_str(), &status, 0) == 0;
        listed.folder = told && S_ISDIR(status.st_mode);
        listed.ordinary = !told || S_ISREG(status.st_mode);
        if (told) {
            listed.stamp.size = static_cast<std::uint64_t>(status.st_size);
            listed.stamp.modified = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec;
            listed.stamp.changed = status.st_ctim.tv_sec * 1'000'000'000LL + status.st_ctim.tv_nsec;
        }
        listed.stamped = true;
    }
}

// The listing of a folder of many thousand files, as the system gives it, each file with its size
// and the time it was last written, by which a remembered file is known to be unchanged (a link
// is followed to what it leads to).
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries, std::string& error) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) {
        if (errno == ENOENT) return true;  // not made yet: an empty history
        error = ListingFailed(folder, errno);
        return false;
    }
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    std::deque<std::vector<FolderEntry>> batches;  // never moved while a helper works on one
    HelpersAsWorkComes stamping;  // done before the batches are gone
    const auto handOn = [&] {
        if (batches.empty() || batches.back().empty()) return;
        stamping.HandOn([&, batch = &batches.back()] { StampBatch(dirfd(listing.get()), prefix, *batch); });
    };
    int code = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing.get());
        if (!entry) {
            code = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (!IsListedName(name) || entry->d_type == DT_DIR) continue;
        if (batches.empty() || batches.back().size() == NamesInABatch) {
            handOn();
            batches.emplace_back().reserve(NamesInABatch);
        }
        batches.back().emplace_back().name = name;
    }
    handOn();
    stamping.Finish();
    std::size_t listed = 0;
    for (const std::vector<FolderEntry>& batch : batches) listed += batch.size();
    entries.reserve(listed);
    for (std::vector<FolderEntry>& batch : batches) {
        for (FolderEntry& found : batch)
            if (!found.folder) entries.push_back(std::move(found));
        std::vector<FolderEntry>().swap(batch);
    }
    if (!code) return true;
    error = ListingFailed(folder, code);
    return false;
}

#endif

KeptConfiguration ReadKept(const FolderEntry& entry) {
    const std::string& name = entry.name;
    const std::string& path = entry.path;
    std::string text, problem;
    KeptConfiguration kept;
    if (!entry.ordinary) {
        // Never opened: a FIFO would wait for a writer, a device might answer anything.
        kept.fileName = name;
        kept.problem = path + ": " + entry.whyNotOpened;
    } else if (ReadWholeFile(path, LargestConfigurationFile, text, problem)) {
        kept = KeptConfigurationFromText(text, name);
    } else {
        kept.fileName = name;
        kept.problem = problem;
    }
    kept.path = path;
    return kept;
}

// Milliseconds since 1970 of a UTC time as the heading gives it ("2026-12-14 16:04:22.123") or as
// a kept file's name starts ("2026-12-14T160422.123Z").
// `pattern` marks the digits with d and where one number ends and the next begins without a
// character between them with |; anything else must stand in `text` as it is.
std::optional<long long> MillisecondsOf(std::string_view text, std::string_view pattern) {
    int numbers[7] = {}, which = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != 'd') {
            if (i > 0 && pattern[i - 1] == 'd') ++which;
            if (pattern[i] == '|') continue;
            if (at >= text.size() || text[at++] != pattern[i]) return std::nullopt;
            continue;
        }
        if (which > 6 || at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
        numbers[which] = numbers[which] * 10 + (text[at++] - '0');
    }
    const auto [year, month, day, hour, minute, second, millisecond] = numbers;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL + millisecond;
}

// The size and time of a file, as the listing gave them or as the system tells them now.
FileStamp StampOf(const FolderEntry& entry) {
    if (entry.stamped) return entry.stamp;
    std::error_code sized, timed;
    const std::filesystem::path path = PathOf(entry.path);
    const auto size = std::filesystem::file_size(path, sized);
    const auto written = std::filesystem::last_write_time(path, timed);
    FileStamp stamp;
    if (!sized) stamp.size = size;
    if (!timed)
        stamp.modified = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::file_clock::to_sys(written).time_since_epoch())
                             .count();
    return stamp;
}

// When a file was kept: the time in its heading, else the one its name starts with, else when it
// was last written (a file put there by hand).
long long KeptAt(const KeptConfiguration& kept, const FileStamp& stamp) {
    if (const auto heading = MillisecondsOf(kept.utcTime, "dddd-dd-dd dd:dd:dd.ddd")) return *heading;
    if (const auto named = MillisecondsOf(kept.fileName, "dddd-dd-ddTdd|dd|dd.dddZ")) return *named;
    return stamp.modified / 1'000'000;
}

// The name without its extension, so that "x.loopset" comes before "x-2.loopset".
std::string_view Stem(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// Puts `items` in the order of `order` (order[k] is the index of the item that goes to k) along
// the permutation's cycles, each item moved once: no second copy of a large list.
template <typename Item>
void Rearrange(std::vector<Item>& items, std::vector<std::size_t> order) {
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start) continue;
        Item held = std::move(items[start]);
        for (std::size_t at = start;;) {
            const std::size_t from = order[at];
            order[at] = at;
            if (from == start) {
                items[at] = std::move(held);
                break;
            }
            items[at] = std::move(items[from]);
            at = from;
        }
    }
}

// The order the files are listed in, newest first, as indices of `kept`. The files stay in the
// order they were read in (the folder's, which the cache follows): reading them in time order
// would jump about the cache.
std::vector<std::size_t> NewestFirst(const std::vector<KeptConfiguration>& kept) {
    // When each was kept beside its index: most comparisons end there, without a look at the file.
    std::vector<std::pair<long long, std::size_t>> byTime(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) byTime[i] = {kept[i].keptAt, i};
    std::sort(byTime.begin(), byTime.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : KeptLater(kept[a.second], kept[b.second]);
    });
    std::vector<std::size_t> order(kept.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = byTime[k].second;
    return order;
}

// A sync tool's copy of a kept file (the same text under a longer name: "x (conflicted copy
// 2026-12-14).loopset", "x-DESKTOP-AB12.loopset") is listed once, under the shortest name: left
// out of `listed`.
void ListCopiesOnce(const std::vector<KeptConfiguration>& kept, std::vector<std::size_t>& listed) {
    std::vector<std::pair<std::uint64_t, std::size_t>> byText;  // fingerprint, index
    for (const std::size_t i : listed)
        if (kept[i].readable) byText.emplace_back(kept[i].fingerprint, i);
    std::sort(byText.begin(), byText.end());
    const auto better = [&](std::size_t a, std::size_t b) {
        const std::string &nameA = kept[a].fileName, &nameB = kept[b].fileName;
        return nameA.size() != nameB.size() ? nameA.size() < nameB.size() : nameA < nameB;
    };
    std::vector<bool> copy(kept.size());
    for (std::size_t first = 0, next = 1; first < byText.size(); first = next++) {
        while (next < byText.size() && byText[next].first == byText[first].first) ++next;
        // Among files of one fingerprint, those that are the same record as the best named one.
        std::size_t stays = byText[first].second;
        for (std::size_t i = first + 1; i < next; ++i)
            if (better(byText[i].second, stays)) stays = byText[i].second;
        for (std::size_t i = first; i < next; ++i)
            if (byText[i].second != stays && SameKeptRecord(kept[byText[i].second], kept[stays]))
                copy[byText[i].second] = true;
    }
    std::erase_if(listed, [&](std::size_t i) { return copy[i]; });
}

// A sync tool's conflicted copy of a record that differs from it (a copy of the same text is
// listed once, above): marked as the copy of its original. Syncthing, Nextcloud, ownCloud and
// Dropbox say so in the name; OneDrive's "NAME-COMPUTER.loopset" is one only beside its original,
// kept at the same moment: among the files of one moment (`listed` is in time order), a name that
// is another's with "-" and a computer's name after it.
void MarkConflictedCopies(std::vector<KeptConfiguration>& kept, const std::vector<std::size_t>& listed) {
    const auto copyByName = [](const KeptConfiguration& copy, const KeptConfiguration& original) {
        const std::string_view stem = Stem(copy.fileName), of = Stem(original.fileName);
        if (stem.size() <= of.size() + 1 || !stem.starts_with(of) || stem[of.size()] != '-') return false;
        const std::string_view computer = stem.substr(of.size() + 1);
        return computer.size() <= 15 && computer.find_first_not_of("0123456789") != std::string_view::npos &&
               !copy.utcTime.empty() && copy.utcTime == original.utcTime;
    };
    const auto at = [&](std::size_t k) -> KeptConfiguration& { return kept[listed[k]]; };
    // By the name alone, a copy that cannot be read too.
    OnHelpers(listed.size(), [&](std::size_t k) { kept[listed[k]].copyOf = ConflictedCopyOf(kept[listed[k]].fileName); });
    for (std::size_t first = 0, next = 1; first < listed.size(); first = next++) {
        while (next < listed.size() && at(next).keptAt == at(first).keptAt) ++next;
        if (next - first < 2) continue;
        // Many files of one moment (a folder copied by hand at once): found by their names.
        std::unordered_map<std::string_view, std::size_t> stems;
        for (std::size_t k = first; k < next; ++k)
            if (at(k).readable) stems.emplace(Stem(at(k).fileName), k);
        for (std::size_t k = first; k < next; ++k) {
            if (!at(k).readable || !at(k).copyOf.empty()) continue;
            const std::string_view stem = Stem(at(k).fileName);
            for (auto dash = stem.rfind('-'); dash != std::string_view::npos && dash > 0; dash = stem.rfind('-', dash - 1))
                if (const auto found = stems.find(stem.substr(0, dash));
                    found != stems.end() && found->second != k && copyByName(at(k), at(found->second))) {
                    at(k).copyOf = at(found->second).fileName;
                    break;
                }
        }
    }
}

// For each readable file, the entries in which it differs from the one kept before it of the
// same detector (`listed` is newest first); a file of no known detector is compared with none,
// and a conflicted copy stands apart: its original is the record.
void MarkChanges(std::vector<KeptConfiguration>& kept, const std::vector<std::size_t>& listed) {
    // The keys each record is found by, and then its changes, are made on a few threads: only
    // finding the record before each is done in time order.
    struct Keys {
        std::string own, name, line;  // DetectorKey, KeysFoundBy
    };
    std::vector<Keys> keys(kept.size());
    const auto compared = [&](std::size_t i) { return kept[i].readable && kept[i].copyOf.empty(); };
    OnHelpers(listed.size(), [&](std::size_t k) {
        const std::size_t i = listed[k];
        if (!compared(i)) return;
        AssignDetectorKey(kept[i], keys[i].own);
        AssignKeysFoundBy(kept[i], keys[i].name, keys[i].line);
    });
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::vector<std::size_t> earlier(kept.size(), None);
    std::unordered_map<std::string_view, std::size_t> lastOf;
    for (auto newer = listed.rbegin(); newer != listed.rend(); ++newer) {
        if (!compared(*newer)) continue;
        const Keys& found = keys[*newer];
        if (const auto before = lastOf.find(found.own); before != lastOf.end()) earlier[*newer] = before->second;
        for (const std::string* key : {&found.name, &found.line})
            if (!key->empty()) lastOf.insert_or_assign(std::string_view(*key), *newer);
    }
    OnHelpers(listed.size(), [&](std::size_t k) {
        const std::size_t i = listed[k];
        if (earlier[i] == None) return;
        kept[i].hasEarlier = true;
        kept[i].changedKeys = ChangedEntries(kept[earlier[i]].image, kept[i].image);
    });
}

// Leaves in `kept` the files at `listed`, in that order.
void KeepListed(std::vector<KeptConfiguration>& kept, std::vector<std::size_t> listed) {
    std::vector<char> isListed(kept.size());
    for (const std::size_t i : listed) isListed[i] = 1;
    std::vector<std::size_t> movedTo(kept.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!isListed[i]) continue;
        movedTo[i] = at;
        if (at != i) kept[at] = std::move(kept[i]);
        ++at;
    }
    kept.resize(at);
    for (std::size_t& i : listed) i = movedTo[i];
    Rearrange(kept, std::move(listed));
}

// The listing the cache remembers, when the folder holds exactly the files it was made of, each
// at the size and time it had: nothing to read or list anew.
bool ListedAsBefore(std::vector<FolderEntry>& entries, const std::vector<FileStamp>& stamps, HistoryCache& cache,
                    const HistoryReading& reading, std::vector<KeptConfiguration>& kept) {
    if (!reading.readAgain.empty()) return false;
    std::vector<std::string_view> names(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].ordinary) return false;
        names[i] = entries[i].name;
    }
    std::vector<std::size_t> listed;
    if (!cache.RememberedListing(names, stamps, kept, listed)) return false;
    for (std::size_t k = 0; k < kept.size(); ++k) kept[k].path = std::move(entries[listed[k]].path);
    return true;
}

// A file gone between the listing and its reading (a sync tool renaming its temporary copy, a
// deletion) is no file of the folder: it is left out, not listed as unreadable.
void DropFilesGone(const std::vector<FolderEntry>& entries, const std::vector<std::size_t>& opened,
                   std::vector<KeptConfiguration>& kept, std::vector<FileStamp>& stamps) {
    std::vector<char> gone(kept.size());
    bool any = false;
    for (const std::size_t i : opened) {
        std::error_code why;  // set for a name not found too: the type tells that case apart
        if (!kept[i].readable && entries[i].ordinary &&
            std::filesystem::symlink_status(PathOf(kept[i].path), why).type() == std::filesystem::file_type::not_found)
            gone[i] = any = true;
    }
    if (!any) return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (gone[i]) continue;
        if (at != i) {
            kept[at] = std::move(kept[i]);
            stamps[at] = stamps[i];
        }
        ++at;
    }
    kept.resize(at);
    stamps.resize(at);
}

// Reads the entries at `wanted` into `kept` on a few threads: opening and reading thousands of
// small files is mostly waiting for the system, and the History box opens on them. Progress is
// told on this thread.
// Whether it was read whole: false when the reader stopped it (what was read by then is kept).
bool ReadAll(const std::vector<FolderEntry>& entries, const std::vector<std::size_t>& wanted,
             std::vector<KeptConfiguration>& kept, const HistoryReading& reading) {
    if (wanted.empty()) return true;
    const auto tell = [&](std::size_t done) {
        if (reading.progress) reading.progress(done, wanted.size());
        return !(reading.stopped && reading.stopped());
    };
    if (!tell(0)) return false;
    const bool whole = OnHelpers(wanted.size(), [&](std::size_t i) { kept[wanted[i]] = ReadKept(entries[wanted[i]]); }, tell);
    if (whole) tell(wanted.size());
    return whole;
}

}  // namespace

bool NaturallyBefore(std::string_view a, std::string_view b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto run = [&](std::string_view text, std::size_t& at) {
        const std::size_t start = at;
        while (at < text.size() && digit(text[at])) ++at;
        std::size_t first = start;
        while (first + 1 < at && text[first] == '0') ++first;  // leading zeros count for nothing
        return text.substr(first, at - first);
    };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            const std::string_view numberA = run(a, i), numberB = run(b, j);
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (numberA != numberB) return numberA < numberB;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

bool SameKeptRecord(const KeptConfiguration& a, const KeptConfiguration& b) {
    const auto fields = [](const KeptConfiguration& k) {
        return std::tie(k.fingerprint, k.image, k.event, k.utcTime, k.localTime, k.port, k.device, k.lead, k.program,
                        k.note, k.detectorName, k.visitNote, k.technician, k.sourceFile, k.computer, k.practice);
    };
    return fields(a) == fields(b);
}

bool ReadHistory(const std::string& folder, std::vector<KeptConfiguration>& kept, std::string& error,
                 const HistoryReading& reading) {
    kept.clear();
    // The cache is read while the folder is listed.
    auto remembered = std::async(std::launch::async | std::launch::deferred,
                                 [&] { return std::make_unique<HistoryCache>(reading.cacheFile, folder); });
    std::vector<FolderEntry> entries;
    if (!ListFolder(folder, entries, error)) return false;
    const std::unique_ptr<HistoryCache> cache = remembered.get();
    std::vector<FileStamp> stamps(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) stamps[i] = StampOf(entries[i]);
    if (ListedAsBefore(entries, stamps, *cache, reading, kept)) return true;
    cache->ForgetListingReadAhead();
    kept.reserve(entries.size());
    MakePagesReady(kept.data(), entries.size() * sizeof(KeptConfiguration));
    kept.resize(entries.size());
    std::vector<std::string_view> lines(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].ordinary && !reading.readAgain.count(entries[i].name)) lines[i] = entries[i].name;
    lines = cache->LinesOf(lines);
    // What the cache remembers of files that stand as they were, read on a few threads.
    std::vector<char> taken(entries.size());
    std::atomic<bool> damaged{false};
    OnHelpers(entries.size(), [&](std::size_t i) {
        if (lines[i].empty()) return;
        const HistoryCache::Remembered found = HistoryCache::Read(lines[i], stamps[i], kept[i]);
        if (found == HistoryCache::Remembered::Holds) {
            taken[i] = 1;
            kept[i].path = std::move(entries[i].path);
            return;
        }
        if (found == HistoryCache::Remembered::Damaged) damaged = true;
        kept[i] = {};
    });
    std::vector<std::size_t> toOpen;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!taken[i]) toOpen.push_back(i);
    cache->Took(entries.size() - toOpen.size(), damaged);
    if (!ReadAll(entries, toOpen, kept, reading)) {
        // What was read is remembered, so that the next reading goes on from there.
        cache->Update(kept, stamps);
        kept.clear();
        error = "the reading of " + folder + " was stopped before its end";
        return false;
    }
    DropFilesGone(entries, toOpen, kept, stamps);
    OnHelpers(kept.size(), [&](std::size_t i) { kept[i].keptAt = KeptAt(kept[i], stamps[i]); });
    std::vector<std::size_t> listed = NewestFirst(kept);
    ListCopiesOnce(kept, listed);
    MarkConflictedCopies(kept, listed);
    MarkChanges(kept, listed);
    cache->Update(kept, stamps, listed);
    KeepListed(kept, std::move(listed));
    return true;
}

std::string ConflictedCopyOf(const std::string& fileName) {
    const std::string_view stem = Stem(fileName);
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string extension(fileName.substr(stem.size()));
    // Syncthing: NAME.sync-conflict-20261215-061732-L4GVOAZ
    if (const auto at = stem.rfind(".sync-conflict-"); at != std::string_view::npos && at > 0) {
        const std::string_view rest = stem.substr(at + 15);
        if (rest.size() >= 17 && digits(rest.substr(0, 8)) && rest[8] == '-' && digits(rest.substr(9, 6)) && rest[15] == '-')
            return std::string(stem.substr(0, at)) + extension;
    }
    // Nextcloud and ownCloud: NAME (conflicted copy 2026-12-15 061732); Dropbox: NAME (Ana's
    // conflicted copy 2026-12-15)
    if (stem.ends_with(')')) {
        const auto open = stem.rfind(" (");
        const auto words = stem.find("conflicted copy ", open == std::string_view::npos ? 0 : open);
        if (open != std::string_view::npos && open > 0 && words != std::string_view::npos) {
            const std::string_view date = stem.substr(words + 16, 10);
            if (date.size() == 10 && digits(date.substr(0, 4)) && date[4] == '-' && date[7] == '-')
                return std::string(stem.substr(0, open)) + extension;
        }
    }
    return {};
}

bool ReadKeptFile(const std::string& path, KeptConfiguration& kept, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, LargestConfigurationFile, text, error)) return false;
    kept = KeptConfigurationFromText(text, Utf8Of(PathOf(path).filename()));
    kept.path = path;
    if (kept.readable) return true;
    error = kept.problem;
    return false;
}

bool KeptLater(const KeptConfiguration& a, const KeptConfiguration& b) {
    if (a.keptAt != b.keptAt) return a.keptAt > b.keptAt;
    // Kept in one millisecond: the order a computer kept them in, by the number its names carry
    // after the time, then the names as they are, so that the order stays one order.
    const std::string_view stemA = Stem(a.fileName), stemB = Stem(b.fileName);
    if (NaturallyBefore(stemB, stemA)) return true;
    if (NaturallyBefore(stemA, stemB)) return false;
    if (stemA != stemB) return stemB < stemA;
    return b.fileName < a.fileName;
}

bool KeptOnPort(const KeptConfiguration& kept, const std::string& port) {
    return kept.port == port || (!kept.device.empty() && kept.device == port);
}
