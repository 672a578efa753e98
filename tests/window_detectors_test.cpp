// The office's view in the window: the Detectors box (from the pages' menu and the History box)
// lists one row per detector, due and differing first and in bold; the months between visits and
// the office's standard are remembered; a double click lists a detector's records in the History
// box; Ctrl+P saves the list as a PDF, never into a history folder; Compare with the standard
// lists the entries that differ, or says that none do, that no standard is set and how to set
// one, or that the standard cannot be read.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <chrono>
#include <filesystem>

#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_dialogue.h"
#include "detectors_dialog.h"
#include "history_folder.h"
#include "report_saving.h"
#include "window_history.h"
#include "window_support.h"

namespace {

using DetectorsBoxInspection = BoxInspection<DetectorsDialog>;

std::string ImageWithPpc3(int value) {
    std::string image = FactoryImage();
    image[35] = static_cast<char>(value);
    return image;
}

void WriteFile(const QString& path, const std::string& text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The index of the first line that starts with `start`; -1 when none does.
qsizetype LineStarting(const QStringList& lines, const QString& start) {
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start)) return i;
    return -1;
}

QStringList FirstColumn(const QTreeView& list) {
    QStringList texts;
    for (int row = 0; row < RowCount(&list); ++row) texts << CellText(&list, row, 0);
    return texts;
}

int ColumnTitled(const QTreeView& list, const QString& title) {
    for (int column = 0; column < list.model()->columnCount(); ++column)
        if (list.model()->headerData(column, Qt::Horizontal).toString() == title) return column;
    return -1;
}

// As a mouse does it: the first click's press and release, then the second press, which is the
// double click, and its release.
void DoubleClick(QTreeView* list, int row) {
    const QPoint at = list->visualRect(Cell(list, row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class WindowDetectorsTest : public QObject {
    Q_OBJECT

private:
    OwnSettings settings_;
    QTemporaryDir folder_;
    QString History() const { return folder_.filePath(QStringLiteral("kept")); }
    QString Standard() const { return History() + QStringLiteral("/standard.loopset"); }

    void Keep(const std::string& name, const std::string& port, int daysAgo, int ppc3) {
        HistoryRecord record = RecordOf(HistoryEvent::Loaded, ImageWithPpc3(ppc3), "CFG: ");
        record.detectorName = name;
        record.port = port;
        record.technician = "Ana Čović";
        record.time = std::chrono::system_clock::now() - std::chrono::hours(24 * daysAgo);
        std::string error;
        QVERIFY2(ConfigurationHistory(History().toStdString(), "test").Keep(record, error), error.c_str());
    }

    // Four detectors: one due, one whose last configuration differs from the factory's, one as it,
    // and one without a name, as it, that was due a year ago but had a visit since.
    void KeepAnOfficesRecords() {
        Keep("Junction 7", "COM34", 400, 255);
        Keep("Bridge 2", "COM33", 20, 200);
        Keep("Junction 12 / loop 3", "COM33", 10, 255);
        Keep("", "COM35", 500, 255);
        Keep("", "COM35", 30, 255);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        QDir(History()).removeRecursively();
        settings_.Clear();
    }

    void bothEntriesAreInThePagesMenu_data() {
        QTest::addColumn<Edition>("edition");
        QTest::newRow("English") << Edition::English;
        QTest::newRow("local") << Edition::Local;
    }
    void bothEntriesAreInThePagesMenu() {
        QFETCH(Edition, edition);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        InspectPagesMenu(*w, [&](QMenu& menu) {
            QVERIFY(menu.actions().contains(w->detectorsAction));
            QVERIFY(menu.actions().contains(w->compareStandardAction));
            // Each next to its own kind: the Detectors view after History, the standard after the detector.
            const auto at = [&](QAction* action) { return menu.actions().indexOf(action); };
            QCOMPARE(at(w->detectorsAction), at(w->historyAction) + 1);
            QCOMPARE(at(w->compareStandardAction), at(w->compareAction) + 1);
        });
        if (edition == Edition::Local) {
            QCOMPARE(w->detectorsAction->text(), QString::fromUtf8("De&tektori..."));
            QCOMPARE(w->compareStandardAction->text(), QString::fromUtf8("Uporedi sa st&andardom"));
        }
    }

    void theBoxListsDueAndDifferingDetectorsFirstInBold() {
        KeepAnOfficesRecords();
        WriteFile(Standard(), FormatConfiguration(FactoryImage(), ""));
        auto w = ShownWindow();
        const DetectorsBoxInspection inspection([&](DetectorsDialog& box) {
            const QTreeView& list = *box.List();
            QCOMPARE(FirstColumn(list), (QStringList{"Junction 7", "Bridge 2", "COM35", "Junction 12 / loop 3"}));
            const int due = ColumnTitled(list, "Due"), differs = ColumnTitled(list, "Differs from the standard");
            QVERIFY(due > 0 && differs > 0);
            const struct {
                QString due, differs;
                bool bold;
            } expected[] = {{"yes", "none", true}, {"no", "1", true}, {"no", "none", false}, {"no", "none", false}};
            for (int row = 0; row < 4; ++row) {
                QCOMPARE(CellText(&list, row, due), expected[row].due);
                QCOMPARE(CellText(&list, row, differs), expected[row].differs);
                for (int column = 0; column < list.model()->columnCount(); ++column)
                    QCOMPARE(Cell(&list, row, column).data(Qt::FontRole).value<QFont>().bold(), expected[row].bold);
            }
            QCOMPARE(CellText(&list, 1, ColumnTitled(list, "Technician")), "Ana Čović");
            QCOMPARE(CellText(&list, 2, ColumnTitled(list, "Visits")), "2");
            QVERIFY2(box.StandardLabel()->text().contains("standard.loopset (the history folder's)"),
                     qPrintable(box.StandardLabel()->text()));
        });
        w->detectorsAction->trigger();
        QVERIFY(inspection.Seen());
    }

    void theIntervalAndTheChosenStandardAreRemembered() {
        KeepAnOfficesRecords();
        QTemporaryDir own;
        const QString chosen = own.filePath(QStringLiteral("office.loopset"));
        WriteFile(chosen, FormatConfiguration(ImageWithPpc3(200), ""));
        const QString notAConfiguration = own.filePath(QStringLiteral("notes.loopset"));
        WriteFile(notAConfiguration, "version = 1\nactive = 3\n");
        BoxAnswerer answerer;
        auto w = ShownWindow();
        {
            const DetectorsBoxInspection inspection([&](DetectorsDialog& box) {
                QCOMPARE(box.Interval()->value(), 12);
                QVERIFY(box.StandardLabel()->text().contains("none set"));
                QVERIFY2(box.StandardLabel()->text().contains("standard.loopset with the file manager"),
                         qPrintable(box.StandardLabel()->text()));
                QCOMPARE(ColumnTitled(*box.List(), "Differs from the standard"), -1);
                box.Interval()->setValue(24);
                // Junction 7 is not due now: the rows go by name.
                QCOMPARE(FirstColumn(*box.List()), (QStringList{"Bridge 2", "COM35", "Junction 7", "Junction 12 / loop 3"}));
                // A file that is no configuration is refused with its reason, and changes nothing.
                {
                    const FileDialogAnswer answer(notAConfiguration);
                    box.ChooseStandardButton()->click();
                    QVERIFY(answer.Answered());
                }
                QCOMPARE(answerer.boxes.size(), size_t(1));
                QCOMPARE(answerer.boxes[0].text, "This file cannot be the office's standard.");
                QVERIFY2(answerer.boxes[0].informativeText.contains("notes.loopset"), qPrintable(answerer.boxes[0].informativeText));
                QVERIFY(box.StandardLabel()->text().contains("none set"));
                const FileDialogAnswer answer(chosen);
                box.ChooseStandardButton()->click();
                QVERIFY(answer.Answered());
            });
            w->detectorsAction->trigger();
            QVERIFY(inspection.Seen());
        }
        const DetectorsBoxInspection again([&](DetectorsDialog& box) {
            QCOMPARE(box.Interval()->value(), 24);
            QVERIFY2(box.StandardLabel()->text().contains("office.loopset (chosen here)"), qPrintable(box.StandardLabel()->text()));
            // Differing from the chosen standard: all but Bridge 2 (ppc 3 of 200, as the standard).
            QCOMPARE(FirstColumn(*box.List()), (QStringList{"COM35", "Junction 7", "Junction 12 / loop 3", "Bridge 2"}));
            QVERIFY(box.FoldersStandardButton()->isEnabled());
            box.FoldersStandardButton()->click();
            QVERIFY(box.StandardLabel()->text().contains("none set"));
        });
        w->detectorsAction->trigger();
        QVERIFY(again.Seen());
        QCOMPARE(ChosenStandard(), QString());
        QCOMPARE(MonthsBetweenVisits(), 24);
    }

    void aStandardThatCannotBeReadIsSaidAndTheListStays() {
        KeepAnOfficesRecords();
        WriteFile(Standard(), "not a configuration\n");
        auto w = ShownWindow();
        const DetectorsBoxInspection inspection([&](DetectorsDialog& box) {
            QVERIFY2(box.StandardLabel()->text().contains("cannot be read"), qPrintable(box.StandardLabel()->text()));
            QCOMPARE(RowCount(box.List()), 4);
            QCOMPARE(ColumnTitled(*box.List(), "Differs from the standard"), -1);
        });
        w->detectorsAction->trigger();
        QVERIFY(inspection.Seen());
    }

    // From the window's Detectors box a named detector's records open in a History box over it;
    // from the History box's own Detectors... an unnamed one's are listed in it: the records
    // without a name on its line, not those of a named detector on the same port.
    void aDoubleClickListsThatDetectorsRecords() {
        KeepAnOfficesRecords();
        Keep("Junction 9", "COM35", 5, 255);
        auto w = ShownWindow();
        bool listed = false;
        const DetectorsBoxInspection inspection([&](DetectorsDialog& box) {
            const HistoryBoxInspection history([&](HistoryDialog& records) {
                QCOMPARE(records.DetectorFilter()->currentData().toString(), "Bridge 2");
                QCOMPARE(records.Shown().size(), size_t(1));
                QCOMPARE(records.Shown().front()->detectorName, "Bridge 2");
                listed = true;
            });
            QCOMPARE(CellText(box.List(), 1, 0), "Bridge 2");  // after Junction 7, which is due
            DoubleClick(box.List(), 1);
            QVERIFY(history.Seen());
            QVERIFY(box.isVisible());
        });
        w->detectorsAction->trigger();
        QVERIFY(inspection.Seen());
        QVERIFY(listed);

        const HistoryBoxInspection history([&](HistoryDialog& records) {
            QCOMPARE(records.Shown().size(), size_t(6));
            const DetectorsBoxInspection detectors([&](DetectorsDialog& box) {
                QCOMPARE(CellText(box.List(), 2, 0), "COM35");
                DoubleClick(box.List(), 2);
                QVERIFY(!box.isVisible());
            });
            for (QPushButton* button : records.findChildren<QPushButton*>())
                if (button->text() == "D&etectors...") button->click();
            QVERIFY(detectors.Seen());
            QCOMPARE(records.DetectorFilter()->currentText(), "COM35");
            QCOMPARE(records.Shown().size(), size_t(2));
            for (const KeptConfiguration* kept : records.Shown()) {
                QCOMPARE(kept->port, "COM35");
                QCOMPARE(kept->detectorName, "");
            }
            // The filter offers it for as long as the box is open; All detectors lists every record again.
            records.Reload();
            QCOMPARE(records.DetectorFilter()->currentText(), "COM35");
            QCOMPARE(records.Shown().size(), size_t(2));
            records.DetectorFilter()->setCurrentIndex(0);
            QCOMPARE(records.Shown().size(), size_t(6));
        });
        w->historyAction->trigger();
        QVERIFY(history.Seen());
    }

    // Enter on a row lists that detector's records as a double click does, and nothing else: no
    // button of the box is pressed with it (a print or a file dialog after the records).
    void enterOnARowListsItsRecordsOnly() {
        KeepAnOfficesRecords();
        QTemporaryDir own;
        const QString pdf = own.filePath(QStringLiteral("detectors.pdf"));
        auto w = ShownWindow();
        bool listed = false;
        const DetectorsBoxInspection inspection([&](DetectorsDialog& box) {
            const FileDialogAnswer answer(pdf);
            {
                const HistoryBoxInspection history([&](HistoryDialog& records) {
                    QCOMPARE(records.DetectorFilter()->currentData().toString(), "Bridge 2");
                    listed = true;
                });
                box.List()->setFocus();
                SelectRow(box.List(), 1);
                QTest::keyClick(box.List(), Qt::Key_Return);
                QVERIFY(history.Seen());
            }
            QTest::qWait(100);  // a file dialog would be up by now
            QVERIFY(!answer.Answered());
            QVERIFY(box.isVisible());
        });
        w->detectorsAction->trigger();
        QVERIFY(inspection.Seen());
        QVERIFY(listed);
        QVERIFY(!QFile::exists(pdf));
    }

    // Ctrl+P saves the list as the command line's --pdf makes it, in the window's edition; the
    // save dialog refuses a history folder as the report's does.
    void ctrlPSavesTheListAsAPdf_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("program");  // the window's edition, in its words
        QTest::newRow("English") << Edition::English << "page 1 of 1" << "Detector " << ", English edition";
        QTest::newRow("local") << Edition::Local << "stranica 1 od 1" << "Detektor " << ", lokalno izdanje";
    }
    void ctrlPSavesTheListAsAPdf() {
        QFETCH(Edition, edition);
        QFETCH(QString, firstPage);
        QFETCH(QString, heading);
        QFETCH(QString, program);
        const EditionTexts texts(edition);
        KeepAnOfficesRecords();
        QTemporaryDir own;
        const QString pdf = own.filePath(QStringLiteral("detectors.pdf"));
        const QString intoHistory = History() + QStringLiteral("/detectors.pdf");
        BoxAnswerer answerer;
        auto w = ShownWindow(edition);
        const DetectorsBoxInspection inspection([&](DetectorsDialog& box) {
            {
                const FileDialogAnswer answer(intoHistory);
                QApplication::setActiveWindow(&box);
                QTest::keyClick(&box, Qt::Key_P, Qt::ControlModifier);
                QVERIFY(answer.Answered());
            }
            QCOMPARE(answerer.boxes.size(), size_t(1));
            QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
            const FileDialogAnswer answer(pdf);
            QApplication::setActiveWindow(&box);
            QTest::keyClick(&box, Qt::Key_P, Qt::ControlModifier);
            QVERIFY(answer.Answered());
        });
        w->detectorsAction->trigger();
        QVERIFY(inspection.Seen());
        QVERIFY(!QFile::exists(intoHistory));
        const QStringList lines = PdfLines(pdf);
        QVERIFY2(lines.size() > 5, qPrintable(lines.join('\n')));
        QVERIFY2(lines.constLast().endsWith(firstPage), qPrintable(lines.constLast()));
        QVERIFY2(lines[1].endsWith(program), qPrintable(lines[1]));
        const qsizetype headings = LineStarting(lines, heading), junction7 = LineStarting(lines, "Junction 7 "), bridge = LineStarting(lines, "Bridge 2 "),
                        unnamed = LineStarting(lines, "COM35 "), junction12 = LineStarting(lines, "Junction 12 / loop 3 ");
        QVERIFY2(headings > 0 && headings < junction7 && junction7 < bridge && bridge < unnamed && unnamed < junction12, qPrintable(lines.join('\n')));
    }

    void compareWithTheStandardSaysWhatDiffers_data() {
        QTest::addColumn<QString>("standard");  // the folder's standard.loopset; none when empty
        QTest::addColumn<int>("ppc3");           // of the window's levels
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("informative");  // what it says among other things
        const QString factory = QString::fromStdString(FormatConfiguration(FactoryImage(), ""));
        QTest::newRow("none set") << QString() << 255 << int(QMessageBox::Information) << "No office's standard is set."
                                  << "standard.loopset in the history folder";
        QTest::newRow("the same") << factory << 255 << int(QMessageBox::Information)
                                  << "The window holds the same configuration as the office's standard."
                                  << "Standard: ";
        QTest::newRow("differs") << factory << 200 << int(QMessageBox::Information)
                                 << "The window's configuration differs from the office's standard in these entries:"
                                 << "PPC 3: window <200>, standard <255>\n\nStandard: ";
        QTest::newRow("unreadable") << "version = 1\nactive = 3\n" << 255 << int(QMessageBox::Warning)
                                    << "The office's standard cannot be read." << "standard.loopset";
        QTest::newRow("practice") << QString::fromStdString(FormatConfiguration(FactoryImage(), std::vector<std::string>{PracticeMarkComment()}))
                                  << 255 << int(QMessageBox::Warning) << "The office's standard cannot be read."
                                  << "configuration of the practice detector, not of a real one";
    }
    void compareWithTheStandardSaysWhatDiffers() {
        QFETCH(QString, standard);
        QFETCH(int, ppc3);
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(QString, informative);
        QDir().mkpath(History());
        if (!standard.isEmpty()) WriteFile(Standard(), standard.toStdString());
        BoxAnswerer answerer;
        auto w = ShownWindow();
        w->ShowLevels(LevelsFromImage(ImageWithPpc3(ppc3)));
        w->compareStandardAction->trigger();
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].title, "Compare with the standard");
        QCOMPARE(int(answerer.boxes[0].icon), icon);
        QCOMPARE(answerer.boxes[0].text, text);
        QVERIFY2(answerer.boxes[0].informativeText.contains(informative), qPrintable(answerer.boxes[0].informativeText));
        QCOMPARE(EncodeImage(w->Levels()), ImageWithPpc3(ppc3));  // compared, nothing changed

        // The window's report says the same of its levels.
        const ConfigurationReport report = ReportOfWindowLevels(w->Levels(), w->history(), false);
        QCOMPARE(report.hasStandard, text != "No office's standard is set." && text != "The office's standard cannot be read.");
        QCOMPARE(report.standardDifferences.size(), size_t(report.hasStandard && ppc3 != 255 ? 1 : 0));
        // and names a standard that is set but cannot be read.
        QCOMPARE(report.unreadStandardFile.empty(), text != "The office's standard cannot be read.");
    }

    void compareWithTheStandardSpeaksTheLocalEdition() {
        const EditionTexts texts(Edition::Local);
        BoxAnswerer answerer;
        auto w = ShownWindow(Edition::Local);
        w->compareStandardAction->trigger();
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].title, "Uporedi sa standardom");
        QCOMPARE(answerer.boxes[0].text, "Standard ureda nije postavljen.");
        QVERIFY2(answerer.boxes[0].informativeText.contains("standard.loopset u folderu historije"),
                 qPrintable(answerer.boxes[0].informativeText));

        // A standard that is no configuration: the file's own reason under the edition's words.
        QDir().mkpath(History());
        WriteFile(Standard(), "version = 1\nactive = 3\n");
        w->compareStandardAction->trigger();
        QCOMPARE(answerer.boxes.size(), size_t(2));
        QCOMPARE(answerer.boxes[1].text, "Standard ureda nije moguće pročitati.");
        QVERIFY2(answerer.boxes[1].informativeText.contains("standard.loopset"), qPrintable(answerer.boxes[1].informativeText));
        QVERIFY2(!answerer.boxes[1].informativeText.contains("office"), qPrintable(answerer.boxes[1].informativeText));
    }
};

QTEST_MAIN(WindowDetectorsTest)
#include "window_detectors_test.moc"
