/*
 * Turns the reason an exchange failed into text for the user. One constant table gives each reason
 * its message box, whether the serial unit caused it, and wording with numbered placeholders. The
 * lookups go through that table, and the failure's own values are then put in place of the
 * placeholders. For the command line the pieces are joined into one line; for a technical report
 * the same failure becomes labelled values, with received bytes made printable. Nothing here keeps
 * state between calls: the results depend only on the failure passed in.
 */
#include "exchange_failures.h"

#include <cerrno>

namespace {

// How much of what arrived the particulars show; the rest is counted.
constexpr std::size_t LongestShownReceived = 256;

// The rows are filled by position, so the order of these members, and of those in FailureWords,
// must match the braces in Table. The words are pointers to string literals, so a copied row or
// FailureWords stays valid for the whole run.
struct ReasonRow {
    FailureReason reason;
    ExchangeMessage message;
    bool fromSerialUnit;
    FailureWords words;
};

// The same advice serves a failed read of Load's and of the read-back's or Compare's.
constexpr const char* LoadAgain =
    "The levels are unchanged and the window is still connected. Load again; if it keeps happening, "
    "check the cable and its plugs.";
constexpr const char* ReadAgain =
    "The levels in the window are unchanged. Read the detector again with Compare with detector "
    "(Ctrl+D); if it keeps failing, check the cable and its plugs.";
constexpr const char* ReadAgainOnTheCommandLine =
    "Read the detector again with loopset-cli read; if it keeps failing, check the cable and its plugs.";
// %3 is the count of characters received: with 17 in the failure's received text this reads "Only
// 17 of the reply's 41 characters came".
constexpr const char* ReplyShort = "Only %3 of the reply's 41 characters came within 5 seconds: the reply was cut short.";
constexpr const char* ReplyMisaligned =
    "The reply's closing END> came after %5 characters instead of 41: a character was added or lost on "
    "the line, which would shift every value.";
// Shared by the LoadNoReply and ReadNoReply rows, so a change here alters both; only the advice
// beside it differs.
constexpr const char* NothingAfterRead = "The detector sent nothing within 5 seconds after the read command.";
constexpr const char* ReadNotWritten = "The read command could not be sent on %1.";
// Serves as both the window's and the command line's advice in the SetupNotSent and LineFailed
// rows, so it has to make sense in either place.
constexpr const char* PlugInAndConnect =
    "Plug the adapter in again if it came loose, then Connect again and press the detector's RESET button.";

// Rows are found by their reason, not by position, with one exception: LineFailed must stay last,
// because RowOf falls back on the last row. A new FailureReason needs its own row here, or it is
// described as a failed serial line. The bool decides more than wording: it lets the system error
// into the explanation and keeps the received characters out of the particulars. Any %1 to %7 in
// the words must fit the order in FailureArguments.
const ReasonRow Table[] = {
    {FailureReason::PortNotOpened, ExchangeMessage::OpenFailed, true,
     {"%1 (%2) could not be opened.",
      "Check the port: the port menu (right-click the COM port box) lists the serial ports there are.",
      "Check the port: loopset-cli ports lists the serial ports there are."}},
    {FailureReason::NoResetAnswer, ExchangeMessage::NoAnswer, false,
     {"Nothing came from the detector within 5 seconds of the reset request: it did not announce "
      "itself with \"?\" after a reset.",
      "Press Connect, then OK, then the detector's RESET button within 5 seconds. Check that the cable "
      "is on the detector's serial port, and that %1 is the adapter's port (the port menu lists the "
      "ports).",
      "Press the detector's RESET button within 5 seconds of the request. Check that the cable is on "
      "the detector's serial port, and that %1 is the adapter's port (loopset-cli ports lists the "
      "ports)."}},
    {FailureReason::ResetAnswerUnrecognised, ExchangeMessage::NoAnswer, false,
     {"Characters came within 5 seconds of the reset request (%3 in all), but no \"?\" among them: "
      "the detector's announcement after a reset did not come.",
      "Something answers on %1, but not as the detector after its reset. Check that the cable is on "
      "the detector's serial port and not on another device, then press Connect, OK and RESET again. "
      "What came is under Show Details.",
      "Something answers on %1, but not as the detector after its reset. Check that the cable is on "
      "the detector's serial port and not on another device, then connect again and press RESET."}},
    {FailureReason::SetupNotSent, ExchangeMessage::SendDataFailed, true,
     {"The detector announced itself, but the setup command could not be sent on %1.",
      PlugInAndConnect, PlugInAndConnect}},
    {FailureReason::NoSetupPrompt, ExchangeMessage::NoAnswer, false,
     {"The detector announced itself with \"?\", but did not answer the setup command with SETUP> "
      "within 5 seconds.",
      "Press Connect, OK and RESET again. If it happens again, the detector does not hear the PC: check "
      "the cable's wire from the PC to the detector (a null-modem cable or adapter where the detector "
      "needs one).",
      "Connect again and press RESET. If it happens again, the detector does not hear the PC: check "
      "the cable's wire from the PC to the detector (a null-modem cable or adapter where the detector "
      "needs one)."}},
    {FailureReason::LoadNotSent, ExchangeMessage::SendCommandFailed, true,
     {ReadNotWritten,
      "The window is disconnected; its levels are unchanged. Plug the adapter in again if it came "
      "loose, then Connect and Load again.",
      PlugInAndConnect}},
    {FailureReason::LoadNoReply, ExchangeMessage::NoAnswer, false,
     {NothingAfterRead,
      "The levels are unchanged and the window is still connected. Load again; if the detector stays "
      "silent, Disconnect, then Connect again and press RESET.",
      "Read again; if the detector stays silent, check that it is switched on and the cable is in."}},
    {FailureReason::LoadReplyShort, ExchangeMessage::NoAnswer, false,
     {ReplyShort, LoadAgain, "Read again; if it keeps happening, check the cable and its plugs."}},
    {FailureReason::LoadReplyMisaligned, ExchangeMessage::NoAnswer, false,
     {ReplyMisaligned, LoadAgain, "Read again; if it keeps happening, check the cable and its plugs."}},
    {FailureReason::ProgramNotSent, ExchangeMessage::SendCommandFailed, true,
     {"The program command could not be sent on %1.",
      "Nothing was programmed: the detector keeps its configuration. Plug the adapter in again if it "
      "came loose, then Connect and Program again.",
      "Nothing was programmed: the detector keeps its configuration. Plug the adapter in again if it "
      "came loose, then write again."}},
    {FailureReason::NoProgramPrompt, ExchangeMessage::NoAnswer, false,
     {"The detector did not answer the program command with PROG(36)> within 5 seconds; no byte of the "
      "new configuration was sent.",
      "The detector keeps its configuration. Connect again, press RESET, and Program again.",
      "The detector keeps its configuration. Write again, and press RESET when asked."}},
    {FailureReason::ImageByteNotWritten, ExchangeMessage::NoAnswer, true,
     {"The line was lost when %4 of the 36 bytes of the new configuration had been sent.",
      "The detector may hold part of the new configuration. Connect again (its reset clears the part) "
      "and Program again.",
      "The detector may hold part of the new configuration. Write again (the reset clears the part)."}},
    {FailureReason::ReadNotSent, ExchangeMessage::SendCommandFailed, true,
     {ReadNotWritten,
      "The levels in the window are unchanged. Plug the adapter in again if it came loose, then "
      "Disconnect, Connect, and read the detector with Compare with detector (Ctrl+D).",
      "Plug the adapter in again if it came loose, then read the detector with loopset-cli read."}},
    {FailureReason::ReadNoReply, ExchangeMessage::NoAnswer, false,
     {NothingAfterRead, ReadAgain, ReadAgainOnTheCommandLine}},
    {FailureReason::ReadReplyShort, ExchangeMessage::NoAnswer, false,
     {ReplyShort, ReadAgain, ReadAgainOnTheCommandLine}},
    {FailureReason::ReadReplyMisaligned, ExchangeMessage::NoAnswer, false,
     {ReplyMisaligned, ReadAgain, ReadAgainOnTheCommandLine}},
    {FailureReason::LineFailed, ExchangeMessage::SendCommandFailed, true,
     {"The serial line failed on %1.", PlugInAndConnect, PlugInAndConnect}},
};

const ReasonRow& RowOf(FailureReason reason) {
    for (const ReasonRow& row : Table)
        if (row.reason == reason) return row;
    // Reached only by a reason without a row. Returning the last one keeps the reference valid, so
    // callers need no check for a missing row.
    return Table[std::size(Table) - 1];
}

// LineGone and LineStalled each get their own sentence in SystemErrorMeaning; Other gets the
// general one that merely quotes the system's code and text.
enum class SystemErrorKind { LineGone, LineStalled, Other };

// What a write's error code says of the line. The serial unit reports errno on POSIX and the
// system's last error on Windows.
SystemErrorKind KindOf(unsigned long code) {
#ifdef _WIN32
    // The codes are written as numbers, so this switch needs no Windows header. The same number
    // means something else on POSIX, where 5 is EIO, for example, hence the separate switch below.
    switch (code) {
        case 2:     // ERROR_FILE_NOT_FOUND: the device is gone
        case 5:     // ERROR_ACCESS_DENIED: what a removed USB adapter's handle gives
        case 6:     // ERROR_INVALID_HANDLE
        case 22:    // ERROR_BAD_COMMAND: the device no longer recognises the request
        case 31:    // ERROR_GEN_FAILURE
        case 995:   // ERROR_OPERATION_ABORTED
        case 1167:  // ERROR_DEVICE_NOT_CONNECTED
            return SystemErrorKind::LineGone;
        case 121:   // ERROR_SEM_TIMEOUT
        case 1121:  // ERROR_COUNTER_TIMEOUT
        case 1460:  // ERROR_TIMEOUT
            return SystemErrorKind::LineStalled;
        default: return SystemErrorKind::Other;
    }
#else
    // Case labels must differ in value: adding EWOULDBLOCK would not compile on systems where it
    // equals EAGAIN.
    switch (code) {
        case EIO:
        case ENXIO:
        case ENODEV:
        case EPIPE:
        case EBADF:
            return SystemErrorKind::LineGone;
        case ETIMEDOUT:
        case EAGAIN:
            return SystemErrorKind::LineStalled;
        default: return SystemErrorKind::Other;
    }
#endif
}

// Cuts by bytes before any escaping, so the text and hex particulars cover the same bytes. With
// 300 bytes received the first 256 are shown, while the count beside them still says 300.
std::string Shown(const std::string& bytes) {
    if (bytes.size() <= LongestShownReceived) return bytes;
    return bytes.substr(0, LongestShownReceived);
}

}  // namespace

ExchangeMessage MessageOf(FailureReason reason) { return RowOf(reason).message; }

bool FromSerialUnit(FailureReason reason) { return RowOf(reason).fromSerialUnit; }

FailureWords WordsOf(FailureReason reason) { return RowOf(reason).words; }

// Only a line lost while the image was going out leaves the earlier configuration in doubt, so
// every other reason gets empty strings. They are empty rather than null because
// FailureExplanation builds a std::string from the result, which a null pointer would not allow.
EarlierImageWords EarlierImageOf(const ExchangeFailure& failure) {
    if (failure.reason != FailureReason::ImageByteNotWritten) return {"", ""};
    if (failure.earlierImageKept)
        return {"What it held before is kept in the history (Ctrl+H).",
                "What it held before is kept in the history (loopset-cli history)."};
    constexpr const char* NotKept = "What it held before is not in the history: it could not be read or kept.";
    return {NotKept, NotKept};
}

// Returns a template still holding %6 and %7, so the caller must pass it through FillIn with the
// failure's arguments. A code of 0 counts as no system error and gives an empty string, as does a
// reason that does not come from the serial unit.
const char* SystemErrorMeaning(const ExchangeFailure& failure) {
    if (!FromSerialUnit(failure.reason) || failure.systemCode == 0) return "";
    switch (KindOf(failure.systemCode)) {
        case SystemErrorKind::LineGone:
            return "The adapter took no more data: it was pulled out, or the line to it was lost (system "
                   "error %6: %7).";
        case SystemErrorKind::LineStalled:
            return "The line took no data for 2 seconds: the cable's handshake lines (hardware flow "
                   "control) hold it, or the adapter hangs (system error %6: %7).";
        case SystemErrorKind::Other: break;
    }
    // Reached for Other only, since the two kinds above return their own sentence.
    return "The system refused it (system error %6: %7).";
}

// The position is the placeholder's number: the first element is %1, the seventh %7. Inserting a
// value anywhere but at the end would shift the meaning of the placeholders in the table.
std::vector<std::string> FailureArguments(const ExchangeFailure& failure) {
    return {failure.port,
            failure.device,
            std::to_string(failure.received.size()),
            std::to_string(failure.imageBytesSent),
            std::to_string(failure.endAt),
            std::to_string(failure.systemCode),
            failure.systemText};
}

// Replaces in a single pass and never rescans what it inserted, so a % inside a port name or
// system text stays as it is. With arguments {"COM3", "dev"}, "%1 (%2) 5%" becomes "COM3 (dev)
// 5%". A placeholder is one digit long: "%12" is argument 1 followed by "2".
std::string FillIn(const std::string& words, const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t at = 0; at < words.size(); ++at) {
        const char next = at + 1 < words.size() ? words[at + 1] : '\0';
        // For a character below '1' this wraps to a huge number, which is harmless because the
        // digit range is tested before the index is used.
        const std::size_t index = static_cast<std::size_t>(next - '1');
        // A placeholder beyond the arguments given, such as %9 with seven of them, is copied
        // unchanged instead of reading past the end.
        if (words[at] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            text += arguments[index];
            // Skips the digit as well; the loop's own increment passes only the %.
            ++at;
        } else {
            text += words[at];
        }
    }
    return text;
}

// Joins up to four parts with single spaces: what happened, the system error's meaning if there is
// one, the advice, and where the earlier configuration is kept. The optional parts bring their own
// leading space, so leaving one out leaves no double space.
std::string FailureExplanation(const ExchangeFailure& failure, const char* advice) {
    const FailureWords words = WordsOf(failure.reason);
    const std::vector<std::string> arguments = FailureArguments(failure);
    std::string text = FillIn(words.happened, arguments);
    if (const std::string meaning = SystemErrorMeaning(failure); !meaning.empty())
        text += " " + FillIn(meaning, arguments);
    // Advice handed in by the caller is filled in too, so it may use %1 to %7, and a % directly
    // before such a digit in it would be replaced.
    text += " " + FillIn(advice ? advice : words.commandLineAdvice, arguments);
    // Appended without FillIn, as these sentences hold no placeholders.
    if (const std::string earlier = EarlierImageOf(failure).commandLine; !earlier.empty()) text += " " + earlier;
    return text;
}

// The list grows with the kind of failure. Port and device come first in each case; a serial unit
// failure adds its own text and system error, and a failed wait adds what was received.
// ImageByteNotWritten therefore ends with the image byte count and shows no received characters.
std::vector<FailureParticular> FailureParticulars(const ExchangeFailure& failure) {
    std::vector<FailureParticular> particulars = {{"Port", failure.port}, {"Device", failure.device}};
    // The unit's message decides whether both entries appear, so a system code without that
    // message is not listed. Both are marked as system encoded, because they carry the system's
    // 8-bit text.
    if (FromSerialUnit(failure.reason) && !failure.unitText.empty()) {
        particulars.push_back({"Serial unit", failure.unitText, true});
        particulars.push_back({"System error", std::to_string(failure.systemCode) + " (" + failure.systemText + ")", true});
    }
    if (failure.reason == FailureReason::ImageByteNotWritten)
        particulars.push_back({"Image bytes sent (of 36)", std::to_string(failure.imageBytesSent)});
    // What arrived is told of the waits; a failed open or write waited for nothing.
    if (FromSerialUnit(failure.reason)) return particulars;
    particulars.push_back({"Characters received", std::to_string(failure.received.size())});
    // With nothing received the count of 0 says it all, and empty text and hex entries are left
    // out.
    if (failure.received.empty()) return particulars;
    particulars.push_back({"As text", "\"" + EscapedText(Shown(failure.received)) + "\""});
    particulars.push_back({"As hex", HexBytes(Shown(failure.received))});
    return particulars;
}

// A backslash in the input is doubled, so a received backslash followed by "r" shows as "\\r" and
// cannot be mistaken for a carriage return, shown as "\r". Other unprintable bytes take two hex
// digits: 0x07 becomes "\x07".
std::string EscapedText(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        // char may be signed, so a byte such as 0xFE could be negative; unconverted, it would pick
        // a digit outside the table.
        const auto value = static_cast<unsigned char>(byte);
        if (byte == '\r') text += "\\r";
        else if (byte == '\n') text += "\\n";
        else if (byte == '\t') text += "\\t";
        else if (byte == '\\') text += "\\\\";
        else if (value >= 0x20 && value < 0x7F) text += byte;
        else text += std::string("\\x") + digits[value >> 4] + digits[value & 0xF];
    }
    return text;
}

std::string HexBytes(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // The space goes before each pair but the first, so "CFG" gives "43 46 47" with none at
        // the end.
        if (!text.empty()) text += ' ';
        text += digits[value >> 4];
        text += digits[value & 0xF];
    }
    return text;
}
