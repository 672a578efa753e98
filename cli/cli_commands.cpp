#include "cli_commands.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "configuration_file.h"
#include "configuration_image.h"
#include "console_window.h"
#include "detected_ports.h"
#include "detector_session.h"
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

// The detector on a serial line, through the same exchanges as the window.
class DetectorLine {
public:
    DetectorLine(const QString& portText, LineOptions options)
        : portName_(PortNameForText(portText)), window_(options.prompt == ResetPrompt::WaitForEnter, options.prompt == ResetPrompt::CannotWait,
                  options.showProgress) {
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
        return true;
    }

    bool Program(const std::string& image) {
        window_.levels = LevelsFromImage(image);
        session_.ProgramExchange();
        window_.ClearProgress();
        if (session_.Connected()) return true;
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

int WriteConfiguration(const QString& portText, const QString& file, bool verify, LineOptions options) {
    std::string image;
    if (!ReadFile(file, image)) return BadUsage;
    DetectorLine line(portText, options);
    if (!line.Connect() || !line.Program(image)) return DeviceFailure;
    if (!verify) return Done;
    std::string held;
    if (!line.Load(held)) return DeviceFailure;
    const auto differences = CompareImages(image, held);
    if (differences.empty()) {
        std::fprintf(stderr, "Programmed and verified: the detector holds the file's 36 bytes.\n");
        return Done;
    }
    Fail("verification failed: the detector holds other values than were written:");
    for (const auto& difference : differences)
        std::fprintf(stderr, "  %s: wrote %s, the detector holds %s\n", difference.key.c_str(),
                     difference.first.c_str(), difference.second.c_str());
    return VerifyFailed;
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
    for (const auto& difference : differences)
        std::printf("%s: %s | %s\n", difference.key.c_str(), difference.first.c_str(), difference.second.c_str());
    if (differences.empty()) std::printf("The configurations are the same.\n");
    return differences.empty() ? Done : Differences;
}
