// Names and reports in the window: the detector's name, the visit's note and the technician from
// the name dialog (Ctrl+N) in every record until Disconnect and in saved files; names refused with
// their message; "from:" for a programmed file; the History box's detector filter and column; the
// reports of the window's levels (Ctrl+P) and of a kept record, read back as text; the practice
// detector's device in the edition's words.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>

#include "configuration_history.h"
#include "configuration_image.h"
#include "detector_name_dialog.h"
#include "failure_explanation.h"
#include "history_cache.h"
#include "history_dialog.h"
#include "history_folder.h"
#include "practice_port.h"
#include "window_history.h"
#include "window_rig.h"

namespace {

// Runs `act` on the first modal dialog of type T that comes up, then closes it if `act` did not (a
// failed check returns early). The poll belongs to `context`: it cannot outlive the test.
template <typename T>
void WhenShown(QObject* context, std::function<void(T&)> act, bool* seen = nullptr) {
    // The timer is started before the dialog exists, because opening a modal dialog blocks the
    // caller in the dialog's own event loop. The poll fires inside that loop, so WhenShown has to
    // be called before the action that opens the dialog.
    auto* poll = new QTimer(context);
    // The pointer `seen` is copied into the closure, so the caller's flag must stay alive until
    // the dialog has closed. The callers here keep it in the function that opens the dialog.
    QObject::connect(poll, &QTimer::timeout, context, [poll, act, seen] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped before `act` runs: `act` may open a nested event loop, for instance a message
        // box raised by accept(), and a running timer would then call `act` a second time.
        poll->stop();
        // Deferred deletion, because the timer owns the closure that is still executing here.
        poll->deleteLater();
        // Set before `act`, so a check that fails inside `act` is not followed by a second failure
        // claiming that the dialog never came.
        if (seen) *seen = true;
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    poll->start(10);
}

// Fills the name dialog through the real shortcut and returns once it has closed. The QVERIFY at
// the end leaves only this helper when it fails; the calling test goes on, with the failure
// recorded.
void GiveNames(QObject* context, TfrmMain& w, const QString& name, const QString& note, const QString& technician) {
    bool seen = false;
    WhenShown<DetectorNameDialog>(context, [=](DetectorNameDialog& dialog) {
        dialog.NameBox()->setCurrentText(name);
        dialog.NoteEdit()->setText(note);
        dialog.TechnicianEdit()->setText(technician);
        dialog.accept();
    }, &seen);
    // A window's shortcut is matched only while its window is active, and a test cannot count on
    // the window system to have activated it.
    QApplication::setActiveWindow(&w);
    QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(seen);
}

// Writes the bytes unchanged, since no text mode is asked for. The file is closed when `file` goes
// out of scope, so the content is on disk by the time the caller opens it.
void WriteFile(const QString& path, const std::string& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, calling init() before each
// test function and again before each row of a `_data` slot. The folder and the settings belong to
// the object and are shared by the tests, so init() has to restore a known start.
class WindowNamingTest : public QObject {
    Q_OBJECT

private:
    // Holds the saved files and PDFs directly and the records in the subfolder "kept". init() can
    // therefore delete the records without touching the rest.
    QTemporaryDir folder_;
    OwnSettings settings_;
    QString History() const { return folder_.filePath(QStringLiteral("kept")); }
    // What the history's cache remembers of the folder: made only by a reading through it.
    std::string HistoryCache() const { return HistoryCacheFile(History().toStdString()); }

private slots:
    void initTestCase() {
        // Runs once, before the first init(), so that folders asked of QStandardPaths are test
        // locations by the time init() starts deleting.
        QStandardPaths::setTestModeEnabled(true);
    }
    void init() {
        // Set again for each test because practiceNamesAreOfferedOnThePracticeDetectorOnly changes
        // and unsets the variable, and a check failing there could leave it unset.
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        QDir(History()).removeRecursively();
        // Practice records have a folder of their own, and tests count what is in it, so it is
        // emptied as well.
        QDir(QString::fromStdString(PracticeHistoryFolder())).removeRecursively();
        settings_.Clear();
        // This is a static switch rather than a property of one window, so it is put to the same
        // value before each test.
        WindowHistory::SetReadBackWanted(true);
    }

    // Follows three visits: one named before connecting, one without a name, and one named from
    // the offered list and ended in the middle of programming. Each step relies on the records
    // left by the steps before it.
    void aNameHoldsInEveryRecordAndSavedFileUntilDisconnect() {
        WindowOnDetector rig;
        // The bindings follow the order in which WindowOnDetector declares its members, so
        // reordering or adding members there changes or breaks these names.
        auto& [sim, answerer, w] = rig;
        QCOMPARE(w->detectorNameAction->text(), "Detector &name...");
        // The blanks around the name are deliberate: the caption and the records are expected to
        // hold it trimmed, while the blanks around the slash stay.
        GiveNames(this, *w, QStringLiteral("  Junction 12 / loop 3 "), QStringLiteral("trouble call 4411"),
                  QStringLiteral("Ana Čović"));
        QCOMPARE(w->detectorNameAction->text(), "Detector &name: Junction 12 / loop 3...");
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        ClickRow(w->lbNivoiPPCa, 1);
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        const QString saved = folder_.filePath(QStringLiteral("saved.loopset"));
        // Saving to a file adds no record of its own: the count of three below is taken after it.
        QVERIFY(w->SaveConfigurationTo(saved));

        const auto named = Kept(History());
        QCOMPARE(named.size(), size_t(3));  // loaded, before programming, programmed
        for (const KeptConfiguration& kept : named) {
            QCOMPARE(kept.detectorName, "Junction 12 / loop 3");
            QCOMPARE(kept.visitNote, "trouble call 4411");
            QCOMPARE(kept.technician, "Ana Čović");
        }
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Read with the parser for kept records, which shows that a saved file carries the name
        // and the note in the same form.
        const KeptConfiguration savedFile = KeptConfigurationFromText(file.readAll().toStdString(), "saved.loopset");
        QCOMPARE(savedFile.detectorName, "Junction 12 / loop 3");
        QCOMPARE(savedFile.visitNote, "trouble call 4411");

        // Disconnect ends the visit; the technician stays.
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(w->detectorNameAction->text(), "Detector &name...");
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The front of the list is the newest record, here the Load just made; the checks that
        // follow depend on that order.
        const KeptConfiguration next = Kept(History()).front();
        QCOMPARE(next.event, "loaded");
        QCOMPARE(next.detectorName, "");
        QCOMPARE(next.visitNote, "");
        QCOMPARE(next.technician, "Ana Čović");

        // Given again: the names used before are offered, newest first, read through the history's
        // cache; the technician is remembered.
        std::filesystem::remove(HistoryCache());
        bool seen = false;
        WhenShown<DetectorNameDialog>(this, [](DetectorNameDialog& dialog) {
            // Four records exist by now: three with this name and one with none. The repeated name
            // is offered once and the empty one not at all, which gives 1.
            QCOMPARE(dialog.NameBox()->count(), 1);
            QCOMPARE(dialog.NameBox()->itemText(0), "Junction 12 / loop 3");
            // A name from an earlier visit is offered but not filled in, so it cannot slip into
            // the new visit unnoticed.
            QCOMPARE(dialog.NameBox()->currentText(), "");
            QCOMPARE(dialog.TechnicianEdit()->text(), "Ana Čović");
            dialog.NameBox()->setCurrentIndex(0);
            dialog.accept();
        }, &seen);
        // trigger() returns after the dialog has closed, which is why `seen` can be checked
        // straight away.
        w->detectorNameAction->trigger();
        QVERIFY(seen);
        QVERIFY(std::filesystem::exists(HistoryCache()));
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(Kept(History()).front().detectorName, "Junction 12 / loop 3");
        // 2 connections with 2 boxes each, plus 1 for Program, make 5. The name dialog is not a
        // QMessageBox, so the answerer neither closes nor counts it.
        QCOMPARE(answerer.boxes.size(), size_t(5));  // the two connections' boxes and a verified Program

        // Disconnect pressed while Program sends, as soon as the detector has taken an image byte:
        // what it keeps on the way out is of this visit.
        const std::size_t imageBytesBefore = sim.ImageBytesReceived().size();
        // Guards against a second click: the timer goes on firing while Program winds down, and by
        // then the same button may mean Connect.
        bool pressed = false;
        QTimer whileSending;
        connect(&whileSending, &QTimer::timeout, this, [&] {
            // Compared with the count taken beforehand, because the first Program has already sent
            // image bytes and a test for "any bytes" would press at once.
            if (pressed || sim.ImageBytesReceived().size() == imageBytesBefore) return;
            pressed = true;
            QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        });
        // Started before the click on Program, which returns only when sending is over. The timer
        // fires from the events handled during that call.
        whileSending.start(1);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        // Stopped before the checks, so that a Program which ended too early is reported as such
        // and not followed by a late press of Disconnect.
        whileSending.stop();
        QVERIFY2(pressed, "Program ended before the detector took an image byte");
        QCOMPARE(State(*w), Disconnected);
        // The failed record carries the name although the caption has already lost it: the record
        // is kept before the visit's names are cleared.
        QCOMPARE(Kept(History()).front().event, "programming failed");
        QCOMPARE(Kept(History()).front().detectorName, "Junction 12 / loop 3");
        QCOMPARE(w->detectorNameAction->text(), "Detector &name...");
    }

    void aNameThatIsNotOneShortLineIsRefusedWithItsMessage_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("message");
        QTest::newRow("a line break") << false << "Junction 12\nloop 3" << ""
                                      << "The detector's name holds a line break; write it on one line.";
        QTest::newRow("200 characters") << false << QString(200, QLatin1Char('a')) << ""
                                        << "The detector's name is 200 characters long; it may have at most 100. Shorten it.";
        // U+017E takes two bytes in UTF-8, so this note is 402 bytes long. The message must say
        // 201, which shows that the limit counts characters, not bytes.
        QTest::newRow("a note of 201 characters") << false << "Junction 12" << QString(201, QChar(0x17E))
                                                  << "The visit note is 201 characters long; it may have at most 200. Shorten it.";
        QTest::newRow("local edition") << true << QString(200, QChar(0x10D)) << ""
                                       << "Ime detektora ima 200 znakova; smije imati najviše 100. Skratite ga.";
    }
    void aNameThatIsNotOneShortLineIsRefusedWithItsMessage() {
        QFETCH(bool, local);
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(QString, message);
        // Installed before the window is made and kept to the end of the test, so that both the
        // window and the refusal message find the edition's texts.
        const EditionTexts texts(local ? Edition::Local : Edition::English);
        // Needed to close the refusal message: accept() below shows it as a modal box and would
        // otherwise wait there.
        BoxAnswerer answerer;
        auto w = ShownWindow(local ? Edition::Local : Edition::English);
        const QString before = w->detectorNameAction->text();
        bool stayedOpen = false;
        WhenShown<DetectorNameDialog>(this, [&](DetectorNameDialog& dialog) {
            dialog.NameBox()->setCurrentText(name);
            dialog.NoteEdit()->setText(note);
            dialog.accept();
            // A refused name leaves the dialog open, so the user can correct what was typed. The
            // state is noted before reject() closes it.
            stayedOpen = dialog.isVisible();
            dialog.reject();
        });
        w->detectorNameAction->trigger();
        QVERIFY(stayedOpen);
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].text, message);
        QCOMPARE(w->detectorNameAction->text(), before);
        // The caption alone could be unchanged while the visit had taken the name, so the visit
        // itself is checked as well.
        QCOMPARE(w->history().Visit().detectorName, "");
    }

    // Practice and real never mix: names typed while practising are offered on the practice
    // detector only, real detectors' names for real ports only, in the user's own folder (where
    // both are kept) and with an office folder in use (which holds no practice records).
    void practiceNamesAreOfferedOnThePracticeDetectorOnly() {
        // Writes a record straight into a folder without a window. The practice flag is derived
        // from the port, so the two agree as they would in a real record.
        const auto keep = [](const std::string& folder, const std::string& name, const std::string& port) {
            HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
            record.detectorName = name;
            record.port = port;
            record.practice = IsPracticePortName(port);
            std::string error;
            QVERIFY2(ConfigurationHistory(folder, "test").Keep(record, error), error.c_str());
        };
        keep(PracticeHistoryFolder(), "my test loop", "practice");
        // A real port's record in the folder that also holds practice ones: only the record's
        // practice flag, not its folder, can keep this name from being offered while practising.
        keep(PracticeHistoryFolder(), "Junction 12 / loop 3", "COM40");
        keep(History().toStdString(), "Bridge 2", "COM41");
        // In the last case the office folder is set, yet the practice name still comes from the
        // user's own folder. "Bridge 2" appears only with the office folder and a real port.
        const struct {
            bool officeFolder;
            const char* port;
            QStringList offered;
        } cases[] = {
            {false, "COM40", {"Junction 12 / loop 3"}},
            {false, "practice", {"my test loop"}},
            {true, "COM40", {"Bridge 2"}},
            {true, "practice", {"my test loop"}},
        };
        BoxAnswerer answerer;
        auto w = ShownWindow();
        for (const auto& c : cases) {
            // The window is already open when the variable changes, and the expected names differ
            // from case to case, so the folder has to be looked up when the dialog opens.
            if (c.officeFolder) qputenv(HistoryFolderVariable, History().toLocal8Bit());
            else qunsetenv(HistoryFolderVariable);
            w->txtCOMPORT->setText(QString::fromLatin1(c.port));
            QStringList offered;
            bool seen = false;
            // Only reads the list and does not accept; WhenShown then rejects the dialog, so no
            // name is carried into the next case.
            WhenShown<DetectorNameDialog>(this, [&](DetectorNameDialog& dialog) {
                for (int i = 0; i < dialog.NameBox()->count(); ++i) offered.append(dialog.NameBox()->itemText(i));
            }, &seen);
            w->detectorNameAction->trigger();
            QVERIFY(seen);
            QCOMPARE(offered, c.offered);
        }
        QCOMPARE(answerer.boxes.size(), size_t(0));
    }

    // An entry bears one name in every view: the comparison box says it as the report does
    // ("active sensitivity level 3 5", "PPC 2 <140> <150>" in the report's changes).
    void anEntryIsNamedInTheWindowAsInTheReport_data() {
        QTest::addColumn<bool>("local");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("ppc");
        QTest::newRow("English") << false << "active sensitivity level: window %1, detector 3"
                                 << "PPC 1: window <50>, detector <77>";
        QTest::newRow("local edition") << true << QString::fromUtf8("aktivni nivo osjetljivosti: prozor %1, detektor 3")
                                       << "PPC 1: prozor <50>, detektor <77>";
    }
    void anEntryIsNamedInTheWindowAsInTheReport() {
        QFETCH(bool, local);
        QFETCH(QString, active);
        QFETCH(QString, ppc);
        const Edition edition = local ? Edition::Local : Edition::English;
        const EditionTexts texts(edition);
        DetectorSimOptions options;
        options.image = FactoryImage();
        // The image is changed before the rig is built, because the rig's constructor takes the
        // options and starts the simulator.
        options.image[0] = 3;    // the active level
        options.image[33] = 77;  // ppc 1
        WindowOnDetector rig(options, edition);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        // Connecting has already shown boxes, so the comparison box is recognised as one more than
        // the count before it.
        const std::size_t before = answerer.boxes.size();
        w->compareAction->trigger();
        QCOMPARE(answerer.boxes.size(), before + 1);
        const QStringList lines = answerer.boxes.back().informativeText.split(QLatin1Char('\n'));
        // Whole lines are compared, so a longer line that merely contains the text does not pass.
        // The combo box counts from 0 and the text from 1: index 2 would read "window 3".
        QVERIFY2(lines.contains(active.arg(w->cbOsjetljivost->currentIndex() + 1)), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains(ppc), qPrintable(lines.join('\n')));
    }

    void aProgrammedFileIsNamedInItsRecord() {
        const QString file = folder_.filePath(QStringLiteral("Junction 12.loopset"));
        std::string image = FactoryImage();
        // PPC entries start at byte 33, so byte 34 is PPC 2. The change makes the file differ from
        // the factory image, and the later comparison then proves that the file's content was
        // sent.
        image[34] = 77;
        WriteFile(file, FormatConfiguration(image, ""));
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        // The file is opened before connecting, so this also shows that its levels and its name
        // survive the connection.
        QVERIFY(w->OpenConfigurationFile(file));
        rig.Connect();
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(sim.Image(), image);
        auto kept = Kept(History());
        // Two records and no "loaded" one: Program reads and keeps the detector's old
        // configuration itself before it writes the new one.
        QCOMPARE(kept.size(), size_t(2));
        QCOMPARE(kept[0].event, "programmed, verified");
        QCOMPARE(kept[0].sourceFile, "Junction 12.loopset");
        QCOMPARE(kept[1].event, "before programming");
        QCOMPARE(kept[1].sourceFile, "");  // the detector's own configuration

        // Levels loaded from the detector come from no file.
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The same levels are programmed again, now read from the detector. The Load in between
        // must have dropped the file's name, or it would appear in this record too.
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        kept = Kept(History());
        QCOMPARE(kept[0].event, "programmed, verified");
        QCOMPARE(kept[0].sourceFile, "");
    }

    // Four records are laid down directly, then filtered and reported through the box. Two share a
    // name on different ports, so the name filter and the port filter give different results.
    void theHistoryBoxFiltersByDetectorAndReportsTheSelectedRecord() {
        ConfigurationHistory history(History().toStdString(), "test");
        std::string error;
        const auto keep = [&](const char* name, const char* port, int second, unsigned char ppc3) {
            HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
            // Values such as 200 do not fit a signed char; the cast keeps the byte, and the report
            // reads it back as 200.
            record.image[35] = static_cast<char>(ppc3);
            record.detectorName = name;
            record.port = port;
            // Times one second apart fix the order of the records, however quickly they are
            // written.
            record.time = std::chrono::system_clock::from_time_t(1797238800 + second);
            QVERIFY2(history.Keep(record, error), error.c_str());
        };
        keep("Junction 12 / loop 3", "COM5", 1, 200);
        keep("Bridge 2", "COM5", 2, 100);
        keep("", "COM5", 3, 90);
        keep("Junction 12 / loop 3", "COM6", 4, 201);
        const QString pdf = folder_.filePath(QStringLiteral("record.pdf"));

        auto w = ShownWindow();
        BoxAnswerer answerer;
        bool seen = false;
        WhenShown<HistoryDialog>(this, [&](HistoryDialog& box) {
            QStringList shownNames;
            for (int row = 0; row < RowCount(box.List()); ++row)
                shownNames << CellText(box.List(), row, HistoryDialog::DetectorColumn);
            // Newest first; a record without a name is known by its port.
            QCOMPARE(shownNames, QStringList({"Junction 12 / loop 3", "COM5", "Bridge 2", "Junction 12 / loop 3"}));
            QCOMPARE(box.DetectorFilter()->count(), 3);  // all detectors, and each name once
            box.DetectorFilter()->setCurrentIndex(box.DetectorFilter()->findText(QStringLiteral("Junction 12 / loop 3")));
            QCOMPARE(box.Shown().size(), size_t(2));
            for (const KeptConfiguration* kept : box.Shown()) QCOMPARE(kept->detectorName, "Junction 12 / loop 3");
            // The filters combine: the name alone leaves two records, and COM6 within them leaves
            // one.
            box.PortFilter()->setCurrentIndex(box.PortFilter()->findText(QStringLiteral("COM6")));
            QCOMPARE(box.Shown().size(), size_t(1));
            // Entry 0 lifts the port filter, so both records of the name are listed again and row
            // 0 is the newer one, from COM6.
            box.PortFilter()->setCurrentIndex(0);

            // The report of the newest, compared with the one before it of the same name.
            SelectRow(box.List(), 0);
            // Made before the click because the file dialog is modal: its timer has to be running
            // already to type the path and confirm.
            const FileDialogAnswer saving(pdf);
            // The button is found by its caption, mnemonic sign included. If the caption changes,
            // nothing is clicked and the checks on the PDF fail.
            for (QPushButton* button : box.findChildren<QPushButton*>())
                if (button->text() == "&Report...") button->click();
        }, &seen);
        w->historyAction->trigger();
        QVERIFY(seen);
        QCOMPARE(answerer.boxes.size(), size_t(0));
        const QStringList lines = PdfLines(pdf);
        QVERIFY2(lines.contains("Detector configuration: Junction 12 / loop 3"), qPrintable(lines.join('\n')));
        QVERIFY2(lines.contains("3 201 0:44:0"), qPrintable(lines.join(QLatin1Char('\n'))));
        // The record directly before in time has no name and holds 90. The change runs from 200 to
        // 201, so the comparison is with the older record of the same name, even though its port
        // differs.
        QVERIFY2(lines.contains("PPC 3 <200> <201>"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains(QString::fromStdString(Kept(History()).front().fileName) + " page 1 of 1"));
    }

    void theWindowsLevelsAsAReportInTheLocalEdition() {
        // Placed before the rig so that the texts are installed when the window is made. The rig
        // itself is left at its default edition, so the report's words below come from these
        // texts.
        const EditionTexts local(Edition::Local);
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        GiveNames(this, *w, QStringLiteral("Čvor 7"), QString(), QStringLiteral("Ana Čović"));
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // Levels() supplies a set that is edited and handed back with ShowLevels(), which changes
        // the window without a new Load. Index 3 is the entry the report calls 4.
        LevelSet levels = w->Levels();
        levels.sensitivity[3] = "<70><35>";
        w->ShowLevels(levels);
        const QString pdf = folder_.filePath(QStringLiteral("window.pdf"));
        const FileDialogAnswer saving(pdf);
        std::filesystem::remove(HistoryCache());
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        // The cache file was removed just before the shortcut, so its presence now can only come
        // from a reading made for this report.
        QVERIFY2(std::filesystem::exists(HistoryCache()), "the record before is found through the history's cache");
        const QStringList lines = PdfLines(pdf);
        const QString all = lines.join('\n');
        QVERIFY2(lines.contains("Konfiguracija detektora: Čvor 7"), qPrintable(all));
        QVERIFY2(lines.contains("Događaj nivoi u prozoru"), qPrintable(all));
        QVERIFY2(lines.contains("Tehničar Ana Čović"), qPrintable(all));
        QVERIFY2(lines.contains("4 70 35"), qPrintable(all));
        QVERIFY2(lines.contains("osjetljivost 4 <64><32> <70><35>"), qPrintable(all));  // since the Load of this name
        QVERIFY2(lines.contains("nivoi u prozoru, nisu sačuvani kao datoteka stranica 1 od 1"), qPrintable(all));
        // Both boxes belong to the connection; neither naming, loading nor reporting raised
        // another.
        QCOMPARE(answerer.boxes.size(), size_t(2));
    }

    // Ctrl+P on the practice detector compares with its own records, which are practice ones.
    void theWindowsReportOnThePracticeDetectorShowsTheChangesSinceItsLoad() {
        // No simulator is started here: the port name "practice" is enough to connect, and the
        // answerer confirms the boxes on the way.
        BoxAnswerer answerer;
        auto w = ShownWindow();
        w->txtCOMPORT->setText(QStringLiteral("practice"));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The record lands in the practice folder although init() points the history variable at
        // another one.
        QCOMPARE(Kept(QString::fromStdString(PracticeHistoryFolder())).size(), size_t(1));
        LevelSet levels = w->Levels();
        // The loaded value is taken from the window rather than written out, so the test does not
        // depend on what the practice detector holds.
        const std::string before = levels.sensitivity[3];
        levels.sensitivity[3] = "<70><35>";
        w->ShowLevels(levels);
        const QString pdf = folder_.filePath(QStringLiteral("practice.pdf"));
        const FileDialogAnswer saving(pdf);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_P, Qt::ControlModifier);
        const QStringList lines = PdfLines(pdf);
        const QString change = QStringLiteral("sensitivity 4 %1 <70><35>").arg(QString::fromStdString(before));
        // The line is there only if the earlier record was found among the practice ones; the
        // failure text prints the whole report to show what came instead.
        QVERIFY2(lines.contains(change), qPrintable(change + " not in:\n" + lines.join('\n')));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
    }

    // The records keep the practice detector's device in English; a failure's details say it in
    // the edition's words, as the report does.
    void thePracticeDetectorsDeviceInTheLocalEditionsWords() {
        const EditionTexts local(Edition::Local);
        // Built by hand, since FailureDetails needs neither a window nor a connection to turn a
        // failure into text.
        ExchangeFailure failure;
        failure.port = PracticePortName;
        failure.device = PracticeDeviceName;
        const QStringList details = FailureDetails(failure).split(QLatin1Char('\n'));
        // The port's name stays as it is, because it is what the user types into the port box;
        // only the device's description is translated.
        QVERIFY2(details.contains("Port: practice"), qPrintable(details.join('\n')));
        QVERIFY2(details.contains("Uređaj: ugrađeni detektor za vježbu"), qPrintable(details.join('\n')));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included after it
// because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_MAIN(WindowNamingTest)
#include "window_naming_test.moc"
