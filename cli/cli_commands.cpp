#include "cli_commands.h"

#include <QDateTime>
#include <QFile>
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
#include "console_window.h"
#include "detected_ports.h"
#include "detector_session.h"
#include "history_folder.h"
#include "open_failure_text.h"
#include "presence_duration.h"

namespace {

void Fail(const std::string& what) { std::fprintf(stderr, "loopset-cli: %s\n", what.c_str()); }

const QString StandardStream = QStringLiteral("-");
constexpr std::size_t LargestInput = 64 * 1024;

// Writes all of `text` to standard output; false with the reason when any of it did not go.
bool WriteStandardOutput(const std::string& text, std::string& reason) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return true;
    reason = errno ? std::strerror(errno) : "the output was cut short";
    return false;
}

bool ReadStandardInput(std::string& image, std::string& error) {
    std::string text(LargestInput + 1, '\0');
    text.resize(std::fread(text.data(), 1, text.size(), stdin));
    if (std::ferror(stdin)) error = "standard input: cannot be read";
    else if (text.size() > LargestInput) error = "standard input: too large for a configuration";
    else return ParseConfiguration(text, "standard input", image, error);
    return false;
}

bool ReadFile(const QString& file, std::string& image) {
    std::string error;
    if (file == StandardStream ? ReadStandardInput(image, error)
                               : ReadConfigurationFile(file.toStdString(), image, error))
        return true;
    Fail(error);
    return false;
}

const std::string ProgramIdentity = "loopset-cli " LOOPSET_VERSION;

// Keeps what passes on the line in the history folder; when it cannot, says so once and lets
// the exchange go on.
class HistoryOfLine : public ExchangeRecorder {
public:
    HistoryOfLine(const QString& folder, std::string port, std::string device)
        : folder_(folder.toStdString()), port_(std::move(port)), device_(std::move(device)) {}

    void Record(const HistoryRecord& record) override {
        const std::string folder = FolderForRecord(record.practice, folder_);
        if (folder.empty()) return;
        HistoryRecord onLine = record;
        onLine.port = port_;
        onLine.device = device_;
        std::string error;
        if (ConfigurationHistory(folder, ProgramIdentity).Keep(onLine, error) || said_) return;
        said_ = true;
        Fail("the history could not be kept (" + error + "); the exchange goes on");
    }

private:
    std::string folder_;
    bool said_ = false;
    std::string port_;
    std::string device_;
};

// The detector on a serial line, through the same exchanges as the window.
class DetectorLine {
public:
    DetectorLine(const QString& portText, LineOptions options)
        : portName_(PortNameForText(portText)), window_(options.prompt == ResetPrompt::WaitForEnter, options.prompt == ResetPrompt::CannotWait,
                  options.showProgress),
          history_(options.historyFolder, portName_, RecordedDeviceOfPortName(portName_).toStdString()) {
        SetCommReporter([this](const std::string& text) {
            window_.ClearProgress();
            Fail(text);
        });
    }
    ~DetectorLine() {
        if (session_.Connected()) session_.Disconnect();
        SetCommReporter(nullptr);
    }

    bool Connect() {
        session_.ConnectExchange(portName_);
        window_.ClearProgress();
        if (session_.Connected()) return true;
        const auto failure = window_.Failure();
        if (failure == ExchangeMessage::OpenFailed) {
            return Failed(OpenFailureInOneLine(GatherOpenFailure(portName_, DetectPorts)).toStdString());
        }
        if (failure == ExchangeMessage::NoAnswer)
            return Failed("no answer from " + Device() + "; was RESET pressed?");
        return Failed(CommErrorText);
    }

    bool Load(std::string& image) {
        window_.ForgetLoaded();
        session_.LoadExchange();
        window_.ClearProgress();
        if (!session_.Connected()) return Failed(CommErrorText);
        if (!window_.Loaded()) return Failed("the detector's reply was incomplete or misaligned");
        image = EncodeImage(*window_.Loaded());
        history_.Record(RecordOf(HistoryEvent::Loaded, image, Lead()));
        return true;
    }

    // Programs the image with a look before and, when `verify`, after; false when programming
    // itself failed (said here). The read-back's result is the outcome's.
    bool Program(const std::string& image, bool verify, ProgrammingOutcome& outcome) {
        window_.levels = LevelsFromImage(image);
        outcome = ProgramCarefully(session_, verify, history_);
        window_.ClearProgress();
        if (outcome.programmed) return true;
        if (window_.Failure() == ExchangeMessage::NoAnswer)
            return Failed("no PROG(36)> prompt from " + Device());
        if (window_.Failure()) return Failed(CommErrorText);
        Fail("programming stopped: the detector holds part of the image; connect again and write "
             "again");
        return false;
    }

    std::string Device() const { return DeviceOfPortName(portName_).toStdString(); }
    std::string Lead() const { return session_.configData().substr(0, ReplyLeadSize); }

private:
    bool Failed(const std::string& reason) {
        const auto failure = window_.Failure().value_or(ExchangeMessage::NoAnswer);
        Fail(std::string(WordsOf(failure).text) + " (" + reason + ")");
        return false;
    }

    std::string portName_;
    SerialPort port_;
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

int Finished(int status) {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    if (status != Done && status != Differences) return status;
    Fail(std::string("standard output could not be written: ") + std::strerror(errno ? errno : EIO));
    return OutputFailed;
}

int ListPorts() {
    const QList<DetectedPort> ports = DetectPorts();
    if (ports.isEmpty()) std::printf("No serial port was found.\n");
    for (const DetectedPort& port : ports) {
        std::printf("%s\n", qPrintable(PortLine(port)));
        const QString details = PortDetails(port);
        if (!details.isEmpty())
            std::printf("    %s\n", qPrintable(QString(details).replace(QLatin1Char('\n'), QStringLiteral("\n    "))));
    }
    return Done;
}

int ReadConfiguration(const QString& portText, const QString& outputFile, LineOptions options) {
    DetectorLine line(portText, options);
    std::string image;
    if (!line.Connect() || !line.Load(image)) return DeviceFailure;
    const std::string text = FormatConfiguration(image, ReadComment(line));
    std::string reason;
    if (outputFile.isEmpty() || outputFile == StandardStream) {
        if (WriteStandardOutput(text, reason)) return Done;
        Fail("standard output could not be written (" + reason + "): the configuration read from the "
             "detector is kept nowhere; read it again with -o FILE");
        return OutputFailed;
    }
    if (WriteConfigurationFile(outputFile.toStdString(), text, reason)) return Done;
    Fail(reason);
    std::string second;
    if (WriteStandardOutput(text, second)) {
        Fail("the configuration read from the detector went to standard output instead");
    } else {
        Fail("standard output could not be written either (" + second +
             "): the configuration read from the detector is kept nowhere");
    }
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
    DetectorLine line(portText, options);
    ProgrammingOutcome outcome;
    if (!line.Connect() || !line.Program(image, verify, outcome))
        return {DeviceFailure, Programmed::Failed, outcome.lead, {}};
    switch (outcome.readBack) {
        case ReadBack::NotAsked: return {Done, Programmed::NotReadBack, outcome.lead, {}};
        case ReadBack::Verified:
            std::fprintf(stderr, "Programmed and verified: the detector holds the file's 36 bytes.\n");
            return {Done, Programmed::Verified, outcome.lead, {}};
        case ReadBack::Failed:
            Fail("programmed, but the configuration could not be read back to verify it (" +
                 outcome.readBackProblem + ")");
            return {DeviceFailure, Programmed::NotReadBack, outcome.lead, outcome.readBackProblem};
        case ReadBack::Differs: break;
    }
    Fail("verification failed: the detector holds other values than were written:");
    for (const auto& difference : outcome.differences)
        std::fprintf(stderr, "  %s: wrote %s, the detector holds %s\n", difference.key.c_str(),
                     difference.first.c_str(), difference.second.c_str());
    return {VerifyFailed, Programmed::HoldsOtherValues, outcome.lead, {}};
}

// Enter goes on; "q" or the end of standard input stops.
bool NextDetectorWanted() {
    std::fprintf(stderr, "Connect the next detector and press Enter (q to stop): ");
    std::fflush(stderr);
    std::string answer;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') answer += static_cast<char>(c);
    if (c == EOF && answer.empty()) {
        std::fprintf(stderr, "\n");
        return false;
    }
    return answer.find_first_of("qQ") == std::string::npos;
}

std::string SeriesWords(const DetectorResult& result) {
    switch (result.programmed) {
        case Programmed::Verified: return "programmed and verified";
        case Programmed::HoldsOtherValues: return "programmed, the detector holds other values";
        case Programmed::Failed: return "failed";
        case Programmed::NotReadBack: break;
    }
    if (result.readBackProblem.empty()) return "programmed, not read back";
    return "programmed, could not be read back (" + result.readBackProblem + ")";
}

int ProgramSeries(const QString& portText, const std::string& image, bool verify, LineOptions options) {
    std::vector<DetectorResult> results;
    do {
        std::fprintf(stderr, "Detector %zu:\n", results.size() + 1);
        results.push_back(ProgramOne(portText, image, verify, options));
        // The Enter that asks for the next detector is the one Enter a detector takes: its reset
        // request follows at once.
        if (options.prompt == ResetPrompt::WaitForEnter) options.prompt = ResetPrompt::NoWait;
    } while (NextDetectorWanted());
    int count[4] = {}, status = Done;
    std::fprintf(stderr, "\nSeries on %s:\n", PortNameForText(portText).c_str());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const DetectorResult& result = results[i];
        ++count[static_cast<int>(result.programmed)];
        if (result.status == DeviceFailure || (result.status == VerifyFailed && status == Done)) status = result.status;
        std::fprintf(stderr, "  %zu. %s (lead text \"%s\")\n", i + 1, SeriesWords(result).c_str(),
                     PrintableText(result.lead).c_str());
    }
    const int verified = count[static_cast<int>(Programmed::Verified)],
              notReadBack = count[static_cast<int>(Programmed::NotReadBack)],
              otherValues = count[static_cast<int>(Programmed::HoldsOtherValues)],
              failed = count[static_cast<int>(Programmed::Failed)];
    std::fprintf(stderr, "%d programmed (%d verified, %d holding other values, %d not read back), %d failed.\n",
                 verified + notReadBack + otherValues, verified, otherValues, notReadBack, failed);
    return status;
}

}  // namespace

int WriteConfiguration(const QString& portText, const QString& file, bool verify, bool series, LineOptions options) {
    std::string image;
    if (!ReadFile(file, image)) return BadUsage;
    if (series) return ProgramSeries(portText, image, verify, options);
    return ProgramOne(portText, image, verify, options).status;
}

int ShowConfiguration(const QString& file) {
    std::string image;
    if (!ReadFile(file, image)) return BadUsage;
    const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(image[offset]); };
    std::printf("Active sensitivity level: %d\n\n", byte(0));
    std::printf("Filtering  negative drift  positive drift  detection filter  mean value\n");
    for (int level = 0; level < 4; ++level) {
        const std::size_t at = 1 + 4 * static_cast<std::size_t>(level);
        std::printf("%9d  %14d  %14d  %16d  %10d\n", level + 1, byte(at), byte(at + 1), byte(at + 2), byte(at + 3));
    }
    std::printf("\nSensitivity  detect  undetect\n");
    for (int level = 0; level < 8; ++level) {
        const std::size_t at = 17 + 2 * static_cast<std::size_t>(level);
        std::printf("%11d  %6d  %8d\n", level + 1, byte(at), byte(at + 1));
    }
    std::printf("\nPPC  value  duration\n");
    for (int timer = 0; timer < 3; ++timer) {
        const int value = byte(33 + static_cast<std::size_t>(timer));
        std::printf("%3d  %5d  %s\n", timer + 1, value, SecondsToHMS(PresenceDuration(value)).c_str());
    }
    return Done;
}

int CompareConfigurations(const QString& first, const QString& second) {
    std::string a, b;
    if (!ReadFile(first, a) || !ReadFile(second, b)) return BadUsage;
    const auto differences = CompareImages(a, b);
    const auto named = [](const QString& file) {
        return file == StandardStream ? std::string("standard input") : file.toStdString();
    };
    // Which file each side is, in the same shape as the entries below it.
    if (!differences.empty()) std::printf("files: %s | %s\n", named(first).c_str(), named(second).c_str());
    for (const auto& difference : differences)
        std::printf("%s: %s | %s\n", difference.key.c_str(), difference.first.c_str(), difference.second.c_str());
    if (differences.empty()) std::printf("The configurations are the same.\n");
    return differences.empty() ? Done : Differences;
}
