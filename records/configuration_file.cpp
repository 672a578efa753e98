/*
 * Turns a 36-byte image into editable text and back, and compares two images entry by entry. The
 * table behind LevelFields drives all three: they walk the same keys, offsets and widths, so a
 * change there changes writing and reading together. Byte 0, the active level, is outside the
 * table and handled apart each time. Reading passes from the whole file through ParseConfiguration
 * to a Parser, line by line, and the caller's image is set only when no line failed and no entry
 * is missing.
 */
#include "configuration_file.h"

#include <map>
#include <string_view>
#include <sstream>

#include "configuration_image.h"
#include "level_entry.h"
#include "trimmed_text.h"
#include "whole_file.h"


namespace {


std::vector<ImageField> MakeLevelFields() {
    std::vector<ImageField> fields;
    std::size_t offset = 1;
    // `offset` runs on from one call to the next, so the order of the calls below is the image's
    // layout: filtering takes bytes 1 to 16, sensitivity 17 to 32 and ppc 33 to 35. Sensitivity 3
    // thus starts at 17 + 2 * 2 = 21.
    const auto add = [&](const char* kind, int count, std::size_t width) {
        for (int level = 1; level <= count; ++level, offset += width)
            fields.push_back({std::string(kind) + " " + std::to_string(level), offset, width});
    };
    add("filtering", 4, 4);
    add("sensitivity", 8, 2);
    add("ppc", 3, 1);
    return fields;
}

constexpr std::size_t LongestQuote = 60;

// A decimal number without sign; false for anything else, or for more than `limit`.
bool ParseNumber(const std::string& text, unsigned long limit, unsigned long& value) {
    // Nine digits at most keep std::stoul from overflowing even a 32-bit unsigned long. Leading
    // zeros pass, so "007" is 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoul(text);
    return value <= limit;
}

// A piece of the file as a message quotes it: printable, and cut short when long.
std::string Quoted(const std::string& text) {
    // The length is counted in bytes before escaping, so the text shown can be up to four times as
    // long.
    if (text.size() <= LongestQuote) return "\"" + PrintableText(text) + "\"";
    return "\"" + PrintableText(text.substr(0, LongestQuote)) + "\"... (" + std::to_string(text.size()) +
           " characters)";
}

// "<80><75><8><4>" into its numbers' texts; false when the text is not of that shape.
bool SplitEntry(const std::string& text, std::vector<std::string>& fields) {
    // Each round must start at "<", so blanks between the numbers are refused. For "<8><4>" it
    // takes "8" and goes on at 3, then takes "4" and ends at 6. "<>" gives an empty text here,
    // which ParseNumber refuses later.
    std::size_t at = 0;
    while (at < text.size()) {
        const auto close = text.find('>', at);
        if (text[at] != '<' || close == std::string::npos) return false;
        fields.push_back(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return !fields.empty();
}

const std::map<std::string, ImageField>& FieldsByKey() {
    static const std::map<std::string, ImageField> fields = [] {
        std::map<std::string, ImageField> byKey;
        for (const auto& field : LevelFields()) byKey.emplace(field.key, field);
        return byKey;
    }();
    return fields;
}

// Takes the lines in order, then Finish; only when all of these succeed is Image complete. The
// caller must stop at the first false, since the error holds one message. The file name and the
// error are held by reference and must outlive the parser.
class Parser {
public:
    Parser(const std::string& fileName, std::string& error) : fileName_(fileName), error_(error) {}

    bool Line(const std::string& raw, int number) {
        line_ = number;
        std::string text = raw;
        if (!text.empty() && text.back() == '\r') text.pop_back();
        text = Trimmed(text);
        if (text.empty() || text.front() == '#') return true;
        const auto equals = text.find('=');
        if (equals == std::string::npos)
            return Fail("expected \"name = value\", found " + Quoted(text));
        const std::string key = Trimmed(text.substr(0, equals));
        const std::string value = Trimmed(text.substr(equals + 1));
        // Checked before the value is looked at, so a repeated name is refused even when both
        // lines agree.
        if (const auto seen = seenOn_.find(key); seen != seenOn_.end())
            return Fail(key + " appears twice (first on line " + std::to_string(seen->second) + ")");
        if (key == "version") return Version(value);
        if (key == "active") return Active(value);
        const auto field = FieldsByKey().find(key);
        if (field == FieldsByKey().end()) return Fail("unknown name " + Quoted(key));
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
        if (!ParseNumber(value, 999999999, version))
            return Fail("version must be a whole number, found " + Quoted(value));
        if (version == 0)
            return Fail("there is no version 0 of this file; this program reads version " +
                        std::to_string(ConfigurationFileVersion));
        if (version > ConfigurationFileVersion)
            return Fail("version " + std::to_string(version) + " is newer than this program reads (version " +
                        std::to_string(ConfigurationFileVersion) + ")");
        Seen("version");
        return true;
    }

    bool Active(const std::string& value) {
        unsigned long level = 0;
        if (!ParseNumber(value, 255, level))
            return Fail("active must be a number from 0 to 255, found " + Quoted(value));
        // Levels outside 1 to 8 are accepted too, so an image holding one can be written and read
        // back unchanged.
        image_[0] = static_cast<char>(level);
        Seen("active");
        return true;
    }

    bool Entry(const ImageField& field, const std::string& value) {
        std::vector<std::string> numbers;
        if (!SplitEntry(value, numbers))
            return Fail(field.key + " must be written as numbers in angle brackets, like <8>, found " +
                        Quoted(value));
        // The count is settled before a byte is written, which keeps the writes below inside this
        // field's part of the image.
        if (numbers.size() != field.width)
            return Fail(field.key + " needs " + std::to_string(field.width) + (field.width == 1 ? " value" : " values") +
                        ", found " + std::to_string(numbers.size()));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            unsigned long number = 0;
            if (!ParseNumber(numbers[i], 255, number))
                return Fail(field.key + ": " + Quoted(numbers[i]) + " is not a number from 0 to 255");
            image_[field.offset + i] = static_cast<char>(number);
        }
        Seen(field.key);
        return true;
    }

    const std::string& fileName_;
    std::string& error_;
    std::map<std::string, int> seenOn_;
    // The zeros are only a start: Finish demands active and the 15 entries, which together cover
    // all 36 bytes.
    std::string image_ = std::string(ImageSize, '\0');
    int line_ = 0;
};

}  // namespace

const std::vector<ImageField>& LevelFields() {
    static const std::vector<ImageField> fields = MakeLevelFields();
    return fields;
}

std::string EntryOf(const std::string& image, const ImageField& field) {
    // Bytes are widened as unsigned, so 200 does not turn into -56. An image too short for the
    // field makes at() throw.
    std::vector<int> values;
    for (std::size_t i = 0; i < field.width; ++i)
        values.push_back(static_cast<unsigned char>(image.at(field.offset + i)));
    return MakeEntry(values);
}

std::string PrintableText(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // The backslash and the quote are escaped too, so that an escape cannot be mistaken for
        // the text's own characters and a quoted piece ends where it seems to. A line feed becomes
        // \x0A: its high four bits give 0, its low four A.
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

std::string CommentText(const std::string& comment) {
    std::string text;
    for (const char byte : comment) {
        const auto value = static_cast<unsigned char>(byte);
        // A raw line break would end the comment, and what follows would be read as a setting. A
        // backslash stays as it is here, unlike in PrintableText.
        if (value < 0x20 || value == 0x7F) text += PrintableText(std::string(1, byte));
        else text += byte;
    }
    return text;
}

std::string FormatConfiguration(const std::string& image, const std::string& comment) {
    return FormatConfiguration(image, comment.empty() ? std::vector<std::string>{} : std::vector{comment});
}

std::string FormatConfiguration(const std::string& image, const std::vector<std::string>& comments) {
    std::ostringstream text;
    text << "# Loopset detector configuration\n";
    for (const std::string& comment : comments) text << "# " << CommentText(comment) << "\n";
    text << "version = " << ConfigurationFileVersion << "\n";
    text << "active = " << static_cast<int>(static_cast<unsigned char>(image.at(0))) << "\n";
    for (const auto& field : LevelFields()) text << field.key << " = " << EntryOf(image, field) << "\n";
    return text.str();
}

bool ParseConfiguration(const std::string& text, const std::string& fileName, std::string& image,
                        std::string& error) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    // With the mark left on, the first line would begin with its bytes instead of "#" and be
    // refused.
    const std::string_view content =
        std::string_view(text).starts_with(ByteOrderMark) ? std::string_view(text).substr(3) : std::string_view(text);
    // std::getline splits at line feeds only, so such a file would be a single line; starting with
    // "#", it would pass as a comment and the message would be that the version is missing.
    if (content.find('\r') != std::string_view::npos && content.find('\n') == std::string_view::npos) {
        error = fileName + ": its lines end in carriage returns only (an old Macintosh text); save it with "
                           "ordinary line ends";
        return false;
    }
    Parser parser(fileName, error);
    std::istringstream lines{std::string(content)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
        if (!parser.Line(line, number)) return false;
    if (!parser.Finish()) return false;
    image = parser.Image();
    return true;
}

bool ReadConfigurationFile(const std::string& path, std::string& image, std::string& error) {
    bool practice = false;
    return ReadConfigurationFile(path, image, practice, error);
}

bool ReadConfigurationFile(const std::string& path, std::string& image, bool& practice, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, LargestConfigurationFile, text, error) || !ParseConfiguration(text, path, image, error))
        return false;
    practice = IsPracticeConfiguration(text);
    return true;
}

std::map<std::string, std::string> HeadingFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.starts_with("# ")) {
            if (line.empty() || line.front() == '#') continue;
            break;  // the comments above the first setting are the heading
        }
        const auto colon = line.find(": ");
        // The "# " in front holds no colon, so `colon` is at least 2 and the length cannot wrap.
        // In "# practice: the built-in" it is 10, which gives the 8 letters of the key. emplace
        // keeps the first of a repeated key.
        if (colon != std::string::npos) fields.emplace(line.substr(2, colon - 2), line.substr(colon + 2));
    }
    return fields;
}

std::string PracticeMarkComment() {
    return std::string(PracticeMarkKey) + ": the built-in practice detector, not a real one";
}

// Only the key counts; the words after the colon may change without losing the mark.
bool IsPracticeConfiguration(const std::string& text) { return HeadingFields(text).count(PracticeMarkKey) > 0; }

bool WriteConfigurationFile(const std::string& path, const std::string& text, std::string& error) {
    return ReplaceFileWhole(path, text, error);
}

std::vector<std::string> ChangedEntries(const std::string& first, const std::string& second) {
    std::vector<std::string> keys;
    // Both images must be whole: at() throws on an empty one, and compare() when a field starts
    // past the end.
    if (first.at(0) != second.at(0)) keys.emplace_back("active");
    for (const auto& field : LevelFields())
        if (first.compare(field.offset, field.width, second, field.offset, field.width) != 0) keys.push_back(field.key);
    return keys;
}

std::vector<EntryDifference> CompareImages(const std::string& first, const std::string& second) {
    std::vector<EntryDifference> differences;
    if (first.at(0) != second.at(0))
        differences.push_back({"active", std::to_string(static_cast<unsigned char>(first[0])),
                               std::to_string(static_cast<unsigned char>(second[0]))});
    for (const auto& field : LevelFields()) {
        // One differing byte brings the whole entry: <80><75><8><4> against <80><75><8><5> is a
        // single difference.
        if (first.compare(field.offset, field.width, second, field.offset, field.width) == 0) continue;
        differences.push_back({field.key, EntryOf(first, field), EntryOf(second, field)});
    }
    return differences;
}
