/*
 * Explains a failed port opening in the edition's language. GatherOpenFailure takes the serial
 * unit's last error, classifies it and looks up only what that kind of failure needs; the other
 * functions work from those facts alone. OpenFailureDetails builds the text of several lines, and
 * OpenFailureInOneLine reshapes that same text for the command line. Both rely on
 * OpenFailureCommand giving the identical string for the same facts, because the command's line is
 * found by comparing it. Gather the facts before the serial unit is used again, since its error
 * variables hold just the last failure.
 */
#include "open_failure_text.h"

#include <QCoreApplication>
#include <QStringList>

#include "commu.h"
#include "system_error_words.h"

namespace {

// The English source is also the lookup key in the "OpenFailure" context: changing a sentence here
// loses its translation until the catalogue follows, and the English is shown instead.
QString Text(const char* source) { return QCoreApplication::translate("OpenFailure", source); }

QString Holders(const std::vector<PortHolder>& holders) {
    QStringList names;
    for (const auto& holder : holders)
        names << QStringLiteral("%1 (pid %2)").arg(QString::fromStdString(holder.program)).arg(holder.pid);
    return names.join(QStringLiteral(", "));
}

QString NoDevice(const OpenFailureFacts& facts) {
    QString text = Text("There is no %1.").arg(facts.device) + QLatin1Char('\n');
    // With no ports to list, the heading "Serial ports found:" would stand over nothing.
    if (facts.ports.isEmpty()) return text + Text("No serial port was found.");
    text += Text("Serial ports found:");
    for (const DetectedPort& port : facts.ports) text += QLatin1Char('\n') + PortLine(port);
    return text;
}

// Joining the device's group helps only when that group may read and write it, and joining
// the group root is never the advice.
bool JoiningTheGroupHelps(const DeviceAccess& access) {
    // An unknown group counts as yes, because GroupName then puts dialout in its place. A known
    // group needs read and write access and must not be root: dialout with both passes, dialout
    // without them fails.
    return access.group.empty() || (access.groupMayReadWrite && access.group != "root");
}

QString GroupName(const DeviceAccess& access) {
    return access.group.empty() ? QStringLiteral("dialout") : QString::fromStdString(access.group);
}

// USB adapters (ttyUSB, ttyACM), built-in ports (ttyS) and those of ARM boards (ttyAMA).
const QString UdevRule = QStringLiteral(
    R"(SUBSYSTEM=="tty", KERNEL=="ttyUSB[0-9]*|ttyACM[0-9]*|ttyS[0-9]*|ttyAMA[0-9]*", GROUP="dialout", MODE="0660")");

// Who may use the device, when joining its group is no answer.
QString WhoMayUseIt(const OpenFailureFacts& facts) {
    // Reached only when JoiningTheGroupHelps said no, so the group's name is known here, and a
    // group that may read and write can only be root.
    const QString owner = QString::fromStdString(facts.access.owner);
    if (facts.access.groupMayReadWrite)  // the group is root: no user should join it
        return Text("You may not open %1: only its owner %2 and the group root may use it, and no user "
                    "should join the group root.")
            .arg(facts.device, owner);
    return Text("You may not open %1: only its owner %2 may use it, not its group %3.")
        .arg(facts.device, owner, QString::fromStdString(facts.access.group));
}

QString NoPermission(const OpenFailureFacts& facts) {
    // The command must stay on a line of its own in both texts below, with nothing added to it;
    // otherwise OpenFailureInOneLine no longer recognises it and gives it a full stop.
    const QString command = OpenFailureCommand(facts);
    if (JoiningTheGroupHelps(facts.access))
        return Text("You may not open %1. It belongs to the group %2; add yourself to it:")
                   .arg(facts.device, GroupName(facts.access)) +
               QLatin1Char('\n') + command + QLatin1Char('\n') + Text("then log out and in again.");
    return WhoMayUseIt(facts) + QLatin1Char('\n') +
           Text("Ask the administrator to give the port to the group dialout with a udev rule in "
                "/etc/udev/rules.d/50-loopset.rules:") +
           QLatin1Char('\n') + command + QLatin1Char('\n') +
           Text("then plug the adapter in again (restart the computer for a built-in port) and join the "
                "group dialout.");
}

QString Busy(const OpenFailureFacts& facts) {
    // The holders may be unknown, so the first sentence does without their names.
    if (facts.holders.empty())
        return Text("Another program holds %1. Close it and try again.").arg(facts.device);
    return Text("Another program holds %1: %2. Close it and try again.")
        .arg(facts.device, Holders(facts.holders));
}

}  // namespace

OpenFailureFacts GatherOpenFailure(const std::string& portName, const PortLister& listPorts) {
    OpenFailureFacts facts;
    facts.device = DeviceOfPortName(portName);
    // The code and the message are copied before any lookup, so the facts describe this failure
    // whatever the serial unit does later.
    facts.code = CommErrorCode;
    facts.systemText = QString::fromLocal8Bit(commu_detail::SystemErrorText(CommErrorCode));
    facts.unitText = QString::fromLocal8Bit(CommErrorText);
    // rfind from position 0 tests only the beginning of the text. A message that does not start
    // with the open error's words is taken as a failure of the setup.
    const bool atSetup = CommErrorText.rfind("Serial open Error ", 0) != 0;
    facts.kind = ClassifyOpenFailure(CommErrorCode, atSetup);
    // The lookups get the device as the serial unit names it; facts.device is the form for the
    // user, without the Windows prefix.
    const std::string device = CommPortDevice(portName);
    if (facts.kind == OpenFailureKind::NoPermission) facts.access = DeviceAccessOf(device);
    if (facts.kind == OpenFailureKind::Busy) facts.holders = ProcessesHolding(device);
    // `listPorts` may be an empty function, and calling one would throw.
    if (facts.kind == OpenFailureKind::NoDevice && listPorts) facts.ports = listPorts();
    return facts;
}

QString OpenFailureCommand(const OpenFailureFacts& facts) {
    // For the other kinds the empty result also tells OpenFailureInOneLine that no line needs
    // quoting.
    if (facts.kind != OpenFailureKind::NoPermission) return {};
    if (JoiningTheGroupHelps(facts.access))
        return QStringLiteral("sudo usermod -aG %1 $USER").arg(GroupName(facts.access));
    // This is a line for the rules file and not a shell command, as the text around it in
    // NoPermission says.
    return UdevRule;
}

QString OpenFailureDetails(const OpenFailureFacts& facts) {
    QString reason;
    switch (facts.kind) {
        case OpenFailureKind::NoDevice: reason = NoDevice(facts); break;
        case OpenFailureKind::NoPermission: reason = NoPermission(facts); break;
        case OpenFailureKind::Busy: reason = Busy(facts); break;
        case OpenFailureKind::NotSerial: reason = Text("%1 is not a serial port.").arg(facts.device); break;
        case OpenFailureKind::Other:
            // The serial unit's message has the system's words; an edition with words of its own
            // for the code says it in them.
            if (SystemErrorWords(facts.code).isEmpty()) return facts.unitText;
            // Only a code with words in this edition gets here; the closing line below then
            // carries those words.
            reason = Text("%1 could not be opened.").arg(facts.device);
            break;
    }
    // The blank line sets the system's own reason apart; OpenFailureInOneLine drops it again by
    // skipping empty parts.
    return reason + QStringLiteral("\n\n") +
           Text("System error %1: %2.").arg(facts.code).arg(SystemErrorInEditionWords(facts.code, facts.systemText));
}

QString OpenFailureInOneLine(const OpenFailureFacts& facts) {
    const QString command = OpenFailureCommand(facts);
    QStringList sentences;
    for (QString line : OpenFailureDetails(facts).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The quoted command ends in a comma because the sentence goes on after it: "add yourself
        // to it: 'sudo usermod -aG dialout $USER', then log out and in again." Lines without
        // closing punctuation, such as the listed ports, get a full stop so that they do not run
        // together.
        if (!command.isEmpty() && line == command) line = QStringLiteral("'%1',").arg(line);
        else if (!line.endsWith(QLatin1Char('.')) && !line.endsWith(QLatin1Char(':'))) line += QLatin1Char('.');
        sentences << line;
    }
    return sentences.join(QLatin1Char(' '));
}
