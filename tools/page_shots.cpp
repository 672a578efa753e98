#include "page_shots.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

bool SaveWindowShot(QWidget& window, const QString& path) {
    QApplication::processEvents();
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(QDir::toNativeSeparators(path)));
    return saved;
}

bool SaveConnectedPages(TfrmMain& window, const QString& portText, const QString& prefix) {
    window.txtCOMPORT->setText(portText);
    window.btnConnDisconn->click();
    if (window.comHandle() == InvalidCommHandle) {
        std::fprintf(stderr, "could not connect to the detector on %s\n", qPrintable(portText));
        return false;
    }
    window.btnUcitaj->click();
    window.lbNivoiOsjetljivosti->setCurrentRow(2);
    window.lbNivoiFiltriranja->setCurrentRow(1);
    window.lbNivoiPPCa->setCurrentRow(1);
    bool ok = true;
    const char* pages[] = {"sensitivity", "filtering", "ppc"};
    for (int page = 0; page < 3; ++page) {
        window.PageControl1->setCurrentIndex(page);
        ok = SaveWindowShot(window, prefix + QStringLiteral("-%1.png").arg(QLatin1String(pages[page]))) && ok;
    }
    window.btnClose->click();
    return ok;
}
