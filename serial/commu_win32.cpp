// The serial unit on Windows: a COM device opened through the device namespace, synchronous
// reads and writes, reads that return at once with what has arrived.
#include <windows.h>

#include "commu.h"
#include "line_settings.h"

using namespace commu_detail;

namespace {

HANDLE ToHandle(CommHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// Reports the failure of the call just made, with the system's last error code.
bool StepFailed(const char* prefix, bool quiet) {
    const DWORD code = GetLastError();
    ReportFailure(prefix, code, quiet);
    return false;
}

// The image is binary: nothing on the way may drop, replace or hold back any of its bytes. A
// line error (a framing error while the detector resets) must not fail every later read either.
void MakeBinary(DCB& settings) {
    settings.fBinary = TRUE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fNull = FALSE;
    settings.fErrorChar = FALSE;
    settings.fAbortOnError = FALSE;
}

// A port without write time-outs would let hardware flow control hold a write, and the window,
// for ever: such a write fails after 2 s instead.
void LimitWrites(COMMTIMEOUTS& timeouts) {
    if (timeouts.WriteTotalTimeoutMultiplier == 0 && timeouts.WriteTotalTimeoutConstant == 0)
        timeouts.WriteTotalTimeoutConstant = 2000;
}

}  // namespace

std::string commu_detail::SystemErrorText(unsigned long code) {
    char buffer[256] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                       buffer, sizeof buffer, nullptr);
    return TrimSystemText(std::string(buffer, length));
}

std::string CommPortDevice(const std::string& name) { return "\\\\.\\" + CutPortName(name); }

CommHandle OpenCommPort(const std::string& name, bool quiet) {
    const HANDLE handle = CreateFileA(CommPortDevice(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        ReportFailure("Serial open Error " + name + " : ", code, quiet);
        return InvalidCommHandle;
    }
    CommError = false;
    return reinterpret_cast<CommHandle>(handle);
}

bool SetupCommPort(CommHandle port, const std::string& baud, const std::string& parity,
                   const std::string& dataBits, const std::string& stopBits, bool quiet) {
    const HANDLE handle = ToHandle(port);
    DCB current{};
    current.DCBlength = sizeof current;
    if (!GetCommState(handle, &current)) return StepFailed("error on getcommstate: ", quiet);
    CommError = false;

    DCB built{};
    built.DCBlength = sizeof built;
    const std::string text = LineSettingsText(baud, parity, dataBits, stopBits);
    if (!BuildCommDCBA(text.c_str(), &built)) return StepFailed("error on buildcommdcb: ", quiet);
    CommError = false;

    current.BaudRate = built.BaudRate;
    current.ByteSize = built.ByteSize;
    current.Parity = built.Parity;
    current.StopBits = built.StopBits;
    MakeBinary(current);
    if (!SetCommState(handle, &current)) return StepFailed("error on setcommstate: ", quiet);
    CommError = false;

    if (!SetupComm(handle, InputQueueSize(current.BaudRate), OutputQueueSize))
        return StepFailed("error on setupcomm: ", quiet);
    CommError = false;

    COMMTIMEOUTS timeouts{};
    if (!GetCommTimeouts(handle, &timeouts)) return StepFailed("error on getcommtimeouts: ", quiet);
    CommError = false;
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    LimitWrites(timeouts);
    if (!SetCommTimeouts(handle, &timeouts)) return StepFailed("error on setcommtimeouts: ", quiet);
    CommError = false;
    return true;
}

bool WriteCommText(CommHandle port, const std::string& text, bool quiet) {
    DWORD written = 0;
    if (!WriteFile(ToHandle(port), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        return StepFailed("error writing to serial port: ", quiet);
    // With the write time-out SetupCommPort puts in force, a write that could not go out in time
    // (held by flow control, or into a line that died) still returns TRUE, with fewer bytes.
    if (written < text.size()) {
        ReportFailure("error writing to serial port: ", ERROR_COUNTER_TIMEOUT, quiet);
        return false;
    }
    return true;
}

std::string ReadCommText(CommHandle port) {
    char buffer[2048];
    DWORD count = 0;
    if (!ReadFile(ToHandle(port), buffer, sizeof buffer, &count, nullptr)) return {};
    return std::string(buffer, count);
}

void CloseCommPort(CommHandle port) {
    if (port != InvalidCommHandle) CloseHandle(ToHandle(port));
}
