// Standard input and output where a command takes or gives a whole file: "-" names them in
// place of a FILE (standard input) or of -o's (standard output).
#pragma once

#include <QString>

#include <string>
#include <string_view>

inline const QString StandardStream = QStringLiteral("-");

// All of standard input, refused past LargestConfigurationFile as a file is; false with the
// reason ("standard input: too large for a configuration").
bool ReadStandardInput(std::string& text, std::string& error);

enum class OutputBytes {
    Text,    // as PrintText writes it: Unicode to a Windows console
    Binary,  // byte for byte, no line end changed (a PDF)
};
// Writes all of `data` to standard output and flushes it; false with the reason when any of it
// did not go.
bool WriteStandardOutput(std::string_view data, OutputBytes bytes, std::string& reason);
