/*
 * Turns the detector's 36-byte image into a text of "name = value" lines and back, and reads,
 * writes and compares such configurations. The table from LevelFields drives formatting, parsing
 * and comparing alike, so names, offsets and widths are laid down once. ParseConfiguration feeds a
 * Parser line by line and then calls Finish to find what is missing; the caller's image changes
 * only when the whole text was accepted. Writing goes through a temporary file that replaces the
 * target at the end. Failures come back as false with a message in `error`.
 */
#include "configuration_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "configuration_image.h"
#include "level_entry.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t LargestFile = 64 * 1024;

// Byte 0 is the active level, so the entries start at 1. They take 4 x 4, 8 x 2 and 3 x 1 bytes:
// "sensitivity 1" starts at 17, "ppc 1" at 33, and the last byte is 35. Order and widths must
// match EncodeImage and LevelsFromImage.
std::vector<ImageField> MakeLevelFields() {
    std::vector<ImageField> fields;
    std::size_t offset = 1;
    const auto add = [&](const char* kind, int count, std::size_t width) {
        for (int level = 1; level <= count; ++level, offset += width)
            fields.push_back({std::string(kind) + " " + std::to_string(level), offset, width});
    };
    add("filtering", 4, 4);
    add("sensitivity", 8, 2);
    add("ppc", 3, 1);
    return fields;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal number without sign; false for anything else, or for more than `limit`.
bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    // Nine digits stay below 2^32, so std::stoul cannot overflow even where unsigned long has 32
    // bits. Leading zeros pass: "007" is 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoul(text);
    return value <= limit;
}

// "<80><75><8><4>" into its numbers' texts; false when the text is not of that shape.
bool SplitEntry(const std::string& text, std::vector<std::string>& fields) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto close = text.find('>', at);
        // A bracket must open right where the last one closed: in "<80> <75>" the first `close` is
        // 3, and the space at 4 is refused. "<>" passes here as an empty text, which ParseNumber
        // then rejects.
        if (text[at] != '<' || close == std::string::npos) return false;
        fields.push_back(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return !fields.empty();
}

// Gathers the image over one call of Line for each line, then one of Finish. After a false the
// image may be half filled and must not be used. The file name and the error text are held by
// reference and must outlive the parser.
class Parser {
public:
    Parser(const std::string& fileName, std::string& error) : fileName_(fileName), error_(error) {
        for (const auto& field : LevelFields()) fields_.emplace(field.key, field);
    }

    bool Line(const std::string& raw, int number) {
        line_ = number;
        std::string text = raw;
        // The file is read in binary, so a line ended by CR LF still carries its CR here. It has
        // to go before trimming, which removes only spaces and tabs.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        text = Trimmed(text);
        if (text.empty() || text.front() == '#') return true;
        const auto equals = text.find('=');
        if (equals == std::string::npos)
            return Fail("expected \"name = value\", found \"" + PrintableText(text) + "\"");
        const std::string key = Trimmed(text.substr(0, equals));
        const std::string value = Trimmed(text.substr(equals + 1));
        if (const auto seen = seenOn_.find(key); seen != seenOn_.end())
            return Fail(key + " appears twice (first on line " + std::to_string(seen->second) + ")");
        if (key == "version") return Version(value);
        if (key == "active") return Active(value);
        const auto field = fields_.find(key);
        if (field == fields_.end()) return Fail("unknown name \"" + PrintableText(key) + "\"");
        return Entry(field->second, value);
    }

    bool Finish() {
        line_ = 0;
        for (const char* key : {"version", "active"})
            if (!seenOn_.count(key)) return Fail(std::string(key) + " is missing");
        for (const auto& field : LevelFields())
            if (!seenOn_.count(field.key)) return Fail(field.key + " is missing");
        return true;
    }

    const std::string& Image() const { return image_; }

private:
    bool Fail(const std::string& what) {
        error_ = fileName_;
        if (line_ > 0) error_.append(":").append(std::to_string(line_));
        error_.append(": ").append(what);
        return false;
    }
    void Seen(const std::string& key) { seenOn_.emplace(key, line_); }

    bool Version(const std::string& value) {
        unsigned long version = 0;
        if (!ParseNumber(value, 999999, version) || version == 0)
            return Fail("version must be a whole number, found \"" + PrintableText(value) + "\"");
        if (version > ConfigurationFileVersion)
            return Fail("version " + value + " is newer than this program reads (version " +
                        std::to_string(ConfigurationFileVersion) + ")");
        Seen("version");
        return true;
    }

    bool Active(const std::string& value) {
        unsigned long level = 0;
        // Not limited to 1 to 8: LevelsFromImage keeps any other value, so that it can go back to
        // the detector unchanged.
        if (!ParseNumber(value, 255, level))
            return Fail("active must be a number from 0 to 255, found \"" + PrintableText(value) + "\"");
        image_[0] = static_cast<char>(level);
        Seen("active");
        return true;
    }

    bool Entry(const ImageField& field, const std::string& value) {
        std::vector<std::string> numbers;
        if (!SplitEntry(value, numbers))
            return Fail(field.key + " must be written as numbers in angle brackets, like <8>, found \"" +
                        PrintableText(value) + "\"");
        // Checked before anything is stored, since an extra number would spill into the next
        // entry's bytes.
        if (numbers.size() != field.width)
            return Fail(field.key + " needs " + std::to_string(field.width) + (field.width == 1 ? " value" : " values") +
                        ", found " + std::to_string(numbers.size()));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            unsigned long number = 0;
            if (!ParseNumber(numbers[i], 255, number))
                return Fail(field.key + ": \"" + PrintableText(numbers[i]) + "\" is not a number from 0 to 255");
            image_[field.offset + i] = static_cast<char>(number);
        }
        Seen(field.key);
        return true;
    }

    const std::string& fileName_;
    std::string& error_;
    std::map<std::string, ImageField> fields_;
    std::map<std::string, int> seenOn_;
    std::string image_ = std::string(ImageSize, '\0');
    int line_ = 0;
};

std::string SystemText(int code) { return std::strerror(code); }

#ifdef _WIN32
int SyncToDisk(std::FILE* file) { return _commit(_fileno(file)); }
void SyncFolder(const std::filesystem::path&) {}
#else
int SyncToDisk(std::FILE* file) { return fsync(fileno(file)); }
// The rename itself reaches the disk only with the folder.
void SyncFolder(const std::filesystem::path& folder) {
    // A target without a folder part has an empty parent path, which stands for the current
    // folder. Failures are passed over, because the new file is already in place.
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}
#endif

// The name stays in the target's folder, because a rename can replace a file in one step only
// within one file system. The suffix joins the file name itself: "a.cfg" becomes something like
// "a.cfg.tmp-123".
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    std::random_device random;
    std::filesystem::path temporary = target;
    temporary += ".tmp-" + std::to_string(random());
    return temporary;
}

}  // namespace

const std::vector<ImageField>& LevelFields() {
    static const std::vector<ImageField> fields = MakeLevelFields();
    return fields;
}

std::string EntryOf(const std::string& image, const ImageField& field) {
    std::vector<int> values;
    // at() throws std::out_of_range when the image is too short for the field. The cast keeps
    // bytes above 127 positive: 0xC8 is 200, not -56.
    for (std::size_t i = 0; i < field.width; ++i)
        values.push_back(static_cast<unsigned char>(image.at(field.offset + i)));
    return MakeEntry(values);
}

// Makes any bytes fit to stand in quotes in a message: a tab becomes \x09. The backslash is
// escaped too, so that a literally written \x09 stays distinct from a real tab.
std::string PrintableText(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value < 0x7F && byte != '\\' && byte != '"') {
            text += byte;
        } else {
            text += "\\x";
            text += digits[value >> 4];
            text += digits[value & 0xF];
        }
    }
    return text;
}

// Writes the form that Parser reads back. `comment` must be a single line, since text after a line
// break in it would no longer start with "#".
std::string FormatConfiguration(const std::string& image, const std::string& comment) {
    std::ostringstream text;
    text << "# Loopset detector configuration\n";
    if (!comment.empty()) text << "# " << comment << "\n";
    text << "version = " << ConfigurationFileVersion << "\n";
    text << "active = " << static_cast<int>(static_cast<unsigned char>(image.at(0))) << "\n";
    for (const auto& field : LevelFields()) text << field.key << " = " << EntryOf(image, field) << "\n";
    return text.str();
}

bool ParseConfiguration(const std::string& text, const std::string& fileName, std::string& image,
                        std::string& error) {
    Parser parser(fileName, error);
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (!parser.Line(line, number)) return false;
    if (!parser.Finish()) return false;
    image = parser.Image();
    return true;
}

bool ReadConfigurationFile(const std::string& path, std::string& image, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot be read: " + SystemText(errno);
        return false;
    }
    // Asks for one byte more than the limit, so a file of exactly 65536 bytes passes and a larger
    // one shows itself without being read whole. For a shorter file gcount gives the true size.
    std::string text(LargestFile + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > LargestFile) {
        error = path + ": too large for a configuration";
        return false;
    }
    return ParseConfiguration(text, path, image, error);
}

bool WriteConfigurationFile(const std::string& path, const std::string& text, std::string& error) {
    const std::filesystem::path target(path);
    const std::filesystem::path temporary = TemporaryBeside(target);
    std::FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (!file) {
        error = path + ": cannot be written: " + SystemText(errno);
        return false;
    }
    // The order matters: fwrite fills the stdio buffer, fflush hands it to the system, and
    // SyncToDisk asks for it to be put on the disk, all before the rename. Until then the target
    // keeps its old contents, whatever fails.
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                         std::fflush(file) == 0 && SyncToDisk(file) == 0;
    // Taken before fclose, which may change errno.
    const int code = errno;
    const bool closed = std::fclose(file) == 0;
    std::error_code renamed;
    if (written && closed) std::filesystem::rename(temporary, target, renamed);
    if (!written || !closed || renamed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        error = path + ": cannot be written: " + (renamed ? renamed.message() : SystemText(code));
        return false;
    }
    SyncFolder(target.parent_path());
    return true;
}

// Works on whole entries: a change in one of four values gives one difference showing both
// complete entries. Equal images give an empty list; an empty image makes at() throw.
std::vector<EntryDifference> CompareImages(const std::string& first, const std::string& second) {
    std::vector<EntryDifference> differences;
    if (first.at(0) != second.at(0))
        differences.push_back({"active", std::to_string(static_cast<unsigned char>(first[0])),
                               std::to_string(static_cast<unsigned char>(second[0]))});
    for (const auto& field : LevelFields()) {
        const std::string a = EntryOf(first, field), b = EntryOf(second, field);
        if (a != b) differences.push_back({field.key, a, b});
    }
    return differences;
}
