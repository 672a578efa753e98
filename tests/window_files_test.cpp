// Saving and opening configurations in the window: the file dialog through Ctrl+S and Ctrl+O and
// the name and folder it proposes, a bad file, and a file opened while disconnected, edited,
// saved, then programmed into the detector.
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "command_line.h"
#include "configuration_file.h"
#include "configuration_files.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "history_folder.h"
#include "kept_files.h"
#include "window_history.h"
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

// Every file under a folder, hidden ones too, with its text.
QMap<QString, std::string> FilesUnder(const QString& folder) {
    QMap<QString, std::string> files;
    QDirIterator each(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        files[path] = FileText(path);
    }
    return files;
}

// A history folder in use of a test's own, the user's own (where practice records go) beside it,
// a record kept in each, and a copy of the first in a folder of the user's.
struct KeptRecords {
    KeptRecords() : inUse(HistoryFolderVariable, Office().toLocal8Bit()) {
        QDir(Own()).removeRecursively();
        QDir().mkpath(Elsewhere());
        for (const bool practice : {false, true}) {
            HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), practice ? "PRAC:" : "CFG: ");
            record.port = practice ? "practice" : "COM33";
            record.practice = practice;
            std::string error;
            if (!ConfigurationHistory(FolderForRecord(practice, Office().toStdString()), "test").Keep(record, error))
                qWarning("%s", error.c_str());
        }
        QFile::copy(Record(), Copy());
    }
    QString Office() const { return root.filePath(QStringLiteral("office history")); }
    static QString Own() { return QString::fromStdString(PracticeHistoryFolder()); }
    QString Elsewhere() const { return root.filePath(QStringLiteral("site")); }
    QString Record() const { return QString::fromStdString(Kept(Office()).front().path); }
    QString Copy() const { return root.filePath(QStringLiteral("site/copy of a record.loopset")); }
    QString OwnRecord() const { return QString::fromStdString(Kept(Own()).front().path); }
    // Everything the program must never change.
    QMap<QString, std::string> Files() const {
        QMap<QString, std::string> files = FilesUnder(root.path());
        files.insert(FilesUnder(Own()));
        return files;
    }

    QTemporaryDir root;
    Environment inUse;
};

// What a box proposes after "such as ": a folder that is there and no history folder.
void ExpectAnOwnFolderProposed(const QString& informative) {
    const QString tail = informative.mid(informative.lastIndexOf(QStringLiteral("such as ")) + 8);
    QVERIFY2(tail.endsWith(QLatin1Char('.')), qPrintable(informative));
    const QString folder = tail.chopped(1);
    QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    QVERIFY2(!IsHistoryFolder(folder.toStdString(), WindowHistoryFolders()), qPrintable(folder));
}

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
        // No question before programming them: only the box that says they were verified.
        QCOMPARE(answerer.boxes.size(), boxes + 1);
        QVERIFY(answerer.boxes.back().text.startsWith("Programmed and verified"));
        QTRY_COMPARE(sim.Image(), image);

        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
    }

    // Levels are practice where they were last programmed: loaded from the practice detector and
    // programmed into a real one they are not, and a real detector's file programmed into the
    // practice detector is; a file saved after Disconnect says so.
    void theLevelsArePracticeWhereTheyWereLastProgrammed_data() {
        QTest::addColumn<bool>("fromPractice");  // loaded from it, else opened from a real detector's file
        QTest::newRow("loaded from practice, programmed into a real detector") << true;
        QTest::newRow("a real detector's file programmed into practice") << false;
    }
    void theLevelsArePracticeWhereTheyWereLastProgrammed() {
        QFETCH(bool, fromPractice);
        QTemporaryDir folder;
        const QString opened = folder.filePath(QStringLiteral("junction.loopset"));
        WriteText(opened, FormatConfiguration(FactoryImage(), ""));
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        const auto connectToPractice = [&] {
            w->txtCOMPORT->setText(QStringLiteral("practice"));
            QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
            QCOMPARE(State(*w), Connected);
        };
        if (fromPractice) {
            connectToPractice();
            QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
            QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
            rig.Connect();
        } else {
            QVERIFY(w->OpenConfigurationFile(opened));
            connectToPractice();
        }
        QCOMPARE(State(*w), Connected);
        const std::size_t boxes = answerer.boxes.size();
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), boxes + 1);
        QVERIFY2(answerer.boxes.back().text.startsWith("Programmed and verified"), qPrintable(answerer.boxes.back().text));
        const QString connected = folder.filePath(QStringLiteral("connected.loopset"));
        QVERIFY(w->SaveConfigurationTo(connected));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
        const QString disconnected = folder.filePath(QStringLiteral("disconnected.loopset"));
        QVERIFY(w->SaveConfigurationTo(disconnected));
        for (const QString& saved : {connected, disconnected})
            QVERIFY2(IsPracticeConfiguration(FileText(saved)) == !fromPractice, qPrintable(saved));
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

    // Save refuses a history folder, however its path is written, and a kept record wherever
    // it lies, with a box that says why and proposes a folder of the user's own; nothing is
    // written, not even a temporary file.
    void saveNeverWritesIntoAHistoryFolderNorOverAKeptRecord() {
        const KeptRecords kept;
        QVERIFY(QFile::link(kept.Office(), kept.root.filePath(QStringLiteral("link to the history"))));
        const QString folderWhy = QStringLiteral("%1 is a history folder: it holds the records of the detectors");
        const QString recordWhy = QStringLiteral("%1 is a record of the history: the program never changes");
        const struct {
            const char* name;
            QString path;
            QString why;
            bool throughTheDialog;
        } cases[] = {
            {"the folder in use", kept.Office() + "/site.loopset", folderWhy.arg(kept.Office()), false},
            {"the user's own", KeptRecords::Own() + "/site.loopset", folderWhy.arg(KeptRecords::Own()), false},
            {"written another way", kept.Elsewhere() + "/../office history/./site.loopset", folderWhy.arg(kept.Office()),
             false},
            {"through a link", kept.root.filePath(QStringLiteral("link to the history/site.loopset")),
             folderWhy.arg(kept.Office()), false},
            {"over a kept record", kept.Record(), folderWhy.arg(kept.Office()), false},
            {"over a practice record", kept.OwnRecord(), folderWhy.arg(KeptRecords::Own()), false},
            {"over a copy of a record", kept.Copy(), recordWhy.arg(kept.Copy()), false},
            {"typed in the dialog", kept.Office() + "/typed", folderWhy.arg(kept.Office()), true},
        };
        const auto before = kept.Files();
        QVERIFY2(before.size() == 3, qPrintable(QStringList(before.keys()).join(", ")));
        for (const auto& c : cases) {
            auto w = ShownWindow();
            BoxAnswerer answerer;
            if (c.throughTheDialog) {
                const FileDialogAnswer saving(c.path);
                w->saveConfigurationAction->trigger();
                QVERIFY2(saving.Answered(), c.name);
            } else {
                QVERIFY2(!w->SaveConfigurationTo(c.path), c.name);
            }
            QVERIFY2(answerer.boxes.size() == 1, c.name);
            const ShownBox& box = answerer.boxes[0];
            QCOMPARE(box.title, "Error");
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.text, "The configuration could not be saved.");
            QVERIFY2(box.informativeText.startsWith(c.why), qPrintable(box.informativeText));
            ExpectAnOwnFolderProposed(box.informativeText);
            QVERIFY2(kept.Files() == before, c.name);
            QVERIFY2(w->ProposedFileName() == DatedFileName(""), c.name);  // no refused name proposed
        }
    }

    // After a kept record is opened, Save proposes a working name (the port's or the date's) in
    // a folder of the user's own, never the record nor its folder; once saved, that file is
    // proposed again.
    void afterOpeningAKeptRecordSaveProposesAWorkingName() {
        const KeptRecords kept;
        const struct {
            const char* name;
            QString opened;
            bool practice;  // connected to the practice detector
            QString folder;  // the folder proposed; empty: any of the user's own
        } cases[] = {
            {"a record of the folder in use", kept.Record(), false, {}},
            {"a practice record, connected to practice", kept.OwnRecord(), true, {}},
            {"a copy of a record in the user's folder", kept.Copy(), false, kept.Elsewhere()},
        };
        for (const auto& c : cases) {
            const auto before = kept.Files();
            auto w = ShownWindow();
            BoxAnswerer answerer;
            if (c.practice) {
                w->txtCOMPORT->setText(QStringLiteral("practice"));
                QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
                QCOMPARE(State(*w), Connected);
            }
            QVERIFY2(w->OpenConfigurationFile(c.opened), c.name);
            const QString dated = DatedFileName(c.practice ? "practice" : "");
            QVERIFY2(w->ProposedFileName() == dated, qPrintable(w->ProposedFileName()));

            const QString working = kept.root.filePath(QString::fromLatin1(c.name) + QStringLiteral(".loopset"));
            const FileDialogAnswer saving(working);
            w->saveConfigurationAction->trigger();
            QVERIFY2(saving.Answered(), c.name);
            QCOMPARE(saving.proposedName, dated);
            QVERIFY2(QFileInfo(saving.startFolder).isDir(), qPrintable(saving.startFolder));
            QVERIFY2(!IsHistoryFolder(saving.startFolder.toStdString(), WindowHistoryFolders()),
                     qPrintable(saving.startFolder));
            if (!c.folder.isEmpty()) QCOMPARE(saving.startFolder, c.folder);
            std::string image, error;
            QVERIFY2(ReadConfigurationFile(working.toStdString(), image, error), error.c_str());
            QCOMPARE(image, FactoryImage());
            QCOMPARE(w->ProposedFileName(), QFileInfo(working).fileName());
            QCOMPARE(w->ProposedFolder(), kept.root.path());
            auto after = kept.Files();
            after.remove(working);
            // The practice records kept meanwhile aside, no file was changed.
            for (auto file = before.begin(); file != before.end(); ++file)
                QVERIFY2(after.value(file.key()) == file.value(), qPrintable(file.key()));
            QVERIFY2(answerer.boxes.size() == (c.practice ? 2u : 0u), c.name);  // the connection's boxes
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
