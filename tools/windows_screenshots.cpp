// Renders every page of both editions as the Windows programs draw them: first as the window
// starts, then connected to a detector on a COM port with its levels loaded.
//   windows_screenshots PORT_NUMBER OUTPUT_FOLDER   (under Wine, with a simulated detector on
//                                                    the port that resets itself)
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

#include "local_texts.h"
#include "look.h"
#include "main.h"
#include "page_shots.h"

namespace {

// Confirms every message box as it comes up, as a technician would.
void AnswerBoxes() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    timer->start(20);
}

bool Render(Edition edition, const QString& port, const QString& folder) {
    const QString name = edition == Edition::English ? QStringLiteral("english") : QStringLiteral("local");
    TfrmMain window(edition);
    window.show();
    const QString prefix = folder + QStringLiteral("/windows-") + name;
    bool ok = SaveWindowShot(window, prefix + QStringLiteral("-start.png"));
    ok = SaveConnectedPages(window, port, prefix) && ok;
    return SaveHistoryBox(window, prefix + QStringLiteral("-history.png")) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: windows_screenshots PORT_NUMBER OUTPUT_FOLDER\n");
        return 2;
    }
    ApplyWindowLook(application);
    const QString port = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    AnswerBoxes();
    bool ok = Render(Edition::English, port, folder);
    LocalEditionTexts localTexts;
    localTexts.Install();
    ok = Render(Edition::Local, port, folder) && ok;
    return ok ? 0 : 1;
}
