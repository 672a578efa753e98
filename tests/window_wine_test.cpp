// The real window as a Windows program under Wine: both editions' texts, a whole session against
// the simulated detector on a COM port (connect with its reset, load, a slider, program, and the
// detector holding the result), saving and opening through the window's actions, and the port
// menu listing the system's COM ports.
#include <algorithm>

#include <QDir>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>

#include <windows.h>

#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "history_folder.h"
#include "look.h"
#include "wine_support.h"
#include "window_support.h"

namespace {

QString PortText(const std::string& port) { return QString::fromStdString(port).mid(3); }  // "COM13" -> "13"

// Calls back each time the widget is enabled or disabled, at once.
class OnEnabledChange : public QObject {
public:
    OnEnabledChange(QWidget* widget, std::function<void(bool)> changed)
        : widget_(widget), changed_(std::move(changed)) {
        widget_->installEventFilter(this);
    }
    ~OnEnabledChange() override { widget_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::EnabledChange) changed_(widget_->isEnabled());
        return false;
    }

private:
    QWidget* widget_;
    std::function<void(bool)> changed_;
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

    // The line is held, as a detector's flow control holds it, once "P" has gone: Windows' write
    // of the next image byte returns TRUE with nothing written when its 2 s time-out passes. The
    // window ends as for a line lost during the image on Linux: the serial unit's box once, and
    // disconnected. Not one image byte went out, so the history claims no programming: its newest
    // record is the detector's image from before.
    void aWriteHeldPastItsTimeOutEndsAsALostLine() {
        QTemporaryDir history;
        qputenv(HistoryFolderVariable, QDir::toNativeSeparators(history.path()).toLocal8Bit());
        BoxAnswerer answerer;
        auto w = ShownWindow();
        w->txtCOMPORT->setText(PortText(HangupPort));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);  // levels from the detector: Program asks nothing
        const std::size_t boxesBefore = answerer.boxes.size();

        // Program disables itself twice: for the look at the detector's image, then, once "P"
        // is written, for the wait and the image.
        int disabled = 0;
        OnEnabledChange holder(w->btnSnimi, [&](bool enabled) {
            if (!enabled && ++disabled == 2)
                EscapeCommFunction(reinterpret_cast<HANDLE>(w->comHandle()), SETXOFF);
        });
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(disabled, 2);
        QCOMPARE(State(*w), Disconnected);
        QCOMPARE(answerer.boxes.size(), boxesBefore + 1);
        QCOMPARE(answerer.boxes.back().title, w->windowTitle());
        QVERIFY2(answerer.boxes.back().text.startsWith("error writing to serial port: 1121 ("),
                 qPrintable(answerer.boxes.back().text));

        std::vector<KeptConfiguration> kept;
        std::string error;
        QVERIFY2(ReadHistory(QDir::toNativeSeparators(history.path()).toStdString(), kept, error), error.c_str());
        QVERIFY(!kept.empty());
        QCOMPARE(kept.front().event, std::string("before programming"));
        QVERIFY(std::none_of(kept.begin(), kept.end(),
                             [](const KeptConfiguration& file) { return file.event == "programming failed"; }));
        qunsetenv(HistoryFolderVariable);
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
