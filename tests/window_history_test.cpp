// The history in the window: what Load, Program and Compare keep, the History box, the question
// before the presets are programmed, the read-back after Program, and a folder that cannot be
// written.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "configuration_history.h"
#include "configuration_image.h"
#include "history_dialog.h"
#include "history_folder.h"
#include "window_history.h"
#include "window_rig.h"

namespace {

std::vector<KeptConfiguration> Kept(const QString& folder) {
    std::vector<KeptConfiguration> kept;
    std::string error;
    if (!ReadHistory(folder.toStdString(), kept, error)) qWarning("%s", error.c_str());
    return kept;
}

std::vector<std::string> Events(const QString& folder) {
    std::vector<std::string> events;
    for (const KeptConfiguration& kept : Kept(folder)) events.push_back(kept.event);
    return events;
}

// Runs `inspect` on the History box once it is up, then closes it. The poll belongs to
// `context`: it cannot outlive the test.
void InspectHistoryBox(QObject* context, std::function<void(HistoryDialog&)> inspect, bool* seen) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, inspect, seen] {
        auto* dialog = qobject_cast<HistoryDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        inspect(*dialog);
        *seen = true;
        dialog->reject();
    });
    poll->start(10);
}

}  // namespace

class WindowHistoryTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    QString History() const { return folder_.filePath(QStringLiteral("kept")); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        QDir(History()).removeRecursively();
        WindowHistory::SetReadBackWanted(true);
    }

    void loadAndProgramAreKeptAndTheHistoryBoxShowsThem() {
        std::string image = FactoryImage();
        image[0] = 2;
        DetectorSimOptions options;
        options.image = image;
        WindowOnDetector rig(options);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        ClickRow(w->lbNivoiPPCa, 1);
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(answerer.boxes.size(), size_t(2));  // Load, change, Program asks and says nothing more
        QCOMPARE(sim.CommandsReceived(), std::string("SRRPR"));
        QCOMPARE(Events(History()),
                 (std::vector<std::string>{"programmed, verified", "before programming", "loaded"}));

        bool seen = false;
        InspectHistoryBox(
            this,
            [&](HistoryDialog& box) {
                QCOMPARE(box.List()->topLevelItemCount(), 3);
                QCOMPARE(box.List()->topLevelItem(0)->text(1), "programmed, verified");
                QCOMPARE(box.List()->topLevelItem(0)->text(HistoryDialog::ChangesColumn), "1");  // ppc 2 changed since the look before
                QCOMPARE(box.List()->topLevelItem(2)->text(HistoryDialog::ChangesColumn), "first");
                QCOMPARE(box.Differences()->topLevelItemCount(), 0);  // what the window holds
                box.List()->setCurrentItem(box.List()->topLevelItem(2));
                QCOMPARE(box.Differences()->topLevelItemCount(), 1);
                QCOMPARE(box.Differences()->topLevelItem(0)->text(0), "ppc 2");
                QCOMPARE(box.Differences()->topLevelItem(0)->text(1), "<150>");
                QCOMPARE(box.Differences()->topLevelItem(0)->text(2), "<255>");
                for (QPushButton* button : box.findChildren<QPushButton*>())
                    if (button->text() == "&Open") button->click();
                QCOMPARE(box.Differences()->topLevelItemCount(), 0);  // the window holds it now
                box.PortFilter()->setCurrentIndex(0);
                QCOMPARE(box.PortFilter()->count(), 2);  // all ports, and the one used
                // Save as copies the kept file itself, its record of where it came from included.
                AnswerFileDialog(&box, folder_.filePath(QStringLiteral("copy.loopset")));
                for (QPushButton* button : box.findChildren<QPushButton*>())
                    if (button->text() == "&Save as...") button->click();
            },
            &seen);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(seen);
        QCOMPARE(EncodeImage(w->Levels()), image);
        QCOMPARE(w->levelsOrigin(), TfrmMain::LevelsOrigin::File);
        QFile copy(folder_.filePath(QStringLiteral("copy.loopset")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QFile kept(QString::fromStdString(Kept(History()).back().path));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), kept.readAll());
    }

    void programmingThePresetsAsksFirst() {
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        answerer.answerToQuestions = QMessageBox::No;
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Question);
        QVERIFY(answerer.boxes[2].text.contains("presets"));
        QCOMPARE(sim.CommandsReceived(), std::string("S"));  // No programs nothing
        QCOMPARE(State(*w), Connected);

        answerer.answerToQuestions = QMessageBox::Yes;
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(4));
        QCOMPARE(sim.CommandsReceived(), std::string("SRPR"));

        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(4));  // the usual path asks nothing
    }

    void aReadBackThatDiffersSaysSoAndStaysConnected() {
        DetectorSimOptions options;
        options.corruptedImageByte = 21;  // sensitivity 3's detect threshold
        WindowOnDetector rig(options);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Critical);
        QVERIFY(answerer.boxes[2].text.contains("history (Ctrl+H)"));
        QCOMPARE(answerer.boxes[2].informativeText, "sensitivity 3: programmed <100><64>, detector holds <101><64>");
        QCOMPARE(State(*w), Connected);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<100><64>");  // the window keeps what was meant
        QCOMPARE(Events(History()).front(), "programmed, the detector holds other values");

        // Turned off, nothing is read back and nothing is said.
        w->readBackAction->setChecked(false);
        QVERIFY(!WindowHistory::ReadBackWanted());
        const std::size_t before = sim.CommandsReceived().size();
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(sim.CommandsReceived().substr(before), std::string("RP"));
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(Events(History()).front(), "programmed, not read back");
    }

    void compareShowsTheDifferencesAndChangesNothing() {
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        QVERIFY(!w->compareAction->isEnabled());  // connected only
        rig.Connect();
        QVERIFY(w->compareAction->isEnabled());
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        LevelSet levels = w->Levels();
        levels.filtering[3] = "<1><2><3><4>";
        w->ShowLevels(levels);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].text, "The detector's configuration differs from the window in these entries:");
        QCOMPARE(answerer.boxes[2].informativeText, "filtering 4: window <1><2><3><4>, detector <30><25><15><8>");
        QCOMPARE(w->lbNivoiFiltriranja->item(3)->text(), "<1><2><3><4>");
        QCOMPARE(Events(History()).front(), "read for comparison");
        QCOMPARE(State(*w), Connected);

        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QVERIFY(!w->compareAction->isEnabled());
    }

    void aHistoryThatCannotBeKeptIsSaidOnceAndNothingElseChanges() {
        QFile inTheWay(folder_.filePath(QStringLiteral("in-the-way")));
        QVERIFY(inTheWay.open(QIODevice::WriteOnly));
        inTheWay.close();
        qputenv(HistoryFolderVariable, (inTheWay.fileName() + QStringLiteral("/kept")).toLocal8Bit());
        std::string image = FactoryImage();
        image[35] = 77;
        DetectorSimOptions options;
        options.image = image;
        WindowOnDetector rig(options);
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Warning);
        QVERIFY(answerer.boxes[2].text.startsWith("The configuration could not be kept in the history."));
        QVERIFY(answerer.boxes[2].informativeText.contains("cannot be made"));
        QCOMPARE(w->lbNivoiPPCa->item(2)->text(), "<77>");
        QCOMPARE(State(*w), Connected);
    }

    void aChosenFolderIsRememberedAndTheEnvironmentWins() {
        WindowHistory history(nullptr, "test");
        QCOMPARE(history.Folder(), History());
        qunsetenv(HistoryFolderVariable);
        QVERIFY(history.Folder().endsWith(QStringLiteral("/loopset/history")));
        const QString chosen = folder_.filePath(QStringLiteral("chosen"));
        history.ChooseFolder(chosen);
        QCOMPARE(WindowHistory(nullptr, "test").Folder(), chosen);
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        QCOMPARE(history.Folder(), History());
        history.ChooseFolder(QString());
    }

    void theNewBoxesSpeakTheLocalEdition() {
        const EditionTexts local(Edition::Local);
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        rig.Connect();
        answerer.answerToQuestions = QMessageBox::No;
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QVERIFY2(!answerer.boxes[2].text.contains("presets"), qPrintable(answerer.boxes[2].text));
        QVERIFY(w->historyAction->text() != "History...");
        QVERIFY(w->compareAction->text() != "Compare with detector");
    }
};

QTEST_MAIN(WindowHistoryTest)
#include "window_history_test.moc"
