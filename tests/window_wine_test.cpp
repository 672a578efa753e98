// The real window as a Windows program under Wine: both editions' texts, a whole session against
// the simulated detector on a COM port (connect with its reset, load, a slider, program, and the
// detector holding the result), saving and opening through the window's actions, and the port
// menu listing the system's COM ports.
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>

#include "configuration_file.h"
#include "configuration_image.h"
#include "wine_support.h"
#include "window_support.h"

namespace {

QString PortText(const std::string& port) { return QString::fromStdString(port).mid(3); }  // "COM13" -> "13"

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

QTEST_MAIN(WindowUnderWine)
#include "window_wine_test.moc"
