/*
 * Maps plain settings to termios values and back, and port names to device paths, without opening
 * a device. One table serves both directions of the speed lookup. The functions that change a
 * record work on one the caller passes in; line settings, raw mode and read timing touch separate
 * fields or bits, so each can be applied without undoing the others.
 */
#include "posix_termios.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<unsigned long, speed_t>, 25> Speeds{{
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {2000000, B2000000},
}};

}  // namespace

std::optional<speed_t> SpeedConstant(unsigned long baudRate) {
    for (const auto& [rate, constant] : Speeds)
        if (rate == baudRate) return constant;
    return std::nullopt;
}

unsigned long BaudRateOf(speed_t speed) {
    for (const auto& [rate, constant] : Speeds)
        if (constant == speed) return rate;
    return 0;
}

// The division rounds up: 100 bytes at 57600 baud need 17.4 ms, counted as 18, and the answer is
// 118. 4096 bytes at 9600 baud would need over 4 s and get 1000. A rate of 0 also gives 1000 and
// avoids the division.
int DrainMilliseconds(unsigned long queuedBytes, unsigned long baudRate) {
    constexpr unsigned long MarginMilliseconds = 100;
    constexpr unsigned long LimitMilliseconds = 1000;
    // Ten bit times a byte: start bit, eight data bits, stop bit.
    const unsigned long needed =
        baudRate == 0 ? LimitMilliseconds : (queuedBytes * 10 * 1000 + baudRate - 1) / baudRate;
    return static_cast<int>(std::min(needed + MarginMilliseconds, LimitMilliseconds));
}

namespace {

std::optional<tcflag_t> SizeFlag(int dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        case 8: return CS8;
        default: return std::nullopt;
    }
}

std::optional<tcflag_t> ParityFlags(char parity) {
    switch (parity) {
        case 'N': return tcflag_t{0};
        case 'O': return tcflag_t{PARENB | PARODD};
        case 'E': return tcflag_t{PARENB};
        // With CMSPAR the parity bit is constant: 1 when PARODD is set too, 0 when it is not.
        case 'M': return tcflag_t{PARENB | PARODD | CMSPAR};
        case 'S': return tcflag_t{PARENB | CMSPAR};
        default: return std::nullopt;
    }
}

constexpr tcflag_t ParityMask = PARENB | PARODD | CMSPAR;

}  // namespace

bool ApplyLineSettings(termios& record, const LineSettings& settings) {
    const auto speed = SpeedConstant(settings.baudRate);
    const auto size = SizeFlag(settings.dataBits);
    const auto parity = ParityFlags(settings.parity);
    // One and a half stop bits exist on the wire only with 5 data bits; termios cannot say it.
    if (!speed || !size || !parity || settings.stopBits == 15) return false;

    // The work is done on a copy, so a refused speed leaves the caller's record as it was.
    termios changed = record;
    if (cfsetispeed(&changed, *speed) != 0 || cfsetospeed(&changed, *speed) != 0) return false;
    // The old bits are cleared first because the size is a field of several bits: CS7 put over CS8
    // would otherwise still read as CS8.
    changed.c_cflag = (changed.c_cflag & ~(CSIZE | ParityMask | CSTOPB)) | *size | *parity |
                      (settings.stopBits == 2 ? CSTOPB : 0);
    record = changed;
    return true;
}

void MakeRawLine(termios& record) {
    record.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IXON |
                        IXOFF | IXANY | IMAXBEL);
    record.c_oflag &= ~OPOST;
    record.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    record.c_cflag |= CLOCAL | CREAD;
}

void MakeReadsReturnAtOnce(termios& record) {
    // These two have this meaning only while ICANON is off, as MakeRawLine leaves it.
    record.c_cc[VMIN] = 0;
    record.c_cc[VTIME] = 0;
}

// tcsetattr reports success when it could make any one of the changes, so comparing a record read
// back with the wanted one tells more than its result.
bool SameLineSettings(const termios& applied, const termios& wanted) {
    constexpr tcflag_t lineFlags = CSIZE | ParityMask | CSTOPB;
    return cfgetospeed(&applied) == cfgetospeed(&wanted) &&
           cfgetispeed(&applied) == cfgetispeed(&wanted) &&
           (applied.c_cflag & lineFlags) == (wanted.c_cflag & lineFlags);
}

namespace {

// The n of "COMn" for n = 1..96 written without leading zeros; 0 for any other name.
unsigned ComNumber(const std::string& name) {
    if (name.size() < 4 || name.size() > 5 || name.compare(0, 3, "COM") != 0 || name[3] == '0')
        return 0;
    unsigned number = 0;
    for (std::size_t i = 3; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        number = number * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return number <= 96 ? number : 0;
}

}  // namespace

std::string DevicePathForPort(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const unsigned number = ComNumber(name);
    if (number == 0) return "/dev/" + name;
    static constexpr std::array<const char*, 3> families{"ttyS", "ttyUSB", "ttyACM"};
    const unsigned index = number - 1;
    // COM33 has index 32: 32 / 32 = 1 picks ttyUSB and 32 % 32 = 0 gives /dev/ttyUSB0. COM97 does
    // not get here; it became /dev/COM97 above.
    return std::string("/dev/") + families[index / 32] + std::to_string(index % 32);
}
