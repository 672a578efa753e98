/*
 * Passes a whole file through standard input or output in one call, giving the caller a printable
 * reason when it fails.
 */
#include "standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "configuration_file.h"
#include "console_output.h"

bool ReadStandardInput(std::string& text, std::string& error) {
    // One byte over the limit is asked for: input of exactly the limit passes, and a full buffer
    // means too much.
    text.assign(LargestConfigurationFile + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), stdin));
    if (std::ferror(stdin)) error = "standard input: cannot be read";
    else if (text.size() > LargestConfigurationFile) error = "standard input: too large for a configuration";
    else return true;
    return false;
}

bool WriteStandardOutput(std::string_view data, OutputBytes bytes, std::string& reason) {
    // Cleared so that an error left by an earlier call is not given as the reason.
    errno = 0;
    bool written = false;
    if (bytes == OutputBytes::Text) {
        written = PrintText(stdout, data);
    } else {
        KeepLineEndsOfStandardOutput();
        written = std::fwrite(data.data(), 1, data.size(), stdout) == data.size();
    }
    if (written && std::fflush(stdout) == 0 && !PrintFailed(stdout)) return true;
    reason = errno ? std::strerror(errno) : "the output was cut short";
    return false;
}
