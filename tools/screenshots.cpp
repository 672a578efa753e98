// Renders every page of the configurator in both editions into PNG files: first as it starts,
// then connected to the simulated detector with its levels loaded.
//   screenshots OUTPUT_FOLDER      (run under a display server, for example xvfb-run)
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

#include "detector_sim.h"
#include "local_texts.h"
#include "look.h"
#include "main.h"

namespace {

// Confirms every message box as it comes up, pressing the detector's reset button after the
// reset request, as a technician would.
void AnswerBoxes(DetectorSim& sim) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&sim] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box->windowTitle() == QStringLiteral("Konekcija")) sim.ResetAfter(std::chrono::milliseconds(50));
        box->accept();
    });
    timer->start(20);
}

bool Save(QWidget& window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

bool Render(Edition edition, const QString& folder, DetectorSim& sim) {
    const QString name = edition == Edition::English ? QStringLiteral("english") : QStringLiteral("local");
    TfrmMain window(edition);
    window.show();
    bool ok = Save(window, folder + QStringLiteral("/%1-start.png").arg(name));

    window.txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
    window.btnConnDisconn->click();
    if (window.comHandle() == InvalidCommHandle) {
        std::fprintf(stderr, "could not connect to the simulated detector\n");
        return false;
    }
    window.btnUcitaj->click();
    window.lbNivoiOsjetljivosti->setCurrentRow(2);
    window.lbNivoiFiltriranja->setCurrentRow(1);
    window.lbNivoiPPCa->setCurrentRow(1);
    const char* pages[] = {"sensitivity", "filtering", "ppc"};
    for (int page = 0; page < 3; ++page) {
        window.PageControl1->setCurrentIndex(page);
        ok = Save(window, folder + QStringLiteral("/%1-%2.png").arg(name, QLatin1String(pages[page]))) && ok;
    }
    window.btnClose->click();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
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
