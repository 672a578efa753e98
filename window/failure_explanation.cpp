#include "failure_explanation.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <cstring>
#include <vector>

#include "configuration_report.h"
#include "look.h"
#include "practice_port.h"
#include "system_error_words.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("ExchangeFailures", source); }

// The failure's arguments as UTF-8, as the translated words are, with the system error in the
// edition's words: the system's text comes in its own 8-bit encoding, and stays in the details.
std::vector<std::string> Arguments(const ExchangeFailure& failure) {
    std::vector<std::string> arguments = FailureArguments(failure);
    arguments.back() =
        SystemErrorInEditionWords(failure.systemCode, QString::fromLocal8Bit(failure.systemText)).toStdString();
    return arguments;
}

// The words are translated before they are filled in, because the lookup needs the pattern with
// its places still open.
QString Filled(const char* words, const std::vector<std::string>& arguments) {
    return QString::fromStdString(FillIn(Text(words).toStdString(), arguments));
}

}  // namespace

QString FailureInformativeText(const ExchangeFailure& failure, const QString& advice) {
    // The practice detector's faults are switched on in the window, not found in a cable.
    if (advice.isEmpty() && IsPracticePortName(failure.port))
        if (const char* practice = PracticeFaultAdvice(failure.reason, PracticeDetector::Shared().Faults()).window)
            return FailureInformativeText(failure, Text(practice));
    const FailureWords words = WordsOf(failure.reason);
    const std::vector<std::string> arguments = Arguments(failure);
    QString text = Filled(words.happened, arguments);
    if (const char* meaning = SystemErrorMeaning(failure); *meaning)
        text += QLatin1Char(' ') + Filled(meaning, arguments);
    text += QStringLiteral("\n\n") + (advice.isEmpty() ? Filled(words.advice, arguments) : advice);
    if (const char* earlier = EarlierImageOf(failure).window; *earlier) text += QLatin1Char(' ') + Text(earlier);
    return text;
}

QString FailureDetails(const ExchangeFailure& failure) {
    QStringList lines;
    for (const FailureParticular& particular : FailureParticulars(failure)) {
        // The label is compared untranslated, as "Device" would not match in another edition.
        const QString value = particular.systemEncoded                ? QString::fromLocal8Bit(particular.value)
                              : std::strcmp(particular.label, "Device") == 0 ? DeviceInEditionWords(particular.value)
                                                                             : QString::fromStdString(particular.value);
        lines << Text(particular.label) + QStringLiteral(": ") + value;
    }
    return lines.join(QLatin1Char('\n'));
}

void ExplainFailure(QMessageBox& box, const ExchangeFailure& failure, const QString& informative) {
    box.setInformativeText(informative.isEmpty() ? FailureInformativeText(failure) : informative);
    box.setDetailedText(FailureDetails(failure));
    WidenInformativeText(box);
}

void ShowSerialUnitBox(QWidget* parent, const std::string& unitText, const ExchangeFailure& failure) {
    // The window's caption as it shows it, without the toolkit's place for the modified mark.
    QString caption = parent->window()->windowTitle();
    caption.remove(QStringLiteral("[*]"));
    QMessageBox box(QMessageBox::NoIcon, caption, QString::fromLocal8Bit(unitText),
                    QMessageBox::Ok, parent);
    ExplainFailure(box, failure);
    box.exec();
}
