#include "history_cache.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "configuration_image.h"
#include "history_folder.h"
#include "on_helpers.h"
#include "ready_pages.h"
#include "text_fingerprint.h"
#include "utf8_path.h"
#include "whole_file.h"

namespace {

constexpr const char* Heading = "loopset history cache 5";
constexpr std::size_t LargestCache = 512u * 1024 * 1024;
// How far past where it was expected a file's line is looked for, before every name is.
constexpr std::size_t NearbyLines = 8;
// What was read of the file, then the checksum of the line up to it.
constexpr std::size_t FieldsOfAFile = 21;
// A listed file's line: its index among the files, when it was kept, whether it has a record
// before, what it is a conflicted copy of, then the entries changed, then the checksum.
constexpr std::size_t FieldsOfAListedFile = 5;

constexpr const char* HexDigits = "0123456789abcdef";

std::string Hex(std::uint64_t value) {
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = HexDigits[value & 0xf];
    return text;
}

// A field on its line: tabs, line ends and backslashes escaped.
void AppendField(std::string& line, std::string_view field) {
    if (!line.empty() && line.back() != '\n') line += '\t';
    if (field.find_first_of("\\\t\n\r") == std::string_view::npos) {
        line += field;
        return;
    }
    for (const char c : field) {
        switch (c) {
            case '\\': line += "\\\\"; break;
            case '\t': line += "\\t"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            default: line += c;
        }
    }
}

// Undoes AppendField. A backslash at the very end or before an unknown letter gives false, with
// `text` perhaps partly filled.
bool Unescaped(std::string_view field, std::string& text) {
    text.clear();
    if (field.find('\\') == std::string_view::npos) {
        text.assign(field);
        return true;
    }
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        if (++i == field.size()) return false;
        switch (field[i]) {
            case '\\': text += '\\'; break;
            case 't': text += '\t'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// A number in full, digits only (no sign, blank or prefix).
template <typename Number>
bool NumberOf(std::string_view text, int base, Number& value) {
    // from_chars takes a minus sign for signed types, so Number has to be unsigned for the
    // digits-only rule to hold. "12x" fails because the end isn't reached, and a number too large
    // for the type fails by its error code.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return problem == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ImageOfHex(std::string_view hex, std::string& image) {
    // Two digits for each byte, so any other length is refused before a digit is read; "0d"
    // becomes the byte 13.
    if (hex.size() != 2 * ImageSize) return false;
    image.resize(ImageSize);
    for (std::size_t i = 0; i < ImageSize; ++i) {
        unsigned value = 0;
        if (!NumberOf(hex.substr(2 * i, 2), 16, value)) return false;
        image[i] = static_cast<char>(value);
    }
    return true;
}

// The folder as the cache knows it: absolute, without "." or "..".
std::string FolderKey(const std::string& folder) {
    // Makes "kept" and "./kept" the same key. The path is normalized by its text alone, so
    // symbolic links aren't followed; if it can't be made absolute, it is used as given.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(PathOf(folder), error);
    if (error) absolute = PathOf(folder);
    return Utf8Of(absolute.lexically_normal());
}

// The checksum of a file's line before its last field: a field changed but still well formed (a
// hand edit, a damaged disk) no longer matches it.
std::string LineChecksum(std::string_view fields) { return Hex(TextFingerprint(fields)); }

// A time of the stamps, in nanoseconds since 1970; before it on a clock set wrong.
bool TimeOf(std::string_view field, long long& time) {
    const bool beforeTheEpoch = field.starts_with('-');
    unsigned long long since = 0;
    if (!NumberOf(field.substr(beforeTheEpoch), 10, since)) return false;
    time = beforeTheEpoch ? -static_cast<long long>(since) : static_cast<long long>(since);
    return true;
}

bool FileOf(std::string_view line, KeptConfiguration& kept, FileStamp& stamp) {
    const auto checked = line.rfind('\t');
    if (checked == std::string_view::npos || line.substr(checked + 1) != LineChecksum(line.substr(0, checked)))
        return false;
    std::string_view fields[FieldsOfAFile];
    std::size_t start = 0;
    for (std::size_t i = 0; i < FieldsOfAFile; ++i) {
        const auto tab = line.find('\t', start);
        if ((tab == std::string_view::npos) != (i + 1 == FieldsOfAFile)) return false;
        fields[i] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        start = tab + 1;
    }
    std::string* const texts[FieldsOfAFile] = {
        &kept.fileName,     nullptr,         nullptr,          nullptr,          nullptr,          nullptr,
        &kept.event,        &kept.utcTime,   &kept.localTime,  &kept.port,       &kept.device,
        &kept.lead,         &kept.program,   &kept.note,       &kept.detectorName, &kept.visitNote,
        &kept.technician,   &kept.sourceFile, &kept.computer,  nullptr,          nullptr};
    for (std::size_t i = 0; i < FieldsOfAFile; ++i)
        if (texts[i] && !Unescaped(fields[i], *texts[i])) return false;
    if (!NumberOf(fields[1], 10, stamp.size) || !TimeOf(fields[2], stamp.modified) || !TimeOf(fields[3], stamp.changed) ||
        !NumberOf(fields[4], 16, kept.fingerprint) || !ImageOfHex(fields[5], kept.image) ||
        (fields[19] != "0" && fields[19] != "1"))
        return false;
    kept.practice = fields[19] == "1";
    kept.readable = true;
    return true;
}

std::string ImageHex(const std::string& image) {
    std::string hex;
    hex.reserve(2 * image.size());
    for (const unsigned char byte : image) {
        hex += HexDigits[byte >> 4];
        hex += HexDigits[byte & 0xf];
    }
    return hex;
}

// A number as a field gives it.
template <typename Number>
void AppendNumber(std::string& line, Number number) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    AppendField(line, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

// A line and its checksum, ended.
void EndLine(std::string& line) {
    AppendField(line, LineChecksum(line));
    line += '\n';
}

std::string FileLine(const KeptConfiguration& file, const FileStamp& stamp) {
    std::string line;
    line.reserve(512);
    AppendField(line, file.fileName);
    AppendNumber(line, stamp.size);
    AppendNumber(line, stamp.modified);
    AppendNumber(line, stamp.changed);
    AppendField(line, Hex(file.fingerprint));
    AppendField(line, ImageHex(file.image));
    for (const std::string* field :
         {&file.event, &file.utcTime, &file.localTime, &file.port, &file.device, &file.lead, &file.program, &file.note,
          &file.detectorName, &file.visitNote, &file.technician, &file.sourceFile, &file.computer})
        AppendField(line, *field);
    AppendField(line, file.practice ? "1" : "0");
    EndLine(line);
    return line;
}

std::string ListedLine(std::size_t index, const KeptConfiguration& file) {
    std::string line;
    AppendNumber(line, index);
    AppendNumber(line, file.keptAt);
    AppendField(line, file.hasEarlier ? "1" : "0");
    AppendField(line, file.copyOf);
    for (const std::string& key : file.changedKeys) AppendField(line, key);
    EndLine(line);
    return line;
}

// The lines made on a few threads, a run of them into each piece (a million records make
// hundreds of megabytes of them), then put after `text` in their order.
void AppendLines(std::string& text, std::size_t count, const std::function<std::string(std::size_t)>& lineOf) {
    constexpr std::size_t LinesInAPiece = 128;
    std::vector<std::string> pieces((count + LinesInAPiece - 1) / LinesInAPiece);
    OnHelpers(pieces.size(), [&](std::size_t piece) {
        for (std::size_t i = piece * LinesInAPiece; i < std::min(count, (piece + 1) * LinesInAPiece); ++i)
            pieces[piece] += lineOf(i);
    });
    std::size_t size = text.size();
    for (const std::string& piece : pieces) size += piece.size();
    text.reserve(size);
    MakePagesReady(text.data() + text.size(), size - text.size());
    for (std::string& piece : pieces) {
        text += piece;
        std::string().swap(piece);
    }
}

// A listed file's line: the index of its file (below `files`) in `index`, the marks in `kept`.
bool ListedOf(std::string_view line, std::size_t files, std::size_t& index, KeptConfiguration& kept) {
    const auto checked = line.rfind('\t');
    if (checked == std::string_view::npos || line.substr(checked + 1) != LineChecksum(line.substr(0, checked)))
        return false;
    line = line.substr(0, checked);
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    if (fields.size() < FieldsOfAListedFile - 1) return false;
    const std::string_view keptAt = fields[1];
    const bool beforeTheEpoch = keptAt.starts_with('-');
    unsigned long long since = 0;
    if (!NumberOf(fields[0], 10, index) || index >= files || !NumberOf(keptAt.substr(beforeTheEpoch), 10, since) ||
        (fields[2] != "0" && fields[2] != "1") || !Unescaped(fields[3], kept.copyOf))
        return false;
    kept.keptAt = beforeTheEpoch ? -static_cast<long long>(since) : static_cast<long long>(since);
    kept.hasEarlier = fields[2] == "1";
    kept.changedKeys.resize(fields.size() - (FieldsOfAListedFile - 1));
    for (std::size_t i = 0; i < kept.changedKeys.size(); ++i)
        if (!Unescaped(fields[FieldsOfAListedFile - 1 + i], kept.changedKeys[i])) return false;
    return true;
}

// A file's name as its line gives it; false when it cannot be unescaped.
bool NameOfLine(std::string_view line, std::string_view& name, std::string& unescaped) {
    name = line.substr(0, line.find('\t'));
    if (name.find('\\') == std::string_view::npos) return true;
    if (!Unescaped(name, unescaped)) return false;
    name = unescaped;
    return true;
}

}  // namespace

std::string HistoryCacheFile(const std::string& folder) {
    const std::string digest = Hex(TextFingerprint(FolderKey(folder)));
    return Utf8Of(PathOf(HistoryCacheFolder()) / (digest + ".cache"));
}

HistoryReading CachedReading(const std::string& folder) {
    HistoryReading reading;
    reading.cacheFile = HistoryCacheFile(folder);
    return reading;
}

bool IsKeptFileName(const std::string& fileName) {
    // 2026-12-14T160422.123Z-...
    constexpr std::string_view pattern = "dddd-dd-ddTdddddd.dddZ-";
    // Something must follow the last dash, so the bare time isn't enough.
    if (fileName.size() <= pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool digit = fileName[i] >= '0' && fileName[i] <= '9';
        // A 'd' in the pattern stands for one digit, and other characters must match exactly.
        // Ranges aren't checked: month 99 passes.
        if (pattern[i] == 'd' ? !digit : fileName[i] != pattern[i]) return false;
    }
    return true;
}

std::string CacheText(const std::string& folder, const std::vector<KeptConfiguration>& kept,
                      const std::vector<FileStamp>& stamps, const std::vector<std::size_t>& listed) {
    std::string text = std::string(Heading) + "\n";
    AppendField(text, "folder");
    AppendField(text, FolderKey(folder));
    text += '\n';
    std::vector<std::size_t> readable;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i].readable) readable.push_back(i);
    const std::size_t count = readable.size();
    AppendLines(text, count, [&](std::size_t k) {
        const std::size_t i = readable[k];
        return FileLine(kept[i], i < stamps.size() ? stamps[i] : FileStamp{});
    });
    // The listing's indices are the files' own: only a listing of readable files is remembered.
    if (!listed.empty() && count == kept.size()) {
        AppendField(text, "listing");
        AppendNumber(text, listed.size());
        text += '\n';
        AppendLines(text, listed.size(), [&](std::size_t k) { return ListedLine(listed[k], kept[listed[k]]); });
    }
    // A cache cut short (a full disk) lacks this line and is built anew.
    AppendField(text, "end");
    AppendNumber(text, count);
    text += '\n';
    return text;
}

namespace {

// The lines of the cache's text: each file's (not yet read: a line damaged is found when its file
// is asked for), then the listing's when it is remembered; false when the text is not a whole
// cache of this version for `folder`.
bool CacheLines(std::string_view text, const std::string& folder, std::vector<std::string_view>& files,
                std::vector<std::string_view>& listing) {
    files.clear();
    listing.clear();
    const auto nextLine = [&](std::string_view& line) {
        const auto end = text.find('\n');
        if (end == std::string_view::npos) return false;
        line = text.substr(0, end);
        text.remove_prefix(end + 1);
        return true;
    };
    std::string_view line;
    if (!nextLine(line) || line != Heading) return false;
    std::string named;
    if (!nextLine(line) || !line.starts_with("folder\t") || !Unescaped(line.substr(7), named) ||
        named != FolderKey(folder))
        return false;
    while (nextLine(line)) {
        if (line.starts_with("listing\t")) {
            std::size_t count = 0;
            if (!listing.empty() || !NumberOf(line.substr(8), 10, count) || count > files.size()) return false;
            for (std::size_t i = 0; i < count; ++i)
                if (!nextLine(listing.emplace_back())) return false;
            continue;
        }
        if (line.starts_with("end\t")) {
            std::size_t count = 0;
            return text.empty() && NumberOf(line.substr(4), 10, count) && count == files.size();
        }
        // A file's line after the listing's: the text is no cache of this version.
        if (!listing.empty()) return false;
        files.push_back(line);
    }
    return false;
}

}  // namespace

bool ParseCacheText(const std::string& text, const std::string& folder, std::vector<KeptConfiguration>& kept,
                    std::vector<FileStamp>& stamps, std::vector<std::size_t>* listed) {
    kept.clear();
    stamps.clear();
    if (listed) listed->clear();
    std::vector<std::string_view> files, listing;
    if (!CacheLines(text, folder, files, listing)) return false;
    kept.resize(files.size());
    stamps.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!FileOf(files[i], kept[i], stamps[i])) return false;
    std::vector<char> seen(files.size());
    for (const std::string_view line : listing) {
        std::size_t index = 0;
        KeptConfiguration marks;
        if (!ListedOf(line, files.size(), index, marks) || seen[index]) return false;
        seen[index] = 1;
        kept[index].keptAt = marks.keptAt;
        kept[index].hasEarlier = marks.hasEarlier;
        kept[index].copyOf = std::move(marks.copyOf);
        kept[index].changedKeys = std::move(marks.changedKeys);
        if (listed) listed->push_back(index);
    }
    return true;
}

HistoryCache::HistoryCache(std::string file, std::string folder) : file_(std::move(file)), folder_(std::move(folder)) {
    if (file_.empty()) return;
    std::string ignored;
    if (!ReadWholeFile(file_, LargestCache, text_, ignored)) return;
    // Only the lines are found now; a file's line is read when the file is asked for.
    if (!CacheLines(text_, folder_, fileLines_, listingLines_)) {
        fileLines_.clear();
        listingLines_.clear();
    }
    // Read ahead while the folder is still being listed: it is most often the folder remembered.
    if (!listingLines_.empty()) PrepareListing();
}

std::string_view HistoryCache::LineOf(const std::string& fileName) {
    if (!named_) {
        named_ = true;
        lines_.reserve(fileLines_.size());
        for (const std::string_view line : fileLines_) {
            std::string_view name;
            std::string unescaped;
            if (!NameOfLine(line, name, unescaped)) break;
            if (!unescaped.empty()) name = unescapedNames_.emplace_back(std::move(unescaped));
            if (!lines_.emplace(name, line).second) break;
        }
        // A cache that names a file twice, or a name it cannot spell, is no cache.
        if (lines_.size() != fileLines_.size()) {
            lines_.clear();
            fileLines_.clear();
            listingLines_.clear();
        }
    }
    const auto found = lines_.find(fileName);
    return found == lines_.end() ? std::string_view() : found->second;
}

std::optional<std::size_t> HistoryCache::LineNamedNear(std::string_view fileName, std::size_t from) const {
    for (std::size_t at = from; at < fileLines_.size() && at < from + NearbyLines; ++at) {
        std::string_view name;
        std::string unescaped;
        if (NameOfLine(fileLines_[at], name, unescaped) && name == fileName) return at;
    }
    return std::nullopt;
}

// A name the cache holds twice (a damaged cache) is given the first of its lines, which still
// holds only for the file at the size and times it remembers.
std::vector<std::string_view> HistoryCache::LinesOf(const std::vector<std::string_view>& fileNames) {
    std::vector<std::string_view> lines(fileNames.size());
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i].empty()) continue;
        // The cache follows the folder's order: a file is found just after the one before it, a
        // few lines on when files were removed.
        if (const auto at = LineNamedNear(fileNames[i], cursor)) {
            lines[i] = fileLines_[*at];
            cursor = *at + 1;
            continue;
        }
        // A file new to the cache, the next one standing where this one would: read from its
        // file, without looking through every name the cache remembers.
        if (i + 1 < fileNames.size() && !fileNames[i + 1].empty() && LineNamedNear(fileNames[i + 1], cursor) == cursor)
            continue;
        lines[i] = LineOf(std::string(fileNames[i]));
    }
    return lines;
}

void HistoryCache::PrepareListing() {
    // Every line of the listing and of its files read into what the listing gave, each file's
    // stamp kept to be compared with the file as it stands when the folder is listed.
    const std::size_t count = listingLines_.size();
    preparedKept_.reserve(count);
    MakePagesReady(preparedKept_.data(), count * sizeof(KeptConfiguration));
    preparedKept_.resize(count);
    preparedListed_.resize(count);
    std::vector<FileStamp> listedStamps(count);
    std::atomic<bool> whole{true};
    OnHelpers(count, [&](std::size_t k) {
        if (!whole) return;
        if (!ListedOf(listingLines_[k], fileLines_.size(), preparedListed_[k], preparedKept_[k]) ||
            !FileOf(fileLines_[preparedListed_[k]], preparedKept_[k], listedStamps[k]))
            whole = false;
    });
    // A file listed twice is no listing; the files listed as copies of others are compared too.
    lineStamps_.resize(fileLines_.size());
    std::vector<char> seen(fileLines_.size());
    for (std::size_t k = 0; whole && k < count; ++k) {
        const std::size_t index = preparedListed_[k];
        if (seen[index]) whole = false;
        seen[index] = 1;
        lineStamps_[index] = listedStamps[k];
    }
    for (std::size_t index = 0; whole && index < seen.size(); ++index) {
        KeptConfiguration copy;
        if (!seen[index] && !FileOf(fileLines_[index], copy, lineStamps_[index])) whole = false;
    }
    prepared_ = whole;
    if (!prepared_) ForgetListingReadAhead();
}

void HistoryCache::ForgetListingReadAhead() {
    prepared_ = false;
    std::vector<KeptConfiguration>().swap(preparedKept_);
    std::vector<std::size_t>().swap(preparedListed_);
    std::vector<FileStamp>().swap(lineStamps_);
}

bool HistoryCache::RememberedListing(const std::vector<std::string_view>& names, const std::vector<FileStamp>& stamps,
                                     std::vector<KeptConfiguration>& kept, std::vector<std::size_t>& listed) {
    kept.clear();
    listed.clear();
    // An empty folder, remembered empty.
    if (names.empty() && fileLines_.empty()) return true;
    if (!prepared_ || names.size() != fileLines_.size() || stamps.size() != names.size()) {
        ForgetListingReadAhead();
        return false;
    }
    // Each file the one of its line, as it stands now.
    std::atomic<bool> held{true};
    OnHelpers(names.size(), [&](std::size_t index) {
        std::string_view name;
        std::string unescaped;
        if (held && (!NameOfLine(fileLines_[index], name, unescaped) || name != names[index] ||
                     lineStamps_[index] != stamps[index]))
            held = false;
    });
    if (held) {
        kept = std::move(preparedKept_);
        listed = std::move(preparedListed_);
    }
    ForgetListingReadAhead();
    return held;
}

HistoryCache::Remembered HistoryCache::Read(std::string_view line, const FileStamp& stamp, KeptConfiguration& kept) {
    FileStamp remembered;
    if (!FileOf(line, kept, remembered)) return Remembered::Damaged;
    return remembered == stamp ? Remembered::Holds : Remembered::Changed;
}

void HistoryCache::Took(std::size_t files, bool damaged) {
    taken_ = files;
    // A damaged line: its file is read, and the cache written anew.
    damaged_ = damaged_ || damaged;
}

void HistoryCache::Update(const std::vector<KeptConfiguration>& kept, const std::vector<FileStamp>& stamps,
                          const std::vector<std::size_t>& listed) {
    if (file_.empty()) return;
    const auto readable = static_cast<std::size_t>(
        std::count_if(kept.begin(), kept.end(), [](const KeptConfiguration& file) { return file.readable; }));
    // Every remembered file was taken, no other file could be read and there is no listing to
    // remember: nothing to remember anew.
    if (!damaged_ && taken_ == fileLines_.size() && readable == taken_ && (listed.empty() || readable != kept.size()))
        return;
    std::error_code made;
    std::filesystem::create_directories(PathOf(file_).parent_path(), made);
    std::string ignored;
    ReplaceFileWhole(file_, CacheText(folder_, kept, stamps, listed), ignored);
}
