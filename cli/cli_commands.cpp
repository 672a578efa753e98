/*
 * Carries out the command-line commands: listing ports, reading a detector's configuration,
 * programming one detector or a series, and showing or comparing configurations. Work with a
 * detector goes through a DetectorLine, which joins a port, a console window, a history recorder
 * and a session for one connection and disconnects when it goes out of scope. In between, a
 * configuration travels as an image of 36 bytes, parsed from a file or standard input, or encoded
 * from the levels that a Load left in the window. Each command returns a status, and Finished
 * turns a successful one into OutputFailed when standard output could not be written.
 */
#include "cli_commands.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "careful_programming.h"
#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "console_output.h"
#include "console_window.h"
#include "detected_ports.h"
#include "detector_session.h"
#include "exchange_failures.h"
#include "history_folder.h"
#include "open_failure_text.h"
#include "output_files.h"
#include "presence_duration.h"
#include "standard_streams.h"

namespace {

// The text is parsed only when the reading succeeded, so `error` tells of the step that stopped
// it.
bool ReadConfigurationOfStandardInput(std::string& image, std::string& error) {
    std::string text;
    return ReadStandardInput(text, error) && ParseConfiguration(text, "standard input", image, error);
}

// Says the error itself before returning false, so callers only have to choose their status.
bool ReadFile(const QString& file, std::string& image) {
    std::string error;
    if (file == StandardStream ? ReadConfigurationOfStandardInput(image, error)
                               : ReadConfigurationFile(file.toStdString(), image, error))
        return true;
    Fail(error);
    return false;
}

// The two literals are joined by the compiler, so LOOPSET_VERSION has to be a string literal.
const std::string ProgramIdentity = "loopset-cli " LOOPSET_VERSION;

// Keeps what passes on the line in the history folder; when it cannot, says so once and lets
// the exchange go on.
class HistoryOfLine : public ExchangeRecorder {
public:
    HistoryOfLine(const LineOptions& options, std::string port, std::string device)
        : folder_(options.historyFolder.toStdString()), port_(std::move(port)), device_(std::move(device)),
          naming_(options.naming), sourceFile_(options.sourceFile) {}

    // Completes a copy of the record with what only this line knows: port, device, naming and, for
    // programming events alone, the source file. Returns true only when the record was kept.
    bool Record(const HistoryRecord& record) override {
        HistoryRecord onLine = record;
        onLine.port = port_;
        onLine.device = device_;
        onLine.practice = IsPracticePortName(port_);
        AddNaming(naming_, onLine);
        if (record.event == HistoryEvent::Programmed || record.event == HistoryEvent::ProgrammingFailed)
            onLine.sourceFile = sourceFile_;
        // Practice records never go into a chosen (office) folder.
        const std::string folder = FolderForRecord(onLine.practice, folder_);
        // No folder for this record means it is not kept, and nothing is said about it.
        if (folder.empty()) return false;
        std::string error;
        // The history is opened anew for each record because the folder depends on whether the
        // port is a practice one.
        if (ConfigurationHistory(folder, ProgramIdentity).Keep(onLine, error)) return true;
        // `said_` belongs to this recorder, and ProgramOne makes a new DetectorLine for each
        // detector, so a series can say this once per detector.
        if (!said_) Fail("the history could not be kept (" + error + "); the exchange goes on");
        said_ = true;
        return false;
    }

private:
    std::string folder_;
    bool said_ = false;
    std::string port_;
    std::string device_;
    VisitNaming naming_;
    std::string sourceFile_;
};

// The detector on a serial line, through the same exchanges as the window.
class DetectorLine {
public:
    DetectorLine(const QString& portText, LineOptions options)
        : portName_(PortNameForText(portText)), window_(options.prompt == ResetPrompt::WaitForEnter, options.prompt == ResetPrompt::CannotWait,
                  options.showProgress),
          history_(options, portName_, RecordedDeviceOfPortName(portName_).toStdString()) {
        // The practice detector is shared by the whole process, so its faults are set here before
        // the exchange starts; Explained reads them back from the same object.
        if (IsPracticePortName(portName_)) PracticeDetector::Shared().SetFaults(options.practiceFaults);
    }
    // The destructor's body runs before any member is destroyed, so the session can still use its
    // port and window to disconnect. This covers the early returns of the commands too.
    ~DetectorLine() {
        if (session_.Connected()) session_.Disconnect();
    }

    // The serial unit's own message for a failed image byte is said with the rest of the failure.
    bool Connect() {
        // Success is read from the session's state after the exchange. Progress is cleared before
        // Failed speaks, so the message does not land on a progress line.
        session_.ConnectExchange(portName_);
        window_.ClearProgress();
        return session_.Connected() || Failed();
    }

    bool Load(std::string& image) {
        // Levels from an earlier Load must go first, or a failed exchange could pass them off as
        // this detector's.
        window_.ForgetLoaded();
        session_.LoadExchange();
        window_.ClearProgress();
        // Both are needed: the session can still be connected when no levels were shown.
        if (!session_.Connected() || !window_.Loaded()) return Failed();
        image = EncodeImage(*window_.Loaded());
        // Whether the record was kept does not matter here: a Load that brought an image succeeds
        // even when the history could not be written.
        history_.Record(RecordOf(HistoryEvent::Loaded, image, Lead()));
        return true;
    }

    // Programs the image with a look before and, when `verify`, after; false when programming
    // itself failed (said here). The read-back's result is the outcome's.
    bool Program(const std::string& image, bool verify, ProgrammingOutcome& outcome) {
        // The session takes what it programs from the window's levels, so they must be set before
        // ProgramCarefully. Unlike Load, this method leaves the recording to that function, which
        // is given `history_`.
        window_.levels = LevelsFromImage(image);
        outcome = ProgramCarefully(session_, verify, history_);
        window_.ClearProgress();
        return outcome.programmed || Failed();
    }

    // Why the read-back after programming brought no image.
    std::string ReadBackFailure(const ProgrammingOutcome& outcome) const {
        // Prefers the session's own last failure with its explanation; without one, the problem
        // noted in the outcome is used.
        const auto& failure = session_.LastFailure();
        return failure ? Explained(*failure) : outcome.readBackProblem;
    }

    std::string Device() const { return DeviceOfPortName(portName_).toStdString(); }
    bool Practice() const { return IsPracticePortName(portName_); }
    // A reply shorter than ReplyLeadSize, even an empty one, gives a shorter lead text, since
    // substr from position 0 does not throw.
    std::string Lead() const { return session_.configData().substr(0, ReplyLeadSize); }

private:
    // Says the last exchange's failure on one line: the window's words, then what happened,
    // what it means and what to do.
    bool Failed() {
        // Returns false on every path, which lets callers write `ok || Failed()` and have the
        // failure said only when there was one.
        const auto& failure = session_.LastFailure();
        if (!failure) {
            Fail("the exchange with the detector stopped");
        } else if (failure->reason == FailureReason::PortNotOpened) {
            // The ports are looked up again at this moment, so the advice describes the computer
            // as it is after the failed opening.
            Fail(std::string(WordsOf(ExchangeMessage::OpenFailed).text) + " " +
                 OpenFailureInOneLine(GatherOpenFailure(portName_, DetectPorts)).toStdString());
        } else if (failure->reason == FailureReason::ImageByteNotWritten) {
            Fail(failure->unitText + ". " + Explained(*failure));
        } else {
            Fail(std::string(WordsOf(MessageOf(failure->reason)).text) + " " + Explained(*failure));
        }
        return false;
    }

    // The failure's words; the practice detector's own when one of its faults made it.
    std::string Explained(const ExchangeFailure& failure) const {
        const char* practice = IsPracticePortName(failure.port)
                                   ? PracticeFaultAdvice(failure.reason, PracticeDetector::Shared().Faults()).commandLine
                                   : nullptr;
        return FailureExplanation(failure, practice);
    }

    // The order of these members matters. `history_` is built from `portName_`, and `session_`
    // refers to `port_` and `window_`, so it comes last: built after them and destroyed before
    // them.
    std::string portName_;
    SerialOrPracticePort port_;
    ConsoleWindow window_;
    HistoryOfLine history_;
    DetectorSession session_{port_, window_};
};

std::string ReadComment(const DetectorLine& line) {
    const QString now = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    return "read from " + line.Device() + " on " + now.toStdString() + " UTC; lead text \"" +
           PrintableText(line.Lead()) + "\"";
}

}  // namespace

// Short output can sit in the stream's buffer until the flush, so a full disk or closed pipe may
// show only here. It therefore has to run after the command's last print.
int Finished(int status) {
    if (std::fflush(stdout) == 0 && !PrintFailed(stdout)) return status;
    // A status that already tells of a failure is kept; only Done and Differences, the two
    // successful endings, give way to OutputFailed.
    if (status != Done && status != Differences) return status;
    // errno can be 0 when an earlier print failed but this flush did not, so EIO stands in to name
    // some error.
    Fail(std::string("standard output could not be written: ") + std::strerror(errno ? errno : EIO));
    return OutputFailed;
}

int ListPorts() {
    const QList<DetectedPort> ports = DetectPorts();
    if (ports.isEmpty()) Print(stdout, "No serial port was found.\n");
    for (const DetectedPort& port : ports) {
        Print(stdout, "%s\n", qUtf8Printable(PortLine(port)));
        const QString details = PortDetails(port);
        // Indents each further line like the first: "a\nb" is printed as two lines, each four
        // spaces in.
        if (!details.isEmpty())
            Print(stdout, "    %s\n", qUtf8Printable(QString(details).replace(QLatin1Char('\n'), QStringLiteral("\n    "))));
    }
    Print(stdout, "%s\n", qUtf8Printable(PracticePortLine()));
    return Done;
}

int ReadConfiguration(const QString& portText, const QString& outputFile, LineOptions options) {
    const bool toStandardOutput = outputFile.isEmpty() || outputFile == StandardStream;
    // Refused before the port is opened: the detector is not asked for what cannot be kept.
    const std::string folderInUse =
        options.historyFolder.isEmpty() ? HistoryFolder() : options.historyFolder.toStdString();
    if (!toStandardOutput && !OutputMayBeWritten(outputFile, folderInUse)) return BadUsage;
    DetectorLine line(portText, options);
    std::string image;
    if (!line.Connect() || !line.Load(image)) return DeviceFailure;
    // The text is made once, while the line is still there to give its device and lead, and serves
    // both the file and the fallback below.
    const std::string text =
        FormatConfiguration(image, SavedFileComments(ReadComment(line), options.naming, line.Practice()));
    std::string reason;
    if (toStandardOutput) {
        if (WriteStandardOutput(text, OutputBytes::Text, reason)) return Done;
        Fail("standard output could not be written (" + reason + "): the configuration read from the "
             "detector is kept nowhere; read it again with -o FILE");
        return OutputFailed;
    }
    // When the file fails, the text goes to standard output, so that a configuration already read
    // from the detector is not lost.
    if (WriteConfigurationFile(outputFile.toStdString(), text, reason)) return Done;
    Fail(reason);
    std::string second;
    if (WriteStandardOutput(text, OutputBytes::Text, second)) {
        Fail("the configuration read from the detector went to standard output instead");
    } else {
        Fail("standard output could not be written either (" + second +
             "): the configuration read from the detector is kept nowhere");
    }
    // Stays a failure even when standard output took the text, because the file that was asked for
    // was not written.
    return OutputFailed;
}

namespace {

// How programming one detector ended, as a series counts it.
enum class Programmed { Verified, NotReadBack, HoldsOtherValues, Failed };

struct DetectorResult {
    int status;
    Programmed programmed;
    std::string lead;
    std::string readBackProblem;  // why it was not read back, when it was asked
};

// Programs one detector and says how it went; the status as for a single write.
DetectorResult ProgramOne(const QString& portText, const std::string& image, bool verify, LineOptions options) {
    // The line lives only for this call, so the detector is disconnected before a series asks for
    // the next one.
    DetectorLine line(portText, options);
    ProgrammingOutcome outcome;
    // When Connect fails, Program is not called and the outcome keeps its initial values.
    if (!line.Connect() || !line.Program(image, verify, outcome))
        return {DeviceFailure, Programmed::Failed, outcome.lead, {}};
    switch (outcome.readBack) {
        case ReadBack::NotAsked: return {Done, Programmed::NotReadBack, outcome.lead, {}};
        case ReadBack::Verified:
            Print(stderr, "Programmed and verified: the detector holds the file's 36 bytes.\n");
            return {Done, Programmed::Verified, outcome.lead, {}};
        case ReadBack::Failed:
            Fail("the configuration was sent, but it could not be read back: what the detector holds is unknown. " +
                 line.ReadBackFailure(outcome));
            // Counted as not read back, like a write without verification, but with DeviceFailure
            // instead of Done: here a check was asked for and did not happen.
            return {DeviceFailure, Programmed::NotReadBack, outcome.lead, outcome.readBackProblem};
        case ReadBack::Differs: break;
    }
    Fail("verification failed: the detector holds other values than were written:");
    for (const auto& difference : outcome.differences)
        Print(stderr, "  %s: wrote %s, the detector holds %s\n", difference.key.c_str(), difference.first.c_str(),
              difference.second.c_str());
    return {VerifyFailed, Programmed::HoldsOtherValues, outcome.lead, {}};
}

// Enter goes on; "q" or the end of standard input stops.
bool NextDetectorWanted() {
    Print(stderr, "Connect the next detector and press Enter (q to stop): ");
    std::fflush(stderr);
    std::string answer;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') answer += static_cast<char>(c);
    // Only an end of input with nothing typed stops here. A last line without a newline still
    // counts as an answer, and the next question then meets the end.
    if (c == EOF && answer.empty()) {
        Print(stderr, "\n");
        return false;
    }
    // A q anywhere in the line stops, so "quit" and "Q" do as well as "q".
    return answer.find_first_of("qQ") == std::string::npos;
}

std::string SeriesWords(const DetectorResult& result) {
    switch (result.programmed) {
        case Programmed::Verified: return "programmed and verified";
        case Programmed::HoldsOtherValues: return "sent, the detector holds other values";
        case Programmed::Failed: return "failed";
        case Programmed::NotReadBack: break;
    }
    // The problem's text tells the two cases apart: it is empty when no read-back was asked for.
    if (result.readBackProblem.empty()) return "sent, not read back";
    return "sent, could not be read back (" + result.readBackProblem + ")";
}

int ProgramSeries(const QString& portText, const std::string& image, bool verify, LineOptions options) {
    std::vector<DetectorResult> results;
    do {
        Print(stderr, "Detector %zu:\n", results.size() + 1);
        results.push_back(ProgramOne(portText, image, verify, options));
        // The Enter that asks for the next detector is the one Enter a detector takes: its reset
        // request follows at once.
        if (options.prompt == ResetPrompt::WaitForEnter) options.prompt = ResetPrompt::NoWait;
    } while (NextDetectorWanted());
    // Indexed by the value of Programmed, so the size must follow the number of its enumerators.
    int count[4] = {}, status = Done;
    Print(stderr, "\nSeries on %s:\n", PortNameForText(portText).c_str());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const DetectorResult& result = results[i];
        ++count[static_cast<int>(result.programmed)];
        // DeviceFailure outranks VerifyFailed, which outranks Done. Results of Done, VerifyFailed,
        // DeviceFailure, VerifyFailed end as DeviceFailure, since a VerifyFailed replaces only
        // Done.
        if (result.status == DeviceFailure || (result.status == VerifyFailed && status == Done)) status = result.status;
        Print(stderr, "  %zu. %s (lead text \"%s\")\n", i + 1, SeriesWords(result).c_str(),
                     PrintableText(result.lead).c_str());
    }
    const int verified = count[static_cast<int>(Programmed::Verified)],
              notReadBack = count[static_cast<int>(Programmed::NotReadBack)],
              otherValues = count[static_cast<int>(Programmed::HoldsOtherValues)],
              failed = count[static_cast<int>(Programmed::Failed)];
    // Sent is the sum of the three kinds in brackets: 2 verified, 1 with other values, 1 not read
    // back and 1 failed print as "4 sent" and "1 failed".
    Print(stderr, "%d sent (%d verified, %d holding other values, %d not read back), %d failed.\n",
                 verified + notReadBack + otherValues, verified, otherValues, notReadBack, failed);
    return status;
}

}  // namespace

int WriteConfiguration(const QString& portText, const QString& file, bool verify, bool series, LineOptions options) {
    std::string image;
    // Read and checked before any port is opened, and once for a whole series, so each detector
    // gets the same image even if the file changes meanwhile.
    if (!ReadFile(file, image)) return BadUsage;
    // Only the file's name goes into the history, without its folders.
    if (file != StandardStream) options.sourceFile = QFileInfo(file).fileName().toStdString();
    if (series) return ProgramSeries(portText, image, verify, options);
    return ProgramOne(portText, image, verify, options).status;
}

int ShowConfiguration(const QString& file) {
    std::string image;
    if (!ReadFile(file, image)) return BadUsage;
    // char may be signed, and a level of 200 would then print as -56 without this cast.
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(image[offset]); };
    Print(stdout, "Active sensitivity level: %d\n\n", byte(0));
    Print(stdout, "Filtering  negative drift  positive drift  detection filter  mean value\n");
    for (int level = 0; level < 4; ++level) {
        // Four bytes per filtering level after the active level in byte 0: the third level (2
        // here) starts at 1 + 4 * 2 = 9, and the four fill bytes 1 to 16.
        const std::size_t at = 1 + 4 * static_cast<std::size_t>(level);
        Print(stdout, "%9d  %14d  %14d  %16d  %10d\n", level + 1, byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
    }
    Print(stdout, "\nSensitivity  detect  undetect\n");
    for (int level = 0; level < 8; ++level) {
        // Two bytes per sensitivity level: the last (7 here) starts at 17 + 2 * 7 = 31, so the
        // eight fill bytes 17 to 32.
        const std::size_t at = 17 + 2 * static_cast<std::size_t>(level);
        Print(stdout, "%11d  %6d  %8d\n", level + 1, byte(at), byte(at + 1));
    }
    Print(stdout, "\nPPC  value  duration\n");
    for (int timer = 0; timer < 3; ++timer) {
        // The three PPC values are bytes 33 to 35, the last of the image.
        const int value = byte(33 + static_cast<std::size_t>(timer));
        Print(stdout, "%3d  %5d  %s\n", timer + 1, value, SecondsToHMS(PresenceDuration(value)).c_str());
    }
    return Done;
}

int CompareConfigurations(const QString& first, const QString& second) {
    std::string a, b;
    // The second file is not read when the first fails, so one error is said at a time.
    if (!ReadFile(first, a) || !ReadFile(second, b)) return BadUsage;
    const auto differences = CompareImages(a, b);
    const auto named = [](const QString& file) {
        return file == StandardStream ? std::string("standard input") : file.toStdString();
    };
    // Which file each side is, in the same shape as the entries below it.
    if (!differences.empty()) Print(stdout, "files: %s | %s\n", named(first).c_str(), named(second).c_str());
    for (const auto& difference : differences)
        Print(stdout, "%s: %s | %s\n", difference.key.c_str(), difference.first.c_str(), difference.second.c_str());
    if (differences.empty()) Print(stdout, "The configurations are the same.\n");
    return differences.empty() ? Done : Differences;
}
