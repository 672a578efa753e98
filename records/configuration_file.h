// Configurations kept as files: a small UTF-8 text that a person can read and edit, holding the
// 36-byte image exactly (an active level outside 1 to 8 included).
//
//   # Loopset detector configuration
//   version = 1
//   active = 8
//   filtering 1 = <80><75><8><4>
//   ... filtering 2 to 4, sensitivity 1 to 8, ppc 1 to 3, in the image's order
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

inline constexpr int ConfigurationFileVersion = 1;
inline constexpr const char* ConfigurationFileExtension = ".loopset";
// No configuration, history record or file given to the program is longer: a larger file is
// refused unread (a wrong file chosen, a disk image).
inline constexpr std::size_t LargestConfigurationFile = 64 * 1024;

// One entry of the image as the file names it: "filtering 2" holds 4 bytes from offset 5.
struct ImageField {
    std::string key;
    std::size_t offset;
    std::size_t width;
};
// The 15 level entries in the image's order (the active level, at offset 0, is not among them).
const std::vector<ImageField>& LevelFields();

// The file's text for an image; `comment` (may be empty) goes under the heading, as one line.
std::string FormatConfiguration(const std::string& image, const std::string& comment);
// The same with one comment line for each of `comments`.
std::string FormatConfiguration(const std::string& image, const std::vector<std::string>& comments);

// Reads a file's text into a 36-byte image. On a fault, returns false, leaves `image` alone and
// says in `error` what is wrong and where ("site.loopset:7: sensitivity 3 needs 2 values,
// found 3"); `fileName` is the name the messages use.
bool ParseConfiguration(const std::string& text, const std::string& fileName, std::string& image,
                        std::string& error);

// Reads and parses the file; false with the reason in `error` when it cannot.
bool ReadConfigurationFile(const std::string& path, std::string& image, std::string& error);
// The same, and whether the file is marked as practice (IsPracticeConfiguration): one reading, so
// the levels and the mark are of the same content.
bool ReadConfigurationFile(const std::string& path, std::string& image, bool& practice, std::string& error);

// The "# key: value" comment lines of a file's heading (above its first setting), the first of
// each key: what the history's records and the program's saved files say of themselves.
std::map<std::string, std::string> HeadingFields(const std::string& text);

// What the practice detector built into the program produced, a history record or a saved file
// alike, bears this line in its heading, so that no view takes it for a real detector's:
//   # practice: the built-in practice detector, not a real one
inline constexpr const char* PracticeMarkKey = "practice";
std::string PracticeMarkComment();  // the line as a comment of FormatConfiguration
// Whether a configuration file's text bears the practice mark.
bool IsPracticeConfiguration(const std::string& text);

// Writes the whole file or nothing: a temporary file beside it, flushed to disk, then renamed
// over it. False with the reason in `error`; the old file, if any, is then untouched.
bool WriteConfigurationFile(const std::string& path, const std::string& text, std::string& error);

// A comment as one line of the file: control characters (line breaks included) as \xNN, so
// that nothing written can fail to read back; other bytes (UTF-8 letters) as they are.
std::string CommentText(const std::string& comment);

// A text's bytes as a comment can show them: printable ASCII as it is, anything else as \xNN.
std::string PrintableText(const std::string& bytes);

struct EntryDifference {
    std::string key;     // "active", "sensitivity 3", ...
    std::string first;   // the entry in the first image ("<100><64>", or "8" for active)
    std::string second;
};
// The entries in which two images differ, in the image's order.
std::vector<EntryDifference> CompareImages(const std::string& first, const std::string& second);
// Only the names of those entries ("active", "sensitivity 3").
std::vector<std::string> ChangedEntries(const std::string& first, const std::string& second);

// The entry text of a field of the image ("<100><64>").
std::string EntryOf(const std::string& image, const ImageField& field);
