// Saving and opening configurations in the window: the file dialog through Ctrl+S and Ctrl+O and
// the name and folder it proposes, a bad file, and a file opened while disconnected, edited,
// saved, then programmed into the detector.
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "command_line.h"
#include "configuration_file.h"
#include "configuration_files.h"
#include "configuration_image.h"
#include "window_rig.h"

namespace {

std::string FileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void WriteText(const QString& path, const std::string& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}


void RememberFolder(const QString& folder) { WindowSettings().setValue(QStringLiteral("files/lastFolder"), folder); }

}  // namespace

class WindowFilesTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { settings_.Clear(); }

    void saveThenOpenThroughTheDialogs() {
        QTemporaryDir folder;
        RememberFolder(folder.path());
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        LevelSet levels = w->Levels();
        levels.sensitivity[2] = "<99><33>";
        w->ShowLevels(levels);

        const FileDialogAnswer saving(folder.filePath(QStringLiteral("site")));
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(saving.Answered());
        QCOMPARE(saving.startFolder, folder.path());
        const QString saved = folder.filePath(QStringLiteral("site.loopset"));
        QVERIFY(FileText(saved).find("sensitivity 3 = <99><33>\n") != std::string::npos);

        ClickRow(w->lbNivoiOsjetljivosti, 2);
        QTest::keyClick(w->tbNivoOsjetljivostiPrag1, Qt::Key_End);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<255><33>");
        const FileDialogAnswer opening(saved);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
        QVERIFY(opening.Answered());
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<99><33>");
        QCOMPARE(w->lblNivoOsjetljivostiPrag1->text(), "99/255");  // the sliders follow
    }

    void aTypedNameThatGainsTheExtensionAsksBeforeReplacing() {
        QTemporaryDir folder;
        RememberFolder(folder.path());
        const QString existing = folder.filePath(QStringLiteral("site.loopset"));
        WriteText(existing, "kept");
        auto w = ShownWindow();

        // Typed "site": the dialog asks about site.loopset; No keeps the file, then Cancel.
        QString question;
        QTimer answer;
        connect(&answer, &QTimer::timeout, &answer, [&question] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible() && box->button(QMessageBox::No)) {
                question = box->text();
                box->button(QMessageBox::No)->click();
                return;
            }
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && !question.isEmpty()) dialog->reject();
        });
        answer.start(20);
        const FileDialogAnswer saving(folder.filePath(QStringLiteral("site")));
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(saving.Answered());
        QVERIFY2(question.contains(QStringLiteral("site.loopset")), qPrintable(question));
        QCOMPARE(FileText(existing), std::string("kept"));
    }

    void aBadFileChangesNothing() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bad.loopset"));
        std::string text = FormatConfiguration(EncodeImage(PresetLevels()), "");
        text.replace(text.find("<64><32>"), 8, "<64><32><1>");
        WriteText(path, text);
        BoxAnswerer answerer;
        auto w = ShownWindow();
        const QStringList before = Entries(w->lbNivoiOsjetljivosti);
        QVERIFY(!w->OpenConfigurationFile(path));
        QCOMPARE(Entries(w->lbNivoiOsjetljivosti), before);
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].title, "Error");
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.boxes[0].text, "The configuration could not be opened.");
        QCOMPARE(answerer.boxes[0].informativeText, path + ":11: sensitivity 4 needs 2 values, found 3");

        QVERIFY(!w->SaveConfigurationTo(folder.filePath(QStringLiteral("missing/site.loopset"))));
        QCOMPARE(answerer.boxes.size(), size_t(2));
        QCOMPARE(answerer.boxes[1].text, "The configuration could not be saved.");
    }

    // Prepared at the office: opened while disconnected, looked at, edited and saved; then
    // connected and programmed without the question before the presets.
    void aFileOpenedWhileDisconnectedIsEditedSavedAndProgrammed() {
        std::string image = FactoryImage();
        image[0] = 12;   // an active level the box cannot show goes to the detector as it is
        image[33] = 7;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("junction.loopset"));
        WriteText(path, FormatConfiguration(image, ""));
        RememberFolder(folder.path());

        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        QVERIFY(w->OpenConfigurationFile(path));
        const QString openedForEditing = QStringLiteral("Connect 1 com:1/1 pages:1 load:0 program:0 exit:1");
        QCOMPARE(State(*w), openedForEditing);
        QVERIFY(!w->compareAction->isEnabled());
        w->PageControl1->setCurrentWidget(w->TabSheet3);
        ClickRow(w->lbNivoiPPCa, 1);
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_Right);
        image[34] = static_cast<char>(151);
        QCOMPARE(EncodeImage(w->Levels()), image);

        const FileDialogAnswer saving(path);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(saving.Answered());
        QCOMPARE(saving.proposedName, "junction.loopset");
        std::string saved, error;
        QVERIFY(ReadConfigurationFile(path.toStdString(), saved, error));
        QCOMPARE(saved, image);
        QCOMPARE(State(*w), openedForEditing);

        QString stateWhileConnecting;
        answerer.onBox = [&](const ShownBox& box) {
            if (!IsResetRequest(box)) return;
            stateWhileConnecting = State(*w);
            sim.ResetAfter(30ms);
        };
        w->txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(stateWhileConnecting, "Connect 0 com:1/1 pages:0 load:0 program:0 exit:1");
        QCOMPARE(State(*w), Connected);
        QCOMPARE(EncodeImage(w->Levels()), image);  // Connect keeps the opened levels
        const QString connected = folder.filePath(QStringLiteral("connected.loopset"));
        QVERIFY(w->SaveConfigurationTo(connected));
        QVERIFY2(!IsPracticeConfiguration(FileText(connected)), "a real detector's levels are no practice");
        const std::size_t boxes = answerer.boxes.size();
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), boxes);  // no question before programming them
        QTRY_COMPARE(sim.Image(), image);

        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
    }

    // The name Save proposes, in a folder that exists: the one used last, else Documents, else
    // the home folder; never a folder's name as the file's.
    void saveProposesANameInAFolderThatExists() {
        QTemporaryDir home;
        const Environment ownHome("HOME", home.path().toLocal8Bit());
        const Environment ownConfig("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        BoxAnswerer answerer;  // replacing a file asks first
        for (const bool withDocuments : {false, true}) {
            settings_.Clear();  // the folder used last would win
            if (withDocuments) QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
            auto w = ShownWindow();
            const FileDialogAnswer saving(home.filePath(QStringLiteral("first")));
            w->saveConfigurationAction->trigger();
            QVERIFY(saving.Answered());
            QCOMPARE(saving.startFolder, withDocuments ? home.filePath(QStringLiteral("Documents")) : home.path());
            QCOMPARE(saving.proposedName, QStringLiteral("configuration %1.loopset").arg(today));
        }
        // A saved file's name is proposed again, in the folder it went to.
        auto w = ShownWindow();
        const FileDialogAnswer first(home.filePath(QStringLiteral("first")));
        w->saveConfigurationAction->trigger();
        const FileDialogAnswer again(home.filePath(QStringLiteral("second")));
        w->saveConfigurationAction->trigger();
        QCOMPARE(again.proposedName, "first.loopset");
        QCOMPARE(again.startFolder, home.path());
    }

    // An opened file, given at start (a double-click) or through Ctrl+O, is proposed again by
    // Save under its own name in its own folder, whatever folder was used since; the open
    // dialog starts in its folder next.
    void saveProposesTheOpenedFilesFolderAndName() {
        QTemporaryDir site, elsewhere;
        const QString path = site.filePath(QStringLiteral("junction 12.loopset"));
        WriteText(path, FormatConfiguration(FactoryImage(), ""));
        // The dialog may put the proposed name back as its folder finishes loading: replacing
        // the file then asks first.
        BoxAnswerer answerer;
        for (const bool atStart : {true, false}) {
            RememberFolder(elsewhere.path());
            auto w = ShownWindow();
            if (atStart) {
                QCommandLineParser parser;
                AddWindowOptions(parser);
                QVERIFY(parser.parse({QStringLiteral("loopset"), path}));
                ApplyStartArguments(*w, parser);
                QTRY_VERIFY(w->levelsOrigin() == TfrmMain::LevelsOrigin::File);
            } else {
                const FileDialogAnswer opening(path);
                w->openConfigurationAction->trigger();
                QVERIFY(opening.Answered());
            }
            QCOMPARE(StartFolder(), site.path());
            RememberFolder(elsewhere.path());  // another file saved or opened since, elsewhere
            const FileDialogAnswer saving(site.filePath(atStart ? QStringLiteral("copy 1") : QStringLiteral("copy 2")));
            w->saveConfigurationAction->trigger();
            QVERIFY(saving.Answered());
            QCOMPARE(saving.startFolder, site.path());
            QCOMPARE(saving.proposedName, "junction 12.loopset");
        }
    }

    void aNameFromTheDateAndThePort() {
        const QDate day(2026, 12, 14);
        QCOMPARE(DatedFileName("COM33", day), "COM33 2026-12-14.loopset");
        QCOMPARE(DatedFileName("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", day),
                 "usb-FTDI_FT232R-if00-port0 2026-12-14.loopset");
        QCOMPARE(DatedFileName("\\\\.\\CNCA0", day), "CNCA0 2026-12-14.loopset");
        QCOMPARE(DatedFileName("", day), "configuration 2026-12-14.loopset");
        QCOMPARE(DatedFileName("a:b", day), "a-b 2026-12-14.loopset");
    }

    void filesWaitWhileAnExchangeRuns() {
        DetectorSimOptions options;
        options.ignoredCommands = "R";  // Load waits its 5 s
        WindowOnDetector rig(options);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        bool checked = false;
        QTimer::singleShot(200, w.get(), [&] {
            checked = w->exchangeRunning() && !w->saveConfigurationAction->isEnabled() &&
                      !w->openConfigurationAction->isEnabled();
            w->btnConnDisconn->click();  // Disconnect ends the wait
        });
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QVERIFY(checked);
        QVERIFY(w->openConfigurationAction->isEnabled());
    }
};

QTEST_MAIN(WindowFilesTest)
#include "window_files_test.moc"
