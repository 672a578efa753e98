/*
 * Drives the configurator's main window through its own widgets, as a user would, and saves what
 * it shows as images. The connected pages come from one session: connect, load, select levels,
 * save each page, exit. The History box is shown on example records written to a temporary folder,
 * which an environment variable names while the box is open. Since a modal box holds up its
 * caller, that picture is taken from a timer started beforehand.
 */
#include "page_shots.h"

#include "configuration_history.h"
#include "history_dialog.h"
#include "history_folder.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QTreeView>

#include <chrono>

#include <cstdio>

bool SaveWindowShot(QWidget& window, const QString& path) {
    // Lets pending layout and paint events run first, so that the picture shows the latest
    // changes.
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(path)));
    return saved;
}

bool SaveConnectedPages(TfrmMain& window, const QString& portText, const QString& prefix, const QString& shownPort) {
    window.txtCOMPORT->setText(portText);
    window.btnConnDisconn->click();
    // A click returns no result, so the window's handle tells whether the connection was made.
    if (window.comHandle() == InvalidCommHandle) {
        std::fprintf(stderr, "could not connect to the detector on %s\n", qPrintable(portText));
        return false;
    }
    // Only after connecting, because the click above reads the port from this box.
    if (!shownPort.isEmpty()) window.txtCOMPORT->setText(shownPort);
    window.btnUcitaj->click();
    window.lbNivoiOsjetljivosti->setCurrentRow(2);
    window.lbNivoiFiltriranja->setCurrentRow(1);
    window.lbNivoiPPCa->setCurrentRow(1);
    bool ok = true;
    const char* pages[] = {"sensitivity", "filtering", "ppc"};
    // The names stand in the order of the tabs, since the same index picks both.
    for (int page = 0; page < 3; ++page) {
        window.PageControl1->setCurrentIndex(page);
        // The save stands before `&& ok`, so a page that fails does not keep the later ones from
        // being saved.
        ok = SaveWindowShot(window, prefix + QStringLiteral("-%1.png").arg(QLatin1String(pages[page]))) && ok;
    }
    window.btnClose->click();
    return ok;
}

namespace {

// Loaded at 08:58, the look before programming, programmed with two changes and verified, at
// "Junction 12 / loop 3"; a second detector on another adapter at 10:31, named after its Load.
void KeepExampleHistory(const QString& folder) {
    using namespace std::chrono;
    const auto morning = system_clock::time_point(seconds(1797238680));  // 2026-12-14 08:58 UTC
    std::string image = EncodeImage(PresetLevels());
    ConfigurationHistory history(folder.toStdString(), "config 1.0, English edition");
    // Captures `image` by reference, so each call records the bytes as they are at that moment;
    // the changes between the calls below depend on it.
    const auto keep = [&](HistoryEvent event, ReadBack readBack, const char* port, const char* device, minutes after,
                          const char* name = "Junction 12 / loop 3") {
        HistoryRecord record = RecordOf(event, image, "CFG: ", readBack);
        record.port = port;
        record.device = device;
        record.detectorName = name;
        record.time = morning + after;
        std::string error;
        history.Keep(record, error);
    };
    keep(HistoryEvent::Loaded, ReadBack::NotAsked, "COM33", "/dev/ttyUSB0", minutes(0));
    keep(HistoryEvent::BeforeProgramming, ReadBack::NotAsked, "COM33", "/dev/ttyUSB0", minutes(6));
    // Changed after the 09:04 look, so the record at 09:05 differs from it in these two bytes.
    image[21] = static_cast<char>(90);
    image[34] = static_cast<char>(120);
    keep(HistoryEvent::Programmed, ReadBack::Verified, "COM33", "/dev/ttyUSB0", minutes(7));
    image = EncodeImage(PresetLevels());
    image[0] = 5;
    // 93 minutes after 08:58 is 10:31. The empty name replaces the default; the record two minutes
    // later, on the same port, carries one.
    keep(HistoryEvent::Loaded, ReadBack::NotAsked, "COM34", "/dev/ttyUSB1", minutes(93), "");
    keep(HistoryEvent::Compared, ReadBack::NotAsked, "COM34", "/dev/ttyUSB1", minutes(95), "Bridge 2 / loop 1");
}

}  // namespace

bool SaveHistoryBox(TfrmMain& window, const QString& path) {
    // A fixed name, so that the box's folder line is the same in every rendering.
    QDir folder(QDir::tempPath() + QStringLiteral("/loopset-example/history"));
    // Clears what an interrupted run may have left, which would otherwise add rows to the list.
    folder.removeRecursively();
    const QByteArray before = qgetenv(HistoryFolderVariable);
    qputenv(HistoryFolderVariable, QDir::toNativeSeparators(folder.path()).toLocal8Bit());
    KeepExampleHistory(folder.path());
    bool saved = false;
    // Started before the action is triggered, because trigger() returns only when the box closes;
    // the timer fires inside the box's own event loop.
    QTimer::singleShot(300, &window, [&] {
        auto* box = qobject_cast<HistoryDialog*>(QApplication::activeModalWidget());
        // Without the expected box nothing is saved, and `saved` stays false.
        if (!box) return;
        // Model rows count from 0, so this is the third top-level row.
        box->List()->setCurrentIndex(box->List()->model()->index(2, 0));
        saved = SaveWindowShot(*box, path);
        // Closes the box, which lets trigger() below return.
        box->reject();
    });
    window.historyAction->trigger();
    qputenv(HistoryFolderVariable, before);
    folder.removeRecursively();
    if (!saved) std::fprintf(stderr, "the History box did not come up\n");
    return saved;
}
