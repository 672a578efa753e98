// The text form of one level: its values in decimal, each between "<" and ">" ("<80><75><8><4>").
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// Raised for an entry field that is no decimal integer; the message is
// "'<text>' is not a valid integer value".
class EntryConversionError : public std::runtime_error {
public:
    explicit EntryConversionError(const std::string& text);
};

// The numbers of an entry, in order, as written (no cut to 8 bits). For every ">" in the entry,
// the characters from the second one up to that ">" are one number.
std::vector<int> EntryNumbers(const std::string& entry);

// One character per field of the entry, its code the low 8 bits of the field's number.
std::string EntryToBytes(const std::string& entry);

// "<" + value + ">" for each value, joined with nothing between.
std::string MakeEntry(const std::vector<int>& values);
