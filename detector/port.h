// The port the exchanges talk through: the serial unit's routines on a handle.
#pragma once

#include <string>

#include "commu.h"

class Port {
public:
    virtual ~Port() = default;
    virtual CommHandle Open(const std::string& name, bool quiet) = 0;
    // Whether the last Open failed (the serial unit's CommError, read right after opening).
    virtual bool OpenFailed() const = 0;
    virtual bool Setup(CommHandle handle, const std::string& baud, const std::string& parity,
                       const std::string& dataBits, const std::string& stopBits, bool quiet) = 0;
    virtual bool Write(CommHandle handle, const std::string& text, bool quiet) = 0;
    virtual std::string Read(CommHandle handle) = 0;
    virtual void Close(CommHandle handle) = 0;
    // The system error of the last failed open, setup or write and the port's message for it
    // (the serial unit's CommErrorCode and CommErrorText); 0 and empty when it tells none.
    virtual unsigned long LastErrorCode() const { return 0; }
    virtual std::string LastErrorText() const { return {}; }
    // The device a port name opens ("/dev/ttyUSB0" for COM33), as failures name it.
    virtual std::string DeviceOf(const std::string& name) const { return CommPortDevice(name); }
};

// The real serial unit.
class SerialPort : public Port {
public:
    CommHandle Open(const std::string& name, bool quiet) override { return OpenCommPort(name, quiet); }
    bool OpenFailed() const override { return CommError; }
    bool Setup(CommHandle handle, const std::string& baud, const std::string& parity,
               const std::string& dataBits, const std::string& stopBits, bool quiet) override {
        return SetupCommPort(handle, baud, parity, dataBits, stopBits, quiet);
    }
    bool Write(CommHandle handle, const std::string& text, bool quiet) override {
        return WriteCommText(handle, text, quiet);
    }
    std::string Read(CommHandle handle) override { return ReadCommText(handle); }
    void Close(CommHandle handle) override { CloseCommPort(handle); }
    unsigned long LastErrorCode() const override { return CommErrorCode; }
    std::string LastErrorText() const override { return CommErrorText; }
};
