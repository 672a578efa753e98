// Saving and opening configurations in the window: the file dialog through Ctrl+S and Ctrl+O, a
// bad file, and a file opened while disconnected, then programmed into the detector.
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "configuration_file.h"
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

}  // namespace

class WindowFilesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void saveThenOpenThroughTheDialogs() {
        QTemporaryDir folder;
        QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset"))
            .setValue(QStringLiteral("files/lastFolder"), folder.path());
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        LevelSet levels = w->Levels();
        levels.sensitivity[2] = "<99><33>";
        w->ShowLevels(levels);

        QString startFolder;
        AnswerFileDialog(this, folder.filePath(QStringLiteral("site")), &startFolder);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(startFolder, folder.path());
        const QString saved = folder.filePath(QStringLiteral("site.loopset"));
        QVERIFY(FileText(saved).find("sensitivity 3 = <99><33>\n") != std::string::npos);

        ClickRow(w->lbNivoiOsjetljivosti, 2);
        QTest::keyClick(w->tbNivoOsjetljivostiPrag1, Qt::Key_End);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<255><33>");
        AnswerFileDialog(this, saved, &startFolder);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<99><33>");
        QCOMPARE(w->lblNivoOsjetljivostiPrag1->text(), "99/255");  // the sliders follow
    }

    void aTypedNameThatGainsTheExtensionAsksBeforeReplacing() {
        QTemporaryDir folder;
        QSettings(QStringLiteral("Loopset"), QStringLiteral("Loopset"))
            .setValue(QStringLiteral("files/lastFolder"), folder.path());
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
        QString startFolder;
        AnswerFileDialog(this, folder.filePath(QStringLiteral("site")), &startFolder);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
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

    void aFileOpenedWhileDisconnectedIsProgrammed() {
        std::string image = FactoryImage();
        image[0] = 12;   // an active level the box cannot show goes to the detector as it is
        image[33] = 7;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("junction.loopset"));
        WriteText(path, FormatConfiguration(image, ""));

        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        QVERIFY(w->OpenConfigurationFile(path));
        QCOMPARE(State(*w), Disconnected);
        rig.Connect();
        QCOMPARE(State(*w), Connected);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QTRY_COMPARE(sim.Image(), image);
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
