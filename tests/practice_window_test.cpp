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
#include <atomic>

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

// Overwrites one byte of the factory image, so a test can tell this image from the factory one.
// The offset must lie inside the image, as operator[] does not check it. A value above 127 may
// turn negative as a char but keeps its byte, so comparing whole images still works.
std::string ImageWith(std::size_t offset, int value) {
    std::string image = FactoryImage();
    image[offset] = static_cast<char>(value);
    return image;
}

// The tests and the window reach the same detector object, so an image or fault set here is what
// the window meets after Connect. It outlives each test, which is why init() has to put it back.
PracticeDetector& Practice() { return PracticeDetector::Shared(); }

// The entries of a menu, separators as "-".
QStringList Entries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* action : menu.actions()) entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return entries;
}

// Turns a fault on as a technician does: through the pages' menu's entry (named without its
// access key).
void ChooseFault(QWidget* window, const QString& entry) {
    std::unique_ptr<QMenu> menu(CreatePracticeMenu(Practice(), window));
    for (QAction* action : menu->actions())
        if (QString(action->text()).remove(QLatin1Char('&')) == QString(entry).remove(QLatin1Char('&'))) return action->trigger();
    QFAIL(qPrintable("no entry " + entry + " in " + Entries(*menu).join(QLatin1Char('|'))));
}

// The practice detector's time, moved on by the exchanges' own sleeps: its time-outs pass at
// once. A case may do something at each sleep: switch a fault while Program waits for the look
// before, or in the gap after the image's last byte, before the read-back.
std::atomic<long long> virtualNanoseconds{0};
std::function<void()> atEachSleep;

void VirtualSleep(int milliseconds) {
    virtualNanoseconds += milliseconds * 1'000'000LL;
    if (atEachSleep) atEachSleep();
}

PracticeDetector::Clock::time_point VirtualNow() {
    return PracticeDetector::Clock::time_point(std::chrono::nanoseconds(virtualNanoseconds.load()));
}

// The window and the practice detector on that time, for as long as it lives.
struct OnVirtualTime {
    explicit OnVirtualTime(TfrmMain& w) {
        Practice().SetClock(VirtualNow);
        w.SetExchangeSleeper(VirtualSleep);
    }
    ~OnVirtualTime() {
        atEachSleep = nullptr;
        Practice().SetClock(PracticeDetector::Clock::now);
    }
};

// The events of the records kept in a folder, newest first.
QStringList Events(const QString& folder) {
    QStringList events;
    for (const KeptConfiguration& kept : Kept(folder)) events << QString::fromStdString(kept.event);
    return events;
}

bool Logged(PracticeLogEntry::Kind kind) {
    const auto& log = Practice().Log();
    return std::any_of(log.begin(), log.end(), [kind](const PracticeLogEntry& entry) { return entry.kind == kind; });
}

long Resets() {
    const auto& log = Practice().Log();
    return std::count_if(log.begin(), log.end(),
                         [](const PracticeLogEntry& entry) { return entry.kind == PracticeLogEntry::Kind::Reset; });
}

const QString ReadBackFailed =
    "The configuration was sent, but it could not be read back: what the detector holds now is unknown.";
const QString EarlierNotRead =
    "The detector's configuration from before programming could not be read, so it is not in the history.";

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
        // The same button also disconnects, so this must be called on a disconnected window. The
        // text goes in first because the click acts on what the box holds.
        w.txtCOMPORT->setText(QStringLiteral("practice"));
        QTest::mouseClick(w.btnConnDisconn, Qt::LeftButton);
    }

    // The detector's levels loaded and PPC 2 changed: what Program then sends.
    static std::string LoadAndEdit(TfrmMain& w) {
        QTest::mouseClick(w.btnUcitaj, Qt::LeftButton);
        ClickRow(w.lbNivoiPPCa, 1);
        QTest::keyClick(w.tbPPCPrag1, Qt::Key_End);
        return EncodeImage(w.Levels());
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }
    void init() {
        // The COM port box proposes the last port connected to: each test starts as at first.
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
        DetectedPort adapter;
        adapter.device = QStringLiteral("/dev/ttyUSB0");
        adapter.comNumber = 33;
        for (const QList<DetectedPort>& ports : {QList<DetectedPort>{}, QList<DetectedPort>{adapter}}) {
            w->SetPortLister([ports] { return ports; });
            std::unique_ptr<QMenu> menu(w->CreatePortMenu());
            const QStringList entries = Entries(*menu);
            // The last entry, below the ports and the box's own edit actions, apart from them.
            const int at = static_cast<int>(entries.indexOf(entry));
            QVERIFY2(at == entries.size() - 1 && entries.value(at - 1) == "-" && entries.count(entry) == 1,
                     qPrintable(entries.join('|')));
            QVERIFY2(entries.indexOf(QStringLiteral("-")) < at - 1, qPrintable(entries.join('|')));
            menu->actions().at(at)->trigger();
            QCOMPARE(w->txtCOMPORT->text(), word);
        }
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
        QCOMPARE(answerer.boxes.size(), size_t(3));  // and the box that says it was verified
        QCOMPARE(answerer.boxes[2].text, "Programmed and verified: the practice detector holds the new configuration.");
        QCOMPARE(Practice().Image(), programmed);

        // What it holds stays for the next connection of this run.
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        w->ShowLevels(PresetLevels());
        Connect(*w);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QCOMPARE(EncodeImage(w->Levels()), programmed);

        // The presets put back after Disconnect are edits of no detector: kept as the next Connect
        // begins, in the office's folder, and no practice record.
        const auto office = Kept(History());
        QCOMPARE(office.size(), size_t(1));
        QCOMPARE(office[0].event, std::string("edited, not programmed"));
        QCOMPARE(office[0].port, std::string());
        QVERIFY(!office[0].practice);
        std::vector<std::string> events;
        for (const KeptConfiguration& kept : Kept(PracticeFolder())) {
            events.push_back(kept.event);
            QVERIFY(kept.practice);
            QCOMPARE(kept.port, std::string("practice"));
            QCOMPARE(kept.lead, std::string("\"PRAC:\""));
        }
        QCOMPARE(events, (std::vector<std::string>{"loaded", "programmed, verified", "before programming", "loaded"}));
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
        // What to do is said in practice words: the fault is switched off, no cable is at fault.
        if (const QString plain = QString(fault).remove(QLatin1Char('&')); plain == "No answer" || plain == "Reply cut short") {
            QVERIFY2(box.informativeText.contains("is switched on: switch it off under Practice detector faults"),
                     qPrintable(box.informativeText));
            QVERIFY2(!box.informativeText.contains("cable"), qPrintable(box.informativeText));
        }
        QCOMPARE(box.icon, icon);
        QCOMPARE(State(*w), state);
        QCOMPARE(Practice().Image(), storesOneOff ? oneOff : before);
    }

    void theProgrammedBoxesNameIt_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("verified");
        QTest::addColumn<QString>("sent");  // with the read-back turned off
        QTest::newRow("English") << Edition::English
                                 << "Programmed and verified: the practice detector holds the new configuration."
                                 << "The configuration was sent to the practice detector.";
        QTest::newRow("local") << Edition::Local
                               << "Programirano i provjereno: detektor za vježbu sadrži novu konfiguraciju."
                               << "Konfiguracija je poslana detektoru za vježbu.";
    }
    // The box that ends a Program names the practice detector, so that no one who started on it
    // takes it for a real one.
    void theProgrammedBoxesNameIt() {
        QFETCH(Edition, edition);
        QFETCH(QString, verified);
        QFETCH(QString, sent);
        const EditionTexts texts(edition);
        BoxAnswerer answerer;
        auto w = ShownWindow(edition);
        const OnVirtualTime time(*w);
        Connect(*w);
        for (const bool readBack : {true, false}) {
            w->readBackAction->setChecked(readBack);
            const std::string programmed = LoadAndEdit(*w);
            const std::size_t boxes = answerer.boxes.size();
            QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
            QCOMPARE(answerer.boxes.size(), boxes + 1);
            QCOMPARE(answerer.boxes.back().text, readBack ? verified : sent);
            QCOMPARE(Practice().Image(), programmed);
        }
    }

    // Save while connected to it marks the file as practice, in the line its records bear; the
    // same levels saved by a window that never connected to it are not marked.
    void aFileSavedFromItIsMarkedAsPractice() {
        QTemporaryDir files;
        const QString saved = files.filePath(QStringLiteral("yard.loopset"));
        const QString presets = files.filePath(QStringLiteral("presets.loopset"));
        BoxAnswerer answerer;
        {
            auto w = ShownWindow();
            QVERIFY(w->SaveConfigurationTo(presets));
        }
        auto w = ShownWindow();
        Connect(*w);
        QCOMPARE(State(*w), Connected);
        QTest::mouseClick(w->btnUcitaj, Qt::LeftButton);
        QVERIFY(w->SaveConfigurationTo(saved));
        const auto text = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
        };
        QVERIFY2(text(saved).find("\n# practice: the built-in practice detector, not a real one\n") != std::string::npos,
                 text(saved).c_str());
        QVERIFY(IsPracticeConfiguration(text(saved)));
        QVERIFY(KeptConfigurationFromText(text(saved), "yard.loopset").practice);
        QVERIFY2(!IsPracticeConfiguration(text(presets)), text(presets).c_str());
        std::string image, error;
        bool practice = false;
        QVERIFY(ReadConfigurationFile(saved.toStdString(), image, practice, error));
        QVERIFY(practice);
        QCOMPARE(image, EncodeImage(w->Levels()));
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
        QCOMPARE(answerer.boxes.size(), size_t(3));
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
        hooks.openImage = [](const std::string&, const std::string&, bool) { return true; };
        hooks.folder = [this] { return History(); };
        hooks.chooseFolder = [](const QString&) {};
        HistoryDialog box(hooks, nullptr);
        QCOMPARE(box.Shown().size(), size_t(1));
        QCOMPARE(box.Shown()[0]->port, std::string("COM33"));
        QCOMPARE(box.PortFilter()->findData(QStringLiteral("practice")), -1);
        QVERIFY(!box.PracticeShown()->isChecked());
        box.PracticeShown()->setChecked(true);
        QCOMPARE(box.Shown().size(), size_t(2));
        QCOMPARE(RowCount(box.List()), 2);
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
        hooks.openImage = [](const std::string&, const std::string&, bool) { return true; };
        hooks.folder = [&office] { return office.path(); };
        hooks.chooseFolder = [](const QString&) {};
        HistoryDialog box(hooks, nullptr);
        QCOMPARE(box.Shown().size(), size_t(2));
        box.PracticeShown()->setChecked(true);
        QCOMPARE(box.Shown().size(), size_t(3));
        QVERIFY(box.Shown()[1]->practice);
        QVERIFY(!box.Shown()[0]->practice && !box.Shown()[2]->practice);
    }

    // A fault in Program's look before, in its read-back or in both, switched through the pages'
    // menu at that moment: what is kept (before the box that says so), the one box and what it
    // says, the window's state, and what the detector holds. One window goes through the cases,
    // connecting again where a case left it disconnected.
    void aFaultInProgramsLookBeforeOrReadBack() {
        enum During { LookBefore, ReadBack, Both };
        enum Holds { Programmed, OneOff, Before };
        const QString wentOut = "Programmed and verified: the practice detector holds the new configuration.";
        const QStringList programmedOnly = {"programmed, verified"};
        const QStringList notReadBack = {"sent, could not be read back", "before programming"};
        const QString readLater = "Before you leave the detector, read it with Compare with detector (Ctrl+D) or Load.";
        const QString cutShort = "Only 23 of the reply's 41 characters came within 5 seconds: the reply was cut short.";
        const QString silent = "The detector sent nothing within 5 seconds after the read command.";
        const struct {
            const char* fault;
            During during;
            QStringList events;  // of the records kept, newest first
            QString text;        // how the box's text starts
            QStringList said;    // in its informative text
            QString state;
            Holds holds;
        } cases[] = {
            {"Reply cut short", LookBefore, programmedOnly, wentOut, {EarlierNotRead}, Connected, Programmed},
            {"No answer", LookBefore, programmedOnly, wentOut, {EarlierNotRead}, Connected, Programmed},
            {"Reply cut short", ReadBack, notReadBack, ReadBackFailed, {cutShort, readLater}, Connected, Programmed},
            {"No answer", ReadBack, notReadBack, ReadBackFailed, {silent, readLater}, Connected, Programmed},
            {"Reply cut short", Both, {"sent, could not be read back"}, ReadBackFailed,
             {cutShort, readLater + ' ' + EarlierNotRead}, Connected, Programmed},
            // Nothing answers P either: no byte of the image went out, so nothing is kept.
            {"No answer", Both, {}, "Device did not respond correctly. Try again.",
             {"no byte of the new configuration was sent", "The detector keeps its configuration."}, Disconnected,
             Before},
            {"Read-back differs", Both,
             {"sent, the detector holds other values", "read for comparison", "before programming"},
             "The detector holds other values than were programmed. Its configuration from before programming is "
             "kept in the history (Ctrl+H).",
             {"sensitivity 3: programmed <100><64>, detector holds <101><64>"}, Connected, OneOff},
            {"Line lost during Program", Both, {"programming failed", "before programming"},
             "error writing to serial port: ",
             {"when 18 of the 36 bytes of the new configuration had been sent",
              "What it held before is kept in the history (Ctrl+H)."},
             Disconnected, Before},
        };
        BoxAnswerer answerer;
        auto w = ShownWindow();
        const OnVirtualTime time(*w);
        for (const auto& c : cases) {
            const char* const duringWords[] = {"the look before", "the read-back", "both"};
            const QString name = QStringLiteral("%1 during %2").arg(c.fault, duringWords[c.during]);
            Practice().SetImage(FactoryImage());
            if (State(*w) != Connected) Connect(*w);
            const std::string before = Practice().Image(), programmed = LoadAndEdit(*w);
            QVERIFY2(State(*w) == Connected && programmed != before, qPrintable(name));
            std::string oneOff = programmed;
            oneOff[PracticeDetector::ImageByteReadBackDiffers] += 1;
            QDir(PracticeFolder()).removeRecursively();
            Practice().ClearLog();

            if (c.during != ReadBack) ChooseFault(w.get(), c.fault);
            bool switched = c.during == Both;
            atEachSleep = [&] {
                // The look before's R went out before its first sleep; the image is stored at its
                // last byte, before the read-back.
                if (switched || (c.during == ReadBack && !Logged(PracticeLogEntry::Kind::ImageStored))) return;
                switched = true;
                ChooseFault(w.get(), c.fault);
            };
            QStringList keptWhenShown;
            answerer.onBox = [&](const ShownBox&) { keptWhenShown = Events(PracticeFolder()); };
            const std::size_t boxes = answerer.boxes.size();
            QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
            atEachSleep = nullptr;
            answerer.onBox = nullptr;
            if (c.during != LookBefore) ChooseFault(w.get(), c.fault);  // off again for the next case
            const PracticeFaults& off = Practice().Faults();
            QVERIFY2(switched && !off.noAnswer && !off.replyCutShort && !off.lineLostDuringProgram && !off.readBackDiffers,
                     qPrintable(name));
            QVERIFY2(answerer.boxes.size() == boxes + 1, qPrintable(name));
            const ShownBox& box = answerer.boxes.back();
            QVERIFY2(box.text.startsWith(c.text), qPrintable(name + ": " + box.text));
            for (const QString& words : c.said)
                QVERIFY2(box.informativeText.contains(words),
                         qPrintable(name + ": " + box.informativeText + "\n  lacks: " + words));
            QVERIFY2(Events(PracticeFolder()) == c.events, qPrintable(name + ": " + Events(PracticeFolder()).join('|')));
            QVERIFY2(keptWhenShown == c.events, qPrintable(name + ": kept when shown " + keptWhenShown.join('|')));
            for (const KeptConfiguration& kept : Kept(PracticeFolder())) {
                const QString event = QString::fromStdString(kept.event);
                const std::string& image = event == "before programming"    ? before
                                           : event == "read for comparison" ? oneOff
                                                                            : programmed;
                QVERIFY2(kept.image == image, qPrintable(name + ": " + event));
                // A look before that brought nothing is noted in the record of what was sent.
                if (event.startsWith("sent") || event.startsWith("programm"))
                    QVERIFY2((kept.note.find("before programming could not be read") != std::string::npos) ==
                                 !c.events.contains("before programming"),
                             qPrintable(name + ": " + QString::fromStdString(kept.note)));
            }
            QVERIFY2(State(*w) == c.state, qPrintable(name + ": " + State(*w)));
            const std::string& holds = c.holds == Programmed ? programmed : c.holds == OneOff ? oneOff : before;
            QVERIFY2(Practice().Image() == holds, qPrintable(name));
            QVERIFY2(EncodeImage(w->Levels()) == programmed, qPrintable(name));  // the window keeps what was meant
        }
    }

    // Disconnect or Exit pressed while Program reads the detector back: the user ended the line,
    // so no box comes, and the record says what went out and that it could not be read back.
    void aLineClosedDuringTheReadBackNeedsNoBox_data() {
        QTest::addColumn<bool>("exit");
        QTest::newRow("Disconnect") << false;
        QTest::newRow("Exit") << true;
    }
    void aLineClosedDuringTheReadBackNeedsNoBox() {
        QFETCH(bool, exit);
        BoxAnswerer answerer;
        auto w = ShownWindow();
        const OnVirtualTime time(*w);
        Connect(*w);
        const std::string programmed = LoadAndEdit(*w);
        Practice().ClearLog();
        const std::size_t boxes = answerer.boxes.size();
        bool pressed = false;
        int sleepsSinceStored = 0;
        atEachSleep = [&] {
            // The image is stored at its last byte, whose gap is the first sleep after it; the
            // read-back's wait sleeps from the second on.
            if (pressed || !Logged(PracticeLogEntry::Kind::ImageStored) || ++sleepsSinceStored < 2) return;
            pressed = true;
            (exit ? static_cast<QAbstractButton*>(w->btnClose) : w->btnConnDisconn)->click();
        };
        QTest::mouseClick(w->btnSnimi, Qt::LeftButton);
        atEachSleep = nullptr;
        QVERIFY(pressed);
        QCOMPARE(answerer.boxes.size(), boxes);
        QCOMPARE(Practice().Image(), programmed);
        const auto kept = Kept(PracticeFolder());
        QVERIFY(!kept.empty());
        QVERIFY2(kept.front().event == "sent, could not be read back", kept.front().event.c_str());
        QCOMPARE(kept.front().image, programmed);
        QVERIFY2(kept.front().note.find("could not be read back after programming (the port was closed)") != std::string::npos,
                 kept.front().note.c_str());
        if (exit) QVERIFY(!w->isVisible());
        else QCOMPARE(State(*w), Disconnected);
    }

    // A fault switched off while connected: the next exchange goes as it would without it, with
    // no reset; after a line lost during Program, or a P nothing answered, the window is
    // disconnected, and the next Connect (with its reset) and the exchange go as usual. Before
    // the fault is switched off, Compare finds what a read-back that differed found.
    void aFaultSwitchedOffWhileConnected() {
        const QString noAnswer = "Device did not respond correctly. Try again.";
        const struct {
            const char* fault;
            bool program;  // else Load
            QString text;  // how the fault's box starts
            bool staysConnected;
            QString compared;  // what Compare lists then; empty: not compared
        } cases[] = {
            {"Reply cut short", false, noAnswer, true, {}},
            {"No answer", false, noAnswer, true, {}},
            {"Reply cut short", true, ReadBackFailed, true, {}},
            {"No answer", true, noAnswer, false, {}},
            {"Read-back differs", true, "The detector holds other values than were programmed.", true,
             "sensitivity 3: window <100><64>, detector <101><64>"},
            {"Line lost during Program", true, "error writing to serial port: ", false, {}},
        };
        BoxAnswerer answerer;
        auto w = ShownWindow();
        const OnVirtualTime time(*w);
        for (const auto& c : cases) {
            const QString name = QStringLiteral("%1, %2").arg(c.fault, c.program ? "Program" : "Load");
            if (State(*w) != Connected) Connect(*w);
            // The detector holds something else than the window: a Load shows it, a Program changes it.
            const std::string held = ImageWith(17, 100 + static_cast<int>(&c - cases));
            Practice().SetImage(held);
            const std::string programmed = c.program ? LoadAndEdit(*w) : std::string();
            const std::string shown = EncodeImage(w->Levels());
            QVERIFY2(shown != held || c.program, qPrintable(name));
            const auto run = [&] { QTest::mouseClick(c.program ? w->btnSnimi : w->btnUcitaj, Qt::LeftButton); };
            Practice().ClearLog();

            ChooseFault(w.get(), c.fault);
            std::size_t boxes = answerer.boxes.size();
            run();
            QVERIFY2(answerer.boxes.size() == boxes + 1, qPrintable(name));
            QVERIFY2(answerer.boxes.back().text.startsWith(c.text), qPrintable(name + ": " + answerer.boxes.back().text));
            QVERIFY2(State(*w) == (c.staysConnected ? Connected : Disconnected), qPrintable(name + ": " + State(*w)));
            if (!c.program) QVERIFY2(EncodeImage(w->Levels()) == shown, qPrintable(name));
            if (!c.compared.isEmpty()) {
                w->compareAction->trigger();
                QVERIFY2(answerer.boxes.size() == boxes + 2, qPrintable(name));
                QCOMPARE(answerer.boxes.back().text, "The detector's configuration differs from the window in these entries:");
                QCOMPARE(answerer.boxes.back().informativeText, c.compared);
                const auto kept = Kept(PracticeFolder());
                QCOMPARE(kept.front().event, std::string("read for comparison"));
                QCOMPARE(kept.front().image, Practice().Image());
                QVERIFY2(EncodeImage(w->Levels()) == programmed, qPrintable(name));
            }

            ChooseFault(w.get(), c.fault);
            const PracticeFaults& off = Practice().Faults();
            QVERIFY2(!off.noAnswer && !off.replyCutShort && !off.lineLostDuringProgram && !off.readBackDiffers,
                     qPrintable(name));
            if (!c.staysConnected) Connect(*w);
            QVERIFY2(State(*w) == Connected, qPrintable(name));
            boxes = answerer.boxes.size();
            run();
            // Nothing more to say than, after a Program, that it was verified.
            QVERIFY2(answerer.boxes.size() == boxes + (c.program ? 1 : 0), qPrintable(name));
            QVERIFY2(State(*w) == Connected, qPrintable(name));
            QVERIFY2(Resets() == (c.staysConnected ? 0 : 1), qPrintable(name));
            if (c.program) {
                QVERIFY2(Practice().Image() == programmed, qPrintable(name));
                QVERIFY2(Kept(PracticeFolder()).front().event == "programmed, verified", qPrintable(name));
            } else {
                QVERIFY2(EncodeImage(w->Levels()) == held, qPrintable(name));
            }
        }
    }

    void theCommandLineStartsWithItInTheBox() {
        QCommandLineParser parser;
        AddWindowOptions(parser);
        // The first string stands for the program's name, which the parser skips. parse() reports
        // an error by its result, where process() would end the test program.
        QVERIFY(parser.parse({QStringLiteral("config"), QStringLiteral("--practice")}));
        auto w = ShownWindow();
        ApplyStartArguments(*w, parser);
        QCOMPARE(w->txtCOMPORT->text(), "practice");
    }
};

QTEST_MAIN(PracticeWindowTest)
#include "practice_window_test.moc"
