#include "open_failure_text.h"

#include <QCoreApplication>
#include <QStringList>

#include "commu.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("OpenFailure", source); }

QString Holders(const std::vector<PortHolder>& holders) {
    QStringList names;
    for (const auto& holder : holders)
        names << QStringLiteral("%1 (pid %2)").arg(QString::fromStdString(holder.program)).arg(holder.pid);
    return names.join(QStringLiteral(", "));
}

QString NoDevice(const OpenFailureFacts& facts) {
    QString text = Text("There is no %1.").arg(facts.device) + QLatin1Char('\n');
    if (facts.ports.isEmpty()) return text + Text("No serial port was found.");
    text += Text("Serial ports found:");
    for (const DetectedPort& port : facts.ports) text += QLatin1Char('\n') + PortLine(port);
    return text;
}

QString NoPermission(const OpenFailureFacts& facts) {
    const QString group = facts.group.isEmpty() ? QStringLiteral("dialout") : facts.group;
    return Text("You may not open %1. It belongs to the group %2; add yourself to it:")
               .arg(facts.device, group) +
           QStringLiteral("\nsudo usermod -aG %1 $USER\n").arg(group) +
           Text("then log out and in again.");
}

QString Busy(const OpenFailureFacts& facts) {
    if (facts.holders.empty())
        return Text("Another program holds %1. Close it and try again.").arg(facts.device);
    return Text("Another program holds %1: %2. Close it and try again.")
        .arg(facts.device, Holders(facts.holders));
}

}  // namespace

OpenFailureFacts GatherOpenFailure(const std::string& portName, const PortLister& listPorts) {
    OpenFailureFacts facts;
    facts.device = DeviceOfPortName(portName);
    facts.code = CommErrorCode;
    facts.systemText = QString::fromLocal8Bit(commu_detail::SystemErrorText(CommErrorCode));
    facts.unitText = QString::fromLocal8Bit(CommErrorText);
    const bool atSetup = CommErrorText.rfind("Serial open Error ", 0) != 0;
    facts.kind = ClassifyOpenFailure(CommErrorCode, atSetup);
    const std::string device = CommPortDevice(portName);
    if (facts.kind == OpenFailureKind::NoPermission)
        facts.group = QString::fromStdString(DeviceGroup(device));
    if (facts.kind == OpenFailureKind::Busy) facts.holders = ProcessesHolding(device);
    if (facts.kind == OpenFailureKind::NoDevice && listPorts) facts.ports = listPorts();
    return facts;
}

QString OpenFailureDetails(const OpenFailureFacts& facts) {
    QString reason;
    switch (facts.kind) {
        case OpenFailureKind::NoDevice: reason = NoDevice(facts); break;
        case OpenFailureKind::NoPermission: reason = NoPermission(facts); break;
        case OpenFailureKind::Busy: reason = Busy(facts); break;
        case OpenFailureKind::NotSerial: reason = Text("%1 is not a serial port.").arg(facts.device); break;
        case OpenFailureKind::Other: return facts.unitText;
    }
    return reason + QStringLiteral("\n\n") +
           Text("System error %1: %2.").arg(facts.code).arg(facts.systemText);
}
