// Renders every page of the configurator in both editions into PNG files: first as it starts,
// its port menu (with example ports and the practice detector), the boxes for a missing, a busy
// and a forbidden port (the last two as a laptop has them), the reset request, two failure boxes
// with their advice (as a laptop has them), a file opened while disconnected, then connected to
// the simulated detector with its levels loaded, the History box, Program's boxes; the
// detector-name dialog, the pages' menu with a detector named, the first page of a report
// (through pdftoppm), the Detectors box, its printed list and Compare with the standard on an
// office's records, and connected to the practice detector with the pages' menu at its faults.
//   screenshots OUTPUT_FOLDER      (run under a display server, for example xvfb-run)
#include <QApplication>
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>


#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>

#include "configuration_file.h"
#include "configuration_report.h"
#include "detected_ports.h"
#include "detector_name_dialog.h"
#include "detectors_dialog.h"
#include "detector_sim.h"
#include "failure_explanation.h"
#include "history_folder.h"
#include "local_texts.h"
#include "look.h"
#include "main.h"
#include "page_shots.h"
#include "practice_port.h"
#include "save_proposal.h"
#include "unprogrammed_edits.h"
#include "window_history.h"
#include "window_settings.h"

namespace {

// Where the next box with that icon is saved ("I can not open COM port!" is Critical).
QString boxShot;
QMessageBox::Icon boxShotIcon = QMessageBox::Critical;
bool boxShotDetails = false;  // with its details shown

bool SaveImage(const QPixmap& image, const QString& path) {
    const bool saved = image.save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}


// Confirms every message box as it comes up, pressing the detector's reset button after the
// reset request, as a technician would.
void AnswerBoxes(DetectorSim& sim) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&sim] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // The reset request; the local edition's "connection made" box has the same title.
        if (box->windowTitle() == QStringLiteral("Konekcija") && box->text().contains(QStringLiteral("RESET")))
            sim.ResetAfter(std::chrono::milliseconds(50));
        if (!boxShot.isEmpty() && box->icon() == boxShotIcon) {
            for (QAbstractButton* button : box->buttons())
                if (boxShotDetails && box->buttonRole(button) == QMessageBox::ActionRole) button->click();
            QApplication::processEvents();
            SaveWindowShot(*box, boxShot);
            boxShot.clear();
        }
        box->accept();
    });
    timer->start(20);
}

QList<DetectedPort> ExamplePorts() {
    DetectedPort adapter;
    adapter.device = QStringLiteral("/dev/ttyUSB0");
    adapter.comNumber = 33;
    adapter.description = QStringLiteral("FT232R USB UART");
    adapter.manufacturer = QStringLiteral("FTDI");
    adapter.serialNumber = QStringLiteral("A10K3B5Z");
    DetectedPort builtIn;
    builtIn.device = QStringLiteral("/dev/ttyS0");
    builtIn.comNumber = 1;
    return {adapter, builtIn};
}

// The port menu as it drops from the COM port box, with the window around it.
bool SavePortMenu(TfrmMain& window, const QString& path) {
    std::unique_ptr<QMenu> menu(window.CreatePortMenu());
    menu->popup(window.txtCOMPORT->mapToGlobal(window.txtCOMPORT->rect().bottomLeft()));
    QApplication::processEvents();
    const QRect area = window.frameGeometry().united(menu->geometry()).adjusted(-4, -4, 4, 4);
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    menu->close();
    return SaveImage(shot, path);
}

// Connects to a port that cannot be opened and saves the box that says why.
bool SaveOpenFailure(TfrmMain& window, const QString& portText, const QString& path) {
    boxShot = path;
    boxShotIcon = QMessageBox::Critical;
    window.txtCOMPORT->setText(portText);
    window.btnConnDisconn->click();
    return boxShot.isEmpty();
}

// Runs `action` and saves the box with `icon` that it shows (its details shown when asked).
bool SaveBox(QMessageBox::Icon icon, const QString& path, const std::function<void()>& action, bool details = false) {
    boxShot = path;
    boxShotIcon = icon;
    boxShotDetails = details;
    action();
    const bool saved = boxShot.isEmpty();
    boxShot.clear();
    boxShotDetails = false;
    if (!saved) std::fprintf(stderr, "no box for %s\n", qPrintable(path));
    return saved;
}

// Two failures as a technician meets them on COM33 (/dev/ttyUSB0): a detector that does not
// answer the reset request, and the adapter pulled out while Program sends the image (with the
// box's details shown).
bool SaveFailureBoxes(TfrmMain& window, const QString& prefix) {
    ExchangeFailure silent;
    silent.reason = FailureReason::NoResetAnswer;
    silent.port = "COM33";
    silent.device = "/dev/ttyUSB0";
    bool ok = SaveBox(QMessageBox::Critical, prefix + QStringLiteral("-failure-no-answer.png"),
                      [&] { window.ShowFailure(silent); });
    ExchangeFailure lost = silent;
    lost.reason = FailureReason::ImageByteNotWritten;
    lost.imageBytesSent = 18;
    lost.earlierImageKept = true;  // as when the detector was read just before "P"
    lost.systemCode = EIO;
    lost.systemText = "Input/output error";
    lost.unitText = "error writing to serial port: 5 (Input/output error)";
    ok = SaveBox(QMessageBox::NoIcon, prefix + QStringLiteral("-failure-line-lost.png"),
                 [&] { ShowSerialUnitBox(&window, lost.unitText, lost); }, true) && ok;
    // Closing, and loading, with edits the history cannot keep (a history folder on a stick that
    // was pulled).
    const QString gone = QStringLiteral("/media/ana/STICK/loopset/history: cannot be made: No such file or directory");
    ok = SaveBox(QMessageBox::Warning, prefix + QStringLiteral("-edits-not-kept.png"),
                 [&] { AskAboutUnkeptEdits(&window, gone, UnkeptEditsMoment::Closing); }) && ok;
    ok = SaveBox(QMessageBox::Warning, prefix + QStringLiteral("-edits-not-kept-replacing.png"),
                 [&] { AskAboutUnkeptEdits(&window, gone, UnkeptEditsMoment::Replacing); }) && ok;
    // Save into the history folder: refused, and a folder of the user's own proposed.
    const std::string history = "/home/ana/.local/share/loopset/history";
    const QString record = QString::fromStdString(history) + QStringLiteral("/2026-12-14T090500.000Z-17-programmed-COM33-k3f9a2.loopset");
    return SaveBox(QMessageBox::Critical, prefix + QStringLiteral("-save-refused.png"), [&] {
        MayWrite(&window, record, {history}, TfrmMain::tr("The configuration could not be saved."));
    }) && ok;
}

// A file opened while disconnected: the pages are there to look at and edit.
bool SaveOpenedFile(TfrmMain& window, const QString& path) {
    QTemporaryDir folder;
    std::string image = FactoryImage();
    image[34] = static_cast<char>(120);
    const QString file = folder.filePath(QStringLiteral("Junction 12.loopset"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QByteArray::fromStdString(FormatConfiguration(image, "")));
    out.close();
    if (!window.OpenConfigurationFile(file)) return false;
    window.PageControl1->setCurrentWidget(window.TabSheet3);
    window.lbNivoiPPCa->setCurrentRow(1);
    window.lbNivoiPPCaClick();
    const bool saved = SaveWindowShot(window, path);
    window.PageControl1->setCurrentWidget(window.TabSheet1);
    return saved;
}

// A window of `edition` connected to a simulated detector that resets itself 100 ms after its
// line opens.
struct ConnectedWindow {
    DetectorSim sim;
    TfrmMain window;

    ConnectedWindow(Edition edition, DetectorSimOptions options) : sim(QuickToReset(options)), window(edition) {
        sim.Start();
        window.show();
        window.txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
        window.btnConnDisconn->click();
    }

    static DetectorSimOptions QuickToReset(DetectorSimOptions options) {
        options.resetAfterOpen = std::chrono::milliseconds(100);
        return options;
    }
};

bool SaveSentNotConfirmed(Edition edition, const QString& prefix);
bool SaveProgrammedBoxes(Edition edition, const QString& prefix);

// Program's boxes against a detector that stores one byte wrong: the question before the
// presets, the read-back that differs, and Compare.
bool SaveProgrammingBoxes(Edition edition, const QString& prefix) {
    DetectorSimOptions options;
    options.corruptedImageByte = 21;
    ConnectedWindow connected(edition, options);
    TfrmMain& window = connected.window;
    bool ok = SaveBox(QMessageBox::Question, prefix + QStringLiteral("-program-presets.png"),
                      [&] { window.btnSnimi->click(); });
    window.btnUcitaj->click();
    ok = SaveBox(QMessageBox::Critical, prefix + QStringLiteral("-read-back-differs.png"),
                 [&] { window.btnSnimi->click(); }, true) && ok;
    window.lbNivoiPPCa->item(0)->setText(QStringLiteral("<77>"));
    ok = SaveBox(QMessageBox::Information, prefix + QStringLiteral("-compare.png"),
                 [&] { window.compareAction->trigger(); }) && ok;
    window.btnClose->click();
    ok = SaveProgrammedBoxes(edition, prefix) && ok;
    return SaveSentNotConfirmed(edition, prefix) && ok;
}

// The boxes that end a Program: verified, and sent with the read-back turned off.
bool SaveProgrammedBoxes(Edition edition, const QString& prefix) {
    ConnectedWindow connected(edition, {});
    TfrmMain& window = connected.window;
    window.btnUcitaj->click();
    bool ok = SaveBox(QMessageBox::Information, prefix + QStringLiteral("-programmed-verified.png"),
                      [&] { window.btnSnimi->click(); });
    window.readBackAction->setChecked(false);
    ok = SaveBox(QMessageBox::Information, prefix + QStringLiteral("-programmed-not-read-back.png"),
                 [&] { window.btnSnimi->click(); }) && ok;
    window.readBackAction->setChecked(true);
    window.btnClose->click();
    return ok;
}

// Program on a line whose detector end hears but never answers "R" again (the look before and the
// read-back both get nothing): sent, but what the detector holds is unknown.
bool SaveSentNotConfirmed(Edition edition, const QString& prefix) {
    DetectorSimOptions options;
    options.ignoredCommands = "R";
    options.resetAfterOpen = std::chrono::milliseconds(100);
    DetectorSim sim(options);
    sim.Start();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Junction 12.loopset"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(QByteArray::fromStdString(FormatConfiguration(FactoryImage(), "")));
    out.close();
    TfrmMain window(edition);
    window.show();
    if (!window.OpenConfigurationFile(file)) return false;
    window.txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
    window.btnConnDisconn->click();
    const bool ok = SaveBox(QMessageBox::Critical, prefix + QStringLiteral("-sent-not-read-back.png"),
                            [&] { window.btnSnimi->click(); });
    window.btnClose->click();
    return ok;
}

// What a technician meets on a laptop, whoever runs the screenshots: COM33 (/dev/ttyUSB0) of the
// group dialout that the user is not in yet, and COM65 (/dev/ttyACM0) that ModemManager probes.
OpenFailureFacts PermissionFailure(const std::string&, const PortLister& listPorts) {
    OpenFailureFacts facts;
    facts.device = QStringLiteral("/dev/ttyUSB0");
    facts.kind = OpenFailureKind::NoPermission;
    facts.code = EACCES;
    facts.systemText = QStringLiteral("Permission denied");
    facts.access = {"root", "dialout", true};
    facts.ports = listPorts();
    return facts;
}

OpenFailureFacts BusyPort(const std::string&, const PortLister& listPorts) {
    OpenFailureFacts facts;
    facts.device = QStringLiteral("/dev/ttyACM0");
    facts.kind = OpenFailureKind::Busy;
    facts.code = EAGAIN;
    facts.systemText = QStringLiteral("Resource temporarily unavailable");
    facts.holders = {{"ModemManager", 612}};
    facts.ports = listPorts();
    return facts;
}

// Connected to the practice detector with its levels loaded, the pages' menu open at the
// practice detector's faults, one of them chosen.
bool SavePractice(Edition edition, const QString& path) {
    TfrmMain window(edition);
    window.show();
    window.txtCOMPORT->setText(PracticeBoxText());  // as the port menu puts it there
    window.btnConnDisconn->click();
    window.btnUcitaj->click();
    window.lbNivoiOsjetljivosti->setCurrentRow(2);
    PracticeFaults faults;
    faults.readBackDiffers = true;
    PracticeDetector::Shared().SetFaults(faults);
    bool saved = false;
    QTimer::singleShot(200, &window, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* practice = menu ? menu->actions().constLast() : nullptr;
        if (!practice || !practice->menu()) return;
        menu->setActiveAction(practice);
        practice->menu()->popup(menu->mapToGlobal(menu->actionGeometry(practice).topRight()));
        QTimer::singleShot(200, &window, [&, menu, practice] {
            const QRect area = window.frameGeometry().united(menu->geometry()).united(practice->menu()->geometry());
            const QRect margin = area.adjusted(-4, -4, 4, 4);
            saved = SaveImage(window.screen()->grabWindow(0, margin.x(), margin.y(), margin.width(), margin.height()), path);
            practice->menu()->close();
            menu->close();
        });
    });
    const QPoint inPages = window.PageControl1->geometry().topLeft() + QPoint(150, 120);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inPages, window.mapToGlobal(inPages));
    QApplication::sendEvent(&window, &event);
    PracticeDetector::Shared().SetFaults({});
    window.btnClose->click();
    if (!saved) std::fprintf(stderr, "no pages' menu for %s\n", qPrintable(path));
    return saved;
}

// The reset request as Connect shows it, over the window with the adapter's number in the box.
bool SaveResetRequest(TfrmMain& window, const QString& portText, const QString& path) {
    window.txtCOMPORT->setText(portText);
    const bool saved = SaveBox(QMessageBox::Information, path, [&] { window.btnConnDisconn->click(); });
    window.btnConnDisconn->click();  // Disconnect
    return saved;
}

// Records of a morning at two named detectors, in the folder the window keeps its history in.
void KeepNamedRecords(const QString& folder) {
    using namespace std::chrono;
    ConfigurationHistory history(folder.toStdString(), "config 1.0, English edition");
    const char* names[] = {"Bridge 2 / loop 1", "Junction 12 / loop 3", "Junction 12 / loop 4"};
    for (int i = 0; i < 3; ++i) {
        HistoryRecord record = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
        record.port = "COM33";
        record.detectorName = names[i];
        record.time = system_clock::time_point(seconds(1797238680 + 600 * i));
        std::string error;
        history.Keep(record, error);
    }
}

// The name dialog with its list of names open, over the window.
bool SaveNameDialog(TfrmMain& window, const QString& path) {
    bool saved = false;
    QTimer::singleShot(300, &window, [&] {
        auto* dialog = qobject_cast<DetectorNameDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        dialog->NameBox()->setCurrentText(QStringLiteral("Junction 12 / loop 3"));
        dialog->NoteEdit()->setText(QStringLiteral("trouble call 4411"));
        dialog->TechnicianEdit()->setText(QStringLiteral("Ana Čović"));
        dialog->NameBox()->showPopup();
        QApplication::processEvents();
        QWidget* list = dialog->NameBox()->view()->window();
        const QRect area = window.frameGeometry().united(dialog->frameGeometry()).united(list->geometry()).adjusted(-4, -4, 4, 4);
        saved = SaveImage(window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()), path);
        dialog->NameBox()->hidePopup();
        dialog->accept();
    });
    window.detectorNameAction->trigger();
    return saved;
}

// The pages' menu as a right-click on them shows it.
bool SavePagesMenu(TfrmMain& window, const QString& path) {
    bool saved = false;
    QTimer::singleShot(300, &window, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        if (!menu) return;
        const QRect area = window.frameGeometry().united(menu->geometry()).adjusted(-4, -4, 4, 4);
        saved = SaveImage(window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()), path);
        menu->close();
    });
    const QPoint at = window.PageControl1->geometry().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, window.mapToGlobal(at));
    QApplication::sendEvent(&window, &click);
    return saved;
}

// The first page of a PDF, as pdftoppm draws it.
bool SavePdfFirstPage(const QByteArray& document, const QString& path) {
    QTemporaryDir work;
    QFile pdf(work.filePath(QStringLiteral("first.pdf")));
    if (!pdf.open(QIODevice::WriteOnly) || pdf.write(document) < 0) return false;
    pdf.close();
    QString base = path;
    base.chop(4);  // pdftoppm adds ".png"
    const int status = QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                                                                      QStringLiteral("-singlefile"), pdf.fileName(), base});
    std::printf("%s %s\n", status == 0 ? "wrote" : "could not write (pdftoppm)", qPrintable(path));
    return status == 0;
}

// The first page of a report of a programmed record.
bool SaveReportPage(const QString& path) {
    HistoryRecord loaded = RecordOf(HistoryEvent::Loaded, FactoryImage(), "CFG: ");
    loaded.time = std::chrono::system_clock::time_point(std::chrono::seconds(1797238680));
    loaded.port = "COM33";
    loaded.detectorName = "Junction 12 / loop 3";
    const KeptConfiguration earlier =
        KeptConfigurationFromText(HistoryFileText(loaded, "loopset-cli 1.0"), HistoryFileName(loaded, 1));
    HistoryRecord programmed = RecordOf(HistoryEvent::Programmed, FactoryImage(), "CFG: ", ReadBack::Verified);
    programmed.image[21] = static_cast<char>(90);
    programmed.image[34] = static_cast<char>(120);
    programmed.port = "COM33";
    programmed.device = "/dev/ttyUSB0";
    programmed.detectorName = "Junction 12 / loop 3";
    programmed.technician = "Ana Čović";
    programmed.visitNote = "trouble call 4411";
    programmed.sourceFile = "Junction 12.loopset";
    programmed.time = std::chrono::system_clock::time_point(std::chrono::seconds(1797239100));
    const std::string fileName = HistoryFileName(programmed, 1);
    ConfigurationReport report =
        ReportOfKept(KeptConfigurationFromText(HistoryFileText(programmed, "config 1.0, English edition"), fileName), &earlier);
    return SavePdfFirstPage(ReportPdf(report, QStringLiteral("screenshots")), path);
}

// The name dialog, the pages' menu with that name, and a report, on their own example history.
bool RenderNamesAndReports(TfrmMain& window, const QString& prefix) {
    QTemporaryDir history;
    const QByteArray before = qgetenv(HistoryFolderVariable);
    qputenv(HistoryFolderVariable, history.path().toLocal8Bit());
    KeepNamedRecords(history.path());
    window.show();
    bool ok = SaveNameDialog(window, prefix + QStringLiteral("-detector-name.png"));
    ok = SavePagesMenu(window, prefix + QStringLiteral("-pages-menu.png")) && ok;
    qputenv(HistoryFolderVariable, before);
    return SaveReportPage(prefix + QStringLiteral("-report.png")) && ok;
}

// What an office's technicians write, in the edition's language.
struct OfficeWords {
    const char *junction12, *junction7, *bridge, *ringRoad;
    const char *yearlyVisit, *troubleCall, *newLoop, *stuckOnPresence;
};

OfficeWords OfficeWordsOf(Edition edition) {
    if (edition == Edition::English)
        return {"Junction 12 / loop 3", "Junction 7 / loop 1", "Bridge 2 / loop 1", "Ring road east, gantry 14 / entry ramp, loop 2",
                "yearly visit", "trouble call 4411", "new loop after resurfacing", "stuck on presence"};
    return {"Raskrsnica 12 / petlja 3", "Raskrsnica 7 / petlja 1", "Most 2 / petlja 1", "Obilaznica istok, portal 14 / ulazna rampa, petlja 2",
            "godišnja posjeta", "intervencija 4411", "nova petlja nakon asfaltiranja", "stalno javlja prisutnost"};
}

// An office's records: five detectors, one due, two that differ from the office's standard (the
// folder's standard.loopset), one known only by its port; a fixed folder, so that the box's folder
// line is the same in every rendering.
void KeepOfficeRecords(const QString& folder, Edition edition) {
    using namespace std::chrono;
    const OfficeWords words = OfficeWordsOf(edition);
    const std::string standard = EncodeImage(PresetLevels());
    QFile file(folder + QStringLiteral("/standard.loopset"));
    if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(FormatConfiguration(standard, "")));
    file.close();
    ConfigurationHistory history(folder.toStdString(), "config 1.0, English edition");
    const auto keep = [&](const char* name, const char* port, int daysAgo, HistoryEvent event, const char* technician,
                          const char* note, std::initializer_list<std::pair<int, int>> changes) {
        std::string image = standard;
        for (const auto& [offset, value] : changes) image[static_cast<std::size_t>(offset)] = static_cast<char>(value);
        HistoryRecord record = RecordOf(event, image, "CFG: ", event == HistoryEvent::Programmed ? ReadBack::Verified : ReadBack::NotAsked);
        record.detectorName = name;
        record.port = port;
        record.device = std::string("/dev/ttyUSB") + (port[4] == '3' ? "0" : "1");
        record.technician = technician;
        record.visitNote = note;
        record.time = system_clock::now() - hours(24 * daysAgo) - minutes(daysAgo % 300);
        std::string error;
        history.Keep(record, error);
    };
    keep(words.junction12, "COM33", 400, HistoryEvent::Loaded, "Ivo Marić", words.yearlyVisit, {});
    keep(words.junction12, "COM33", 190, HistoryEvent::Loaded, "Ivo Marić", words.yearlyVisit, {});
    keep(words.junction12, "COM33", 14, HistoryEvent::Programmed, "Ana Čović", words.troubleCall, {{35, 200}});
    keep(words.junction7, "COM33", 420, HistoryEvent::Loaded, "Ivo Marić", words.yearlyVisit, {});
    keep(words.bridge, "COM34", 33, HistoryEvent::Programmed, "Ana Čović", words.newLoop, {});
    keep("", "COM34", 61, HistoryEvent::Loaded, "Ana Čović", "", {});
    keep(words.ringRoad, "COM33", 102, HistoryEvent::Programmed, "Dženana Hadžić", words.stuckOnPresence, {{21, 90}, {34, 120}});
}

// The Detectors box on an office's records, the first page of its printed list, and Compare with
// the standard of levels that differ from it in two entries.
bool RenderOffice(TfrmMain& window, Edition edition, const QString& prefix) {
    QDir folder(QDir::tempPath() + QStringLiteral("/loopset-example/office"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    const QByteArray before = qgetenv(HistoryFolderVariable);
    qputenv(HistoryFolderVariable, QDir::toNativeSeparators(folder.path()).toLocal8Bit());
    KeepOfficeRecords(folder.path(), edition);
    window.show();
    bool saved = false;
    QTimer::singleShot(300, &window, [&] {
        auto* box = qobject_cast<DetectorsDialog*>(QApplication::activeModalWidget());
        if (!box) return;
        box->List()->setCurrentIndex(box->List()->model()->index(1, 0));
        saved = SaveWindowShot(*box, prefix + QStringLiteral("-detectors.png"));
        // Made by the edition's program, as the box's Print list... names it.
        const QString maker = QString::fromStdString(window.history().Program());
        saved = SavePdfFirstPage(DetectorsPdf(box->Listing(), maker), prefix + QStringLiteral("-detectors-list.png")) && saved;
        box->reject();
    });
    window.detectorsAction->trigger();
    if (!saved) std::fprintf(stderr, "the Detectors box did not come up\n");
    std::string levels = EncodeImage(PresetLevels());
    levels[21] = static_cast<char>(90);
    levels[35] = static_cast<char>(200);
    window.ShowLevels(LevelsFromImage(levels));
    const bool compared = SaveBox(QMessageBox::Information, prefix + QStringLiteral("-compare-standard.png"),
                                  [&] { window.compareStandardAction->trigger(); });
    qputenv(HistoryFolderVariable, before);
    folder.removeRecursively();
    return saved && compared;
}

bool Render(Edition edition, const QString& folder, DetectorSim& sim) {
    const QString name = edition == Edition::English ? QStringLiteral("english") : QStringLiteral("local");
    TfrmMain window(edition);
    window.show();
    bool ok = SaveWindowShot(window, folder + QStringLiteral("/%1-start.png").arg(name));
    window.SetPortLister(ExamplePorts);
    ok = SavePortMenu(window, folder + QStringLiteral("/%1-port-menu.png").arg(name)) && ok;
    ok = SaveOpenFailure(window, QStringLiteral("64"), folder + QStringLiteral("/%1-open-missing.png").arg(name)) && ok;
    window.SetFailureExplainer(BusyPort);
    ok = SaveOpenFailure(window, QStringLiteral("65"), folder + QStringLiteral("/%1-open-busy.png").arg(name)) && ok;
    window.SetFailureExplainer(PermissionFailure);
    ok = SaveOpenFailure(window, QStringLiteral("33"), folder + QStringLiteral("/%1-open-permission.png").arg(name)) && ok;
    window.SetFailureExplainer(GatherOpenFailure);
    ok = SaveResetRequest(window, QString::fromStdString(sim.LinePath()),
                          folder + QStringLiteral("/%1-reset-request.png").arg(name)) && ok;
    ok = SaveFailureBoxes(window, folder + QLatin1Char('/') + name) && ok;
    window.txtCOMPORT->setText(QStringLiteral("33"));
    ok = SaveOpenedFile(window, folder + QStringLiteral("/%1-opened-file.png").arg(name)) && ok;

    ok = SaveConnectedPages(window, QString::fromStdString(sim.LinePath()), folder + QLatin1Char('/') + name,
                            QStringLiteral("33")) && ok;
    ok = SaveHistoryBox(window, folder + QStringLiteral("/%1-history.png").arg(name)) && ok;
    ok = SavePractice(edition, folder + QStringLiteral("/%1-practice.png").arg(name)) && ok;
    ok = RenderNamesAndReports(window, folder + QLatin1Char('/') + name) && ok;
    ok = RenderOffice(window, edition, folder + QLatin1Char('/') + name) && ok;
    return SaveProgrammingBoxes(edition, folder + QLatin1Char('/') + name) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The program the records and the printed list name, as the example records name it.
    QCoreApplication::setApplicationName(QStringLiteral("config"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    // What the connected pages' Load keeps, and what the History box remembers of it, goes to a
    // folder of its own, never the user's.
    QTemporaryDir history;
    qputenv(HistoryFolderVariable, history.path().toLocal8Bit());
    // Nor do its settings reach the user's.
    KeepWindowSettingsIn(history.filePath(QStringLiteral("settings.ini")));
    qputenv("XDG_CACHE_HOME", (history.path() + QStringLiteral("/.cache")).toLocal8Bit());
    // The practice detector's records go to the user's own data folder: this one's.
    qputenv("XDG_DATA_HOME", (history.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    ApplyWindowLook(application);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);

    DetectorSimOptions options;
    options.image = FactoryImage();
    DetectorSim sim(options);
    sim.Start();
    AnswerBoxes(sim);

    bool ok = Render(Edition::English, folder, sim);
    LocalEditionTexts localTexts;
    localTexts.Install();
    ok = Render(Edition::Local, folder, sim) && ok;
    return ok ? 0 : 1;
}
