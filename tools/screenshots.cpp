// Renders every page of the configurator in both editions into PNG files: first as it starts,
// its port menu (with example ports), the boxes for a missing, a busy and a forbidden port (the
// last two as a laptop has them), the reset request, then connected to the simulated detector
// with its levels loaded, the History box and Program's boxes.
//   screenshots OUTPUT_FOLDER      (run under a display server, for example xvfb-run)
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QTranslator>


#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include <QTemporaryDir>

#include "detector_sim.h"
#include "history_folder.h"
#include "local_texts.h"
#include "look.h"
#include "main.h"
#include "page_shots.h"

namespace {

// Where the next box with that icon is saved ("I can not open COM port!" is Critical).
QString boxShot;
QMessageBox::Icon boxShotIcon = QMessageBox::Critical;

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
        if (box->windowTitle() == QStringLiteral("Konekcija")) sim.ResetAfter(std::chrono::milliseconds(50));
        if (!boxShot.isEmpty() && box->icon() == boxShotIcon) {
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

// Runs `action` and saves the box with `icon` that it shows.
bool SaveBox(QMessageBox::Icon icon, const QString& path, const std::function<void()>& action) {
    boxShot = path;
    boxShotIcon = icon;
    action();
    const bool saved = boxShot.isEmpty();
    boxShot.clear();
    if (!saved) std::fprintf(stderr, "no box for %s\n", qPrintable(path));
    return saved;
}

// Program's boxes against a detector that stores one byte wrong: the question before the
// presets, the read-back that differs, and Compare.
bool SaveProgrammingBoxes(Edition edition, const QString& prefix) {
    DetectorSimOptions options;
    options.corruptedImageByte = 21;
    options.resetAfterOpen = std::chrono::milliseconds(100);
    DetectorSim sim(options);
    sim.Start();
    TfrmMain window(edition);
    window.show();
    window.txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
    window.btnConnDisconn->click();
    bool ok = SaveBox(QMessageBox::Question, prefix + QStringLiteral("-program-presets.png"),
                      [&] { window.btnSnimi->click(); });
    window.btnUcitaj->click();
    ok = SaveBox(QMessageBox::Critical, prefix + QStringLiteral("-read-back-differs.png"),
                 [&] { window.btnSnimi->click(); }) && ok;
    window.lbNivoiPPCa->item(0)->setText(QStringLiteral("<77>"));
    ok = SaveBox(QMessageBox::Information, prefix + QStringLiteral("-compare.png"),
                 [&] { window.compareAction->trigger(); }) && ok;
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

// The reset request as Connect shows it, over the window with the adapter's number in the box.
bool SaveResetRequest(TfrmMain& window, const QString& portText, const QString& path) {
    window.txtCOMPORT->setText(portText);
    const bool saved = SaveBox(QMessageBox::Information, path, [&] { window.btnConnDisconn->click(); });
    window.btnConnDisconn->click();  // Disconnect
    return saved;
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

    ok = SaveConnectedPages(window, QString::fromStdString(sim.LinePath()), folder + QLatin1Char('/') + name,
                            QStringLiteral("33")) && ok;
    ok = SaveHistoryBox(window, folder + QStringLiteral("/%1-history.png").arg(name)) && ok;
    return SaveProgrammingBoxes(edition, folder + QLatin1Char('/') + name) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // What the connected pages' Load keeps, and what the History box remembers of it, goes to a
    // folder of its own, never the user's.
    QTemporaryDir history;
    qputenv(HistoryFolderVariable, history.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (history.path() + QStringLiteral("/.cache")).toLocal8Bit());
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
    QTranslator localTexts;
    if (!LoadLocalTexts(localTexts)) return 1;
    QApplication::installTranslator(&localTexts);
    ok = Render(Edition::Local, folder, sim) && ok;
    return ok ? 0 : 1;
}
