// The practice detector in the real window, on Linux and as a Windows program under Wine (it
// needs no pseudo-terminal): chosen from the port menu or the command line, through Connect,
// Load, Program and the read-back, each fault the pages' menu can tell it to make with the box
// a real line would show, a file programmed into it, and its records marked and left out of the
// History box until asked.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLineParser>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>

#include "command_line.h"
#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "history_dialog.h"
#include "history_folder.h"
#include "look.h"
#include "practice_menu.h"
#include "practice_port.h"
#include "window_history.h"
#include "window_support.h"

namespace {

std::string ImageWith(std::size_t offset, int value) {
    std::string image = FactoryImage();
    image[offset] = static_cast<char>(value);
    return image;
}

PracticeDetector& Practice() { return PracticeDetector::Shared(); }

// The entries of a menu, separators as "-".
QStringList Entries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Turns a fault on as a technician does: through the pages' menu's entry.
void ChooseFault(QWidget* window, const QString& entry) {
    std::unique_ptr<QMenu> menu(CreatePracticeMenu(Practice(), window));
    for (QAction* action : menu->actions())
        if (action->text() == entry) return action->trigger();
    QFAIL(qPrintable("no entry " + entry + " in " + Entries(*menu).join(QLatin1Char('|'))));
}

// Right-clicks the pages and hands the menu that comes up to `inspect`, then closes it.
void InspectPagesMenu(TfrmMain& w, const std::function<void(QMenu&)>& inspect) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen) return;
        seen = true;
        inspect(*menu);
        menu->close();
    });
    poll.start(10);
    const QPoint inPages = w.PageControl1->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inPages, w.mapToGlobal(inPages));
    QApplication::sendEvent(&w, &event);
    QVERIFY(seen);
}

}  // namespace

class PracticeWindowTest : public QObject {
    Q_OBJECT

private:
    OwnSettings settings_;
    QTemporaryDir folder_;
    // The office's folder, and the user's own, where the practice detector's records go.
    QString History() const { return folder_.filePath(QStringLiteral("kept")); }
    static QString PracticeFolder() { return QString::fromStdString(PracticeHistoryFolder()); }

    // Chooses "practice" and presses Connect; the practice detector resets by itself.
    static void Connect(TfrmMain& w) {
        w.txtCOMPORT->setText(QStringLiteral("practice"));
        QTest::mouseClick(w.btnConnDisconn, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void init() {
        settings_.Clear();
        qputenv(HistoryFolderVariable, History().toLocal8Bit());
        QDir(History()).removeRecursively();
        QDir(PracticeFolder()).removeRecursively();
        WindowHistory::SetReadBackWanted(true);
        Practice().SetFaults({});
        Practice().SetImage(FactoryImage());
    }

    void thePortMenuOffersItLast_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("word");  // in the box, besides "practice"
        QTest::newRow("English") << Edition::English << "Practice detector (built in)" << "practice";
        QTest::newRow("local") << Edition::Local << QString::fromUtf8("Detektor za vježbu (ugrađen)")
                               << QString::fromUtf8("vježba");
    }
    // The entry puts the edition's word in the box; "practice" works in every edition. Records
    // keep "practice", in their files and their names, whichever word was typed.
    void thePortMenuOffersItLast() {
        QFETCH(Edition, edition);
        QFETCH(QString, entry);
        QFETCH(QString, word);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        w->SetPortLister([] { return QList<DetectedPort>{}; });
        std::unique_ptr<QMenu> menu(w->CreatePortMenu());
        const QStringList entries = Entries(*menu);
        // Below the ports (none here), above the box's own edit actions.
        const int at = static_cast<int>(entries.indexOf(entry));
        QVERIFY2(at == 2 && entries.value(1) == "-" && entries.value(3) == "-", qPrintable(entries.join('|')));
        menu->actions().at(at)->trigger();
        QCOMPARE(w->txtCOMPORT->text(), word);
        // The tool tip names the practice detector, whichever way the text is written.
        const QString tip = w->PortToolTipText();
        QVERIFY2(!tip.contains(QStringLiteral("/dev/")) && !tip.contains(QStringLiteral("COM")), qPrintable(tip));
        for (const QString& text : {QStringLiteral(" Practice "), QStringLiteral("PRACTICE"), QStringLiteral("prac tice"),
                                    word.toUpper(), QLatin1Char(' ') + word + QLatin1Char(' ')}) {
            w->txtCOMPORT->setText(text);
            QCOMPARE(w->PortToolTipText(), tip);
        }
        w->txtCOMPORT->setText(QStringLiteral("practise"));
        QVERIFY(w->PortToolTipText() != tip);
        if (edition == Edition::English) {
            w->txtCOMPORT->setText(QString::fromUtf8("vježba"));
            QVERIFY2(w->PortToolTipText() != tip, "the local word is the local edition's");
        }

        w->txtCOMPORT->setText(word);
        BoxAnswerer answerer;
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QVERIFY2(w->btnUcitaj->isEnabled(), qPrintable(State(*w)));  // connected, in either edition's words
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        const auto kept = Kept(PracticeFolder());
        QCOMPARE(kept.size(), size_t(1));
        QCOMPARE(kept.front().port, std::string("practice"));
        QVERIFY(kept.front().practice);
        QVERIFY2(QRegularExpression("-loaded-practice-[a-z0-9]+\\.loopset$").match(QString::fromStdString(kept.front().fileName)).hasMatch(),
                 kept.front().fileName.c_str());
    }

    void connectLoadProgramAndReadBack() {
        const std::string held = ImageWith(17, 120);
        Practice().SetImage(held);
        BoxAnswerer answerer;
        auto w = ShownWindow();
        Connect(*w);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(w->txtCOMPORT->text(), "practice");  // never mistaken for a numbered port
        QCOMPARE(answerer.boxes.size(), size_t(2));
        QCOMPARE(answerer.boxes[1].text, "Connection success !");

        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(EncodeImage(w->Levels()), held);
        ClickRow(w->lbNivoiPPCa, 1);
        QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
        const std::string programmed = EncodeImage(w->Levels());
        QVERIFY(programmed != held);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        QCOMPARE(State(*w), Connected);
        QCOMPARE(answerer.boxes.size(), size_t(2));  // verified: nothing more to say
        QCOMPARE(Practice().Image(), programmed);

        // What it holds stays for the next connection of this run.
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        w->ShowLevels(PresetLevels());
        Connect(*w);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(EncodeImage(w->Levels()), programmed);

        QVERIFY2(Kept(History()).empty(), "nothing of practice in the office's folder");
        std::vector<std::string> events;
        for (const KeptConfiguration& kept : Kept(PracticeFolder())) {
            events.push_back(kept.event);
            QVERIFY(kept.practice);
            QCOMPARE(kept.port, std::string("practice"));
            if (kept.event != "edited, not programmed") QCOMPARE(kept.lead, std::string("\"PRAC:\""));
        }
        // The presets put back in the window were edits of the programmed levels: the second Load
        // keeps them before it replaces them.
        QCOMPARE(events, (std::vector<std::string>{"loaded", "edited, not programmed", "programmed, verified",
                                                   "before programming", "loaded"}));
    }

    void eachFaultShowsWhatARealLineShows_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("title");  // of the box the fault brings; "caption": the window's
        QTest::addColumn<QString>("text");   // its text, or how it starts
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("storesOneOff");  // it holds the programmed levels, one value one off
        const auto row = [](const char* name, const char* fault, const char* exchange, const char* title,
                            const char* text, QMessageBox::Icon icon, const QString& state, bool storesOneOff) {
            QTest::newRow(name) << QString(fault) << QString(exchange) << QString(title) << QString(text) << icon
                                << state << storesOneOff;
        };
        const char* noAnswer = "Device did not respond correctly. Try again.";
        row("no answer", "No &answer", "connect", "Error", noAnswer, QMessageBox::Critical, Disconnected, false);
        row("no answer to Load", "No &answer", "load", "Error", noAnswer, QMessageBox::Critical, Connected, false);
        row("reply cut short", "Reply &cut short", "load", "Error", noAnswer, QMessageBox::Critical, Connected, false);
        row("line lost", "&Line lost during Program", "program", "caption", "error writing to serial port: ",
            QMessageBox::NoIcon, Disconnected, false);
        row("read-back differs", "Read-back &differs", "program", "Error",
            "The detector holds other values than were programmed.", QMessageBox::Critical, Connected, true);
    }
    void eachFaultShowsWhatARealLineShows() {
        QFETCH(QString, fault);
        QFETCH(QString, exchange);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QMessageBox::Icon, icon);
        QFETCH(QString, state);
        QFETCH(bool, storesOneOff);
        BoxAnswerer answerer;
        auto w = ShownWindow();
        std::size_t boxesBefore = 1;  // the reset request
        if (exchange != QLatin1String("connect")) {
            Connect(*w);
            QCOMPARE(State(*w), Connected);
            QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
            ClickRow(w->lbNivoiPPCa, 1);
            QTest::keyClick(w->tbPPCPrag1, Qt::Key_End);
            boxesBefore = answerer.boxes.size();
        }
        const std::string before = Practice().Image();
        std::string oneOff = EncodeImage(w->Levels());
        oneOff[PracticeDetector::ImageByteReadBackDiffers] += 1;

        ChooseFault(w.get(), fault);
        if (exchange == QLatin1String("connect")) Connect(*w);
        if (exchange == QLatin1String("load")) QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        if (exchange == QLatin1String("program")) QTest::mouseClick(w->btnSnimi, Qt::LeftButton);

        QCOMPARE(answerer.boxes.size(), boxesBefore + 1);  // one box for the fault, as on a real line
        const ShownBox& box = answerer.boxes.back();
        QCOMPARE(box.title, title == QLatin1String("caption") ? w->windowTitle() : title);
        QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
        QCOMPARE(box.icon, icon);
        QCOMPARE(State(*w), state);
        QCOMPARE(Practice().Image(), storesOneOff ? oneOff : before);
    }

    void aFileFromARealDetectorIsProgrammedIntoIt() {
        // A record a real detector left, opened while disconnected and programmed into practice.
        QTemporaryDir files;
        HistoryRecord real = RecordOf(HistoryEvent::Loaded, ImageWith(33, 77), "CFG: ");
        real.port = "COM33";
        real.device = "/dev/ttyUSB0";
        const QString path = files.filePath(QStringLiteral("junction.loopset"));
        std::string error;
        QVERIFY(WriteConfigurationFile(path.toStdString(), HistoryFileText(real, "test"), error));
        BoxAnswerer answerer;
        auto w = ShownWindow();
        QVERIFY(w->OpenConfigurationFile(path));
        Connect(*w);
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);  // an opened file: no question
        QCOMPARE(answerer.boxes.size(), size_t(2));
        QCOMPARE(Practice().Image(), ImageWith(33, 77));
        const auto kept = Kept(PracticeFolder());
        QVERIFY(!kept.empty());
        QCOMPARE(kept.front().event, std::string("programmed, verified"));
        QVERIFY(kept.front().practice);
    }

    // Each entry of the pages' menu and of its practice faults can be chosen by a letter of its
    // own (its "&"), in both editions.
    void thePagesMenusEntriesHaveAccessKeys_data() {
        QTest::addColumn<Edition>("edition");
        QTest::newRow("English") << Edition::English;
        QTest::newRow("local") << Edition::Local;
    }
    void thePagesMenusEntriesHaveAccessKeys() {
        QFETCH(Edition, edition);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        w->txtCOMPORT->setText(QStringLiteral("practice"));
        const auto expectKeys = [](const QMenu& menu) {
            QSet<QChar> keys;
            for (const QAction* action : menu.actions()) {
                if (action->isSeparator()) continue;
                const QString text = QString(action->text()).remove(QStringLiteral("&&"));
                QCOMPARE(text.count(QLatin1Char('&')), 1);
                const QChar key = text.at(text.indexOf(QLatin1Char('&')) + 1).toCaseFolded();
                QVERIFY2(!keys.contains(key), qPrintable(action->text()));
                keys.insert(key);
            }
            QVERIFY(keys.size() >= 4);
        };
        bool sawFaults = false;
        InspectPagesMenu(*w, [&](QMenu& menu) {
            expectKeys(menu);
            for (const QAction* action : menu.actions())
                if (action->menu()) {
                    expectKeys(*action->menu());
                    sawFaults = true;
                }
        });
        QVERIFY(sawFaults);
    }

    // Tab reaches every control that takes the focus, and each shows that it has it: it looks
    // otherwise with the focus than once the focus has gone on (in the style of the system it
    // runs on), not connected (the port box) and connected (the pages).
    void everyFocusStopShowsTheFocus_data() {
        QTest::addColumn<bool>("windowLook");
        QTest::newRow("the system's style") << false;  // under Wine: Windows' own
        QTest::newRow("the window's look") << true;   // as the programs draw it
    }
    void everyFocusStopShowsTheFocus() {
        QFETCH(bool, windowLook);
        const QString systemStyle = QApplication::style()->name();
        const QFont systemFont = QApplication::font();
        if (windowLook) ApplyWindowLook(*qApp);
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(systemStyle);
            QApplication::setFont(systemFont);
        });
        qInfo("style: %s", qPrintable(QApplication::style()->name()));
        BoxAnswerer answerer;
        auto w = ShownWindow();
        const auto tabThrough = [&w](QStringList& reached, QStringList& unseen) {
            QApplication::setActiveWindow(w.get());
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            QWidget* previous = nullptr;
            QImage previousFocused;
            for (int step = 0; step < 40; ++step) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Tab);
                QWidget* now = QApplication::focusWidget();
                QVERIFY(now);
                if (previous && previous != now && previousFocused == previous->grab().toImage())
                    unseen << previous->objectName();
                if (reached.contains(now->objectName())) break;
                reached << now->objectName();
                previous = now;
                previousFocused = now->grab().toImage();
            }
        };
        QStringList reached, unseen;
        tabThrough(reached, unseen);
        for (const char* name : {"txtCOMPORT", "udCOMPORT", "btnClose"})
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(reached.join(QLatin1Char(' '))));
        Connect(*w);
        QVERIFY(w->btnUcitaj->isEnabled());
        for (int page = 0; page < w->PageControl1->count(); ++page) {
            w->PageControl1->setCurrentIndex(page);
            QStringList onPage;
            tabThrough(onPage, unseen);
            reached << onPage;
        }
        for (const char* name : {"lbNivoiOsjetljivosti", "tbNivoOsjetljivostiPrag1", "cbOsjetljivost", "lbNivoiFiltriranja",
                                 "tbFiltriranjePrag4", "lbNivoiPPCa", "tbPPCPrag1", "btnUcitaj", "btnSnimi", "btnClose",
                                 "qt_tabwidget_tabbar"})
            QVERIFY2(reached.contains(QLatin1String(name)), qPrintable(name + (": " + reached.join(QLatin1Char(' ')))));
        unseen.removeDuplicates();
        QVERIFY2(unseen.isEmpty(), qPrintable("no focus shown on " + unseen.join(QStringLiteral(", "))));
    }

    void thePagesMenuOffersTheFaultsForThePracticeDetectorOnly() {
        auto w = ShownWindow();
        InspectPagesMenu(*w, [](QMenu& menu) {
            QVERIFY2(!Entries(menu).contains("Practice detector &faults"), qPrintable(Entries(menu).join('|')));
        });
        w->txtCOMPORT->setText(QStringLiteral("Practice"));
        InspectPagesMenu(*w, [](QMenu& menu) {
            QAction* faults = nullptr;
            for (QAction* action : menu.actions())
                if (action->text() == QLatin1String("Practice detector &faults")) faults = action;
            QVERIFY(faults && faults->menu());
            QCOMPARE(Entries(*faults->menu()), QStringList({"No &answer", "Reply &cut short", "&Line lost during Program",
                                                            "Read-back &differs"}));
            faults->menu()->actions().at(1)->trigger();
        });
        QVERIFY(Practice().Faults().replyCutShort);
        // The menu shows what is chosen; unchecking takes it back.
        std::unique_ptr<QMenu> menu(CreatePracticeMenu(Practice(), w.get()));
        QVERIFY(menu->actions().at(1)->isChecked());
        QVERIFY(!menu->actions().at(0)->isChecked());
        menu->actions().at(1)->trigger();
        QVERIFY(!Practice().Faults().replyCutShort);
    }

    void theHistoryBoxLeavesPracticeOutUntilAsked() {
        for (const bool practice : {false, true}) {
            HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), practice ? "PRAC:" : "CFG: ");
            record.port = practice ? "practice" : "COM33";
            record.practice = practice;
            std::string error;
            QVERIFY(ConfigurationHistory(FolderForRecord(practice, History().toStdString()), "test").Keep(record, error));
        }
        HistoryDialogHooks hooks;
        hooks.windowImage = [] { return FactoryImage(); };
        hooks.openImage = [](const std::string&) { return true; };
        hooks.folder = [this] { return History(); };
        hooks.chooseFolder = [](const QString&) {};
        HistoryDialog box(hooks, nullptr);
        QCOMPARE(box.Shown().size(), size_t(1));
        QCOMPARE(box.Shown()[0]->port, std::string("COM33"));
        QCOMPARE(box.PortFilter()->findData(QStringLiteral("practice")), -1);
        QVERIFY(!box.PracticeShown()->isChecked());
        box.PracticeShown()->setChecked(true);
        QCOMPARE(box.Shown().size(), size_t(2));
        QCOMPARE(box.List()->topLevelItemCount(), 2);
        box.PortFilter()->setCurrentIndex(box.PortFilter()->findData(QStringLiteral("practice")));
        QCOMPARE(box.Shown().size(), size_t(1));
        QVERIFY(box.Shown()[0]->practice);
    }

    // Connected to the practice detector, the History box lists what was just done on it; each
    // choice of the check box is remembered, on the practice detector and off it apart.
    void theHistoryBoxShowsPracticeWhileConnectedToIt() {
        auto w = ShownWindow();
        const auto lookAtHistory = [&w](bool practiceShown, std::size_t rows, const QString& empty, bool toggle) {
            const HistoryBoxInspection inspection([&](HistoryDialog& box) {
                QCOMPARE(box.PracticeShown()->isChecked(), practiceShown);
                QCOMPARE(box.Shown().size(), rows);
                if (!empty.isEmpty()) {
                    const auto labels = box.findChildren<QLabel*>();
                    QVERIFY(std::any_of(labels.begin(), labels.end(),
                                        [&](const QLabel* label) { return label->text().startsWith(empty); }));
                }
                if (toggle) box.PracticeShown()->toggle();
            });
            w->historyAction->trigger();
            QVERIFY(inspection.Seen());
        };
        // Before any practice, and off it: nothing kept.
        lookAtHistory(false, 0, "Nothing is kept yet", false);
        BoxAnswerer answerer;
        Connect(*w);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        lookAtHistory(true, 1, {}, true);     // on it: shown; unchecked now
        lookAtHistory(false, 0, "Only the practice detector's records", false);
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        lookAtHistory(false, 0, "Only the practice detector's records", true);  // off it: checked now
        lookAtHistory(true, 1, {}, false);
        Connect(*w);
        lookAtHistory(false, 0, {}, false);   // on it again, as it was left there
    }

    // Practice records never go into a chosen (office) folder; the box shows them from their own
    // folder beside the office folder's records when asked.
    void practiceRecordsAreShownBesideAChosenFolder() {
#ifdef Q_OS_WIN
        QSKIP("the default folder is the Windows user's own");
#endif
        QTemporaryDir data, office;
        const Environment noVariable(HistoryFolderVariable, QByteArray()), ownData("XDG_DATA_HOME", data.path().toLocal8Bit());
        const auto keep = [](const std::string& folder, bool practice, int hour) {
            HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), practice ? "PRAC:" : "CFG: ");
            record.port = practice ? "practice" : "COM33";
            record.practice = practice;
            record.time = std::chrono::sys_days{std::chrono::year{2026} / 12 / 14} + std::chrono::hours{hour};
            std::string error;
            QVERIFY2(ConfigurationHistory(FolderForRecord(practice, folder), "test").Keep(record, error), error.c_str());
        };
        keep(office.path().toStdString(), false, 9);
        keep(office.path().toStdString(), true, 10);
        keep(office.path().toStdString(), false, 11);
        QCOMPARE(Kept(office.path()).size(), size_t(2));
        HistoryDialogHooks hooks;
        hooks.windowImage = [] { return FactoryImage(); };
        hooks.openImage = [](const std::string&) { return true; };
        hooks.folder = [&office] { return office.path(); };
        hooks.chooseFolder = [](const QString&) {};
        HistoryDialog box(hooks, nullptr);
        QCOMPARE(box.Shown().size(), size_t(2));
        box.PracticeShown()->setChecked(true);
        QCOMPARE(box.Shown().size(), size_t(3));
        QVERIFY(box.Shown()[1]->practice);
        QVERIFY(!box.Shown()[0]->practice && !box.Shown()[2]->practice);
    }

    void theCommandLineStartsWithItInTheBox() {
        QCommandLineParser parser;
        AddWindowOptions(parser);
        QVERIFY(parser.parse({QStringLiteral("config"), QStringLiteral("--practice")}));
        auto w = ShownWindow();
        ApplyStartArguments(*w, parser);
        QCOMPARE(w->txtCOMPORT->text(), "practice");
    }
};

QTEST_MAIN(PracticeWindowTest)
#include "practice_window_test.moc"
