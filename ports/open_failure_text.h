// Why the port could not be opened and what to do, from the serial unit's last failure: the
// informative text under the "I can not open COM port!" box, and the command line's reason.
#pragma once

#include <QList>
#include <QString>

#include <string>
#include <vector>

#include "detected_ports.h"
#include "port_diagnosis.h"

struct OpenFailureFacts {
    QString device;
    OpenFailureKind kind = OpenFailureKind::Other;
    unsigned long code = 0;
    QString systemText;
    QString unitText;                  // the serial unit's whole message
    DeviceAccess access;               // who may use the device, for a missing permission
    std::vector<PortHolder> holders;   // who holds a busy port
    QList<DetectedPort> ports;         // what exists, for a missing device
};

// Reads the serial unit's last failure (of OpenCommPort or SetupCommPort on `portName`) and
// looks up what explains it.
OpenFailureFacts GatherOpenFailure(const std::string& portName, const PortLister& listPorts);

// The explanation in the installed language, several lines.
QString OpenFailureDetails(const OpenFailureFacts& facts);

// The line of the explanation that is a command to type, if any (empty otherwise).
QString OpenFailureCommand(const OpenFailureFacts& facts);

// The explanation as one line of sentences, for the command line: the command to type is
// quoted as it stands, never given a full stop of its own.
QString OpenFailureInOneLine(const OpenFailureFacts& facts);
