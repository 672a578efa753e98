// The real window, driven offscreen: start-up, level editing, the exchanges against the
// simulated detector, both editions' messages, and closing during an exchange.
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

#include "configurator_application.h"
#include "look.h"
#include "window_rig.h"


// Drives the main window with simulated clicks and keys and compares the texts, colours and states
// it then shows with expected ones. Qt Test finds the private slots by reflection; a slot ending
// in _data fills a table first, and the slot it is named after runs once per row. Editing, caption
// and layout tests use a window with no detector behind it, while exchange tests build a
// WindowOnDetector holding the simulator, a box answerer and the window. The answerer keeps the
// boxes in the order shown, so in those tests the first two belong to Connect. Windows share
// stored settings, through which a connected port reaches the next window.
class WindowTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;

private slots:
    void startUpShowsTheFirstEntries_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("sensitivityHeading");
        QTest::addColumn<QString>("duration");
        // The edition changes the words but not the numbers: both rows expect 0:11:16, the
        // duration for the first PPC entry, <50>. The column types must match those named in the
        // QFETCH lines, or the test stops at the fetch.
        QTest::newRow("English") << Edition::English << "Sensitivity 1" << "Duration = 0:11:16";
        QTest::newRow("local") << Edition::Local << "Osjetljivost 1" << "Trajanje = 0:11:16";
    }
    void startUpShowsTheFirstEntries() {
        QFETCH(Edition, edition);
        QFETCH(QString, sensitivityHeading);
        QFETCH(QString, duration);
        // A named object, so it lives to the end of the test; a temporary would be gone before the
        // window is built. Being declared before the window, it is also destroyed after it.
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        // The labels show a slider's position over its maximum. All seven values come from the
        // first entry of each list, so <80><75><8><4> gives 80/255, 75/255, 8/255 and 4/16; the
        // fourth filter slider ends at 16 instead of 255.
        QCOMPARE(w->lblNivoOsjetljivostiPrag1->text(), "200/255");
        QCOMPARE(w->lblNivoOsjetljivostiPrag2->text(), "150/255");
        QCOMPARE(w->lblFiltriranjePrag1->text(), "80/255");
        QCOMPARE(w->lblFiltriranjePrag2->text(), "75/255");
        QCOMPARE(w->lblFiltriranjePrag3->text(), "8/255");
        QCOMPARE(w->lblFiltriranjePrag4->text(), "4/16");
        QCOMPARE(w->lblPPCPrag->text(), "50/255");
        QCOMPARE(w->lblIzborOsjetljivost->text(), sensitivityHeading);
        QCOMPARE(w->lblIzborFiltriranje->text(), "Filter 1");
        QCOMPARE(w->lblIzborPPCa->text(), "PPC 1");
        QCOMPARE(w->lblPPCvrijeme->text(), duration);
        QCOMPARE(Entries(w->lbNivoiOsjetljivosti),
                 QStringList({"<200><150>", "<150><100>", "<100><64>", "<64><32>", "<32><16>",
                              "<16><8>", "<8><4>", "<4><2>"}));
        QCOMPARE(Entries(w->lbNivoiFiltriranja),
                 QStringList({"<80><75><8><4>", "<60><55><9><4>", "<45><40><11><6>", "<30><25><15><8>"}));
        QCOMPARE(Entries(w->lbNivoiPPCa), QStringList({"<50>", "<150>", "<255>"}));
        // The active level is separate from the list selection: the box starts at 8 while entry 1
        // of the list is the one being edited.
        QCOMPARE(w->cbOsjetljivost->currentText(), "8");
        QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
        QCOMPARE(w->PageControl1->tabText(2), "PPC");
        QCOMPARE(w->txtCOMPORTLabel->text(), "COM port:");
    }

    void startUpFrameAndState() {
        auto w = ShownWindow();
        QCOMPARE(State(*w), Disconnected);
        QCOMPARE(w->comHandle(), InvalidCommHandle);
        QVERIFY(w->windowTitle().startsWith("Loopset v1.0  - "));
        QCOMPARE(w->txtCOMPORT->text(), "6");
        QCOMPARE(QApplication::focusWidget(), w->txtCOMPORT);
        QVERIFY(w->StatusBar1->currentMessage().isEmpty());
        QCOMPARE(w->btnConnDisconn->focusPolicy(), Qt::NoFocus);
        // The virtual geometry spans all screens together, so with several screens the expected
        // middle is that of the whole desktop. QRect rounds the centre of an even-sized rectangle,
        // hence the tolerance of one pixel.
        const QRect desktop = w->screen()->virtualGeometry();
        QVERIFY(qAbs(w->frameGeometry().center().x() - desktop.center().x()) <= 1);
        QVERIFY(qAbs(w->frameGeometry().center().y() - desktop.center().y()) <= 1);
    }

    void accessibleNamesComeFromTheLabels_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("detect");
        QTest::addColumn<QString>("levels");
        QTest::newRow("English") << Edition::English << "Detect threshold" << "8 Sensitivity levels";
        QTest::newRow("local") << Edition::Local << "Prag za detekciju" << "8 Nivoa osjetljivosti";
    }
    void accessibleNamesComeFromTheLabels() {
        QFETCH(Edition, edition);
        QFETCH(QString, detect);
        QFETCH(QString, levels);
        const EditionTexts texts(edition);
        // Built directly and not through ShownWindow: the accessible names have to be in place
        // once the constructor has returned.
        TfrmMain w(edition);
        QCOMPARE(w.tbNivoOsjetljivostiPrag1->accessibleName(), detect);
        QCOMPARE(w.lbNivoiOsjetljivosti->accessibleName(), levels);
        QCOMPARE(w.txtCOMPORT->accessibleName(), "COM port");
        QCOMPARE(w.udCOMPORT->accessibleName(), "COM port");
        // The element type is written out because the controls are of different classes and the
        // compiler could not deduce a common one. Here a name only has to exist; on failure the
        // object name tells which control lacks it.
        for (QWidget* control : std::initializer_list<QWidget*>{
                 w.ProgressBar, w.cbOsjetljivost, w.lbNivoiFiltriranja, w.lbNivoiPPCa,
                 w.tbNivoOsjetljivostiPrag2, w.tbFiltriranjePrag1, w.tbFiltriranjePrag2,
                 w.tbFiltriranjePrag3, w.tbFiltriranjePrag4, w.tbPPCPrag1})
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
    }

    void selectingAnEntryRewritesItThroughTheSliders() {
        auto w = ShownWindow();
        // A disabled widget ignores clicks and keys, so the pages are enabled by hand; this lets
        // the editing be tested without a connection.
        w->PageControl1->setEnabled(true);

        // Sliders already at the entry's numbers: nothing is rewritten, only the heading moves.
        w->lbNivoiOsjetljivosti->item(3)->setText("<200><150>");
        // Row 3 normally holds <64><32>. Given the numbers the sliders already have, the click
        // sets both to their present positions, no slider reports a change, and the entry is left
        // alone.
        ClickRow(w->lbNivoiOsjetljivosti, 3);
        QCOMPARE(w->lblIzborOsjetljivost->text(), "Sensitivity 4");
        QCOMPARE(w->lbNivoiOsjetljivosti->item(3)->text(), "<200><150>");

        // 100 and 64 while the sliders stand at 200 and 150.
        ClickRow(w->lbNivoiOsjetljivosti, 2);
        QCOMPARE(w->lblNivoOsjetljivostiPrag1->text(), "100/255");
        QCOMPARE(w->lblNivoOsjetljivostiPrag2->text(), "64/255");
        QCOMPARE(w->lbNivoiOsjetljivosti->item(2)->text(), "<100><64>");
        QCOMPARE(w->lblIzborOsjetljivost->text(), "Sensitivity 3");

        // Values outside a slider's range are clamped, and the moved sliders write them back.
        w->lbNivoiFiltriranja->item(1)->setText("<60><55><9><20>");
        // The sliders stand at 80, 75, 8 and 4 and are asked for 60, 55, 9 and 20. The fourth
        // stops at its maximum of 16, and since sliders moved, the entry is rewritten from their
        // positions, which turns 20 into 16.
        ClickRow(w->lbNivoiFiltriranja, 1);
        QCOMPARE(w->tbFiltriranjePrag4->value(), 16);
        QCOMPARE(w->lblFiltriranjePrag4->text(), "16/16");
        QCOMPARE(w->lbNivoiFiltriranja->item(1)->text(), "<60><55><9><16>");
        QCOMPARE(w->lblIzborFiltriranje->text(), "Filter 2");

        // When no slider moves, the out-of-range value stays.
        w->lbNivoiFiltriranja->item(2)->setText("<60><55><9><20>");
        // The previous click left the sliders at 60, 55, 9 and 16. The 20 is clamped to 16, where
        // the fourth slider already stands, so nothing changes and no write-back follows.
        ClickRow(w->lbNivoiFiltriranja, 2);
        QCOMPARE(w->lbNivoiFiltriranja->item(2)->text(), "<60><55><9><20>");

        // A click on the entry already selected runs the selection again.
        w->lbNivoiPPCa->item(0)->setText("<300>");
        // Row 0 has been current since start-up, so a handler tied only to a change of row would
        // not run here. The slider goes from 50 towards 300, stops at 255 and writes <255>, and
        // the duration follows from the clamped value.
        ClickRow(w->lbNivoiPPCa, 0);
        QCOMPARE(w->lbNivoiPPCa->item(0)->text(), "<255>");
        QCOMPARE(w->lblPPCvrijeme->text(), "Duration = 0:55:42");
    }

    void keyboardSelectionAndSecondPpcEntry() {
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        // The PPC list is on the third page, which has to be in front before the list can take the
        // keyboard. Row 0 is current at the start, so one Down lands on the second entry, <150>.
        w->PageControl1->setCurrentWidget(w->TabSheet3);
        w->lbNivoiPPCa->setFocus();
        QTest::keyClick(w->lbNivoiPPCa, Qt::Key_Down);
        QCOMPARE(w->lblIzborPPCa->text(), "PPC 2");
        QCOMPARE(w->lblPPCvrijeme->text(), "Duration = 0:32:56");
        QCOMPARE(w->lblPPCPrag->text(), "150/255");
    }

    void slidersWriteTheSelectedEntry_data() {
        // Widgets are given by object name because no window exists while the table is filled; the
        // test looks them up in its own window. An empty duration means that it is not checked for
        // that row.
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("valueLabel");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("duration");
        // End and Home go to the ends of the slider's range, so the PPC slider runs from 1 to 255.
        // Minutes and seconds are not padded with zeros, which is why 1 gives 0:0:39.
        QTest::newRow("PPC to 255") << "tbPPCPrag1" << int(Qt::Key_End) << "lblPPCPrag" << "255/255" << "<255>" << "Duration = 0:55:42";
        QTest::newRow("PPC to 1") << "tbPPCPrag1" << int(Qt::Key_Home) << "lblPPCPrag" << "1/255" << "<1>" << "Duration = 0:0:39";
        QTest::newRow("mean to 16") << "tbFiltriranjePrag4" << int(Qt::Key_End) << "lblFiltriranjePrag4" << "16/16" << "<80><75><8><16>" << "";
        // An arrow key moves one unit, 200 to 201, and the page key below moves two, 150 to 152.
        // The other number of the pair keeps its value in the rewritten entry.
        QTest::newRow("detect up") << "tbNivoOsjetljivostiPrag1" << int(Qt::Key_Right) << "lblNivoOsjetljivostiPrag1" << "201/255" << "<201><150>" << "";
        QTest::newRow("undetect page") << "tbNivoOsjetljivostiPrag2" << int(Qt::Key_PageUp) << "lblNivoOsjetljivostiPrag2" << "152/255" << "<200><152>" << "";
    }
    void slidersWriteTheSelectedEntry() {
        QFETCH(QString, slider);
        QFETCH(int, key);
        QFETCH(QString, valueLabel);
        QFETCH(QString, label);
        QFETCH(QString, entry);
        QFETCH(QString, duration);
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        auto* moved = w->findChild<QSlider*>(slider);
        QVERIFY(moved);
        w->PageControl1->setCurrentWidget(moved->parentWidget());
        QTest::keyClick(moved, Qt::Key(key));
        // The list is chosen by the page that is the slider's direct parent. Putting a slider
        // inside a group box or other container would break this lookup, since an unknown name
        // falls through to the PPC list.
        const QString page = moved->parentWidget()->objectName();
        QListWidget* list = page == "TabSheet1" ? w->lbNivoiOsjetljivosti
                            : page == "TabSheet2" ? w->lbNivoiFiltriranja : w->lbNivoiPPCa;
        QCOMPARE(list->currentItem()->text(), entry);
        auto* shown = w->findChild<QLabel*>(valueLabel);
        QVERIFY(shown);
        QCOMPARE(shown->text(), label);
        if (!duration.isEmpty()) QCOMPARE(w->lblPPCvrijeme->text(), duration);
    }

    void aUserMoveAtTheEndOfTheRangeStillRewritesTheEntry() {
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        // A Load replaced the entries; the sliders still show the old ones.
        LevelSet levels = w->Levels();
        levels.sensitivity[0] = "<7><8>";
        // ShowLevels brings the sliders to the new entry, so the second one goes from 150 to 8.
        // That is where the 8 in the final <255><8> comes from: an entry is written from both
        // slider positions.
        w->ShowLevels(levels);
        w->tbNivoOsjetljivostiPrag1->setValue(255);
        // The setValue above may already have written the entry, so the text is put back. If it
        // reads <255><8> at the end, the key press alone did it, although the slider could not
        // move and so reported no change of value.
        w->lbNivoiOsjetljivosti->item(0)->setText("<7><8>");
        QTest::keyClick(w->tbNivoOsjetljivostiPrag1, Qt::Key_Right);  // already at 255
        QCOMPARE(w->lbNivoiOsjetljivosti->item(0)->text(), "<255><8>");
    }

    void afterALoadTheSlidersShowTheLoadedEntries() {
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        // Makes row 1 current, so that the load below has to refresh the sliders from the selected
        // row and not from the first one.
        ClickRow(w->lbNivoiOsjetljivosti, 1);  // sliders at 150 and 100
        LevelSet levels = w->Levels();
        levels.sensitivity[1] = "<90><300>";
        levels.filtering[0] = "<80><75><8><20>";
        levels.ppc[0] = "<150>";
        w->ShowLevels(levels);
        // Showing the entries clamps the sliders but not the texts: the second slider stands at
        // 255 while the entry still says 300. Loaded numbers out of range therefore stay as they
        // are until the user moves a slider.
        QCOMPARE(Entries(w->lbNivoiOsjetljivosti)[1], "<90><300>");
        QCOMPARE(w->lblNivoOsjetljivostiPrag1->text(), "90/255");
        QCOMPARE(w->lblNivoOsjetljivostiPrag2->text(), "255/255");
        QCOMPARE(w->lblFiltriranjePrag4->text(), "16/16");
        QCOMPARE(w->lbNivoiFiltriranja->item(0)->text(), "<80><75><8><20>");  // nothing rewritten
        QCOMPARE(w->lblPPCPrag->text(), "150/255");
        QCOMPARE(w->lblPPCvrijeme->text(), "Duration = 0:32:56");
        QCOMPARE(w->lblIzborOsjetljivost->text(), "Sensitivity 2");  // headings stay

        // One step of one slider writes the loaded value of the other, not a stale position.
        QTest::keyClick(w->tbNivoOsjetljivostiPrag1, Qt::Key_Right);
        // The step takes the first slider from 90 to 91, and the entry is written from both
        // positions, so the loaded 300 becomes 255 at this moment. In the filter entry below, 80
        // becomes 79 and the loaded 20 becomes 16 in the same way.
        QCOMPARE(w->lbNivoiOsjetljivosti->item(1)->text(), "<91><255>");
        QTest::keyClick(w->tbFiltriranjePrag1, Qt::Key_Left);
        QCOMPARE(w->lbNivoiFiltriranja->item(0)->text(), "<79><75><8><16>");
    }

    void aLevelListNeverLosesItsSelection() {
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        QListWidget* list = w->lbNivoiOsjetljivosti;
        ClickRow(list, 2);
        // In Qt's single selection mode a Ctrl+click on the selected row deselects it, and
        // Ctrl+Space does the same from the keyboard. With no row selected, the user could not see
        // which entry the sliders write.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(2)).center());
        QCOMPARE(list->selectedItems().size(), qsizetype(1));
        QCOMPARE(list->selectedItems().first(), list->currentItem());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(list->selectedItems().size(), qsizetype(1));
        QCOMPARE(list->currentRow(), 2);
        // The write must still reach row 2 after both attempts: its first number goes from 100 to
        // 101.
        QTest::keyClick(w->tbNivoOsjetljivostiPrag1, Qt::Key_Right);
        QCOMPARE(list->item(2)->text(), "<101><64>");
    }

    // A level list shows the entry the sliders write as plainly without the keyboard focus as
    // with it, also where the system's own inactive highlight is the window's grey (Windows).
    void theSelectedLevelShowsWithoutTheFocus() {
        const QPalette before = qApp->palette();
        // The palette belongs to the whole application, and a failed QVERIFY or QCOMPARE returns
        // from the function at once. The guard restores it on that path too, so later tests do not
        // inherit the grey highlight.
        const auto restore = qScopeGuard([&] { qApp->setPalette(before); });
        QPalette greyWhenInactive = before;
        greyWhenInactive.setColor(QPalette::Inactive, QPalette::Highlight, before.color(QPalette::Inactive, QPalette::Window));
        greyWhenInactive.setColor(QPalette::Inactive, QPalette::HighlightedText,
                                  before.color(QPalette::Inactive, QPalette::WindowText));
        qApp->setPalette(greyWhenInactive);
        // Runs after the grey palette is in place and before the window is built, so the window is
        // made under the look that results from such a system palette.
        ApplyWindowLook(*qApp);
        auto w = ShownWindow();
        w->PageControl1->setEnabled(true);
        const std::pair<QWidget*, QListWidget*> pages[] = {{w->TabSheet1, w->lbNivoiOsjetljivosti},
                                                           {w->TabSheet2, w->lbNivoiFiltriranja},
                                                           {w->TabSheet3, w->lbNivoiPPCa}};
        for (const auto& [page, list] : pages) {
            w->PageControl1->setCurrentWidget(page);
            // A precondition for the pixel check: with the focus in the list, the row would be
            // drawn in its active colours anyway and the comparison would prove nothing.
            QVERIFY(!list->hasFocus());
            const QPalette& colours = list->palette();
            const QRect row = list->visualItemRect(list->currentItem());
            const QImage shown = list->viewport()->grab().toImage();
            // The pixel is taken near the right end of the row at half its height, where a short
            // entry such as <200><150> has no letters, so it shows the background. Its inactive
            // state must look like the active one, and the text colour is compared through the
            // palette.
            QCOMPARE(shown.pixelColor(row.right() - 2, row.center().y()), colours.color(QPalette::Active, QPalette::Highlight));
            QCOMPARE(colours.color(QPalette::Inactive, QPalette::HighlightedText),
                     colours.color(QPalette::Active, QPalette::HighlightedText));
        }
    }

    void upDownStepsTheComPortNumber() {
        auto w = ShownWindow();
        auto* up = w->udCOMPORT->findChild<QToolButton*>("up");
        auto* down = w->udCOMPORT->findChild<QToolButton*>("down");
        // From 6 the button gives 7, and two Down keys in the box give 5. The steps stop at 100
        // and at 0, leaving the text as it is.
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(w->txtCOMPORT->text(), "7");
        QTest::keyClick(w->txtCOMPORT, Qt::Key_Down);
        QTest::keyClick(w->txtCOMPORT, Qt::Key_Down);
        QCOMPARE(w->txtCOMPORT->text(), "5");
        w->txtCOMPORT->setText("100");
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(w->txtCOMPORT->text(), "100");
        w->txtCOMPORT->setText("0");
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(w->txtCOMPORT->text(), "0");
        w->txtCOMPORT->setText("42");
        QTest::keyClick(w->txtCOMPORT, Qt::Key_Up);
        QCOMPARE(w->txtCOMPORT->text(), "43");
        QTest::keyClick(w->udCOMPORT, Qt::Key_Up);  // the arrows themselves, reached by Tab
        QCOMPARE(w->txtCOMPORT->text(), "44");
        QTest::keyClick(w->txtCOMPORT, Qt::Key_Down);
        // The last Down brought 44 back to 43, and for that number the tool tip names
        // /dev/ttyUSB10. A text that is a path is shown as that path.
        QVERIFY(w->PortToolTipText().contains("/dev/ttyUSB10"));
        w->txtCOMPORT->setText("/dev/serial/by-id/usb-adapter");
        QVERIFY(w->PortToolTipText().contains("/dev/serial/by-id/usb-adapter"));
    }

    // The Connect button takes no focus; Enter in the port box presses it.
    void enterInThePortBoxConnects() {
        WindowOnDetector rig;
        auto& [sim, answerer, w] = rig;
        // The reset has to be arranged before Enter is pressed, because the key click returns only
        // when the whole exchange is over. When the box asking for a reset appears, the simulator
        // is told to reset 30 ms later, as a user would after pressing OK.
        answerer.onBox = [&](const ShownBox& box) {
            if (IsResetRequest(box)) sim.ResetAfter(30ms);
        };
        w->txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
        QCOMPARE(QApplication::focusWidget(), w->txtCOMPORT);
        QTest::keyClick(w->txtCOMPORT, Qt::Key_Return);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(answerer.boxes.size(), size_t(2));
        QCOMPARE(w->btnConnDisconn->focusPolicy(), Qt::NoFocus);
    }

    // After Connect the first page's list has the keyboard; the port connected to is proposed by
    // the next window; Ctrl+Shift+D disconnects, as the button's tool tip says; a failed Load
    // leaves the bar empty.
    void whatConnectLeavesAndDisconnectFromTheKeyboard() {
        // Removes a port stored by an earlier test; otherwise the checks on the proposed port
        // would depend on the order of the tests.
        settings_.Clear();
        {
            DetectorSimOptions options;
            options.ignoredCommands = "R";  // Load gets no answer
            WindowOnDetector rig(options);
            auto& [sim, answerer, w] = rig;
            // Starts from the third page so that the move to the first page after Connect can be
            // seen.
            w->PageControl1->setCurrentWidget(w->TabSheet3);
            QApplication::setActiveWindow(w.get());
            rig.Connect();
            QCOMPARE(State(*w), Connected);
            QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(w->lbNivoiOsjetljivosti));
            QVERIFY2(w->btnConnDisconn->toolTip().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D).toString(QKeySequence::NativeText)),
                     qPrintable(w->btnConnDisconn->toolTip()));
            // A Load the detector leaves unanswered: the bar empty, as for a failed Connect.
            QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
            QCOMPARE(State(*w), Connected);
            QCOMPARE(w->ProgressBar->value(), 0);
            // A window's shortcut works only while that window is active, and a box opened since
            // the first activation would have taken that away.
            QApplication::setActiveWindow(w.get());
            QTest::keyClick(w.get(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(State(*w), Disconnected);
            QCOMPARE(w->comHandle(), InvalidCommHandle);
        }
        auto next = ShownWindow();
        // The first rig ended with its block, so the path can have come only from the stored
        // settings. The simulator's path differs from run to run, and its leading slash is enough
        // to tell it from the default number 6.
        QVERIFY2(next->txtCOMPORT->text().startsWith(QLatin1Char('/')), qPrintable(next->txtCOMPORT->text()));
        settings_.Clear();
        QCOMPARE(ShownWindow()->txtCOMPORT->text(), "6");  // the specified port when none connected yet
    }

    // The caption names the file opened or saved, marked while its edits are neither saved nor
    // programmed; with no file, it is the program's own.
    void theCaptionNamesTheOpenFileAndMarksEdits() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("site.loopset"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(FormatConfiguration(FactoryImage(), "")));
        // Closing flushes the text to disk; without it the window could read an empty or partial
        // file.
        file.close();
        auto w = ShownWindow();
        const QString own = w->windowTitle();
        QCOMPARE(own, QStringLiteral("Loopset v1.0  - www.example.com"));
        QVERIFY(w->OpenConfigurationFile(path));
        // windowTitle() returns the [*] placeholder as it stands. Qt draws an asterisk there while
        // the window is marked as modified, so the mark itself is checked through
        // isWindowModified().
        QCOMPARE(w->windowTitle(), QString::fromUtf8("site.loopset[*] \u2013 ") + own);
        QVERIFY(!w->isWindowModified());
        // The pages take input here without being enabled by hand: an opened file can be edited
        // with no detector connected. The second PPC entry is <150>, so End makes a real change,
        // to 255.
        ClickRow(w->lbNivoiPPCa, 1);
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        QVERIFY(w->isWindowModified());
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_Home);
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        QVERIFY(w->SaveConfigurationTo(folder.filePath(QStringLiteral("other.loopset"))));
        QCOMPARE(w->windowTitle(), QString::fromUtf8("other.loopset[*] \u2013 ") + own);
        QVERIFY2(!w->isWindowModified(), "saved");
    }

    void connectLoadProgramDisconnectExit() {
        std::string image = FactoryImage();
        image[0] = 3;
        // Byte 0 is the active level, and bytes 17 and 18 are the two numbers of the first
        // sensitivity entry. Eight entries of two bytes fill 17 to 32, which puts the first PPC
        // value at 33, the byte a later test sets.
        image[17] = 111;
        DetectorSimOptions options;
        options.image = image;
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        QCOMPARE(State(*w), Connected);
        QCOMPARE(answerer.boxes.size(), size_t(2));
        // The box asking for the reset is titled "Konekcija" in the English edition as well; the
        // message table further down expects the same.
        QCOMPARE(answerer.boxes[0].title, "Konekcija");
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Information);
        QCOMPARE(answerer.boxes[1].text, "Connection success !");
        QCOMPARE(answerer.boxes[1].title, "Connection");
        QCOMPARE(BarColourOf(w->ProgressBar), QColor(0, 128, 0));
        QCOMPARE(w->ProgressBar->value(), 0);

        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(0)->text(), "<111><150>");
        QCOMPARE(w->cbOsjetljivost->currentText(), "3");
        QCOMPARE(w->lblNivoOsjetljivostiPrag1->text(), "111/255");  // the sliders follow the Load
        // The bar ends at the number of bytes in the image: 1 active level, 4 filter entries of 4,
        // 8 sensitivity entries of 2 and 3 PPC values make 36.
        QCOMPARE(w->ProgressBar->value(), 36);

        w->PageControl1->setCurrentWidget(w->TabSheet1);
        QTest::keyClick(w->tbNivoOsjetljivostiPrag2, Qt::Key_Home);
        QCOMPARE(w->lbNivoiOsjetljivosti->item(0)->text(), "<111><1>");
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        std::string expected = image;
        // Only the slider moved to its minimum may differ: byte 18 goes from 150 to 1, while the 3
        // and the 111 come back as they were loaded. Comparing the whole image also shows that no
        // other entry was touched.
        expected[18] = 1;
        // Polled for a while instead of compared once, since the simulator's copy need not be up
        // to date at the instant the click returns.
        QTRY_COMPARE(sim.Image(), expected);
        // The read-back found what was sent, and a box says so, titled as the button.
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].title, w->btnSnimi->text().remove('&'));
        QCOMPARE(answerer.boxes[2].text, "Programmed and verified: the detector holds the new configuration.");
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Information);

        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
        QCOMPARE(w->comHandle(), InvalidCommHandle);
        QCOMPARE(answerer.boxes.size(), size_t(3));  // disconnecting says nothing

        QTest::mouseClick(w->btnClose, Qt::LeftButton);
        QVERIFY(!w->isVisible());
    }

    void aLineLostDuringProgramShowsOneBoxAndDisconnects() {
        DetectorSimOptions options;
        options.hangup = DetectorSimOptions::Hangup::DuringProgramImage;
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        QCOMPARE(State(*w), Connected);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);  // levels from the detector: Program asks nothing
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Disconnected);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        // This box carries the window's caption as its title, unlike the boxes of ShowMessage with
        // their own titles. Only the start of the text is compared, because what follows the
        // bracket is the system's wording for error 5.
        QCOMPARE(answerer.boxes[2].title, w->windowTitle());
        QVERIFY2(answerer.boxes[2].text.startsWith("error writing to serial port: 5 ("),
                 qPrintable(answerer.boxes[2].text));
        // The line drops after 18 of the 36 image bytes, so the failure falls in the middle of the
        // transfer and not before its first byte.
        QCOMPARE(sim.ImageBytesReceived().size(), size_t(18));
    }

    void anActiveLevelOutsideTheBoxGoesBackUntilOneIsPicked() {
        std::string image = FactoryImage();
        image[0] = 12;
        DetectorSimOptions options;
        options.image = image;
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The box has no choice for 12, so it shows none. Programming then has to send the loaded
        // 12 back; taking the number from the empty box would lose the detector's setting.
        QCOMPARE(w->cbOsjetljivost->currentIndex(), -1);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        // The cast makes a failed comparison print numbers instead of control characters.
        QTRY_COMPARE(int(sim.Image()[0]), 12);

        w->cbOsjetljivost->setFocus();
        QTest::keyClick(w->cbOsjetljivost, Qt::Key_Home);  // the user picks "1"
        QCOMPARE(w->cbOsjetljivost->currentText(), "1");
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QTRY_COMPARE(int(sim.Image()[0]), 1);
    }

    void everyMessageInBothEditions_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<ExchangeMessage>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QMessageBox::Icon>("icon");
        const auto stop = QMessageBox::Critical;
        const auto info = QMessageBox::Information;
        // One row holds the words of both editions, so a new message cannot be given to one and
        // forgotten in the other. The loop below makes two test rows from each, 12 from these six.
        const struct {
            ExchangeMessage message;
            const char *name, *enTitle, *enText, *localTitle, *localText;
            QMessageBox::Icon icon;
        } rows[] = {
            {ExchangeMessage::OpenFailed, "open failed", "Parameters",
             "I can not open COM port! Check parameters.", "Parametri",
             "Ne mogu da otvorim COM port! Provjerite parametre.", stop},
            {ExchangeMessage::ResetRequest, "reset request", "Konekcija",
             "Press OK button, and then RESET button on the device.", "Konekcija",
             "Pritisnite OK dugme, pa onda RESET dugme na uređaju.", info},
            {ExchangeMessage::NoAnswer, "no answer", "Error",
             "Device did not respond correctly. Try again.", "Greška",
             "Uređaj nije odgovorio sa ispravnim rezultatom. Pokušajte ponovo.", stop},
            {ExchangeMessage::SendDataFailed, "S not written", "Error",
             "Error during sending data on COM port.", "Greška",
             "Greška prilikom slanja komande na COM port.", stop},
            {ExchangeMessage::SendCommandFailed, "R or P not written", "Error",
             "Error while sending command to COM port.", "Greška",
             "Greška prilikom slanja komande na COM port.", stop},
            {ExchangeMessage::ConnectionSuccess, "connected", "Connection", "Connection success !",
             "Konekcija", "Konekcija na uređaj uspješna !", info},
        };
        for (const auto& row : rows) {
            QTest::addRow("English, %s", row.name)
                << Edition::English << row.message << QString(row.enTitle) << QString(row.enText) << row.icon;
            QTest::addRow("local, %s", row.name)
                << Edition::Local << row.message << QString::fromUtf8(row.localTitle)
                << QString::fromUtf8(row.localText) << row.icon;
        }
    }
    void everyMessageInBothEditions() {
        QFETCH(Edition, edition);
        QFETCH(ExchangeMessage, message);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QMessageBox::Icon, icon);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        // The answerer must exist before ShowMessage is called: with nobody to press its button,
        // the box would hold up the test.
        BoxAnswerer answerer;
        w->ShowMessage(message);
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].title, title);
        QCOMPARE(answerer.boxes[0].text, text);
        QCOMPARE(answerer.boxes[0].icon, icon);
    }

    // Each message has words of its own, except that the local edition has one wording for a
    // failed "S", "R" or "P".
    void whichMessagesShareTheirWords_data() {
        QTest::addColumn<Edition>("edition");
        QTest::newRow("English") << Edition::English;
        QTest::newRow("local") << Edition::Local;
    }
    void whichMessagesShareTheirWords() {
        QFETCH(Edition, edition);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        BoxAnswerer answerer;
        const ExchangeMessage messages[] = {ExchangeMessage::OpenFailed,     ExchangeMessage::ResetRequest,
                                            ExchangeMessage::NoAnswer,       ExchangeMessage::SendDataFailed,
                                            ExchangeMessage::SendCommandFailed, ExchangeMessage::ConnectionSuccess};
        for (const ExchangeMessage message : messages) w->ShowMessage(message);
        // Box number n belongs to message number n, and the loops below index both lists alike. A
        // missing box has to stop the test here, before an index runs past the end.
        QCOMPARE(answerer.boxes.size(), std::size(messages));
        for (std::size_t a = 0; a < std::size(messages); ++a) {
            for (std::size_t b = a + 1; b < std::size(messages); ++b) {
                // Compares each pair once, 15 pairs for six messages, always with the earlier one
                // as a. The condition therefore relies on SendDataFailed standing before
                // SendCommandFailed in the array; with the two swapped, the shared wording would
                // be reported as a failure.
                const bool oneWording = edition == Edition::Local && messages[a] == ExchangeMessage::SendDataFailed &&
                                        messages[b] == ExchangeMessage::SendCommandFailed;
                QVERIFY2((answerer.boxes[a].text == answerer.boxes[b].text) == oneWording,
                         qPrintable(answerer.boxes[a].text + " / " + answerer.boxes[b].text));
            }
        }
    }

    void localEditionCaptionsAndAccelerators() {
        const EditionTexts texts(Edition::Local);
        auto w = ShownWindow(Edition::Local);
        QCOMPARE(w->btnConnDisconn->text(), "Konektuj se");
        QCOMPARE(w->btnUcitaj->text(), QString::fromUtf8("&Učitaj"));
        QCOMPARE(w->btnSnimi->text(), "&Programiraj");
        QCOMPARE(w->btnClose->text(), "&Izlaz");
        QCOMPARE(w->Label9->text(), QString::fromUtf8("Podešena osjetljivost na uređaju:"));
        // The first 16 characters are the part before the address, counting both spaces after the
        // version and the one after the dash.
        QCOMPARE(w->windowTitle().left(16), "Loopset v1.0  - ");
        w->PageControl1->setEnabled(true);
        ClickRow(w->lbNivoiOsjetljivosti, 2);
        QCOMPARE(w->lblIzborOsjetljivost->text(), "Osjetljivost 3");
        w->PageControl1->setCurrentWidget(w->TabSheet2);
        ClickRow(w->lbNivoiFiltriranja, 1);
        QCOMPARE(w->lblIzborFiltriranje->text(), "Filter 2");
        // Sets the caption directly, so the other wording can be checked without connecting.
        w->SetConnectCaption(ConnectCaption::Disconnect);
        QCOMPARE(w->btnConnDisconn->text(), "Diskonektuj se");
        QVERIFY(w->Label1->width() <= w->Panel1->width() - 8);
    }

    // Labels take the width of their words; none may run into the box or value beside it.
    void noTextRunsIntoItsNeighbour_data() {
        QTest::addColumn<Edition>("edition");
        QTest::newRow("English") << Edition::English;
        QTest::newRow("local") << Edition::Local;
    }
    void noTextRunsIntoItsNeighbour() {
        QFETCH(Edition, edition);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        const auto textRight = [](const QLabel* label) {
            return label->x() + label->fontMetrics().horizontalAdvance(label->text());
        };
        // Value labels are right-aligned: their text starts at the right of their box.
        const auto valueLeft = [](const QLabel* value) {
            // Measures the widest value, 255/255, and not the one now shown, so the room is enough
            // wherever the slider stands. Both ends are in the parent's coordinates, so a label
            // and its value must share the same parent for the comparison to hold.
            return value->geometry().right() - value->fontMetrics().horizontalAdvance("255/255");
        };
        QVERIFY(w->Label9->geometry().right() < w->cbOsjetljivost->x());
        const std::pair<QLabel*, QLabel*> rows[] = {
            {w->Label5, w->lblNivoOsjetljivostiPrag1}, {w->Label2, w->lblNivoOsjetljivostiPrag2},
            {w->Label4, w->lblFiltriranjePrag1},       {w->Label6, w->lblFiltriranjePrag2},
            {w->Label7, w->lblFiltriranjePrag3},       {w->Label8, w->lblFiltriranjePrag4},
            {w->Label3, w->lblPPCPrag},
        };
        for (const auto& [label, value] : rows)
            QVERIFY2(textRight(label) < valueLeft(value), qPrintable(label->objectName()));
        // Also covers labels outside the pairs above: a text wider than its label would be cut
        // off. Empty labels pass.
        for (QLabel* label : w->findChildren<QLabel*>())
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width() ||
                         label->text().isEmpty(),
                     qPrintable(label->objectName() + ": " + label->text()));
    }

    void aPortThatOpensNothingLeavesTheBarAlone() {
        auto w = ShownWindow();
        BoxAnswerer answerer;
        // Gives the bar a colour of its own beforehand. A failed exchange turns it red, so finding
        // it still green shows that the attempt ended before the bar was touched.
        w->SetProgressColour(ConnectedColour);
        w->txtCOMPORT->setText(" 6");
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(1));  // the serial unit's own box stays quiet
        QCOMPARE(answerer.boxes[0].text, "I can not open COM port! Check parameters.");
        QCOMPARE(answerer.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(State(*w), Disconnected);
        QCOMPARE(BarColourOf(w->ProgressBar), QColor(0, 128, 0));
    }

    void aSilentDeviceLeavesTheBarRedAndTheWindowDisconnected() {
        DetectorSimOptions options;
        options.silent = true;
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        QCOMPARE(answerer.boxes.size(), size_t(2));
        // The second box is the one for no answer; the first asked for the reset as usual.
        QCOMPARE(answerer.boxes[1].text, "Device did not respond correctly. Try again.");
        QCOMPARE(BarColourOf(w->ProgressBar), QColor(255, 0, 0));
        QCOMPARE(w->ProgressBar->value(), 0);
        QCOMPARE(State(*w), Disconnected);
    }

    void theWindowAnswersWhileAnExchangeWaits() {
        DetectorSimOptions options;
        options.ignoredCommands = "R";
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        QCOMPARE(State(*w), Connected);

        // Disconnect pressed while Load waits stops the Load at once.
        QString stateDuringLoad;
        // The timer is set before the Load is clicked, because that click does not return until
        // the Load has ended. The lambda runs inside the event loop that the window keeps going
        // while it waits, and after 100 ms the Load is well under way.
        QTimer::singleShot(100, w.get(), [&] {
            stateDuringLoad = State(*w);
            QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QVERIFY(clock.elapsed() < 3000);  // the Load alone would wait 5 s
        // While the Load waits, Load and Program are switched off, so no second exchange can start
        // on the same line, but Disconnect and Exit stay usable.
        QCOMPARE(stateDuringLoad, "Disconnect 1 com:0/0 pages:1 load:0 program:0 exit:1");
        QCOMPARE(State(*w), Disconnected);
    }

    void exitDuringLoadClosesWhenTheLoadHasStopped() {
        DetectorSimOptions options;
        options.ignoredCommands = "R";
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        bool visibleAfterExit = false;
        QTimer::singleShot(100, w.get(), [&] {
            QTest::mouseClick(w->btnClose, Qt::LeftButton);
            // The window must still be visible right after the click: Exit first stops the Load
            // and the window closes once it has unwound, with the port closed as well.
            visibleAfterExit = w->isVisible();
        });
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QVERIFY(clock.elapsed() < 3000);  // the Load alone would wait 5 s
        QVERIFY(visibleAfterExit);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->comHandle(), InvalidCommHandle);
    }

    void closeBoxDuringLoadClosesWhenTheLoadHasFinished() {
        DetectorSimOptions options;
        // The 300 ms pause also outlasts the 100 ms timer, so the close request is sure to arrive
        // while the Load is still running.
        options.splitPauseMilliseconds = 300;  // the closing prompt comes late
        std::string image = FactoryImage();
        image[33] = 99;
        options.image = image;
        WindowOnDetector rig(options);
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        bool visibleAfterClose = false;
        QTimer::singleShot(100, w.get(), [&] {
            w->close();
            visibleAfterClose = w->isVisible();
        });
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QVERIFY(visibleAfterClose);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->lbNivoiPPCa->item(0)->text(), "<99>");  // the Load ran to its end
        // This is where the close box differs from Exit: the Load is not cut short, its 99 reaches
        // the list, and the port is still open after the window has gone.
        QVERIFY2(w->comHandle() != InvalidCommHandle, "the close box does not disconnect");
    }

    void anEscapedExceptionShowsTheErrorBoxAndTheProgramGoesOn() {
        WindowOnDetector rig;
        rig.Connect();
        auto& [sim, answerer, w] = rig;
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        // The entry is spoilt after the Load, so that Program gets levels from the detector and
        // asks nothing, and the only new box is the one for the error.
        w->lbNivoiOsjetljivosti->item(4)->setText("<abc>");
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(3));
        QCOMPARE(answerer.boxes[2].title, QCoreApplication::applicationName());
        QCOMPARE(answerer.boxes[2].text, "'abc' is not a valid integer value.");
        QCOMPARE(answerer.boxes[2].icon, QMessageBox::Critical);
        QCOMPARE(State(*w), Connected);
        // The running mark must be cleared when an exception leaves the exchange as well; left
        // set, it would make the window treat the Program as still going on.
        QVERIFY(!w->exchangeRunning());
        // All entries are converted before the command goes out. A bad one, here the fifth, thus
        // leaves the detector untouched instead of half programmed.
        QVERIFY2(sim.CommandsReceived().find('P') == std::string::npos, "nothing was sent");
    }

    void applicationTitleAndErrorTexts() {
        // The title is the file name up to its first dot, with the first letter kept and the rest
        // in lower case: LOOPSET.tool.exe gives Loopset, and mIXED.Name.exe gives mixed.
        QCOMPARE(ApplicationTitleFor("/opt/loopset/config"), "config");
        QCOMPARE(ApplicationTitleFor("/opt/loopset/Config.bin"), "Config");
        QCOMPARE(ApplicationTitleFor("/opt/LOOPSET.tool.exe"), "Loopset");
        QCOMPARE(ApplicationTitleFor("/x/mIXED.Name.exe"), "mixed");
        // A full stop is added after a letter or a slash, but not after a full stop, an
        // exclamation mark or a space. These results fit a comparison of the last character with
        // '.': the slash is the next code after it, the space and '!' come before it. Empty text
        // stays empty.
        QCOMPARE(ExceptionBoxText("Bad value"), "Bad value.");
        QCOMPARE(ExceptionBoxText("Done."), "Done.");
        QCOMPARE(ExceptionBoxText("Stop!"), "Stop!");
        QCOMPARE(ExceptionBoxText("list, "), "list, ");
        QCOMPARE(ExceptionBoxText("path/"), "path/.");
        QCOMPARE(ExceptionBoxText(""), "");
    }
};

// The application object must exist before any widget, and the look is applied before the first
// test builds a window. qExec returns the number of failed tests, so the exit code is 0 when all
// have passed.
int main(int argc, char** argv) {
    ConfiguratorApplication application(argc, argv);
    ApplyWindowLook(application);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
