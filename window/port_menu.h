// The COM port box's port menu and tool tip: the detected ports, and what the box's text opens.
#pragma once

#include <QList>
#include <QString>

#include "detected_ports.h"

class QLineEdit;
class QMenu;

// The box's own edit menu with the detected ports above its actions, and the practice detector
// below them, the last entry; choosing a port puts its COM number (or its device path, or
// "practice") in the box. The caller owns the menu.
QMenu* CreatePortMenu(QLineEdit* box, const QList<DetectedPort>& ports);

// "Opens /dev/ttyUSB0: FT232R USB UART (FTDI)." or "Opens /dev/ttyS5: no such device."
QString PortToolTip(const QString& device, const QList<DetectedPort>& ports);
