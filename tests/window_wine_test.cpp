// The real window as a Windows program under Wine: both editions' texts, the system's reasons in
// the local edition's words, a whole session against the simulated detector on a COM port
// (connect with its reset, load, a slider, program, and the detector holding the result), saving
// and opening through the window's actions, a line held during Program, a cable off at the
// detector's end during the image, and the port menu listing the system's COM ports.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>

#include <algorithm>
#include <windows.h>

#include "commu.h"
#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "exchange_failures.h"
#include "history_folder.h"
#include "look.h"
#include "open_failure_text.h"
#include "wine_support.h"
#include "window_support.h"

namespace {

QString PortText(const std::string& port) { return QString::fromStdString(port).mid(3); }  // "COM13" -> "13"

// A detector whose line only the test holds, and one whose cable comes off at its end during the
// image it is programmed with (one use each).
const std::string HeldLinePort = LOOPSET_WINE_HELD_PORT;
const std::string CableOffPort = LOOPSET_WINE_CABLE_OFF_PORT;

// What the simulated detector on `port` reported, line by line: the Wine tests' fixture keeps
// each one's log in its state folder, on Wine's drive Z:.
QStringList DetectorLog(const std::string& port) {
    QFile log(QStringLiteral("Z:" LOOPSET_WINE_STATE "/") + QString::fromStdString(port) + QStringLiteral(".log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The log once the detector has seen the line closed: nothing sent before can reach it after.
QStringList DetectorLogOnceClosed(const std::string& port) {
    QStringList log;
    for (QDeadlineTimer deadline(5000); !deadline.hasExpired(); QTest::qWait(20)) {
        log = DetectorLog(port);
        if (log.contains(QStringLiteral("line closed"))) break;
    }
    return log;
}

// The history in a folder of the test's own while it lives.
class OwnHistory {
public:
    OwnHistory() { qputenv(HistoryFolderVariable, Folder().toLocal8Bit()); }
    ~OwnHistory() { qunsetenv(HistoryFolderVariable); }
    std::vector<KeptConfiguration> Kept() const {
        std::vector<KeptConfiguration> kept;
        std::string error;
        if (!ReadHistory(Folder().toStdString(), kept, error)) qWarning("%s", error.c_str());
        return kept;
    }

private:
    QString Folder() const { return QDir::toNativeSeparators(folder_.path()); }
    QTemporaryDir folder_;
};

std::vector<std::string> EventsOf(const std::vector<KeptConfiguration>& kept) {
    std::vector<std::string> events;
    for (const KeptConfiguration& file : kept) events.push_back(file.event);
    return events;
}

// Connects to the detector on `port` and loads its levels, so that Program asks nothing.
void ConnectAndLoad(TfrmMain& w, const std::string& port) {
    w.txtCOMPORT->setText(PortText(port));
    QTest::mouseClick(w.btnConnDisconn, Qt::LeftButton);
    QCOMPARE(State(w), Connected);
    QTest::mouseClick(w.btnUcitaj, Qt::LeftButton);
    QCOMPARE(EncodeImage(w.Levels()), DetectorImage);
}

// The exchanges' sleep, which holds the line, as a detector's flow control holds it, once the
// 10th image byte has gone: Program sleeps 5 ms after each image byte, and nothing else does.
struct LineHolder {
    static constexpr int BytesBeforeHold = 10;
    static inline HANDLE port = INVALID_HANDLE_VALUE;
    static inline int imageBytesGone = 0;
    static void Arm(HANDLE heldPort) {
        port = heldPort;
        imageBytesGone = 0;
    }
    static void Sleep(int milliseconds) {
        ::Sleep(static_cast<DWORD>(milliseconds));
        if (milliseconds == DetectorSession::ImageByteGapMilliseconds && ++imageBytesGone == BytesBeforeHold)
            EscapeCommFunction(port, SETXOFF);
    }
    static void LetGo() { EscapeCommFunction(port, SETXON); }
};

}  // namespace

class WindowUnderWine : public QObject {
    Q_OBJECT
    OwnSettings settings_;

private slots:
    void initTestCase() {
        // The toolkit's own dialogs, which a test can answer (Wine's native ones it cannot).
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void bothEditionsShowTheirTexts() {
        for (const auto& [edition, connect, load, page] :
             {std::tuple{Edition::English, "Connect", "&Load", "Sensitivity"},
              std::tuple{Edition::Local, "Konektuj se", "&Učitaj", "Osjetljivost"}}) {
            const EditionTexts texts(edition);
            auto w = ShownWindow(edition);
            QCOMPARE(w->btnConnDisconn->text(), QString::fromUtf8(connect));
            QCOMPARE(w->btnUcitaj->text(), QString::fromUtf8(load));
            QCOMPARE(w->PageControl1->tabText(0), QString::fromUtf8(page));
            QVERIFY(w->windowTitle().startsWith(QStringLiteral("Loopset v1.0  - ")));
        }
    }

    // The system's reasons a technician meets on Windows, code by code, in the local edition's
    // words under the box; the system's own text (Wine's here) stays in the details.
    void theSystemsReasonsInTheLocalEditionsWords() {
        const struct {
            unsigned long code;
            const char* local;
        } cases[] = {
            {2, "Sistem ne može pronaći navedeni uređaj ni datoteku"},
            {5, "Pristup je odbijen"},
            {31, "Uređaj priključen na računar ne radi"},
            {121, "Isteklo je vrijeme čekanja"},
            {1167, "Uređaj nije priključen"},
        };
        const EditionTexts texts(Edition::Local);
        auto w = ShownWindow(Edition::Local);
        BoxAnswerer answerer;
        for (const auto& c : cases) {
            ExchangeFailure failure;
            failure.reason = FailureReason::LoadNotSent;
            failure.port = "COM5";
            failure.device = "COM5";
            failure.systemCode = c.code;
            failure.systemText = commu_detail::SystemErrorText(c.code);
            failure.unitText = "error writing to serial port: " + std::to_string(c.code) + " (" + failure.systemText + ")";
            answerer.boxes.clear();
            w->ShowFailure(failure);
            QCOMPARE(answerer.boxes.size(), size_t(1));
            const QString local = QString::fromUtf8(c.local);
            QVERIFY2(answerer.boxes[0].informativeText.contains(QStringLiteral("(sistemska greška %1: %2)").arg(c.code).arg(local)),
                     qPrintable(answerer.boxes[0].informativeText));
            QVERIFY2(answerer.boxes[0].detailedText.contains(QString::fromLocal8Bit(failure.systemText)),
                     qPrintable(answerer.boxes[0].detailedText));

            // A port that does not open for that reason says so in the same words.
            OpenFailureFacts facts;
            facts.device = QStringLiteral("COM5");
            facts.kind = ClassifyOpenFailure(c.code, false);
            facts.code = c.code;
            facts.systemText = QString::fromLocal8Bit(failure.systemText);
            facts.unitText = QStringLiteral("Serial open Error COM5 : %1 (%2)").arg(c.code).arg(facts.systemText);
            QVERIFY2(OpenFailureDetails(facts).endsWith(QStringLiteral("Sistemska greška %1: %2.").arg(c.code).arg(local)),
                     qPrintable(OpenFailureDetails(facts)));
        }
    }

    void aWholeSessionOnACom() {
        BoxAnswerer answerer;
        auto w = ShownWindow();
        w->txtCOMPORT->setText(PortText(WindowPort));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(answerer.boxes.back().text, "Connection success !");

        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(EncodeImage(w->Levels()), DetectorImage);

        ClickRow(w->lbNivoiOsjetljivosti, 2);
        w->tbNivoOsjetljivostiPrag1->setFocus();
        QTest::keyClick(w->tbNivoOsjetljivostiPrag1, Qt::Key_End);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text().left(5), "<255>");
        const std::string programmed = EncodeImage(w->Levels());
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);

        // What the detector holds now, read back by a second Load over the same line.
        w->ShowLevels(PresetLevels());
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(EncodeImage(w->Levels()), programmed);
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
    }

    void saveAndOpenThroughTheActions() {
        QTemporaryDir folder;
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        LevelSet levels = w->Levels();
        levels.ppc[1] = "<77>";
        w->ShowLevels(levels);
        // A name outside the ANSI code page, as the local edition's users write them.
        const QString path = folder.filePath(QStringLiteral("Čakovec.loopset"));
        const FileDialogAnswer saving(path);
        w->saveConfigurationAction->trigger();
        QVERIFY(saving.Answered());
        QVERIFY(QFile::exists(path));

        w->ShowLevels(PresetLevels());
        const FileDialogAnswer opening(path);
        w->openConfigurationAction->trigger();
        QVERIFY(opening.Answered());
        QCOMPARE(w->lbNivoiPPCa->item(1)->text(), "<77>");
    }

    // The line is held, as a detector's flow control holds it, once the 10th image byte has gone,
    // and let go once the write of the 11th has failed: Windows' write returns TRUE with nothing
    // written when its 2 s time-out passes. The window ends as for a line lost during the image:
    // the serial unit's box once, disconnected, the history says the programming failed after 10
    // bytes, and no image byte reached the detector after the held one.
    void aWriteHeldPastItsTimeOutEndsAsALostLine() {
        const OwnHistory history;
        BoxAnswerer answerer;
        auto w = ShownWindow();
        ConnectAndLoad(*w, HeldLinePort);
        if (QTest::currentTestFailed()) return;
        const std::size_t boxesBefore = answerer.boxes.size();

        LineHolder::Arm(reinterpret_cast<HANDLE>(w->comHandle()));
        w->SetExchangeSleeper(&LineHolder::Sleep);
        answerer.onBox = [](const ShownBox&) { LineHolder::LetGo(); };
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(LineHolder::imageBytesGone, LineHolder::BytesBeforeHold);
        QCOMPARE(State(*w), Disconnected);
        QCOMPARE(answerer.boxes.size(), boxesBefore + 1);
        QCOMPARE(answerer.boxes.back().title, w->windowTitle());
        QVERIFY2(answerer.boxes.back().text.startsWith("error writing to serial port: 1121 ("),
                 qPrintable(answerer.boxes.back().text));

        const std::vector<KeptConfiguration> kept = history.Kept();
        QCOMPARE(EventsOf(kept), (std::vector<std::string>{"programming failed", "before programming", "loaded"}));
        QVERIFY2(kept.front().note.find("10 of the 36 bytes went out") != std::string::npos, kept.front().note.c_str());
        const QStringList detector = DetectorLogOnceClosed(HeldLinePort);
        QVERIFY2(detector.contains("image cut short: 10 of 36 bytes taken"), qPrintable(detector.join('\n')));
        QVERIFY2(detector.filter("took image").isEmpty(), qPrintable(detector.join('\n')));
    }

    // The cable comes off at the detector's end after the 10th image byte, while every write
    // still succeeds: the read-back gets nothing. What the detector holds is unknown, so the
    // record says the configuration was sent and could not be read back (never programmed), the
    // window stays connected, and its box says so and what to do before leaving.
    void aLineDeadAtTheDetectorsEndDuringTheImageIsSentButNotReadBack() {
        const OwnHistory history;
        BoxAnswerer answerer;
        auto w = ShownWindow();
        QVERIFY(w->readBackAction->isChecked());
        ConnectAndLoad(*w, CableOffPort);
        if (QTest::currentTestFailed()) return;
        const std::size_t boxesBefore = answerer.boxes.size();

        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(answerer.boxes.size(), boxesBefore + 1);
        const ShownBox& box = answerer.boxes.back();
        QCOMPARE(box.text, "The configuration was sent, but it could not be read back: what the detector holds now is unknown.");
        QVERIFY2(box.informativeText.contains(
                     "Before you leave the detector, read it with Compare with detector (Ctrl+D) or Load."),
                 qPrintable(box.informativeText));

        const std::vector<KeptConfiguration> kept = history.Kept();
        QCOMPARE(EventsOf(kept), (std::vector<std::string>{"sent, could not be read back", "before programming", "loaded"}));
        QVERIFY2(kept.front().note.find("it could not be read back after programming (no complete reply)") != std::string::npos,
                 kept.front().note.c_str());
        QCOMPARE(kept.front().image, w->configData());
        const QStringList detector = DetectorLog(CableOffPort);
        QVERIFY2(detector.contains("cable off at the detector after 10 image bytes"), qPrintable(detector.join('\n')));
        QVERIFY2(detector.filter("took image").isEmpty(), qPrintable(detector.join('\n')));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
    }

    void thePortMenuListsTheComPorts() {
        auto w = ShownWindow();
        std::unique_ptr<QMenu> menu(w->CreatePortMenu());
        QStringList lines;
        for (const QAction* action : menu->actions()) lines << action->text();
        for (const std::string& port : {DetectorPort, SilentPort, WindowPort}) {
            const QString line = QStringLiteral("COM %1 - %2").arg(PortText(port), QString::fromStdString(port));
            QVERIFY2(lines.filter(line).size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }
};

// The window as the program shows it: its style and font.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ApplyWindowLook(application);
    WindowUnderWine test;
    return QTest::qExec(&test, argc, argv);
}
#include "window_wine_test.moc"
