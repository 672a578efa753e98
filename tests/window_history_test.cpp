// The history in the window: what Load, Program and Compare keep, the History box, the question
// before the presets are programmed, the read-back after Program, and a folder that cannot be
// written.
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

#include "configuration_file.h"
#include "configuration_files.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "history_dialog.h"
#include "history_folder.h"
#include "system_faults.h"
#include "window_history.h"
#include "window_rig.h"

namespace {

// Gives the event texts of the records in the order Kept returns them, which the expectations
// below take as newest first: the first element is what the window did last.
std::vector<std::string> Events(const QString& folder) {
    std::vector<std::string> events;
    for (const KeptConfiguration& kept : Kept(folder)) events.push_back(kept.event);
    return events;
}

// What replaces levels edited in the window: a file of other levels than the factory's in a
// folder of its own, and a detector holding others again.
struct Replacements {
    // Declared first because site is built from it: members are initialised in the order of
    // declaration, so moving it below site would use a folder that does not exist yet. The folder
    // and the files in it go away with the struct.
    QTemporaryDir files;
    QString site = files.filePath(QStringLiteral("site.loopset"));
    // The two images differ from the factory's in different bytes, so a test that compares the
    // window's levels can tell whether they came from the file, from the detector or from neither.
    std::string fileImage = ImageWithByte(0, 4);
    // Byte 35 belongs to PPC 3: with 77 in it the window shows "<77>" in the third row of the PPC
    // list.
    std::string detectorImage = ImageWithByte(35, 77);
    // A check that fails inside a constructor would not stop the test that builds the struct, so
    // the outcome is stored here and the tests verify it as soon as they have one.
    bool written = false;

    Replacements() {
        QFile file(site);
        // write returns the number of bytes or -1, so "> 0" also catches a failed write. The file
        // is closed when the constructor ends, so the content is on disk before a window opens it.
        written = file.open(QIODevice::WriteOnly) && file.write(FormatConfiguration(fileImage, "").c_str()) > 0;
    }

    // Starts from a fresh factory image on each call and changes one byte, so the result differs
    // from the presets in one known place. The position must lie inside the image, since the index
    // is not checked.
    static std::string ImageWithByte(std::size_t at, char value) {
        std::string image = FactoryImage();
        image[at] = value;
        return image;
    }
};

}  // namespace

// Qt Test runs the private slots as tests, one after the other on the same object. They share the
// temporary folder, the environment variable that names the history folder and the read-back
// setting, which is why init puts these back before each test.
class WindowHistoryTest : public QObject {
    Q_OBJECT

private:
    OwnSettings settings_;
    // Lives as long as the test object, so files written beside the history, such as the copy or
    // the file in the way, stay for the following tests. Those open them for writing, which
    // truncates them, and so can use the same name again.
    QTemporaryDir folder_;
    // Only builds the path. The folder itself does not exist after init has removed it; it appears
    // when the first record is kept.
    QString History() const { return folder_.filePath(QStringLiteral("kept")); }

private slots:
    // Runs once before the tests. From here on QStandardPaths answers with its test locations,
    // which keeps the run away from the user's own folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs before each test function and each data row. Some tests end with the variable pointing
    // at a folder that cannot be made, or with read-back turned off, so all three settings are
    // made again here rather than at the end of a test, where a failed check would skip them.
    void init() {
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        QDir(History()).removeRecursively();
        // The wish to read back is static and outlives the window: without this line a test that
        // unchecks the action would change what Program does in the tests after it.
        WindowHistory::SetReadBackWanted(true);
    }

    void loadAndProgramAreKeptAndTheHistoryBoxShowsThem() {
        std::string image = FactoryImage();
        // Makes the detector's image differ from the factory presets, so that finding it in the
        // window at the end proves it came from the detector by way of the history.
        image[0] = 2;
        DetectorSimOptions options;
        options.image = image;
        WindowOnDetector rig(options);
        // The names are bound to the rig's own members, not to copies, so boxes and commands that
        // arrive later are seen through them.
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        // This click reads the detector and is kept as "loaded". It shows no box of its own; the
        // two boxes before the one checked below come from Connect.
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        ClickRow(w->lbNivoiPPCa, 1);
        // Moves the slider to its end: row 1 is PPC 2, which goes from <150> to <255>. This is the
        // one entry the history has to report as changed.
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        // Load, change, Program asks nothing and says only that it verified what it sent.
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].text, "Programmed and verified: the detector holds the new configuration.");
        // S comes with Connect and the first R with the load. Program then sends R, P and R: it
        // reads what the detector holds so that it can be kept, programs, and reads back to
        // verify.
        QCOMPARE(sim.CommandsReceived(), std::string("SRRPR"));
        // One press of Program leaves two records, the detector's old content and the verified new
        // one, above the record of the load.
        QCOMPARE(Events(History()),
                 (std::vector<std::string>{"programmed, verified", "before programming", "loaded"}));

        // Must exist before the key press that opens the box, because the function runs while the
        // box is open. A failed check in it leaves just this function and not the test, so Seen()
        // and the checks after it are still reached.
        const HistoryBoxInspection inspection(
            [&](HistoryDialog& box) {
                // The load, the reading before programming and the programmed configuration,
                // newest in row 0.
                QCOMPARE(RowCount(box.List()), 3);
                QCOMPARE(CellText(box.List(), 0, 1), "programmed, verified");
                QCOMPARE(CellText(box.List(), 0, HistoryDialog::ChangesColumn), "1");  // ppc 2 changed since the look before
                QCOMPARE(CellText(box.List(), 2, HistoryDialog::ChangesColumn), "first");
                QCOMPARE(box.Differences()->topLevelItemCount(), 0);  // what the window holds
                SelectRow(box.List(), 2);
                QCOMPARE(box.Differences()->topLevelItemCount(), 1);
                QCOMPARE(box.Differences()->topLevelItem(0)->text(0), "PPC 2");
                // Column 1 is the selected record's value and column 2 the window's: the load in
                // row 2 still has <150>, while the slider left <255> in the window.
                QCOMPARE(box.Differences()->topLevelItem(0)->text(1), "<150>");
                QCOMPARE(box.Differences()->topLevelItem(0)->text(2), "<255>");
                // The buttons are found by their full text, the ampersand of the shortcut
                // included, so a change of the label has to be made here too. Otherwise nothing is
                // clicked and the check after the loop fails.
                for (QPushButton* button : box.findChildren<QPushButton*>())
                    if (button->text() == "&Open") button->click();
                // Open leaves the box open and the row selected. The same record is now compared
                // with the levels it has just put in the window, so no difference is left.
                QCOMPARE(box.Differences()->topLevelItemCount(), 0);  // the window holds it now
                box.PortFilter()->setCurrentIndex(0);
                QCOMPARE(box.PortFilter()->count(), 2);  // all ports, and the one used
                // Save as copies the kept file itself, its record of where it came from included,
                // and proposes the kept file's name.
                const FileDialogAnswer copying(folder_.filePath(QStringLiteral("copy.loopset")));
                for (QPushButton* button : box.findChildren<QPushButton*>())
                    if (button->text() == "&Save as...") button->click();
                QVERIFY(copying.Answered());
                // Row 2 is still the selected one. It is the oldest record, and so the last
                // element of the newest-first list that Kept returns.
                QCOMPARE(copying.proposedName, QString::fromStdString(Kept(History()).back().fileName));
            });
        // Qt gives a shortcut to the active window, so the window is made active first; otherwise
        // Ctrl+H might open nothing.
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(inspection.Seen());
        // The edited <255> is gone and the loaded image is back, byte for byte, which shows that
        // Open replaced the whole configuration.
        QCOMPARE(EncodeImage(w->Levels()), image);
        // Levels opened from the history count as coming from a file, although the record was once
        // loaded from a detector.
        QCOMPARE(w->levelsOrigin(), TfrmMain::LevelsOrigin::File);
        QFile copy(folder_.filePath(QStringLiteral("copy.loopset")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile kept(QString::fromStdString(Kept(History()).back().path));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Compares the raw bytes and not the decoded levels, so a copy written anew from the
        // image, without the record's own details, would fail here.
        QCOMPARE(copy.readAll(), kept.readAll());
    }

    // The list draws its rows from the records: a detector without a name in italics under its
    // port, the entries changed in the Changes cell's tool tip, an unreadable file's reason in
    // its Event cell's, and nothing of one row on another.
    void theListMarksUnnamedDetectorsChangesAndUnreadableFiles() {
        // Writes a record straight through ConfigurationHistory, without a window, so that port,
        // name and time can be chosen freely. The minutes are added to one fixed moment, which
        // gives the records a known order however fast the test runs.
        const auto keep = [this](const std::string& port, const std::string& name, const LevelSet& levels, int minute) {
            HistoryRecord record = RecordOf(HistoryEvent::Loaded, EncodeImage(levels), "CFG: ");
            record.port = port;
            record.detectorName = name;
            record.time = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000)) + std::chrono::minutes(minute);
            std::string error;
            QVERIFY2(ConfigurationHistory(History().toStdString(), "test").Keep(record, error), error.c_str());
        };
        LevelSet changed = PresetLevels();
        // The indexes count from 0 and the texts from 1: sensitivity[2] is listed as "sensitivity
        // 3" and ppc[1] as "PPC 2". These are the two changes the later COM33 record has to show.
        changed.sensitivity[2] = "<101><65>";
        changed.ppc[1] = "<77>";
        // The second COM33 record has an earlier one of the same port to be compared with. The
        // COM34 record has none, so its Changes cell gets no tool tip.
        keep("COM33", "", PresetLevels(), 0);
        keep("COM33", "", changed, 1);
        keep("COM34", "Bridge 2", PresetLevels(), 2);
        // Opening a file for writing does not make its folder, and init has removed the history
        // folder. This works because the calls to keep above have made it again, so it has to stay
        // after them.
        QFile hand(QDir(History()).filePath(QStringLiteral("by hand.loopset")));
        QVERIFY(hand.open(QIODevice::WriteOnly));
        hand.write("not a configuration\n");
        // Closed before the box is built, so that the text has left the buffer and the box reads
        // the whole file.
        hand.close();

        // The box reaches the window through these functions alone, so here it runs without one:
        // the presets play the window's levels, and opening a record just reports success.
        HistoryDialogHooks hooks;
        hooks.windowImage = [] { return EncodeImage(PresetLevels()); };
        hooks.openImage = [](const std::string&, const std::string&, bool) { return true; };
        hooks.folder = [this] { return History(); };
        hooks.chooseFolder = [](const QString&) {};
        HistoryDialog box(hooks, nullptr);
        const QTreeView* list = box.List();
        // The file written by hand is listed too: a file that cannot be read gets a row of its own
        // instead of being left out.
        QCOMPARE(RowCount(list), 4);
        const auto italic = [&](int row) {
            // A cell without a font of its own gives an empty variant, which turns into a default
            // QFont and so counts as not italic.
            return Cell(list, row, HistoryDialog::DetectorColumn).data(Qt::FontRole).value<QFont>().italic();
        };
        const auto tip = [&](int row, int column) { return Cell(list, row, column).data(Qt::ToolTipRole).toString(); };
        int unreadable = 0, unnamed = 0, named = 0;
        // The place of the unreadable file among the others is not assumed. Each row is judged by
        // the record that Shown() has at the same index, so the loop also checks that rows and
        // records run in step.
        for (int row = 0; row < RowCount(list); ++row) {
            const KeptConfiguration& kept = *box.Shown()[static_cast<std::size_t>(row)];
            if (!kept.readable) {
                QCOMPARE(CellText(list, row, HistoryDialog::EventColumn), "unreadable");
                QCOMPARE(tip(row, HistoryDialog::EventColumn), QString::fromStdString(kept.problem));
                // Without this an empty problem would match an empty tool tip in the line above,
                // and the row would give no reason at all.
                QVERIFY(!kept.problem.empty());
                QVERIFY(tip(row, HistoryDialog::ChangesColumn).isEmpty());
                ++unreadable;
            } else if (kept.detectorName.empty()) {
                QCOMPARE(CellText(list, row, HistoryDialog::DetectorColumn), "COM33");
                QVERIFY(italic(row));
                // True for the record kept at minute 1, which is compared with the one at minute
                // 0; that one has nothing before it and reads "first".
                const bool later = kept.hasEarlier;
                QCOMPARE(CellText(list, row, HistoryDialog::ChangesColumn), later ? "2" : "first");
                QCOMPARE(tip(row, HistoryDialog::ChangesColumn), later ? "sensitivity 3, PPC 2" : "");
                QVERIFY(tip(row, HistoryDialog::EventColumn).isEmpty());
                // The two kinds are counted in different digits. One of each gives 1 + 10 = 11,
                // while two of the same kind would give 2 or 20, which a plain count of 2 could
                // not tell apart.
                unnamed += later ? 10 : 1;
            } else {
                QCOMPARE(CellText(list, row, HistoryDialog::DetectorColumn), "Bridge 2");
                QVERIFY(!italic(row));
                QVERIFY(tip(row, HistoryDialog::ChangesColumn).isEmpty());
                ++named;
            }
            // Checked for the rows of each kind: the italics belong to the Detector cell and must
            // not spread to the Port cell beside it.
            QVERIFY(!Cell(list, row, HistoryDialog::PortColumn).data(Qt::FontRole).value<QFont>().italic());
        }
        QCOMPARE(unreadable, 1);
        QCOMPARE(unnamed, 11);  // the first and the later one
        QCOMPARE(named, 1);
        QCOMPARE(list->model()->headerData(HistoryDialog::ChangesColumn, Qt::Horizontal).toString(), "Changes");
    }

    void programmingThePresetsAsksFirst() {
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        // No load follows, so the window still holds the presets it started with. That is the
        // state in which Program has to ask.
        rig.Connect();
        answerer.answerToQuestions = QMessageBox::No;
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        // Connect accounts for the first two boxes, so index 2 is the question.
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Question);
        QVERIFY(answerer.boxes[2].text.contains("presets"));
        QCOMPARE(sim.CommandsReceived(), std::string("S"));  // No programs nothing
        QCOMPARE(State(*w), Connected);

        answerer.answerToQuestions = QMessageBox::Yes;
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(5));  // the question, and that it was verified
        // The S is from Connect and the refused attempt added nothing. The accepted one adds R, P
        // and R: the reading to be kept, the programming and the read-back.
        QCOMPARE(sim.CommandsReceived(), std::string("SRPR"));

        // After a load the levels in the window come from the detector, even if they equal the
        // presets, so the next Program goes on without the question and adds a single box.
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(6));  // the usual path asks nothing, and says it was verified
        QVERIFY(!answerer.boxes[5].text.contains("presets"));
    }

    void aReadBackThatDiffersSaysSoAndStaysConnected() {
        DetectorSimOptions options;
        // Makes the detector hold <101> where <100> was programmed, so that the read-back has one
        // known entry to find.
        options.corruptedImageByte = 21;  // sensitivity 3's detect threshold
        WindowOnDetector rig(options);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Critical);
        QVERIFY(answerer.boxes[2].text.contains("history (Ctrl+H)"));
        // Each entry that differs, what to do next, and the bytes behind Show Details.
        QVERIFY2(answerer.boxes[2].informativeText.startsWith("sensitivity 3: programmed <100><64>, detector holds <101><64>\n\n"
                                                              "Program again. If the same entries differ again, the detector "
                                                              "does not take those values"),
                 qPrintable(answerer.boxes[2].informativeText));
        // The details repeat the values as hexadecimal bytes: 100 is 64 and 64 is 40, while the
        // 101 the detector holds is 65. The one byte that differs can be seen at once.
        QCOMPARE(answerer.boxes[2].detailedText, "sensitivity 3: programmed <100><64> (64 40), detector holds <101><64> (65 40)");
        // A failed verification is a difference in content and not a lost connection, so the user
        // can program again straight away.
        QCOMPARE(State(*w), Connected);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<100><64>");  // the window keeps what was meant
        // The attempt is kept with an event of its own, so the history does not list it as
        // verified.
        QCOMPARE(Events(History()).front(), "sent, the detector holds other values");

        // Turned off, nothing is read back, and a box says that what was sent is not verified and
        // how to have it read back.
        w->readBackAction->setChecked(false);
        // Unchecking the action reaches the static setting that WindowHistory answers from, so it
        // holds for windows opened later as well, until init sets it again.
        QVERIFY(!WindowHistory::ReadBackWanted());
        // Remembers how much was sent so far, so that the next check sees just the commands of the
        // second Program.
        const std::size_t before = sim.CommandsReceived().size();
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        // The R before P stays, since the old content is still read and kept first. Only the R
        // after P, the read-back, falls away.
        QCOMPARE(sim.CommandsReceived().substr(before), std::string("RP"));
        QCOMPARE(answerer.boxes.size(), size_t(4));
        QCOMPARE(answerer.boxes[3].text, "The configuration was sent to the detector.");
        QVERIFY2(answerer.boxes[3].informativeText.contains("\"Read back after programming\""),
                 qPrintable(answerer.boxes[3].informativeText));
        QCOMPARE(Events(History()).front(), "sent, not read back");
    }

    // Qt Test calls this function for the rows of the test with the same name. The test then runs
    // once for each row, with init before it.
    void aRecordGoneSinceTheListWasReadIsSaidAndChangesNothing_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("button");  // the History box's button pressed
        // The record is gone before the button is pressed (-1), or after so many reads of it.
        QTest::addColumn<int>("readsBefore");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readAgain");  // how the informative text ends
        const QString english = "This record cannot be read now.", englishAgain = "The list is read again from the folder.";
        const QString local = "Ovaj zapis se sada ne može pročitati.", localAgain = "Lista se ponovo čita iz foldera.";
        // With -1 the file is removed before the click, so the first attempt to read it already
        // fails.
        QTest::newRow("Open") << Edition::English << "&Open" << -1 << english << englishAgain;
        QTest::newRow("Open, local") << Edition::Local << "&Otvori" << -1 << local << localAgain;
        // The report reads the record again after the box has read it.
        QTest::newRow("Report") << Edition::English << "&Report..." << 1 << english << englishAgain;
        QTest::newRow("Report, local") << Edition::Local << "&Izvještaj..." << 1 << local << localAgain;
    }
    // A record gone from the folder since the list was read: Open and Report say so, read the
    // list again, and the window keeps its levels.
    void aRecordGoneSinceTheListWasReadIsSaidAndChangesNothing() {
        // The names and types have to match the columns added above; Qt Test ends the test at a
        // mismatch.
        QFETCH(Edition, edition);
        QFETCH(QString, button);
        QFETCH(int, readsBefore);
        QFETCH(QString, text);
        QFETCH(QString, readAgain);
        // Constructed before the rig and so destroyed after it: the edition's texts stay in force
        // as long as the window that shows them.
        const EditionTexts texts(edition);
        WindowOnDetector rig({}, edition);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        // Two loads keep two records. One of them is made to vanish and the other must still be
        // listed when the list has been read again.
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        ClickRow(w->lbNivoiPPCa, 1);
        // Makes the window differ from both records, which are equal. Without this edit, an Open
        // that wrongly went through could not be told from one that changed nothing.
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        const std::string edited = EncodeImage(w->Levels());
        const std::size_t boxes = answerer.boxes.size();
        // As a local object it has its destructor run on each way out of the test, also when a
        // failed check returns early, so a fault set below does not reach the next row.
        const system_faults::ClearedAtEnd cleared;
        // A row count is not negative, so -1 would show that the inspection did not get as far as
        // counting.
        int listedAfter = -1;
        const HistoryBoxInspection inspection([&](HistoryDialog& box) {
            // Row 1 is the older of the two loads, and Shown()[1] below is the record of the same
            // row.
            SelectRow(box.List(), 1);
            if (readsBefore < 0) std::filesystem::remove(box.Shown()[1]->path);
            else system_faults::RemoveAtOpen(box.Shown()[1]->path, readsBefore);
            for (QPushButton* pressed : box.findChildren<QPushButton*>())
                if (pressed->text() == button) pressed->click();
            // Counted after the click has returned. By then the message has been answered and the
            // list has been read again.
            listedAfter = RowCount(box.List());
        });
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(inspection.Seen());
        // One message and no more, whichever button was pressed and in whichever edition.
        QCOMPARE(answerer.boxes.size(), boxes + 1);
        QCOMPARE(answerer.boxes.back().text, text);
        // The system's own reason is passed on to the user, in the local edition too.
        QVERIFY2(answerer.boxes.back().informativeText.contains("No such file"), qPrintable(answerer.boxes.back().informativeText));
        QVERIFY2(answerer.boxes.back().informativeText.endsWith(readAgain), qPrintable(answerer.boxes.back().informativeText));
        QCOMPARE(listedAfter, 1);  // read again: the one left
        QCOMPARE(EncodeImage(w->Levels()), edited);
    }

    void compareShowsTheDifferencesAndChangesNothing() {
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        QVERIFY(!w->compareAction->isEnabled());  // connected only
        rig.Connect();
        QVERIFY(w->compareAction->isEnabled());
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        LevelSet levels = w->Levels();
        // Index 3 is listed as "filtering 4". The levels are put in the window directly; how they
        // came to differ does not matter to the comparison.
        levels.filtering[3] = "<1><2><3><4>";
        w->ShowLevels(levels);
        QApplication::setActiveWindow(w.get());
        // Like the history's shortcut, this reaches only the active window, hence the line before
        // it.
        QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].text, "The detector's configuration differs from the window in these entries:");
        // The window's value comes first and the detector's second. Entries that agree are not
        // listed, so the one changed above makes up the whole text.
        QCOMPARE(answerer.boxes[2].informativeText, "filtering 4: window <1><2><3><4>, detector <30><25><15><8>");
        QCOMPARE(w->lbNivoiFiltriranja->item(3)->text(), "<1><2><3><4>");
        // Comparing also reads the detector, and what was read is kept, although the window's
        // levels stay as they are.
        QCOMPARE(Events(History()).front(), "read for comparison");
        QCOMPARE(State(*w), Connected);

        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QVERIFY(!w->compareAction->isEnabled());
    }

    void aHistoryThatCannotBeKeptIsSaidOnceAndNothingElseChanges() {
        QFile inTheWay(folder_.filePath(QStringLiteral("in-the-way")));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        // The path leads through a plain file. No folder can be made below a file, whatever rights
        // the user has, so this fails in the same way on each run.
        qputenv(HistoryFolderVariable, (inTheWay.fileName() + QStringLiteral("/kept")).toLocal8Bit());
        std::string image = FactoryImage();
        // A value other than the preset in PPC 3, which shows below that the load itself went on.
        image[35] = 77;
        DetectorSimOptions options;
        options.image = image;
        WindowOnDetector rig(options);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The second load fails to be kept as well but says nothing: with the two boxes from
        // Connect the count stays at 3.
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Warning);
        QVERIFY(answerer.boxes[2].text.startsWith("The configuration could not be kept in the history."));
        QVERIFY(answerer.boxes[2].informativeText.contains("cannot be made"));
        // The detector's 77 has arrived in the window: a history that cannot be written does not
        // hold up the load.
        QCOMPARE(w->lbNivoiPPCa->item(2)->text(), "<77>");
        QCOMPARE(State(*w), Connected);
    }

    void aChosenFolderIsRememberedAndTheEnvironmentWins() {
        WindowHistory history(nullptr, "test");
        // No folder has been chosen yet, so the variable decides.
        QCOMPARE(history.Folder(), History());
        qunsetenv(HistoryFolderVariable);
        // With the variable gone and nothing chosen, the default folder is used. The same object
        // gives a new answer, which shows that the folder is looked up at each call and not stored
        // at construction.
        QVERIFY(history.Folder().endsWith(QStringLiteral("/loopset/history")));
        const QString chosen = folder_.filePath(QStringLiteral("chosen"));
        history.ChooseFolder(chosen);
        // Asked of a new object on purpose: the choice is remembered outside the object that made
        // it.
        QCOMPARE(WindowHistory(nullptr, "test").Folder(), chosen);
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        // The chosen folder is still remembered here, yet the variable goes before it.
        QCOMPARE(history.Folder(), History());
        history.ChooseFolder(QString());
    }

    // Closing the window with levels changed since they were last loaded, programmed, opened or
    // saved keeps them as "edited, not programmed", asking nothing; otherwise nothing is kept.
    void closingKeepsWhatWasEditedButNotProgrammed() {
        QTemporaryDir files;
        const QString site = files.filePath(QStringLiteral("site.loopset"));
        // Brings the page to the front, selects sensitivity 2 and moves its second threshold one
        // step to the right. A single Key_Left on the same slider undoes it, which one of the
        // cases uses.
        const auto edit = [](TfrmMain& w) {
            w.PageControl1->setCurrentWidget(w.TabSheet1);
            ClickRow(w.lbNivoiOsjetljivosti, 1);
            QTest::keyClick(w.tbNivoOsjetljivostiPrag2, Qt::Key_Right);
        };
        // Each case gets a fresh window and an emptied history. steps brings the window to the
        // state in which it is closed, and kept says whether closing has to add a record.
        const struct {
            const char* name;
            std::function<void(WindowOnDetector&)> steps;
            bool closeBox;  // else Exit
            bool kept;
        } cases[] = {
            {"nothing changed", [](WindowOnDetector&) {}, false, false},
            {"presets edited, Exit", [&](WindowOnDetector& rig) { edit(*rig.w); }, false, true},
            {"presets edited, close box", [&](WindowOnDetector& rig) { edit(*rig.w); }, true, true},
            {"edited and saved", [&](WindowOnDetector& rig) {
                 edit(*rig.w);
                 QVERIFY(rig.w->SaveConfigurationTo(site));
             }, false, false},
            {"a saved file opened, edited", [&](WindowOnDetector& rig) {
                 // The file was written by the case just before, "edited and saved", so the order
                 // of these two matters: placed above it, or run alone, this case would find no
                 // file.
                 QVERIFY(rig.w->OpenConfigurationFile(site));
                 edit(*rig.w);
             }, false, true},
            {"edited back to what was loaded", [&](WindowOnDetector& rig) {
                 rig.Connect();
                 QTest::mouseClick(rig.w->btnUcitaj, Qt::LeftButton);
                 edit(*rig.w);
                 // Right and then Left bring back the loaded value. Nothing is kept, so what
                 // counts is whether the levels differ from the loaded ones and not whether a key
                 // was pressed.
                 QTest::keyClick(rig.w->tbNivoOsjetljivostiPrag2, Qt::Key_Left);
             }, false, false},
            {"loaded, edited, programmed", [&](WindowOnDetector& rig) {
                 rig.Connect();
                 QTest::mouseClick(rig.w->btnUcitaj, Qt::LeftButton);
                 edit(*rig.w);
                 // Programming makes the edited levels the new reference, so closing afterwards
                 // finds nothing changed.
                 QTest::mouseClick(rig.w->btnSnimi, Qt::LeftButton);
             }, false, false},
            {"loaded, edited, Exit while connected", [&](WindowOnDetector& rig) {
                 rig.Connect();
                 QTest::mouseClick(rig.w->btnUcitaj, Qt::LeftButton);
                 edit(*rig.w);
             }, false, true},
        };
        for (const auto& c : cases) {
            // init runs once for the whole test and not for each case, so the records of the case
            // before are removed here.
            QDir(History()).removeRecursively();
            WindowOnDetector rig;
            // Several cases edit without connecting. A disabled widget takes no clicks or keys, so
            // the pages are enabled by hand.
            rig.w->PageControl1->setEnabled(true);
            c.steps(rig);
            // Counted after the steps, because loading and programming show boxes and keep records
            // of their own. The checks below are about what closing adds.
            const std::size_t boxes = rig.answerer.boxes.size();
            const std::size_t keptBefore = Kept(History()).size();
            // Taken before closing, as the kept record has to hold exactly what was in the window
            // at that moment.
            const std::string levels = EncodeImage(rig.w->Levels());
            if (c.closeBox) rig.w->close();
            else QTest::mouseClick(rig.w->btnClose, Qt::LeftButton);
            QVERIFY2(!rig.w->isVisible(), c.name);
            QVERIFY2(rig.answerer.boxes.size() == boxes, c.name);  // closing asks nothing
            const auto kept = Kept(History());
            // The lambda in a case can fail a check without leaving this loop, so the case's name
            // goes with the messages here to tell which one went wrong.
            QVERIFY2(kept.size() == keptBefore + (c.kept ? 1 : 0), c.name);
            if (!c.kept) continue;
            QVERIFY2(kept.front().event == "edited, not programmed", c.name);
            QVERIFY2(kept.front().image == levels, c.name);
            rig.w->close();  // a second close keeps nothing more
            QVERIFY2(Kept(History()).size() == keptBefore + 1, c.name);
        }
    }

    // What closing kept is listed in History, and Open brings it back.
    void editsKeptAtCloseComeBackThroughHistory() {
        // Lives outside the block, since the first window is destroyed at the end of it and the
        // second one is compared with these levels.
        std::string edited;
        {
            auto w = ShownWindow();
            BoxAnswerer answerer;
            LevelSet levels = w->Levels();
            levels.ppc[2] = "<99>";
            // Levels set from code count as edited too: they differ from what the window started
            // with, which is enough for closing to keep them.
            w->ShowLevels(levels);
            edited = EncodeImage(w->Levels());
            QTest::mouseClick(w->btnClose, Qt::LeftButton);
        }
        // A new window, as after a restart: it shares nothing with the first one except what is on
        // disk.
        auto w = ShownWindow();
        BoxAnswerer answerer;
        QString event;
        const HistoryBoxInspection inspection([&](HistoryDialog& box) {
            // Row 0 is the newest record. The text is copied out and compared later, since a check
            // that fails inside the function would not end the test.
            event = CellText(box.List(), 0, 1);
            SelectRow(box.List(), 0);
            for (QPushButton* button : box.findChildren<QPushButton*>())
                if (button->text() == "&Open") button->click();
        });
        // Triggered as an action and not by its shortcut, so the window need not be active.
        w->historyAction->trigger();
        QVERIFY(inspection.Seen());
        QCOMPARE(event, "edited, not programmed");
        QCOMPARE(EncodeImage(w->Levels()), edited);
        QVERIFY(w->PageControl1->isEnabled());  // opened while disconnected: ready for editing
    }

    // A history that cannot keep the edits at close: the window says so (once, with the
    // history's reason) and lets them be saved first; it never shows the exchange's box, which
    // would say the exchange goes on. Keeping that works asks nothing (above).
    void editsTheHistoryCannotKeepAreNotLostAtClose() {
        QFile inTheWay(folder_.filePath(QStringLiteral("in-the-way")));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        qputenv(HistoryFolderVariable, (inTheWay.fileName() + QStringLiteral("/kept")).toLocal8Bit());
        const QString said = "The edited levels could not be kept in the history: closing now loses them.";
        // Returns the encoded image of the edited levels, so a caller can later check that they
        // are still in the window or in a file.
        const auto edit = [](TfrmMain& w) {
            LevelSet levels = w.Levels();
            levels.ppc[2] = "<99>";
            w.ShowLevels(levels);
            return EncodeImage(w.Levels());
        };
        {
            WindowOnDetector rig;
            auto& [sim, answerer, w] = rig;
            rig.Connect();
            QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);  // the exchange's box, once in the run
            // Two boxes from Connect and the warning that the load could not be kept. With that
            // one already shown, the boxes that follow can come only from closing.
            QCOMPARE(answerer.boxes.size(), size_t(3));
            const std::string edited = edit(*w);

            // The answer is chosen by the button's label, so the text has to match the box's
            // button, ampersand included.
            answerer.answerWithButton = QStringLiteral("Cancel");
            QTest::mouseClick(w->btnClose, Qt::LeftButton);
            QCOMPARE(answerer.boxes.size(), size_t(4));
            QCOMPARE(answerer.boxes[3].icon, QMessageBox::Warning);
            QCOMPARE(answerer.boxes[3].text, said);
            QVERIFY(answerer.boxes[3].informativeText.contains("cannot be made"));
            // Cancel stops the closing itself: the window stays open with the edited levels in it.
            QVERIFY(w->isVisible());
            QCOMPARE(EncodeImage(w->Levels()), edited);
            QCOMPARE(State(*w), Disconnected);  // Exit disconnected first, as it always does

            const QString saved = folder_.filePath(QStringLiteral("edited.loopset"));
            // Has to be in place before close(), since the file dialog opens from within that call
            // and would otherwise wait for someone to answer it.
            const FileDialogAnswer saving(saved);
            answerer.answerWithButton = QStringLiteral("&Save...");
            w->close();
            QVERIFY(saving.Answered());
            // The question comes again at the second attempt, although its text was shown before:
            // the limit of one message applies to the exchange's warning and not to edits about to
            // be lost.
            QCOMPARE(answerer.boxes.size(), size_t(5));
            QCOMPARE(answerer.boxes[4].text, said);
            QVERIFY(!w->isVisible());
            std::string image, error;
            // Reads the saved file back through the usual reader, which shows that the edits
            // survived in a form that can be opened again.
            QVERIFY(ReadConfigurationFile(saved.toStdString(), image, error));
            QCOMPARE(image, edited);
        }
        auto w = ShownWindow();
        BoxAnswerer answerer;
        answerer.answerWithButton = QStringLiteral("Close &without them");
        edit(*w);
        w->close();
        // This window has not connected or loaded, so the question is the first and only box, and
        // the chosen button lets it close.
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].text, said);
        QVERIFY(!w->isVisible());
    }

    // Levels edited since they were loaded are kept in the history before Load, Open or History's
    // Open replaces them, asking nothing; then the new levels are in the window.
    void editsAreKeptBeforeAnythingReplacesThem() {
        // The file and the detector hold different images, so the levels found at the end show
        // which source replaced the edits.
        const Replacements replacements;
        const QString& site = replacements.site;
        const std::string& fileImage = replacements.fileImage;
        const std::string& detectorImage = replacements.detectorImage;
        QVERIFY(replacements.written);
        const struct {
            const char* name;
            std::function<void(WindowOnDetector&)> replace;
            std::string replacedBy;
            // For Load these are the first load, the edits and then the second load. Opening a
            // file or a record adds no entry of its own, so there the edits stay on top.
            std::vector<std::string> events;  // newest first
        } cases[] = {
            {"Load", [](WindowOnDetector& rig) { QTest::mouseClick(rig.w->btnUcitaj, Qt::LeftButton); }, detectorImage,
             {"loaded", "edited, not programmed", "loaded"}},
            {"Open", [&](WindowOnDetector& rig) { QVERIFY(rig.w->OpenConfigurationFile(site)); }, fileImage,
             {"edited, not programmed", "loaded"}},
            {"History's Open", [](WindowOnDetector& rig) {
                 const HistoryBoxInspection inspection([](HistoryDialog& box) {
                     // The edits are not in the list yet: they are kept when Open is pressed and
                     // not when the box appears.
                     SelectRow(box.List(), 0);  // the load, the one record
                     for (QPushButton* button : box.findChildren<QPushButton*>())
                         if (button->text() == "&Open") button->click();
                 });
                 rig.w->historyAction->trigger();
                 QVERIFY(inspection.Seen());
             }, detectorImage, {"edited, not programmed", "loaded"}},
        };
        for (const auto& c : cases) {
            QDir(History()).removeRecursively();
            DetectorSimOptions options;
            // The detector starts with the image that Load and History's Open are both expected to
            // bring back.
            options.image = detectorImage;
            WindowOnDetector rig(options);
            auto& [sim, answerer, w] = rig;
            rig.Connect();
            QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
            ClickRow(w->lbNivoiOsjetljivosti, 1);
            QTest::keyClick(w->tbNivoOsjetljivostiPrag2, Qt::Key_Right);
            const std::string edited = EncodeImage(w->Levels());
            // Guards the rest of the case: if the key press had changed nothing, there would be no
            // edits to keep and the checks below would mean nothing.
            QVERIFY(edited != detectorImage);
            const std::size_t boxes = answerer.boxes.size();
            c.replace(rig);
            QVERIFY2(answerer.boxes.size() == boxes, c.name);  // nothing asked, nothing said
            QVERIFY2(EncodeImage(w->Levels()) == c.replacedBy, c.name);
            QVERIFY2(Events(History()) == c.events, c.name);
            const auto kept = Kept(History());
            // Looked up by its event, because its place varies: second after a Load, first after
            // an Open.
            const auto edits = std::find_if(kept.begin(), kept.end(), [](const KeptConfiguration& file) {
                return file.event == "edited, not programmed";
            });
            // The iterator is compared with the end first, so a missing record fails the check
            // instead of being read.
            QVERIFY2(edits != kept.end() && edits->image == edited, c.name);
            // The edits were made while connected, so they are recorded under the detector's port.
            QVERIFY2(edits->port == sim.LinePath(), edits->port.c_str());
            QCOMPARE(State(*w), Connected);
        }
    }

    // Edits the history cannot keep: before Load or Open replaces them the window asks, with the
    // history's reason. Cancel keeps them in the window and nothing is read or opened; going on
    // without them, or saving them first, lets the Load or Open go on.
    void editsTheHistoryCannotKeepAreAskedAboutBeforeTheyAreReplaced() {
        const Replacements replacements;
        const QString& site = replacements.site;
        const std::string& fileImage = replacements.fileImage;
        const std::string& detectorImage = replacements.detectorImage;
        QVERIFY(replacements.written);
        QFile inTheWay(folder_.filePath(QStringLiteral("in-the-way")));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        // A path below a plain file, where no folder can be made. It is set in the loop after the
        // first load has been kept.
        const QByteArray unwritable = (inTheWay.fileName() + QStringLiteral("/kept")).toLocal8Bit();
        const struct {
            const char* name;
            bool load;  // else Open
            const char* choice;
            // Says whether the new levels get into the window. It is also the value
            // OpenConfigurationFile has to return, so a cancelled Open reports false.
            bool replaced;
        } cases[] = {
            {"Load, Cancel", true, "Cancel", false},
            {"Load, going on", true, "Go on &without them", true},
            {"Load, saved first", true, "&Save...", true},
            {"Open, Cancel", false, "Cancel", false},
            {"Open, going on", false, "Go on &without them", true},
        };
        for (const auto& c : cases) {
            // Undoes the unwritable path of the case before, so the first load is kept without a
            // warning and the box counted from below is really the question about the edits.
            qputenv(HistoryFolderVariable, History().toLocal8Bit());
            DetectorSimOptions options;
            options.image = detectorImage;
            WindowOnDetector rig(options);
            auto& [sim, answerer, w] = rig;
            rig.Connect();
            QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
            ClickRow(w->lbNivoiOsjetljivosti, 1);
            QTest::keyClick(w->tbNivoOsjetljivostiPrag2, Qt::Key_Right);
            const std::string edited = EncodeImage(w->Levels());
            // The window looks the folder up when it needs it, so changing the variable now makes
            // the history fail for a window that is already open.
            qputenv(HistoryFolderVariable, unwritable);
            const std::string commands = sim.CommandsReceived();
            const std::size_t boxes = answerer.boxes.size();
            // Named after the case, so a file saved by one case cannot pass for the result of
            // another.
            const QString saved = replacements.files.filePath(QString::fromLatin1(c.name) + QStringLiteral(".loopset"));
            // Set up in the cases without saving as well, so that Answered() can show below that
            // no file dialog was opened there.
            const FileDialogAnswer saving(saved);
            answerer.answerWithButton = QString::fromLatin1(c.choice);
            if (c.load) QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
            else QCOMPARE(w->OpenConfigurationFile(site), c.replaced);

            // Also makes the index in the next line valid: without a new box there would be no
            // element at that position.
            QVERIFY2(answerer.boxes.size() > boxes, c.name);
            const ShownBox& asked = answerer.boxes[boxes];
            QCOMPARE(asked.icon, QMessageBox::Warning);
            QCOMPARE(asked.text, "The edited levels could not be kept in the history: what replaces them now loses them.");
            QVERIFY2(asked.informativeText.contains("cannot be made"), qPrintable(asked.informativeText));
            QVERIFY2(asked.informativeText.contains("Cancel keeps them in the window."), qPrintable(asked.informativeText));
            // After the question, only the Load's own record that cannot be kept is said, once.
            for (std::size_t i = boxes + 1; i < answerer.boxes.size(); ++i)
                QVERIFY2(answerer.boxes[i].text.startsWith("The configuration could not be kept in the history."),
                         qPrintable(answerer.boxes[i].text));
            // The question, and after a Load that goes on perhaps the warning about its own
            // record.
            QVERIFY2(answerer.boxes.size() <= boxes + 2, c.name);
            const std::string replacedBy = c.load ? detectorImage : fileImage;
            QVERIFY2(EncodeImage(w->Levels()) == (c.replaced ? replacedBy : edited), c.name);
            // A Load that goes on sends one R. After Cancel nothing has been sent, so the question
            // comes before the detector is read and not after.
            QVERIFY2(sim.CommandsReceived() == commands + (c.load && c.replaced ? "R" : ""), c.name);
            QVERIFY2(saving.Answered() == (std::string(c.choice) == "&Save..."), c.name);
            if (saving.Answered()) {
                std::string image, error;
                QVERIFY2(ReadConfigurationFile(saved.toStdString(), image, error), error.c_str());
                // The file holds the edited levels, not the ones that replaced them: saving
                // happened before the replacement.
                QCOMPARE(image, edited);
            }
            QCOMPARE(State(*w), Connected);
        }
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
    }

    // Edits made away from a detector belong to no port: neither to the port last tried nor to
    // the practice detector, and Save proposes no port's name for them. They are listed with
    // the real records.
    void editsAwayFromADetectorBelongToNoPort() {
        QTemporaryDir files;
        const QString site = files.filePath(QStringLiteral("site.loopset"));
        {
            QFile file(site);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(FormatConfiguration(FactoryImage(), "").c_str());
        }
        // The name proposed when no port is known. The cases compare it with ProposedFileName to
        // see that no port has slipped in.
        const QString dated = DatedFileName("", QDate::currentDate());
        const struct {
            const char* name;
            std::function<void(WindowOnDetector&)> steps;
            bool connected;  // when Exit is pressed
        } cases[] = {
            {"practised, disconnected, a file opened", [&](WindowOnDetector& rig) {
                 // This text in the port field connects to the practice detector. After the
                 // Disconnect its name must not stay in the proposed file name.
                 rig.w->txtCOMPORT->setText(QStringLiteral("practice"));
                 QTest::mouseClick(rig.w->btnConnDisconn, Qt::LeftButton);
                 QCOMPARE(State(*rig.w), Connected);
                 QTest::mouseClick(rig.w->btnConnDisconn, Qt::LeftButton);
                 QCOMPARE(rig.w->ProposedFileName(), dated);
                 // Opening a file makes the pages ready for editing while disconnected. The case
                 // of the failed Connect has no such step and enables them by hand.
                 QVERIFY(rig.w->OpenConfigurationFile(site));
             }, false},
            {"a Connect that failed", [&](WindowOnDetector& rig) {
                 rig.w->txtCOMPORT->setText(QStringLiteral("99"));
                 QTest::mouseClick(rig.w->btnConnDisconn, Qt::LeftButton);
                 // The failed attempt leaves its port in the field, which is not enough to make
                 // edits belong to it.
                 QCOMPARE(State(*rig.w), Disconnected);
                 QCOMPARE(rig.w->ProposedFileName(), dated);
                 rig.w->PageControl1->setEnabled(true);
             }, false},
            {"connected: the port", [&](WindowOnDetector& rig) {
                 rig.Connect();
                 QCOMPARE(rig.w->ProposedFileName(), DatedFileName(rig.sim.LinePath(), QDate::currentDate()));
             }, true},
        };
        for (const auto& c : cases) {
            QDir(History()).removeRecursively();
            WindowOnDetector rig;
            c.steps(rig);
            ClickRow(rig.w->lbNivoiOsjetljivosti, 1);
            QTest::keyClick(rig.w->tbNivoOsjetljivostiPrag2, Qt::Key_Right);
            QTest::mouseClick(rig.w->btnClose, Qt::LeftButton);
            QVERIFY2(!rig.w->isVisible(), c.name);
            const auto kept = Kept(History());  // the real records', never the practice folder
            // The history was emptied and none of the cases loads, so the edits kept by Exit are
            // the one record.
            QVERIFY2(kept.size() == 1, c.name);
            QVERIFY2(kept.front().event == "edited, not programmed", c.name);
            QVERIFY2(!kept.front().practice, c.name);
            // Exit disconnects before the window closes, yet edits made while connected still
            // carry the port, while the other two cases must have an empty one.
            QVERIFY2(kept.front().port == (c.connected ? rig.sim.LinePath() : std::string()), kept.front().port.c_str());
            QVERIFY2(QString::fromStdString(kept.front().fileName).contains(c.connected ? "-edited-" : "-edited-no-port"),
                     kept.front().fileName.c_str());
        }
    }

    // A port given by a link (a by-id path) is recorded as the device it led to when connected,
    // also in the records kept after the link went away with an unplugged adapter; a record of
    // no port names no device.
    void aLinkedPortKeepsItsDeviceAfterTheLinkIsGone() {
        QTemporaryDir lines;
        const std::string device = QFileInfo(lines.filePath(QStringLiteral("ttyUSB7"))).absoluteFilePath().toStdString();
        const std::string link = lines.filePath(QStringLiteral("usb-adapter-if00-port0")).toStdString();
        // A plain file plays the device. The temporary QFile creates it and closes it again at the
        // end of the statement, which is enough for the link to have a target.
        QVERIFY(QFile(QString::fromStdString(device)).open(QIODevice::WriteOnly));
        std::filesystem::create_symlink(device, link);
        WindowHistory history(nullptr, "test");
        // The link still exists here and during the first record. After it is removed it can no
        // longer be followed, so the device has to be remembered from this time.
        history.SetPort(link);
        QVERIFY(history.Record(RecordOf(HistoryEvent::Loaded, FactoryImage(), {})));
        std::filesystem::remove(link);
        // Kept after the link is gone. If the device were looked up anew for each record, this one
        // would lose it, and the loop below would fail.
        QVERIFY(history.Record(RecordOf(HistoryEvent::ProgrammingFailed, FactoryImage(), {})));
        const auto kept = Kept(History());
        QCOMPARE(kept.size(), size_t(2));
        for (const KeptConfiguration& file : kept) {
            QCOMPARE(file.port, link);
            QCOMPARE(file.device, device);
        }
        // Edits kept at closing after a Disconnect belong to no port, and so to no device.
        std::string error;
        // The empty port passed here takes the place of the one given to SetPort, which the
        // history still remembers, and the remembered device must go with it.
        QVERIFY(history.Keep(RecordOf(HistoryEvent::Edited, FactoryImage(), {}), {}, error));
        // Kept within the same millisecond as the others, maybe: found by its event, not its place.
        const auto all = Kept(History());
        const auto edited = std::find_if(all.begin(), all.end(),
                                         [](const KeptConfiguration& file) { return file.event == "edited, not programmed"; });
        // The search result is checked before the next lines read through it.
        QVERIFY(all.size() == 3 && edited != all.end());
        QVERIFY2(edited->port.empty(), edited->port.c_str());
        QVERIFY2(edited->device.empty(), edited->device.c_str());
    }

    void theNewBoxesSpeakTheLocalEdition() {
        const EditionTexts local(Edition::Local);
        DetectorSimOptions options;
        options.corruptedImageByte = 21;  // sensitivity 3's detect threshold
        WindowOnDetector rig(options, Edition::Local);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        answerer.answerToQuestions = QMessageBox::No;
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        // The same situation as in the English test, No to the question about the presets, but the
        // English word must not appear in its text.
        QVERIFY2(!answerer.boxes[2].text.contains("presets"), qPrintable(answerer.boxes[2].text));
        QVERIFY(w->historyAction->text() != "&History...");
        QVERIFY(w->compareAction->text() != "&Compare with detector");

        // The entries a box lists, in the edition's words for the pages and the verbs.
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The load before it removes the question, so the fourth box is the result of the failed
        // read-back.
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(4));
        QVERIFY2(answerer.boxes[3].informativeText.startsWith(
                     QString::fromUtf8("osjetljivost 3: programirano <100><64>, detektor sadrži <101><64>\n\nProgramirajte ponovo.")),
                 qPrintable(answerer.boxes[3].informativeText));
        QString listed;
        const HistoryBoxInspection inspection([&](HistoryDialog& box) {
            // The one kept configuration that differs from the window: what the detector holds.
            for (int row = 0; row < RowCount(box.List()) && listed.isEmpty(); ++row) {
                // Selecting a row fills the list of differences. Records that hold <100><64>, as
                // the window does, leave it empty, and the search goes on to the next row.
                SelectRow(box.List(), row);
                // The count is checked first, since topLevelItem(0) is null in an empty list. The
                // name is the same as in the box above, so both take the entry's name in the local
                // edition.
                if (box.Differences()->topLevelItemCount() > 0) listed = box.Differences()->topLevelItem(0)->text(0);
            }
        });
        w->historyAction->trigger();
        QVERIFY(inspection.Seen());
        QCOMPARE(listed, "osjetljivost 3");
    }
};

// Expands to the main function that creates the application and runs the slots. The .moc file is
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(WindowHistoryTest)
#include "window_history_test.moc"
