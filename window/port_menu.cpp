/*
 * Builds a port box's context menu and its tool tip from a list of ports the caller hands in. Menu
 * entries only write text into the box; nothing here opens a port. The tool tip goes the other
 * way, from the box's text to the port it names.
 */
#include "port_menu.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

#include "practice_port.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("PortMenu", source); }
QString PracticeText(const char* source) { return QCoreApplication::translate("Practice", source); }

}  // namespace

QMenu* CreatePortMenu(QLineEdit* box, const QList<DetectedPort>& ports) {
    QMenu* menu = box->createStandardContextMenu();
    // Each insert goes before this same action, so the ports keep the list's order. Were it null,
    // Qt would append instead.
    QAction* first = menu->actions().value(0);
    if (ports.isEmpty()) {
        QAction* none = new QAction(Text("No serial port was found."), menu);
        none->setEnabled(false);
        menu->insertAction(first, none);
    }
    for (const DetectedPort& port : ports) {
        QAction* choose = new QAction(PortLine(port), menu);
        choose->setToolTip(PortDetails(port));
        const QString text = PortBoxText(port);
        // The text is captured by value, because `port` is gone when the entry is chosen.
        QObject::connect(choose, &QAction::triggered, box, [box, text] { box->setText(text); });
        menu->insertAction(first, choose);
    }
    menu->insertSeparator(first);
    menu->addSeparator();
    QAction* practice = menu->addAction(PracticeText(PracticePortDescription));
    practice->setToolTip(PracticeText("A simulated detector inside Loopset, to practise on without a detector or a cable."));
    QObject::connect(practice, &QAction::triggered, box, [box] { box->setText(PracticeBoxText()); });
    menu->setToolTipsVisible(true);
    return menu;
}

QString PortToolTip(const QString& device, const QList<DetectedPort>& ports) {
    if (device == QLatin1String(PracticeDeviceName))
        return PracticeText("The practice detector built into Loopset: no detector or cable needed.");
    if (const auto port = FindPort(ports, device)) {
        const QString summary = PortSummary(*port);
        if (!summary.isEmpty()) return Text("Opens %1: %2.").arg(device, summary);
        return Text("Opens %1.").arg(device);
    }
    // A path missing from the list may still exist, such as one typed by hand.
    if (QFileInfo::exists(device)) return Text("Opens %1.").arg(device);
    return Text("Opens %1: no such device.").arg(device);
}
