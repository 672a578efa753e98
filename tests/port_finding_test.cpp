// Finding the port: the lines the port menu shows, the menu and tool tip of the COM port box,
// why a port would not open (both editions), and the port given on the command line.
#include <QCommandLineParser>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include "command_line.h"
#include "configuration_file.h"
#include "configuration_image.h"
#include "open_failure_text.h"
#include "port_menu.h"
#include "pty_fixture.h"
#include "window_rig.h"

// These tests follow a port from the system to the user: how a DetectedPort is worded, how the
// menu, keys and tool tip of the COM port box use that wording, and how OpenFailureFacts become
// advice in either edition. Text functions are fed made-up facts, while the window tests replace
// the port search through SetPortLister, so most results do not depend on the adapters plugged in.
// The busy, not-serial and access tests use a real pseudo terminal, /dev/null and a temporary
// file. The last tests pass parsed command lines to the window.
Q_DECLARE_METATYPE(OpenFailureKind)

namespace {

// The fully described port that the other tests share. Its number and device belong together: 33
// in the box opens /dev/ttyUSB0, and choosing this port in the menu writes 33. Changing one field
// here changes the expected texts in several tests.
DetectedPort Adapter() {
    DetectedPort port;
    port.device = QStringLiteral("/dev/ttyUSB0");
    port.comNumber = 33;
    port.byIdPath = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3B5Z-if00-port0");
    port.description = QStringLiteral("FT232R USB UART");
    port.manufacturer = QStringLiteral("FTDI");
    port.serialNumber = QStringLiteral("A10K3B5Z");
    port.vendorId = 0x0403;
    port.productId = 0x6001;
    return port;
}

// A port of which only the device path is known, with no COM number, description or USB ids, to
// show what the wording falls back to.
DetectedPort Bare(const QString& device) {
    DetectedPort port;
    port.device = device;
    return port;
}

// Gives one entry per action, separators included, so an index into this list is also an index
// into menu->actions().
QStringList ActionTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    return texts;
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot with a partner named _data once
// for each of that partner's rows. A failed QCOMPARE or QVERIFY returns from the slot at once, so
// the lines after it may rely on what was checked.
class PortFindingTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;

private slots:
    void aPortIsOneLine() {
        QCOMPARE(PortLine(Adapter()), "COM 33 - /dev/ttyUSB0 - FT232R USB UART (FTDI, A10K3B5Z)");
        // The ids are written as four hexadecimal digits with leading zeros kept, so 0x0403 reads
        // 0403.
        QCOMPARE(PortDetails(Adapter()),
                 "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3B5Z-if00-port0\nUSB 0403:6001");
        DetectedPort noSerial = Adapter();
        // Missing parts take their punctuation with them: without a serial number the brackets
        // hold the manufacturer alone, and without a COM number the line starts at the device.
        noSerial.serialNumber.clear();
        noSerial.comNumber.reset();
        noSerial.device = QStringLiteral("/dev/ttyUSB40");
        QCOMPARE(PortLine(noSerial), "/dev/ttyUSB40 - FT232R USB UART (FTDI)");
        QCOMPARE(PortLine(Bare("/dev/ttyAMA0")), "/dev/ttyAMA0");
        QCOMPARE(PortDetails(Bare("/dev/ttyAMA0")), "");
        // Each family of devices counts from its own start: ttyS5 is COM 6, ttyACM31 is COM 96,
        // and Adapter's ttyUSB0 is COM 33. A family without COM numbers, such as ttyAMA, gives an
        // empty optional rather than 0, which the box accepts as a number.
        QCOMPARE(ComNumberOf("/dev/ttyS5"), std::optional<int>(6));
        QCOMPARE(ComNumberOf("/dev/ttyACM31"), std::optional<int>(96));
        QCOMPARE(ComNumberOf("/dev/ttyAMA0"), std::optional<int>());
    }

    void eachReasonInBothEditions_data() {
        QTest::addColumn<Edition>("edition");
        // A column of this type needs the Q_DECLARE_METATYPE at the top, because Qt Test stores
        // row values by meta type.
        QTest::addColumn<OpenFailureKind>("kind");
        QTest::addColumn<bool>("withDetails");  // ports, group or holders known
        QTest::addColumn<QString>("expected");
        // Values must be streamed in the order of the addColumn calls above. Taking expected as a
        // QString turns the literals into the column's type before they are streamed.
        const auto row = [](const char* name, Edition edition, OpenFailureKind kind, bool details,
                            const QString& expected) {
            QTest::newRow(name) << edition << kind << details << expected;
        };
        using K = OpenFailureKind;
        const Edition en = Edition::English, local = Edition::Local;
        // A row with details has ports, access and holders filled in together, so its text also
        // shows that a kind uses just the facts that concern it: here the ports are listed, and
        // neither dialout nor ModemManager appears.
        row("no device, ports", en, K::NoDevice, true,
            "There is no /dev/ttyS5.\nSerial ports found:\n"
            "COM 33 - /dev/ttyUSB0 - FT232R USB UART (FTDI, A10K3B5Z)\n\nSystem error 2: No such file or directory.");
        row("no device, none", en, K::NoDevice, false,
            "There is no /dev/ttyS5.\nNo serial port was found.\n\nSystem error 2: No such file or directory.");
        row("permission", en, K::NoPermission, true,
            "You may not open /dev/ttyS5. It belongs to the group dialout; add yourself to it:\n"
            "sudo usermod -aG dialout $USER\nthen log out and in again.\n\nSystem error 13: Permission denied.");
        row("busy, holder seen", en, K::Busy, true,
            "Another program holds /dev/ttyS5: ModemManager (pid 612). Close it and try again.\n\n"
            "System error 11: Resource temporarily unavailable.");
        // Without a known holder the sentence closes after the device, with no empty name or pid.
        row("busy, holder hidden", en, K::Busy, false,
            "Another program holds /dev/ttyS5. Close it and try again.\n\n"
            "System error 11: Resource temporarily unavailable.");
        row("not serial", en, K::NotSerial, false,
            "/dev/ttyS5 is not a serial port.\n\nSystem error 25: Inappropriate ioctl for device.");
        // English repeats the serial unit's message unchanged, while the local edition's row for
        // the same facts builds its own sentence from the device and code 5.
        row("other", en, K::Other, false, "Serial open Error COM6 : 5 (Input/output error)");
        row("local no device", local, K::NoDevice, false,
            "Ne postoji /dev/ttyS5.\nNije pronađen nijedan serijski port.\n\n"
            "Sistemska greška 2: Nema takve datoteke ni uređaja.");
        row("local permission", local, K::NoPermission, true,
            "Nemate pravo otvoriti /dev/ttyS5. Pripada grupi dialout; dodajte sebe u nju:\n"
            "sudo usermod -aG dialout $USER\nzatim se odjavite i ponovo prijavite.\n\n"
            "Sistemska greška 13: Pristup nije dozvoljen.");
        row("local busy", local, K::Busy, true,
            "Drugi program drži /dev/ttyS5: ModemManager (pid 612). Zatvorite ga i pokušajte ponovo.\n\n"
            "Sistemska greška 11: Resurs je privremeno nedostupan.");
        row("local not serial", local, K::NotSerial, false,
            "/dev/ttyS5 nije serijski port.\n\nSistemska greška 25: Uređaj ne prihvata naredbe serijskog porta.");
        row("local other", local, K::Other, false,
            "/dev/ttyS5 nije moguće otvoriti.\n\nSistemska greška 5: Greška ulaza/izlaza.");
    }
    void eachReasonInBothEditions() {
        QFETCH(Edition, edition);
        QFETCH(OpenFailureKind, kind);
        QFETCH(bool, withDetails);
        QFETCH(QString, expected);
        // OpenFailureDetails takes no edition as an argument, so the edition's texts have to be in
        // force before it is called and stay so until the end of the slot.
        const EditionTexts texts(edition);
        OpenFailureFacts facts;
        facts.device = QStringLiteral("/dev/ttyS5");
        facts.kind = kind;
        // The system's words for the codes are fixed here: they follow the user's locale.
        const std::map<OpenFailureKind, std::pair<unsigned long, QString>> codes = {
            {OpenFailureKind::NoDevice, {2, "No such file or directory"}},
            {OpenFailureKind::NoPermission, {13, "Permission denied"}},
            {OpenFailureKind::Busy, {11, "Resource temporarily unavailable"}},
            {OpenFailureKind::NotSerial, {25, "Inappropriate ioctl for device"}},
            {OpenFailureKind::Other, {5, "Input/output error"}}};
        // A kind without an entry makes at() throw, so a new kind needs its code here as well as
        // its rows.
        facts.code = codes.at(kind).first;
        facts.systemText = codes.at(kind).second;
        // Names COM6 because the device is ttyS5. Only the English row for Other expects to see
        // this text.
        facts.unitText = QStringLiteral("Serial open Error COM6 : 5 (Input/output error)");
        // Filled whatever the kind is; choosing among them is left to the function under test.
        if (withDetails) {
            facts.ports = {Adapter()};
            facts.access = {"root", "dialout", true};
            facts.holders = {{"ModemManager", 612}};
        }
        QCOMPARE(OpenFailureDetails(facts), expected);
    }

    // The advice depends on what would help. If the group may read and write, the user joins it,
    // and if nothing is known, dialout is assumed. If the group lacks that right, or is root,
    // joining is no remedy and a udev rule is offered instead. For example, alice:alice without
    // group access gives the rule, and root:uucp with access gives the usermod command for uucp.
    void permissionAdviceThatWorks() {
        // A raw string, since the rule is full of quotation marks. It has to stay on one line, as
        // the details are searched for it line by line.
        const QString udev = QStringLiteral(
            R"(SUBSYSTEM=="tty", KERNEL=="ttyUSB[0-9]*|ttyACM[0-9]*|ttyS[0-9]*|ttyAMA[0-9]*", GROUP="dialout", MODE="0660")");
        const QString joinDialout = QStringLiteral("sudo usermod -aG dialout $USER");
        const struct {
            DeviceAccess access;
            QString command;
            QString oneLine;
        } cases[] = {
            {{"root", "dialout", true}, joinDialout,
             "You may not open /dev/ttyUSB0. It belongs to the group dialout; add yourself to it: "
             "'sudo usermod -aG dialout $USER', then log out and in again. System error 13: Permission denied."},
            {{"root", "uucp", true}, QStringLiteral("sudo usermod -aG uucp $USER"), {}},
            {{"", "", false}, joinDialout, {}},  // nothing known: the usual group
            {{"alice", "alice", false}, udev,
             "You may not open /dev/ttyUSB0: only its owner alice may use it, not its group alice. Ask the "
             "administrator to give the port to the group dialout with a udev rule in "
             "/etc/udev/rules.d/50-loopset.rules: '" + udev + "', then plug the adapter in again (restart the "
             "computer for a built-in port) and join the group dialout. System error 13: Permission denied."},
            // root:root 0660: the group may use it, but it is root, which no user should join.
            {{"root", "root", true}, udev,
             "You may not open /dev/ttyUSB0: only its owner root and the group root may use it, and no user should "
             "join the group root. Ask the administrator to give the port to the group dialout with a udev rule in "
             "/etc/udev/rules.d/50-loopset.rules: '" + udev + "', then plug the adapter in again (restart the "
             "computer for a built-in port) and join the group dialout. System error 13: Permission denied."},
        };
        for (const auto& c : cases) {
            OpenFailureFacts facts;
            facts.device = QStringLiteral("/dev/ttyUSB0");
            facts.kind = OpenFailureKind::NoPermission;
            facts.code = 13;
            facts.systemText = QStringLiteral("Permission denied");
            facts.access = c.access;
            QCOMPARE(OpenFailureCommand(facts), c.command);
            // The command must fill a whole line of the details, with nothing before or after it,
            // so that it can be copied as it stands.
            QVERIFY(OpenFailureDetails(facts).split(QLatin1Char('\n')).contains(c.command));
            // The one-line form sets the command in single quotes within the sentence. An empty
            // oneLine means that the case does not check this form.
            if (!c.oneLine.isEmpty()) QCOMPARE(OpenFailureInOneLine(facts), c.oneLine);
        }
    }

    void theDeviceAccessAsTheSystemHasIt() {
        QTemporaryFile file;
        QVERIFY(file.open());
        const std::string path = file.fileName().toStdString();
        // Octal modes, whose middle digit is the group's: 0 grants nothing, 4 reading alone, 6
        // reading and writing. Only 6 counts, because reading alone is not enough to use a port.
        for (const auto& [mode, groupMay] : {std::pair{0600, false}, {0640, false}, {0660, true}}) {
            QVERIFY(chmod(path.c_str(), static_cast<mode_t>(mode)) == 0);
            QCOMPARE(DeviceAccessOf(path).groupMayReadWrite, groupMay);
        }
        // A device that is not there yields an empty group name, the same state as the "nothing
        // known" case above.
        QCOMPARE(DeviceAccessOf("/nonexistent/ttyUSB0").group, std::string());
        struct stat status {};
        // The names are looked up from the ids on the file itself rather than from the current
        // user, since a new file can take its group from its folder.
        QVERIFY(stat(path.c_str(), &status) == 0);
        const passwd* user = getpwuid(status.st_uid);
        const group* owningGroup = getgrgid(status.st_gid);
        // Both lookups return null for an id without an entry, so this has to come before the
        // names are read.
        if (!user || !owningGroup)
            QSKIP("this user or group id has no entry in the user database: there is no name to tell");
        QCOMPARE(DeviceAccessOf(path).owner, std::string(user->pw_name));
        QCOMPARE(DeviceAccessOf(path).group, std::string(owningGroup->gr_name));
    }

    void theMenuPutsTheChosenPortInTheBox() {
        auto w = ShownWindow();
        // Stands in for the search of the real machine, so the menu holds exactly these ports
        // whatever is plugged in.
        w->SetPortLister([] { return QList<DetectedPort>{Adapter(), Bare("/dev/ttyAMA0")}; });
        // The test owns the returned menu; the reset further down deletes this one when the second
        // takes its place.
        std::unique_ptr<QMenu> menu(w->CreatePortMenu());
        const QStringList texts = ActionTexts(menu.get());
        QCOMPARE(texts.mid(0, 2), (QStringList{"COM 33 - /dev/ttyUSB0 - FT232R USB UART (FTDI, A10K3B5Z)",
                                               "/dev/ttyAMA0"}));
        QVERIFY(menu->actions()[2]->isSeparator());
        QVERIFY2(texts.size() > 5, "the box's own edit actions follow");
        // The second port goes first, so that the first port's action then has to replace a text
        // already in the box. A port without a COM number puts in its device path, and a port with
        // one puts in the bare number, 33.
        menu->actions()[1]->trigger();
        QCOMPARE(w->txtCOMPORT->text(), "/dev/ttyAMA0");
        menu->actions()[0]->trigger();
        QCOMPARE(w->txtCOMPORT->text(), "33");

        w->SetPortLister([] { return QList<DetectedPort>{}; });
        menu.reset(w->CreatePortMenu());
        QCOMPARE(menu->actions()[0]->text(), "No serial port was found.");
        // The line for an empty list is a message and not a choice, so it must not be possible to
        // trigger it.
        QVERIFY(!menu->actions()[0]->isEnabled());
    }

    void altDownAndF4OpenTheMenu() {
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Down, Qt::AltModifier},
                                             std::pair{Qt::Key_F4, Qt::NoModifier}}) {
            auto w = ShownWindow();
            w->SetPortLister([] { return QList<DetectedPort>{Adapter()}; });
            w->txtCOMPORT->setFocus();
            // The key handler has to return while the menu is still open. If it waited there for a
            // choice, this call would not come back and the lines below could not look at the
            // menu.
            QTest::keyClick(w->txtCOMPORT, key, modifiers);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // Ends the slot if no popup is open or if it is not a menu, before the pointer is
            // used.
            QVERIFY(menu);
            QCOMPARE(menu->actions()[0]->text(), PortLine(Adapter()));
            menu->close();
        }
    }

    // What the user types becomes one port name. Blanks around it, the case of COM and leading
    // zeros do not matter, so " 33 ", "com33" and "033" all give COM33. A bare device name gains
    // /dev/, and a full path stays as it is. An empty text gives "COM" without a number, and 0
    // remains COM0.
    void onePortTextParserForTheBoxTheToolTipAndTheCommandLine() {
        const struct {
            const char* text;
            const char* name;
        } cases[] = {
            {"33", "COM33"},   {"COM33", "COM33"},   {"com33", "COM33"},
            {" 33 ", "COM33"}, {"033", "COM33"},     {"33 ", "COM33"},
            {"0", "COM0"},     {"", "COM"},          {"ttyUSB0", "/dev/ttyUSB0"},
            {"/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x"},
        };
        for (const auto& c : cases) QCOMPARE(PortNameForText(QString::fromUtf8(c.text)), std::string(c.name));
        // Carries the name one step further, to the device: COM33 is the first USB adapter,
        // ttyUSB0.
        QCOMPARE(DeviceOfPortName(PortNameForText(" COM33")), "/dev/ttyUSB0");
    }

    void theToolTipSaysWhatTheTextOpens_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::newRow("detected") << Edition::English << "33" << "Opens /dev/ttyUSB0: FT232R USB UART (FTDI).";
        // COM 33 is ttyUSB0, so 64 is 64 - 33 = 31, ttyUSB31. The lister does not offer it, and
        // the tip says it is missing.
        QTest::newRow("missing") << Edition::English << "64" << "Opens /dev/ttyUSB31: no such device.";
        // /dev/null exists but is not among the listed ports, so the tip has no description to add
        // and must not call it missing.
        QTest::newRow("there, nothing known") << Edition::English << "/dev/null" << "Opens /dev/null.";
        QTest::newRow("COM and blanks") << Edition::English << " COM33 " << "Opens /dev/ttyUSB0: FT232R USB UART (FTDI).";
        QTest::newRow("a device name") << Edition::English << "ttyUSB0" << "Opens /dev/ttyUSB0: FT232R USB UART (FTDI).";
        QTest::newRow("local detected") << Edition::Local << "33" << "Otvara /dev/ttyUSB0: FT232R USB UART (FTDI).";
        QTest::newRow("local missing") << Edition::Local << "64" << "Otvara /dev/ttyUSB31: taj uređaj ne postoji.";
    }
    void theToolTipSaysWhatTheTextOpens() {
        QFETCH(Edition, edition);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        // The tip also depends on whether the device file exists, which the replaced lister does
        // not control.
        if (tip.contains(QStringLiteral("ttyUSB31")) && QFile::exists(QStringLiteral("/dev/ttyUSB31")))
            QSKIP("this machine has a /dev/ttyUSB31: the row needs it missing");
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        w->SetPortLister([] { return QList<DetectedPort>{Adapter()}; });
        w->txtCOMPORT->setText(text);
        // The tip is read after a hover event because the text typed just before decides it.
        // sendEvent delivers the event directly, so the new tip is in place when the call returns.
        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), w->txtCOMPORT->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w->txtCOMPORT, &hover);
        QCOMPARE(w->txtCOMPORT->toolTip(), tip);
    }

    void aBusyPortNamesItsHolder() {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("no flock program on this machine to hold the port");
        if (!QFile::exists(QStringLiteral("/proc/self/fd")))
            QSKIP("no /proc on this machine: the holder of a port cannot be seen");
        // Gives the test a real terminal device to lock, without any hardware.
        PseudoTerminal line;
        QProcess holder;
        // flock takes an exclusive lock on the terminal and keeps it while sleep runs. With
        // --close the sleep child does not inherit the open descriptor, which leaves flock itself
        // as the process to be named.
        holder.start(QStringLiteral("flock"),
                     {QStringLiteral("--exclusive"), QStringLiteral("--close"),
                      QString::fromStdString(line.LinePath()),
                      QStringLiteral("sleep"), QStringLiteral("30")});
        QVERIFY(holder.waitForStarted());
        // waitForStarted only tells that the program runs, not that it has opened the terminal, so
        // this polls until a holder is seen.
        QTRY_VERIFY(!ProcessesHolding(line.LinePath()).empty());
        // Read while the process is running, because processId returns 0 once it has ended.
        const qint64 pid = holder.processId();

        // Made before the click, since the failure box is modal and the click would otherwise wait
        // for a user.
        BoxAnswerer answerer;
        auto w = ShownWindow();
        w->txtCOMPORT->setText(QString::fromStdString(line.LinePath()));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        // The answerer has kept the box's texts by now, so the holder is no longer needed for the
        // checks below.
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QCOMPARE(answerer.boxes[0].text, "I can not open COM port! Check parameters.");
        QCOMPARE(answerer.boxes[0].title, "Parameters");
        // Just the start of the text is compared; the system's own words for the error come later
        // and can follow the locale.
        const QString expected = QStringLiteral("Another program holds %1: flock (pid %2)")
                                     .arg(QString::fromStdString(line.LinePath()))
                                     .arg(pid);
        QVERIFY2(answerer.boxes[0].informativeText.startsWith(expected),
                 qPrintable(answerer.boxes[0].informativeText));
    }

    void aNotSerialDeviceSaysSo() {
        BoxAnswerer answerer;
        auto w = ShownWindow();
        // This device can be opened but refuses the terminal settings, which the system reports as
        // code 25. The comparison stops after the code because the words behind it can follow the
        // locale.
        w->txtCOMPORT->setText(QStringLiteral("/dev/null"));
        QTest::mouseClick(w->btnConnDisconn, Qt::LeftButton);
        QCOMPARE(answerer.boxes.size(), size_t(1));
        QVERIFY2(answerer.boxes[0].informativeText.startsWith("/dev/null is not a serial port.\n\nSystem error 25: "),
                 qPrintable(answerer.boxes[0].informativeText));
    }

    void thePortOnTheCommandLine() {
        for (const QString option : {"--port", "-p"}) {
            QCommandLineParser parser;
            AddWindowOptions(parser);
            // The first item is taken as the program's name. The file comes right after the
            // option's value, to show that the option takes one argument and leaves the file
            // positional. parse reports an error by its result, where process would end the test
            // program.
            QVERIFY(parser.parse({"config", option, "/dev/serial/by-id/usb-x", "site.loopset"}));
            QCOMPARE(StartPort(parser), "/dev/serial/by-id/usb-x");
            QCOMPARE(parser.positionalArguments(), QStringList{"site.loopset"});
        }
        QCommandLineParser none;
        AddWindowOptions(none);
        QVERIFY(none.parse({"config"}));
        // Without arguments both are empty strings.
        QCOMPARE(StartPort(none), "");
        QCOMPARE(StartFile(none), "");
    }

    // config --port PORT FILE: the box holds the port, the lists the file's levels; a bad file's
    // box comes once the window is up, and changes nothing.
    void aPortAndAFileGivenAtStart() {
        QTemporaryDir folder;
        std::string image = EncodeImage(PresetLevels());
        // Makes the file's levels differ from the preset ones, so that finding them in the window
        // proves the file was loaded.
        image[34] = 99;
        const QString good = folder.filePath(QStringLiteral("site.loopset"));
        QFile file(good);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(FormatConfiguration(image, "")));
        // Closing writes out what is still buffered, before the window reads the file by its path.
        file.close();
        const struct {
            QString path;
            std::string levels;
            size_t boxes;
        } cases[] = {{good, image, 0}, {folder.filePath(QStringLiteral("missing.loopset")), EncodeImage(PresetLevels()), 1}};
        for (const auto& c : cases) {
            QCommandLineParser parser;
            AddWindowOptions(parser);
            QVERIFY(parser.parse({"config", "--port", "COM34", c.path}));
            BoxAnswerer answerer;
            auto w = ShownWindow();
            ApplyStartArguments(*w, parser);
            QCOMPARE(w->txtCOMPORT->text(), "COM34");
            // Wait for what the file changes (its levels, or its box), then check the other.
            if (c.boxes) {
                // The file takes effect some time after ApplyStartArguments returns. With the
                // missing file the levels are expected to stay at the preset, so comparing them
                // first could pass before anything had happened; the box is what shows that the
                // file was tried. With the good file it is the other way round: no box is there
                // from the start, so the levels are awaited.
                QTRY_COMPARE(answerer.boxes.size(), c.boxes);
                QVERIFY(answerer.boxes[0].informativeText.contains("missing.loopset: cannot be read"));
                QCOMPARE(EncodeImage(w->Levels()), c.levels);
            } else {
                QTRY_COMPARE(EncodeImage(w->Levels()), c.levels);
                QCOMPARE(answerer.boxes.size(), c.boxes);
            }
            // A file given at start can be looked at and edited before connecting.
            QCOMPARE(w->PageControl1->isEnabled(), c.boxes == 0);
        }
    }
};

QTEST_MAIN(PortFindingTest)
#include "port_finding_test.moc"
