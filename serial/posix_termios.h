// How the serial unit turns line settings into a POSIX terminal record, kept apart so that it can
// be checked without a device (a pseudo-terminal keeps 8 data bits and no parity whatever it is
// asked).
#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "line_settings.h"

// The termios speed constant for a baud rate; nothing when the system has none for it.
std::optional<speed_t> SpeedConstant(unsigned long baudRate);

// The baud rate of a termios speed constant; 0 when it is none of the usual ones.
unsigned long BaudRateOf(speed_t speed);

// How long closing waits for `queuedBytes` still in the output queue to go out at the line's
// speed: the bytes' time on the wire plus a short margin, never more than a second. Output held
// back by hardware flow control would otherwise keep close() waiting for up to 30 s.
int DrainMilliseconds(unsigned long queuedBytes, unsigned long baudRate);

// Changes baud rate, data bits, parity and stop bits of the record and nothing else; false when
// the system cannot express them (then the record is unchanged).
bool ApplyLineSettings(termios& record, const LineSettings& settings);

// A line with no echo, no canonical input, no character translation and no software flow
// control, that ignores the modem lines and receives. Data bits, parity, stop bits, speed and
// hardware flow control are left alone.
void MakeRawLine(termios& record);

// Reads return at once with whatever has arrived, possibly nothing.
void MakeReadsReturnAtOnce(termios& record);

// True when the four line settings of both records agree.
bool SameLineSettings(const termios& applied, const termios& wanted);

// The device a port name opens: COM1..COM32 are /dev/ttyS0..31, COM33..COM64 /dev/ttyUSB0..31,
// COM65..COM96 /dev/ttyACM0..31; a name with a "/" is a path and is opened as it stands; any
// other name is looked up under /dev.
std::string DevicePathForPort(const std::string& name);
