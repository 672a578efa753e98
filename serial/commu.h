// The serial unit: four plain routines over an operating-system port handle, and a unit-wide
// record of the last failure. One header; commu_posix.cpp or commu_win32.cpp implements it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The operating system's handle of an open serial device. On POSIX a file descriptor, on
// Windows a HANDLE; both fit an intptr_t, and all bits set means that no port is open.
using CommHandle = std::intptr_t;
inline constexpr CommHandle InvalidCommHandle = -1;

// Set by every failure of OpenCommPort, SetupCommPort and WriteCommText; cleared only by a
// successful open and by each successful step of SetupCommPort. ReadCommText never touches it.
extern bool CommError;
// The message of the most recent failure; kept through later successes.
extern std::string CommErrorText;
// The operating system's error code in CommErrorText, for callers that explain the failure.
extern unsigned long CommErrorCode;

// Shows a failure message to the user (a modal box titled with the window's caption).
// With none installed, failures are only recorded.
using CommReporter = std::function<void(const std::string& message)>;
void SetCommReporter(CommReporter reporter);

CommHandle OpenCommPort(const std::string& name, bool quiet);
bool SetupCommPort(CommHandle handle, const std::string& baud, const std::string& parity,
                   const std::string& dataBits, const std::string& stopBits, bool quiet);
bool WriteCommText(CommHandle handle, const std::string& text, bool quiet);
// Whatever has arrived, at most 2048 bytes, zero bytes included; empty when nothing waits or the
// read fails. Never blocks.
std::string ReadCommText(CommHandle handle);
// Closes the handle; failures are ignored, and the invalid handle is accepted.
void CloseCommPort(CommHandle handle);
// The device OpenCommPort opens for a port name (for example /dev/ttyS5 for COM6 on Linux).
std::string CommPortDevice(const std::string& name);

// Helpers shared by both operating systems' files.
namespace commu_detail {
// Bytes of two seconds of traffic, cut down to a multiple of 2048.
constexpr unsigned long InputQueueSize(unsigned long baudRate) { return baudRate / 8192 * 2048; }
inline constexpr unsigned long OutputQueueSize = 2048;
// The system text with every trailing byte of value 32 or less, and every trailing ".", removed.
std::string TrimSystemText(std::string text);
// The operating system's text for an error code, trimmed; empty when it has none.
std::string SystemErrorText(unsigned long code);
// prefix + code + " (" + system text + ")": the shape of every failure message.
std::string FailureText(const std::string& prefix, unsigned long code);
// Records prefix + code + " (" + system text + ")" and the code, shows the text unless quiet,
// then sets CommError.
void ReportFailure(const std::string& prefix, unsigned long code, bool quiet);
// The first 79 characters of a port name: the longest name the unit passes to the system. A
// name with a "/" is a device path and stays whole (/dev/serial/by-id paths run past 80).
std::string CutPortName(const std::string& name);
}  // namespace commu_detail
