// Every failure of Connect, Load, Program, the read-back and Compare, driven through the
// simulated detector's faults, in both editions: one box each, with its specified text, title
// and icon, an informative text that says what happened and what to do in the edition's words,
// and the particulars behind "Show Details...".
#include <QTranslator>

#include <cerrno>
#include <thread>

#include "exchange_failures.h"
#include "line_lost_after_the_image.h"
#include "window_rig.h"

namespace {

// What BoxesOf makes the window do. Everything except Connect needs a connected window, so BoxesOf
// connects first for those; a fault that already strikes while connecting belongs in a Connect
// row.
enum class Action { Connect, Load, Program, Compare };

// The words one edition must show for one failure. The narrow strings are read as UTF-8, and PORT
// in the two lists is replaced by the simulator's line before the comparison. PORT is not replaced
// in the title or the text, so it can't be used there.
struct Said {
    // nullptr means the window's own caption, which is asked of the window at run time.
    const char* title;
    const char* text;                 // the box's text; the serial unit's box: how it starts
    // Each entry has to occur somewhere in the informative text. Neither their order nor the text
    // between them is checked, so an entry may stop in the middle of a sentence, as "(system error
    // 5: " does ahead of the system's own words.
    QStringList informative;          // what the informative text says, among the rest
    QStringList details;              // what the details say, among the rest
};

// One row of the table: the fault, the action that meets it and what the user must then see. Rows
// are written as plain aggregates, so the order of the fields is the order of the values in each
// row. The waits come last with a default, and a row that sleeps as the window does leaves them
// out.
struct FailureCase {
    const char* name;
    // Changes default options into the faulty detector. Each row sets just the fields of its
    // fault; a row whose fault comes from the waits has an empty function here.
    std::function<void(DetectorSimOptions&)> detector;
    Action action;
    QMessageBox::Icon icon;  // NoIcon: the serial unit's own box, titled with the window's caption
    // Chooses which controls the window must show after the box: the connected ones if true, the
    // disconnected ones if false. Without this a failure could show the right words and still
    // leave the wrong buttons enabled.
    bool staysConnected;
    Said english;
    Said local;
    // How the window's waits sleep: as the window does, a tenth of that (a time-out in half a
    // second), or as the window does and the line lost once the detector holds the whole
    // programmed image, before the read-back.
    enum class Waits { AsTheWindow, Short, LineLostAfterTheImage } waits = Waits::AsTheWindow;
};
using Waits = FailureCase::Waits;

using Hangup = DetectorSimOptions::Hangup;
// The texts shared by several rows. A box's text is compared whole, except for the serial unit's
// box, so a single changed character here fails every row that uses the constant.
const char* const NoAnswer = "Device did not respond correctly. Try again.";
const char* const NoAnswerLocal = "Uređaj nije odgovorio sa ispravnim rezultatom. Pokušajte ponovo.";
const char* const NotSent = "Error while sending command to COM port.";
const char* const NotSentLocal = "Greška prilikom slanja komande na COM port.";
const char* const ReadBackFailed = "The configuration was sent, but it could not be read back: what the detector holds now is unknown.";
const char* const ReadBackFailedLocal = "Konfiguracija je poslana, ali nije pročitana nazad: nije poznato šta detektor sada sadrži.";
const char* const CompareFailed = "The detector's configuration could not be read to compare it.";
const char* const CompareFailedLocal = "Konfiguracija detektora nije pročitana, pa se ne može uporediti.";
// Expected where the fault is set from the start and so spoils the look before programming as well
// as the read-back. The row that loses the line after the image leaves it out, because its earlier
// read still goes over a working line.
const char* const EarlierNotRead = "could not be read, so it is not in the history";
const char* const EarlierNotReadLocal = "nije bilo moguće pročitati, pa nije u historiji";
const char* const ReadLater = "Before you leave the detector, read it with Compare with detector (Ctrl+D) or Load.";
const char* const ReadLaterLocal = "Prije nego što napustite detektor, pročitajte ga sa Uporedi sa detektorom (Ctrl+D)";
const auto Stop = QMessageBox::Critical;

// PORT stands for the simulated detector's line.
const std::vector<FailureCase>& Cases() {
    // The counts in the rows follow from the simulated reply: 36 bytes of configuration after a
    // lead, then END>. The window wants 41 characters before END>, so the lead has to be 5. "CFG:
    // " is 6 long, which puts END> after 6 + 36 = 42 characters, with 42 + 4 = 46 received; "CFG:"
    // is 4 long and gives 40 and 44. An empty lead without END> leaves just the 36. The garbage at
    // start-up is 10 characters: \x80, seven letters, CR and LF. Change a lead and these numbers
    // must change with it.
    static const std::vector<FailureCase> cases = {
        {"no answer after the reset request", [](auto& o) { o.silent = true; }, Action::Connect, Stop, false,
         {"Error", NoAnswer,
          {"Nothing came from the detector within 5 seconds of the reset request",
           "then the detector's RESET button within 5 seconds", "the cable is on the detector's serial port",
           "that PORT is the adapter's port"},
          {"Port: PORT", "Characters received: 0"}},
         {"Greška", NoAnswerLocal,
          {"Od detektora ništa nije stiglo u roku od 5 sekundi", "RESET dugme na detektoru u roku od 5 sekundi",
           "da je PORT port adaptera"},
          {"Port: PORT", "Primljeno znakova: 0"}}},
        {"characters after the reset request, but no question mark",
         [](auto& o) { o.startupText = "\x80garbage\r\n"; }, Action::Connect, Stop, false,
         {"Error", NoAnswer,
          {"(10 in all), but no \"?\" among them", "Something answers on PORT"},
          {"Characters received: 10", "As text: \"\\x80garbage\\r\\n\"", "As hex: 80 67 61 72 62 61 67 65 0D 0A"}},
         {"Greška", NoAnswerLocal,
          {"(ukupno 10), ali među njima nema \"?\"", "Nešto odgovara na PORT"},
          {"Primljeno znakova: 10", "Heksadecimalno: 80 67 61"}}},
        {"no SETUP> after S", [](auto& o) { o.ignoredCommands = "S"; }, Action::Connect, Stop, false,
         {"Error", NoAnswer,
          {"did not answer the setup command with SETUP> within 5 seconds", "the detector does not hear the PC"},
          {"Characters received: 0"}},
         {"Greška", NoAnswerLocal,
          {"nije odgovorio sa SETUP> u roku od 5 sekundi", "detektor ne čuje računar"},
          {"Primljeno znakova: 0"}}},
        {"no reply to Load", [](auto& o) { o.ignoredCommands = "R"; }, Action::Load, Stop, true,
         {"Error", NoAnswer,
          {"The detector sent nothing within 5 seconds after the read command",
           "The levels are unchanged and the window is still connected"},
          {"Characters received: 0"}},
         {"Greška", NoAnswerLocal,
          {"Detektor nije poslao ništa u roku od 5 sekundi", "prozor je i dalje konektovan"},
          {"Primljeno znakova: 0"}}},
        {"a Load reply cut short", [](auto& o) { o.replyLead = "", o.sendsReplyEnd = false; }, Action::Load, Stop,
         true,
         {"Error", NoAnswer,
          {"Only 36 of the reply's 41 characters came within 5 seconds", "Load again"},
          {"Characters received: 36", "As hex: 08 50 4B 08 04"}},
         {"Greška", NoAnswerLocal,
          {"stiglo ih je samo 36", "Ponovo učitajte"},
          {"Primljeno znakova: 36", "Heksadecimalno: 08 50 4B 08 04"}}},
        {"a Load reply with a stray byte", [](auto& o) { o.replyLead = "CFG:  "; }, Action::Load, Stop, true,
         {"Error", NoAnswer,
          {"END> came after 42 characters instead of 41", "Load again"},
          {"Characters received: 46"}},
         {"Greška", NoAnswerLocal,
          {"nakon 42 znakova umjesto nakon 41", "Ponovo učitajte"},
          {"Primljeno znakova: 46"}}},
        {"the line lost before Load's R", [](auto& o) { o.hangup = Hangup::AfterSetup; }, Action::Load, Stop, false,
         {"Error", NotSent,
          {"The read command could not be sent on PORT", "The adapter took no more data", "(system error 5: ",
           "The window is disconnected"},
          {"System error: 5 (", "Serial unit: error writing to serial port: 5 ("}},
         {"Greška", NotSentLocal,
          {"Komandu za čitanje nije bilo moguće poslati na PORT", "(sistemska greška 5: ", "Prozor je diskonektovan"},
          {"Sistemska greška: 5 ("}}},
        {"no PROG(36)> after P", [](auto& o) { o.ignoredCommands = "P"; }, Action::Program, Stop, false,
         {"Error", NoAnswer,
          {"did not answer the program command with PROG(36)> within 5 seconds",
           "no byte of the new configuration was sent", "The detector keeps its configuration"},
          {"Port: PORT"}},
         {"Greška", NoAnswerLocal,
          {"sa PROG(36)> u roku od 5 sekundi", "Detektor zadržava svoju konfiguraciju"},
          {"Port: PORT"}}},
        {"the line lost before P", [](auto& o) { o.hangup = Hangup::AfterSetup; }, Action::Program, Stop, false,
         {"Error", NotSent,
          {"The program command could not be sent on PORT", "Nothing was programmed"},
          {"System error: 5 ("}},
         {"Greška", NotSentLocal,
          {"Komandu za programiranje nije bilo moguće poslati na PORT", "Ništa nije programirano"},
          {"Sistemska greška: 5 ("}}},
        {"the line lost during the image", [](auto& o) { o.hangup = Hangup::DuringProgramImage; }, Action::Program,
         QMessageBox::NoIcon, false,
         {nullptr, "error writing to serial port: 5 (",
          {"The line was lost when 18 of the 36 bytes of the new configuration had been sent",
           "The adapter took no more data", "may hold part of the new configuration", "Connect again",
           "kept in the history (Ctrl+H)"},
          {"Image bytes sent (of 36): 18", "System error: 5 ("}},
         {nullptr, "error writing to serial port: 5 (",
          {"kada je bilo poslato 18 od 36 bajtova", "Adapter više nije primao podatke", "dio nove konfiguracije",
           "u historiji (Ctrl+H)"},
          {"Poslato bajtova slike (od 36): 18"}}},
        {"no reply to the read-back", [](auto& o) { o.ignoredCommands = "R"; }, Action::Program, Stop, true,
         {"Error", ReadBackFailed,
          {"The detector sent nothing within 5 seconds after the read command", "Compare with detector (Ctrl+D)"},
          {"Characters received: 0"}},
         {"Greška", ReadBackFailedLocal,
          {"Detektor nije poslao ništa u roku od 5 sekundi", "Uporedi sa detektorom (Ctrl+D)"},
          {"Primljeno znakova: 0"}}},
        {"no reply to Compare", [](auto& o) { o.ignoredCommands = "R"; }, Action::Compare, Stop, true,
         {"Error", "The detector's configuration could not be read to compare it.",
          {"The detector sent nothing within 5 seconds after the read command", "Compare with detector (Ctrl+D)"},
          {"Characters received: 0"}},
         {"Greška", "Konfiguracija detektora nije pročitana, pa se ne može uporediti.",
          {"Detektor nije poslao ništa u roku od 5 sekundi"},
          {"Primljeno znakova: 0"}}},
        // The look before fails as the read-back does: programming goes on, and the box says
        // that the detector's earlier configuration is not in the history.
        {"a read-back cut short", [](auto& o) { o.replyLead = "", o.sendsReplyEnd = false; }, Action::Program, Stop,
         true,
         {"Error", ReadBackFailed,
          {"Only 36 of the reply's 41 characters came within 5 seconds: the reply was cut short.", ReadLater,
           EarlierNotRead},
          {"Characters received: 36", "As hex: 08 50 4B 08 04"}},
         {"Greška", ReadBackFailedLocal,
          {"stiglo ih je samo 36: odgovor je prekinut", ReadLaterLocal, EarlierNotReadLocal},
          {"Primljeno znakova: 36"}},
         Waits::Short},
        {"a read-back misaligned", [](auto& o) { o.replyLead = "CFG:  "; }, Action::Program, Stop, true,
         {"Error", ReadBackFailed,
          {"The reply's closing END> came after 42 characters instead of 41",
           ReadLater, EarlierNotRead},
          {"Characters received: 46"}},
         {"Greška", ReadBackFailedLocal,
          {"nakon 42 znakova umjesto nakon 41",
           ReadLaterLocal, EarlierNotReadLocal},
          {"Primljeno znakova: 46"}}},
        {"the line lost before the read-back's R", [](auto&) {}, Action::Program, Stop, true,
         {"Error", ReadBackFailed,
          {"The read command could not be sent on PORT", "The adapter took no more data", "(system error 5: ",
           "then Disconnect, Connect, and read the detector with Compare with detector (Ctrl+D)", ReadLater},
          {"System error: 5 (", "Serial unit: error writing to serial port: 5 ("}},
         {"Greška", ReadBackFailedLocal,
          {"Komandu za čitanje nije bilo moguće poslati na PORT", "(sistemska greška 5: ",
           "pa se diskonektujte, konektujte i pročitajte detektor", ReadLaterLocal},
          {"Sistemska greška: 5 ("}},
         Waits::LineLostAfterTheImage},
        {"a Compare reply cut short", [](auto& o) { o.replyLead = "", o.sendsReplyEnd = false; }, Action::Compare,
         Stop, true,
         {"Error", CompareFailed,
          {"Only 36 of the reply's 41 characters came within 5 seconds: the reply was cut short.",
           "The levels in the window are unchanged. Read the detector again with Compare with detector (Ctrl+D)"},
          {"Characters received: 36"}},
         {"Greška", CompareFailedLocal,
          {"stiglo ih je samo 36: odgovor je prekinut", "Nivoi u prozoru su nepromijenjeni. Ponovo pročitajte"},
          {"Primljeno znakova: 36"}},
         Waits::Short},
        {"a Compare reply misaligned", [](auto& o) { o.replyLead = "CFG:"; }, Action::Compare, Stop, true,
         {"Error", CompareFailed,
          {"The reply's closing END> came after 40 characters instead of 41",
           "Read the detector again with Compare with detector (Ctrl+D)"},
          {"Characters received: 44"}},
         {"Greška", CompareFailedLocal,
          {"nakon 40 znakova umjesto nakon 41", "Ponovo pročitajte detektor sa Uporedi sa detektorom (Ctrl+D)"},
          {"Primljeno znakova: 44"}},
         Waits::Short},
        // A read whose R cannot be written leaves the window connected: the advice says to
        // disconnect and connect again.
        {"the line lost before Compare's R", [](auto& o) { o.hangup = Hangup::AfterSetup; }, Action::Compare, Stop,
         true,
         {"Error", CompareFailed,
          {"The read command could not be sent on PORT", "The adapter took no more data", "(system error 5: ",
           "then Disconnect, Connect, and read the detector with Compare with detector (Ctrl+D)"},
          {"System error: 5 (", "Serial unit: error writing to serial port: 5 ("}},
         {"Greška", CompareFailedLocal,
          {"Komandu za čitanje nije bilo moguće poslati na PORT", "(sistemska greška 5: ",
           "pa se diskonektujte, konektujte i pročitajte detektor"},
          {"Sistemska greška: 5 ("}}},
    };
    // The table is built once, at the first call, and lives until the program ends, so callers may
    // keep references to its rows.
    return cases;
}

// A tenth of each sleep the window asks for: a time-out takes half a second.
void SleepShortly(int milliseconds) { std::this_thread::sleep_for(std::chrono::microseconds(milliseconds * 100)); }

// The simulator's line is known only once it runs, so the table can't name it. The replacement is
// case-sensitive: in "Port: PORT" the label stays and just the second word becomes the line's
// path. Words without PORT come back unchanged.
QString WithPort(QString text, const DetectorSim& sim) {
    return text.replace(QStringLiteral("PORT"), QString::fromStdString(sim.LinePath()));
}

// Runs the action (connected first, unless it is Connect) and gives the boxes it showed, the
// connection's own and the question before the presets aside.
std::vector<ShownBox> BoxesOf(WindowOnDetector& rig, Action action, const DetectorSimOptions& options, Waits waits) {
    // The names are bound by the order in which WindowOnDetector declares its members, not by what
    // they are called there. Reordering or adding members means changing this line too.
    auto& [sim, answerer, w] = rig;
    // Set before connecting, so the waits of the connection are shortened as well. A 5 second
    // time-out then takes 5000 x 100 microseconds, half a second, yet the box is still expected to
    // say 5 seconds.
    if (waits == Waits::Short) w->SetExchangeSleeper(SleepShortly);
    // Here the fault lies in the sleeper and not in the detector's options: the row's own function
    // changes nothing, and the line is lost during one of the window's waits.
    if (waits == Waits::LineLostAfterTheImage) w->SetExchangeSleeper(LoseTheLineAfterTheImage(sim));
    // The other actions start from a connected window. For Connect the connection is itself the
    // action under test, so it must not be made beforehand.
    if (action != Action::Connect) {
        rig.Connect();
        // With no connection the action would fail for another reason than the row's. The empty
        // list makes the caller's check for exactly one box fail and report 0 boxes.
        if (w->comHandle() == InvalidCommHandle) return {};
        // A line that hangs up after setup does so a moment after SETUP>.
        for (int i = 0; i < 200 && options.hangup == Hangup::AfterSetup && !sim.HungUp(); ++i) QTest::qWait(5);
    }
    // Counted after the connection above, so its boxes are left out for Load, Program and Compare.
    // For Connect nothing has been shown yet, and the boxes of the connection are the ones looked
    // at.
    const std::size_t before = answerer.boxes.size();
    // The boxes are read straight after the switch, without a further wait. This relies on each
    // action having run its whole exchange, and its box having been answered, by the time the call
    // returns.
    switch (action) {
        case Action::Connect: rig.Connect(); break;
        case Action::Load: QTest::mouseClick(w->btnUcitaj, Qt::LeftButton); break;
        case Action::Program: QTest::mouseClick(w->btnSnimi, Qt::LeftButton); break;
        // Triggered directly, so the test doesn't depend on which widget has the focus, as the
        // Ctrl+D shortcut could.
        case Action::Compare: w->compareAction->trigger(); break;
    }
    std::vector<ShownBox> shown;
    for (std::size_t i = before; i < answerer.boxes.size(); ++i) {
        const ShownBox& box = answerer.boxes[i];
        // Both of these belong to a normal run: the question before the presets and the request to
        // press RESET. Anything else is kept, so an unexpected second box shows up in the caller's
        // count.
        if (box.icon == QMessageBox::Question || IsResetRequest(box)) continue;
        shown.push_back(box);
    }
    return shown;
}

}  // namespace

// QtTest runs each private slot as a test of its own, all on one object, so settings_ is there for
// the whole run. The shared check stands above the slots section, so that QtTest doesn't take it
// for a test; it needs an edition, which the two slots give it.
class WindowFailuresTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;

    // Runs every row in one edition. The QVERIFY2 and QCOMPARE macros return from this function at
    // the first mismatch, so the rows after a failing one are not run.
    void EveryFailureSaysWhyAndWhatToDo(Edition edition) {
        // Declared before the loop so that it outlives every window built inside it.
        const EditionTexts texts(edition);
        for (const FailureCase& c : Cases()) {
            const Said& said = edition == Edition::English ? c.english : c.local;
            // Fresh options for each row, so a fault set by one row can't reach the next. They are
            // also handed to BoxesOf, which has to know whether to wait for a hang-up.
            DetectorSimOptions options;
            c.detector(options);
            // A new detector and window for each row, since many rows end disconnected or with a
            // lost line. The rig must stay alive past BoxesOf: the caption, the line's path and
            // the state of the controls are read from it below.
            WindowOnDetector rig(options, edition);
            const std::vector<ShownBox> boxes = BoxesOf(rig, c.action, options, c.waits);
            // Fails on none as well as on two or more. It has to come before front(), which is
            // undefined on an empty list.
            QVERIFY2(boxes.size() == 1, qPrintable(QStringLiteral("%1: %2 boxes").arg(c.name).arg(boxes.size())));
            const ShownBox& box = boxes.front();
            // Names the row in the messages below, because a single test function goes through the
            // whole table.
            const QString where = QString::fromLatin1(c.name) + QStringLiteral(": ");
            QCOMPARE(box.icon, c.icon);
            QCOMPARE(box.title, said.title ? QString::fromUtf8(said.title) : rig.w->windowTitle());
            // The serial unit's text goes on with the system's description of the error, which
            // depends on the platform, so just its start is fixed: "error writing to serial port:
            // 5 (".
            if (c.icon == QMessageBox::NoIcon) QVERIFY2(box.text.startsWith(said.text), qPrintable(where + box.text));
            else QCOMPARE(box.text, QString::fromUtf8(said.text));
            // A failure prints the whole text and then the missing words as the table has them,
            // with PORT not yet replaced.
            for (const QString& words : said.informative)
                QVERIFY2(box.informativeText.contains(WithPort(words, rig.sim)),
                         qPrintable(where + box.informativeText + QStringLiteral("\n  lacks: ") + words));
            for (const QString& words : said.details)
                QVERIFY2(box.detailedText.contains(WithPort(words, rig.sim)),
                         qPrintable(where + box.detailedText + QStringLiteral("\n  lacks: ") + words));
            // Checked for every row, including those that don't list the port among their details.
            // The label is the same in both editions.
            QVERIFY2(box.detailedText.contains(QStringLiteral("Port: ") + QString::fromStdString(rig.sim.LinePath())),
                     qPrintable(where + box.detailedText));
            // The controls as specified; the button's caption is in the edition's words.
            const auto controls = [](const QString& state) { return state.mid(state.indexOf(QStringLiteral(" com:")) - 2); };
            // Both strings are cut two characters before " com:", so what precedes the controls,
            // the button's caption among it, is not compared. With " com:" at position 10, the
            // comparison starts at position 8.
            QCOMPARE(controls(State(*rig.w)), controls(c.staysConnected ? Connected : Disconnected));
        }
    }

private slots:
    // One slot for each edition: a failure in the English run ends just that slot, and the local
    // one still runs and reports.
    void everyFailureSaysWhyAndWhatToDoInEnglish() { EveryFailureSaysWhyAndWhatToDo(Edition::English); }
    void everyFailureSaysWhyAndWhatToDoInTheLocalEdition() { EveryFailureSaysWhyAndWhatToDo(Edition::Local); }

    // A port that does not open keeps its explanation by error code, and gains the particulars.
    void anOpenFailureKeepsItsExplanation() {
        auto w = ShownWindow();
        // Must exist before the click: the box opens during it and has to be answered for the
        // click to return.
        BoxAnswerer answerer;
        // A path that can't be opened, so no simulator is needed. The system gives error 2, no
        // such file, which the details are checked for below.
        w->txtCOMPORT->setText(QStringLiteral("/nonexistent/port"));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        // Stands before the uses of boxes[0], so an empty list ends the test instead of being
        // indexed. size_t(1) is spelled out because QCOMPARE wants the same type on both sides.
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].text, "I can not open COM port! Check parameters.");
        QVERIFY(answerer.boxes[0].informativeText.startsWith("There is no /nonexistent/port."));
        QVERIFY2(answerer.boxes[0].detailedText.contains("Serial unit: Serial open Error /nonexistent/port : 2 ("),
                 qPrintable(answerer.boxes[0].detailedText));
    }

    // "S" that cannot be written: the simulator cannot lose its line between "?" and "S", so the
    // window is shown what the session would report.
    void aSetupCommandNotSentSaysWhatToDo() {
        // Window, texts and answerer are made anew for each edition, so boxes[0] is always the box
        // of this edition.
        for (const Edition edition : {Edition::English, Edition::Local}) {
            const EditionTexts texts(edition);
            auto w = ShownWindow(edition);
            BoxAnswerer answerer;
            // Filled by hand in place of a real exchange. Whatever the box is to mention has to be
            // set here.
            ExchangeFailure failure;
            failure.reason = FailureReason::SetupNotSent;
            // Port and device differ on purpose for the check: the informative text must name
            // COM33, the port as the user knows it, and not the device path below.
            failure.port = "COM33";
            failure.device = "/dev/ttyUSB0";
            // EIO is 5 on Linux, the number the informative text and the details are both expected
            // to show.
            failure.systemCode = EIO;
            failure.systemText = "Input/output error";
            failure.unitText = "error writing to serial port: 5 (Input/output error)";
            w->ShowFailure(failure);
            QCOMPARE(answerer.boxes.size(), size_t(1));
            const ShownBox& box = answerer.boxes[0];
            const bool english = edition == Edition::English;
            // In English this differs from NotSent, "Error while sending command to COM port.", so
            // that constant can't be used here. The local text is the same as NotSentLocal.
            QCOMPARE(box.text, english ? "Error during sending data on COM port."
                                       : QString::fromUtf8("Greška prilikom slanja komande na COM port."));
            QVERIFY2(box.informativeText.startsWith(english ? "The detector announced itself, but the setup command "
                                                              "could not be sent on COM33. The adapter took no more data"
                                                            : QString::fromUtf8("Detektor se javio, ali komandu za "
                                                                                "podešavanje nije bilo moguće poslati na COM33.")),
                     qPrintable(box.informativeText));
            // The system's reason in the edition's words; its own text stays in the details.
            QVERIFY(box.informativeText.contains(english ? "(system error 5: Input/output error)"
                                                         : QString::fromUtf8("(sistemska greška 5: Greška ulaza/izlaza)")));
            QVERIFY(box.detailedText.contains("5 (Input/output error)"));
        }
    }

    // The serial unit's own box for a failure outside the image's bytes: no exchange writes
    // unquietly but the image, so the unit is made to report one as it would, while connected.
    void aLineFailureOutsideTheImageSaysWhatToDo() {
        for (const Edition edition : {Edition::English, Edition::Local}) {
            const EditionTexts texts(edition);
            // Default options, so the detector has no fault and the connection succeeds; the
            // failure comes from the call below alone.
            WindowOnDetector rig({}, edition);
            rig.Connect();
            // The connection has shown boxes of its own, so the new one is found by comparing the
            // counts, and not by expecting a single box.
            const std::size_t before = rig.answerer.boxes.size();
            // The prefix and the code make up the start of the box's text: "error writing to
            // serial port: " followed by "5 (".
            commu_detail::ReportFailure("error writing to serial port: ", EIO, false);
            QCOMPARE(rig.answerer.boxes.size(), before + 1);
            const ShownBox& box = rig.answerer.boxes.back();
            const bool english = edition == Edition::English;
            QCOMPARE(box.title, rig.w->windowTitle());
            QCOMPARE(box.icon, QMessageBox::NoIcon);
            QVERIFY2(box.text.startsWith("error writing to serial port: 5 ("), qPrintable(box.text));
            // The local list is shorter than the English one; it leaves out the sentence about the
            // adapter taking no more data. PORT is replaced in the loop below, as for the table.
            const QStringList said =
                english ? QStringList{"The serial line failed on PORT.", "The adapter took no more data",
                                      "(system error 5: ",
                                      "Plug the adapter in again if it came loose, then Connect again and press the "
                                      "detector's RESET button."}
                        : QStringList{QString::fromUtf8("Serijska linija na PORT je otkazala."),
                                      QString::fromUtf8("(sistemska greška 5: "),
                                      QString::fromUtf8("Ponovo priključite adapter ako se izvukao")};
            for (const QString& words : said)
                QVERIFY2(box.informativeText.contains(WithPort(words, rig.sim)),
                         qPrintable(box.informativeText + QStringLiteral("\n  lacks: ") + words));
            QVERIFY2(box.detailedText.contains(english ? "System error: 5 (" : QString::fromUtf8("Sistemska greška: 5 (")),
                     qPrintable(box.detailedText));
        }
    }

    // Every word of the table has its local words, and the entries the boxes list use the
    // edition's words for the pages.
    void theLocalEditionHasEveryWord() {
        // Asked directly and never installed. translate() gives an empty string for an entry it
        // doesn't have, while tr() would fall back to the English source and hide the gap.
        QTranslator local;
        // Checked first, because with nothing loaded every lookup below would come back empty and
        // point at the wrong cause.
        QVERIFY(LoadLocalTexts(local));
        ExchangeFailure failure;
        // Non-empty values, so the particulars are listed for a failure that has received
        // characters and a message from the serial unit.
        failure.received = "x";
        failure.unitText = "error";
        // Goes through the reasons by number, which relies on their values running from 0 without
        // gaps and on LineFailed being the last. A reason added after it would not be checked
        // unless this bound moves.
        for (int reason = 0; reason <= static_cast<int>(FailureReason::LineFailed); ++reason) {
            failure.reason = static_cast<FailureReason>(reason);
            const FailureWords words = WordsOf(failure.reason);
            for (const char* text : {words.happened, words.advice})
                QVERIFY2(!local.translate("ExchangeFailures", text).isEmpty(), text);
            // The meaning may depend on the reason as well as on the code, so each pair is tried.
            for (const int code : {EIO, ETIMEDOUT, EINVAL}) {
                failure.systemCode = static_cast<unsigned long>(code);
                // An empty meaning says there are no words for this pair, so there is nothing to
                // translate. The pointer is read at once and therefore must not be null.
                if (const char* meaning = SystemErrorMeaning(failure); *meaning)
                    QVERIFY2(!local.translate("ExchangeFailures", meaning).isEmpty(), meaning);
            }
            // Set so that the label for the bytes sent can be looked up too. The code is still
            // EINVAL from the loop above when the particulars are listed.
            failure.imageBytesSent = 3;
            // Just the labels are looked up; the values beside them are data and need no
            // translation.
            for (const FailureParticular& particular : FailureParticulars(failure))
                QVERIFY2(!local.translate("ExchangeFailures", particular.label).isEmpty(), particular.label);
        }
    }
};

// Makes the application object that widgets need and runs the slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowFailuresTest)
#include "window_failures_test.moc"
