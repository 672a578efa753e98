/*
 * Checks the texts typed about a visit, carries them into records and file headings, and decides
 * which kept records belong to the same detector. CheckNaming decodes a text into code points,
 * trims it and finds its fault, which NamingFaultText turns into a sentence with the numbers
 * filled in. The second half builds keys from a detector's name or from the line it is on, with
 * practice and real detectors kept apart. NewestOfDetector looks for a detector's one preferred
 * key among both keys of each record.
 */
#include "detector_naming.h"

#include <algorithm>
#include <set>

namespace {

// Lies above U+10FFFF, so no decoded character can equal it.
constexpr char32_t Invalid = 0xFFFFFFFF;

// Offset and length lead back to the original bytes, so a trimmed text can be cut out without
// encoding it again.
struct CodePoint {
    char32_t value;
    std::size_t offset;  // of its first byte
    std::size_t length;  // in bytes
};

// The text's code points; a byte that starts no valid UTF-8 sequence is one Invalid point.
std::vector<CodePoint> Decoded(const std::string& text) {
    std::vector<CodePoint> points;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Continuation bytes, 0xC0, 0xC1 and anything from 0xF5 up cannot start a sequence and get
        // length 0.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                   : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
        // Strips the bits that mark the length; each following byte then adds six more. C3 A9
        // gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence cut off by the end of the text is refused before its missing bytes would be
        // read.
        bool valid = length > 0 && at + length <= text.size();
        for (std::size_t i = 1; valid && i < length; ++i) {
            const auto next = static_cast<unsigned char>(text[at + i]);
            valid = (next & 0xC0) == 0x80;
            value = (value << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not text either.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The table is indexed by length: E0 80 AF decodes to 0x2F, below the 0x800 that three
        // bytes must reach, and is refused.
        valid = valid && value >= smallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        points.push_back({valid ? value : Invalid, at, valid ? length : 1});
        // After an invalid byte decoding goes on at the very next one, so the loop always advances
        // and a valid character behind it is still found.
        at += valid ? length : 1;
    }
    return points;
}

// Only blanks at the ends are trimmed. A tab counts as blank there, but inside a text
// IsUnprintable reports it.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// Line breaks are not blanks, so one at the end of a text is not trimmed away but reported.
bool IsLineBreak(char32_t c) {
    return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool IsUnprintable(char32_t c) { return c == Invalid || c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

// Counted in code points, not bytes: a name of 100 "é" in two bytes each passes, though it takes
// 200 bytes.
std::size_t NamingLimit(NamingField field) { return field == NamingField::VisitNote ? 200 : 100; }

// The trimmed text is returned along with a fault too. A text that is empty or all blanks comes
// out empty, with 0 characters and no fault set here.
NamingCheck CheckNaming(NamingField field, const std::string& text) {
    const std::vector<CodePoint> points = Decoded(text);
    auto first = points.begin();
    auto last = points.end();
    while (first != last && IsBlank(first->value)) ++first;
    while (last != first && IsBlank((last - 1)->value)) --last;

    NamingCheck check;
    check.limit = NamingLimit(field);
    check.characters = static_cast<std::size_t>(last - first);
    // Runs from the first byte of the first point kept to the last byte of the last: in "  Né "
    // that is 3 + 2 - 2 = 3 bytes from offset 2.
    if (first != last) check.text = text.substr(first->offset, (last - 1)->offset + (last - 1)->length - first->offset);
    // Line breaks go first, because most of them also count as unprintable and would get the less
    // helpful message. Length comes last, so a long text with a control character is reported for
    // the character.
    if (std::any_of(first, last, [](const CodePoint& c) { return IsLineBreak(c.value); }))
        check.fault = NamingFault::LineBreak;
    else if (std::any_of(first, last, [](const CodePoint& c) { return IsUnprintable(c.value); }))
        check.fault = NamingFault::Unprintable;
    else if (check.characters > check.limit)
        check.fault = NamingFault::TooLong;
    return check;
}

// Only the TooLong sentences hold markers, %1 for the length found and %2 for the limit; no fault
// gives an empty string.
const char* NamingFaultPattern(NamingField field, NamingFault fault) {
    switch (field) {
        case NamingField::DetectorName:
            switch (fault) {
                case NamingFault::TooLong:
                    return "The detector's name is %1 characters long; it may have at most %2. Shorten it.";
                case NamingFault::LineBreak: return "The detector's name holds a line break; write it on one line.";
                case NamingFault::Unprintable:
                    return "The detector's name holds a control character; write it with letters, digits and signs.";
                case NamingFault::None: break;
            }
            break;
        case NamingField::VisitNote:
            switch (fault) {
                case NamingFault::TooLong:
                    return "The visit note is %1 characters long; it may have at most %2. Shorten it.";
                case NamingFault::LineBreak: return "The visit note holds a line break; write it on one line.";
                case NamingFault::Unprintable:
                    return "The visit note holds a control character; write it with letters, digits and signs.";
                case NamingFault::None: break;
            }
            break;
        case NamingField::Technician:
            switch (fault) {
                case NamingFault::TooLong:
                    return "The technician's name is %1 characters long; it may have at most %2. Shorten it.";
                case NamingFault::LineBreak: return "The technician's name holds a line break; write it on one line.";
                case NamingFault::Unprintable:
                    return "The technician's name holds a control character; write it with letters, digits and signs.";
                case NamingFault::None: break;
            }
            break;
    }
    return "";
}

std::string NamingFaultText(NamingField field, const NamingCheck& check) {
    std::string text = NamingFaultPattern(field, check.fault);
    const auto fill = [&text](const char* marker, std::size_t value) {
        // The 2 is the length of a marker, and a sentence without the marker stays as it is. A
        // name of 120 characters reads "is 120 characters long; it may have at most 100".
        if (const auto at = text.find(marker); at != std::string::npos) text.replace(at, 2, std::to_string(value));
    };
    fill("%1", check.characters);
    fill("%2", check.limit);
    return text;
}

// Overwrites all three fields, with empty texts too. They are copied as given; trimming and
// checking belong to CheckNaming.
void AddNaming(const VisitNaming& naming, HistoryRecord& record) {
    record.detectorName = naming.detectorName;
    record.visitNote = naming.visitNote;
    record.technician = naming.technician;
}

// The keys must stay those of HistoryFileText, since KeptConfigurationFromText looks up the same
// ones in either kind of file.
std::vector<std::string> NamingComments(const VisitNaming& naming) {
    std::vector<std::string> comments;
    const auto add = [&comments](const char* key, const std::string& value) {
        if (!value.empty()) comments.push_back(std::string(key) + ": " + value);
    };
    add("detector", naming.detectorName);
    add("technician", naming.technician);
    add("visit note", naming.visitNote);
    return comments;
}

std::vector<std::string> SavedFileComments(const std::string& first, const VisitNaming& naming, bool practice) {
    std::vector<std::string> comments = {first};
    for (std::string& line : NamingComments(naming)) comments.push_back(std::move(line));
    if (practice) comments.push_back(PracticeMarkComment());
    return comments;
}

// Each name appears once, at the place of its latest use: records named A, B, A give A, B.
std::vector<std::string> NamesUsedBefore(const std::vector<KeptConfiguration>& newestFirst, bool practice) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    // The practice test stands before the insert, so a name used in the other world is not marked
    // as seen and cannot hide the same name here.
    for (const KeptConfiguration& kept : newestFirst)
        if (kept.practice == practice && !kept.detectorName.empty() && seen.insert(kept.detectorName).second)
            names.push_back(kept.detectorName);
    return names;
}

DetectorIdentity IdentityOf(const KeptConfiguration& kept) {
    return {kept.detectorName, kept.port, kept.device, kept.practice};
}

namespace {

// Put in front of every key, so a practice detector never matches a real one of the same name or
// line.
const char* World(bool practice) { return practice ? "practice " : "real "; }

// The keys, appended to `key`: nothing for a detector of no name, or of no line.
void AppendNameKey(bool practice, const std::string& name, std::string& key) {
    if (!name.empty()) key.append(World(practice)).append("name ").append(name);
}

void AppendLineKey(bool practice, const std::string& port, const std::string& device, std::string& key) {
    // The device is preferred, so two port texts that open the same device share one key, such as
    // "real line /dev/ttyUSB0".
    const std::string& line = device.empty() ? port : device;
    if (!line.empty()) key.append(World(practice)).append("line ").append(line);
}

// A name wins over the line, so a named detector keeps its key when it is read on another port.
// With neither, the key is left empty.
void AssignKey(bool practice, const std::string& name, const std::string& port, const std::string& device,
               std::string& key) {
    key.clear();
    if (name.empty()) AppendLineKey(practice, port, device, key);
    else AppendNameKey(practice, name, key);
}

std::string NameKey(const DetectorIdentity& detector) {
    std::string key;
    AppendNameKey(detector.practice, detector.name, key);
    return key;
}

std::string LineKey(const DetectorIdentity& detector) {
    std::string key;
    AppendLineKey(detector.practice, detector.port, detector.device, key);
    return key;
}

}  // namespace

std::string DetectorKey(const DetectorIdentity& detector) {
    std::string key;
    AssignKey(detector.practice, detector.name, detector.port, detector.device, key);
    return key;
}

// Gives the same key as DetectorKey, but writes into the caller's string, which can be reused from
// record to record without copying an identity.
void AssignDetectorKey(const KeptConfiguration& kept, std::string& key) {
    AssignKey(kept.practice, kept.detectorName, kept.port, kept.device, key);
}

// The append functions only add, so both strings are cleared first; they must be two different
// strings.
void AssignKeysFoundBy(const KeptConfiguration& kept, std::string& nameKey, std::string& lineKey) {
    nameKey.clear();
    lineKey.clear();
    AppendNameKey(kept.practice, kept.detectorName, nameKey);
    AppendLineKey(kept.practice, kept.port, kept.device, lineKey);
}

std::vector<std::string> KeysFoundBy(const DetectorIdentity& detector) {
    std::vector<std::string> keys;
    // The loop takes copies because the elements of an initializer list are const and could not be
    // moved from.
    for (std::string key : {NameKey(detector), LineKey(detector)})
        if (!key.empty()) keys.push_back(std::move(key));
    return keys;
}

// Searches from index `from` on, so passing a record's index plus one finds the one before it in
// time. The pointer leads into newestFirst and holds only while that vector is unchanged; nullptr
// means no match.
const KeptConfiguration* NewestOfDetector(const std::vector<KeptConfiguration>& newestFirst,
                                          const DetectorIdentity& detector, std::size_t from) {
    const std::string wanted = DetectorKey(detector);
    if (wanted.empty()) return nullptr;
    for (std::size_t i = from; i < newestFirst.size(); ++i) {
        const KeptConfiguration& kept = newestFirst[i];
        // A conflicted copy is no record of its own: its original is.
        if (!kept.readable || !kept.copyOf.empty()) continue;
        // The match is one-sided: an unnamed detector is sought by its line and also finds named
        // records made there, while a named one is sought by name alone and passes over unnamed
        // records on its line.
        const std::vector<std::string> keys = KeysFoundBy(IdentityOf(kept));
        if (std::find(keys.begin(), keys.end(), wanted) != keys.end()) return &kept;
    }
    return nullptr;
}
