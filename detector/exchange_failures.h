// Why an exchange with the detector failed, in particular, and what to do about it: the one
// table of reasons behind the window's failure boxes and the command line's failure messages.
// The words are English; the window shows them in its edition's words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "window_effects.h"

enum class FailureReason {
    PortNotOpened,            // the port could not be opened or set up
    NoResetAnswer,            // nothing came after the reset request
    ResetAnswerUnrecognised,  // characters came after the reset request, but no "?"
    SetupNotSent,             // "S" could not be written
    NoSetupPrompt,            // "?" came, "S" went out, no "SETUP>" followed
    LoadNotSent,              // Load's "R" could not be written
    LoadNoReply,              // nothing came after "R"
    LoadReplyShort,           // fewer than the reply's 41 characters came
    LoadReplyMisaligned,      // "END>" stood elsewhere than right after the image
    ProgramNotSent,           // "P" could not be written
    NoProgramPrompt,          // no "PROG(36)>" after "P"
    ImageByteNotWritten,      // the line was lost while the image went out
    ReadNotSent,              // the read-back's or Compare's "R" could not be written
    ReadNoReply,              // the same read, nothing came
    ReadReplyShort,           // the same read, cut short
    ReadReplyMisaligned,      // the same read, misaligned
    LineFailed,               // the serial unit failed at any other step
};

// What happened, as the session saw it.
struct ExchangeFailure {
    FailureReason reason = FailureReason::LineFailed;
    std::string port;      // as the session opened it: "COM33", "/dev/serial/by-id/..."
    std::string device;    // the device the serial unit opens for it
    std::string received;  // what arrived during the wait that failed, or the reply
    std::size_t endAt = 0;           // where "END>" stood in a misaligned reply
    std::size_t imageBytesSent = 0;  // for ImageByteNotWritten: the bytes that went out
    bool earlierImageKept = false;   // for ImageByteNotWritten: what the detector held is kept
    // The serial unit's failure, for the reasons that come from it.
    unsigned long systemCode = 0;
    std::string systemText;
    std::string unitText;
};

// The specified box the exchanges show a failure in. ImageByteNotWritten has the serial unit's
// own box instead, and the reads (Read...) a box that says what the read was for; for them it
// names the nearest message.
ExchangeMessage MessageOf(FailureReason reason);

// Whether the failure comes from the serial unit and carries its system error.
bool FromSerialUnit(FailureReason reason);

// A reason's words: what happened and what to do, with %1 ... %7 standing for the failure's
// arguments (FailureArguments).
struct FailureWords {
    const char* happened;
    const char* advice;             // in the window
    const char* commandLineAdvice;  // on the command line
};
FailureWords WordsOf(FailureReason reason);

// For a line lost during the image: where what the detector held before is, as the window and
// the command line say it after the advice; empty texts for every other failure.
struct EarlierImageWords {
    const char* window;
    const char* commandLine;
};
EarlierImageWords EarlierImageOf(const ExchangeFailure& failure);

// What a system error of the serial unit means for the line, with the same arguments; empty
// when the failure carries none.
const char* SystemErrorMeaning(const ExchangeFailure& failure);

// The values of %1 ... %7: the port, the device, the characters received, the image bytes
// sent, where "END>" stood, the system error's code and its text.
std::vector<std::string> FailureArguments(const ExchangeFailure& failure);

// `words` with each %1 ... %9 replaced by its argument; a % followed by anything else stays.
std::string FillIn(const std::string& words, const std::vector<std::string>& arguments);

// What happened, what it means and what to do, as sentences on one line (the command line's).
// `advice`, when given, stands for the reason's own command-line advice.
std::string FailureExplanation(const ExchangeFailure& failure, const char* advice = nullptr);

// The technical particulars, to be copied for a colleague: a label and its value each.
struct FailureParticular {
    const char* label;  // "Port", "Device", ... (English; the window translates it)
    std::string value;
    bool systemEncoded = false;  // the system's text, in the system's own 8-bit encoding
};
std::vector<FailureParticular> FailureParticulars(const ExchangeFailure& failure);

// Bytes as a person reads them off a line: printable ASCII as it is, \r \n \t, other bytes as
// \xNN; and as hexadecimal pairs ("43 46 47").
std::string EscapedText(const std::string& bytes);
std::string HexBytes(const std::string& bytes);
