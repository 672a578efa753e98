// The serial unit's pure parts: settings text, termios conversion, device names, queue sizes and
// error texts.
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>

#include "commu.h"
#include "line_settings.h"
#include "port_diagnosis.h"
#include "posix_termios.h"

namespace {

// Checks the serial unit's helpers with plain values, so no port is opened. Line settings are
// followed along their path: four texts become one mode string, the string is parsed into a
// LineSettings, and that is written into a termios record which is then made raw. The other tests
// cover mapping port names to device paths, timing the close, sizing queues, and sorting and
// wording errors. Most are tables of input and expected result, with the failing row named in the
// message.
TEST(LineSettings, TextReadsLikeTheModeString) {
    EXPECT_EQ(LineSettingsText("57600", "N", "8", "1"), "baud=57600 parity=N data=8 stop=1");
}

TEST(LineSettings, ParsesValidTextsAndRejectsTheRest) {
    // Parity letters come back in upper case, and 1.5 stop bits are held as 15 while 1 and 2 stay
    // as they are. The zeros in rejected rows are fillers that are not compared. A minus sign
    // needs its own row because strtoul would accept "-1" and wrap it to a huge value.
    const struct {
        const char* text;
        bool valid;
        unsigned long baud;
        int data;
        char parity;
        int stop;
    } cases[] = {
        {"baud=57600 parity=N data=8 stop=1", true, 57600, 8, 'N', 1},
        {"baud=9600 parity=e data=7 stop=2", true, 9600, 7, 'E', 2},
        {"baud=300 parity=M data=5 stop=1.5", true, 300, 5, 'M', 15},
        {"baud=57600 parity=X data=8 stop=1", false, 0, 0, 0, 0},
        {"baud=57600 parity=N data=9 stop=1", false, 0, 0, 0, 0},
        {"baud=57600 parity=N data=8 stop=3", false, 0, 0, 0, 0},
        {"baud= parity=N data=8 stop=1", false, 0, 0, 0, 0},
        {"baud=-1 parity=N data=8 stop=1", false, 0, 0, 0, 0},
        {"parity=N data=8 stop=1", false, 0, 0, 0, 0},
        {"baud=57600 speed=fast", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto settings = ParseLineSettings(c.text);
        ASSERT_EQ(settings.has_value(), c.valid) << c.text;
        if (!settings) continue;
        EXPECT_EQ(settings->baudRate, c.baud) << c.text;
        EXPECT_EQ(settings->dataBits, c.data) << c.text;
        EXPECT_EQ(settings->parity, c.parity) << c.text;
        EXPECT_EQ(settings->stopBits, c.stop) << c.text;
    }
}

TEST(LineSettings, TermiosConversionChangesOnlyTheFourSettings) {
    // Mark parity is PARENB, PARODD and CMSPAR together; space parity leaves out PARODD. The last
    // two rows are refused for a speed without a termios constant and for 1.5 stop bits.
    const struct {
        LineSettings settings;
        bool expressible;
        speed_t speed;
        tcflag_t size, parity, stop;
    } cases[] = {
        {{57600, 8, 'N', 1}, true, B57600, CS8, 0, 0},
        {{9600, 7, 'E', 2}, true, B9600, CS7, PARENB, CSTOPB},
        {{2400, 6, 'O', 1}, true, B2400, CS6, PARENB | PARODD, 0},
        {{1200, 5, 'M', 1}, true, B1200, CS5, PARENB | PARODD | CMSPAR, 0},
        {{1200, 8, 'S', 1}, true, B1200, CS8, PARENB | CMSPAR, 0},
        {{12345, 8, 'N', 1}, false, 0, 0, 0, 0},
        {{300, 5, 'N', 15}, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        termios record{};
        cfsetispeed(&record, B38400);
        cfsetospeed(&record, B38400);
        // Starting with the flags set proves that old values are cleared before new ones go in. On
        // Linux, adding CS6 (octal 20) to a leftover CS7 (octal 40) would give CS8 (octal 60).
        record.c_cflag |= CS7 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL;
        record.c_iflag = IXON | ICRNL;
        record.c_lflag = ICANON | ECHO;
        const termios original = record;
        ASSERT_EQ(ApplyLineSettings(record, c.settings), c.expressible) << c.settings.baudRate;
        if (!c.expressible) {
            // A refusal must leave nothing half applied. Speed 300 is valid in the last row, so
            // setting it before rejecting the stop bits would show here, as Linux keeps the speed
            // in this field.
            EXPECT_EQ(record.c_cflag, original.c_cflag);
            continue;
        }
        EXPECT_EQ(cfgetospeed(&record), c.speed);
        EXPECT_EQ(cfgetispeed(&record), c.speed);
        EXPECT_EQ(record.c_cflag & CSIZE, c.size);
        EXPECT_EQ(record.c_cflag & (PARENB | PARODD | CMSPAR), c.parity);
        EXPECT_EQ(record.c_cflag & CSTOPB, c.stop);
        EXPECT_EQ(record.c_cflag & (CRTSCTS | HUPCL), static_cast<tcflag_t>(CRTSCTS | HUPCL))
            << "hardware flow control stays as the port had it";
        EXPECT_EQ(record.c_iflag, original.c_iflag);
        EXPECT_EQ(record.c_lflag, original.c_lflag);
    }
}

TEST(LineSettings, RawLineKeepsSpeedSizeAndFlowControl) {
    termios record{};
    record.c_cflag = CS7 | PARENB | CRTSCTS;
    // Set after the flags: on Linux the speed lives in c_cflag's CBAUD bits.
    cfsetospeed(&record, B57600);
    cfsetispeed(&record, B57600);
    // INPCK is the one input flag here that must survive; the others would swallow or change
    // bytes.
    record.c_iflag = IXON | IXOFF | ICRNL | INPCK;
    record.c_oflag = OPOST | ONLCR;
    record.c_lflag = ICANON | ECHO | ISIG;
    MakeRawLine(record);
    EXPECT_EQ(cfgetospeed(&record), static_cast<speed_t>(B57600));
    EXPECT_EQ(cfgetispeed(&record), static_cast<speed_t>(B57600));
    // The speed bits are masked out because they share this field and were checked above. What
    // remains is the old flags plus CLOCAL and CREAD.
    EXPECT_EQ(record.c_cflag & ~static_cast<tcflag_t>(CBAUD),
              static_cast<tcflag_t>(CS7 | PARENB | CRTSCTS | CLOCAL | CREAD));
    EXPECT_EQ(record.c_iflag, static_cast<tcflag_t>(INPCK));
    // ONLCR may stay set, since it has no effect once OPOST is off.
    EXPECT_EQ(record.c_oflag, static_cast<tcflag_t>(ONLCR));
    EXPECT_EQ(record.c_lflag, 0u);
}

TEST(PortNames, ComNumbersMapToLinuxDevices) {
    // Three blocks of 32 numbers map to ttyS, ttyUSB and ttyACM, counted from zero: COM64 is 64 -
    // 33 = 31, so ttyUSB31. Numbers outside 1 to 96, a leading zero or a space get no mapping, and
    // the name just follows /dev/.
    const struct {
        const char* name;
        const char* device;
    } cases[] = {
        {"COM1", "/dev/ttyS0"},       {"COM6", "/dev/ttyS5"},      {"COM32", "/dev/ttyS31"},
        {"COM33", "/dev/ttyUSB0"},    {"COM64", "/dev/ttyUSB31"},  {"COM65", "/dev/ttyACM0"},
        {"COM96", "/dev/ttyACM31"},   {"COM97", "/dev/COM97"},     {"COM0", "/dev/COM0"},
        {"COM06", "/dev/COM06"},      {"COM 6", "/dev/COM 6"},     {"COMabc", "/dev/COMabc"},
        {"/dev/pts/7", "/dev/pts/7"}, {"ttyUSB0", "/dev/ttyUSB0"},
    };
    for (const auto& c : cases) EXPECT_EQ(DevicePathForPort(c.name), c.device) << c.name;
}

TEST(PortNames, OnlyNamesWithoutASlashAreCutTo79Characters) {
    // This path has 87 characters, so a cut at 79 would change it.
    const std::string byId = "/dev/serial/by-id/usb-Silicon_Labs_CP2102_USB_to_UART_Bridge_"
                             "Controller_0001-if00-port0";
    EXPECT_EQ(CommPortDevice(byId), byId);
    // The cut applies to the name before /dev/ is added: 3 letters and 76 digits make 79.
    EXPECT_EQ(CommPortDevice("COM" + std::string(100, '9')), "/dev/COM" + std::string(76, '9'));
}

TEST(Closing, WaitsForQueuedBytesAtTheLineSpeedPlusAMarginAndNeverASecond) {
    // Ten bits per byte, rounded up, plus 100 ms, with a ceiling of 1000. For 36 bytes at 57600
    // that is 6.25 ms, so 7 + 100 = 107; 4096 bytes at 9600 would need over four seconds and get
    // 1000. An unknown speed of 0 takes the ceiling instead of dividing by zero.
    const struct {
        unsigned long bytes, baud;
        int milliseconds;
    } cases[] = {
        {0, 57600, 100},    {36, 57600, 107},   {2048, 57600, 456},
        {4095, 57600, 811}, {4096, 9600, 1000}, {1, 0, 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrainMilliseconds(c.bytes, c.baud), c.milliseconds) << c.bytes << " at " << c.baud;
    EXPECT_EQ(BaudRateOf(B57600), 57600u);
    EXPECT_EQ(BaudRateOf(B0), 0u);
}

TEST(OpenFailures, ErrorCodesSayWhatToDo) {
    // EWOULDBLOCK counts as busy just like EBUSY. The two setup rows concern a port that did open
    // but refused serial settings.
    const struct {
        int code;
        bool atSetup;
        OpenFailureKind kind;
    } cases[] = {
        {ENOENT, false, OpenFailureKind::NoDevice},     {ENXIO, false, OpenFailureKind::NoDevice},
        {EACCES, false, OpenFailureKind::NoPermission}, {EBUSY, false, OpenFailureKind::Busy},
        {EWOULDBLOCK, false, OpenFailureKind::Busy},    {EIO, false, OpenFailureKind::Other},
        {ENOTTY, true, OpenFailureKind::NotSerial},     {EINVAL, true, OpenFailureKind::NotSerial},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyOpenFailure(static_cast<unsigned long>(c.code), c.atSetup), c.kind) << c.code;
}

TEST(QueueSizes, InputQueueHoldsTwoSecondsInWholeBlocks) {
    // Two seconds at eight bits per byte is baud / 4, rounded down to blocks of 2048: 57600 / 4 =
    // 14400, which holds 7 blocks or 14336 bytes. At 8191 the result is 2047, less than one block,
    // so 0.
    EXPECT_EQ(commu_detail::InputQueueSize(57600), 14336u);
    EXPECT_EQ(commu_detail::InputQueueSize(9600), 2048u);
    EXPECT_EQ(commu_detail::InputQueueSize(8191), 0u);
    EXPECT_EQ(commu_detail::InputQueueSize(115200), 28672u);
    EXPECT_EQ(commu_detail::OutputQueueSize, 2048u);
}

TEST(ErrorTexts, SystemTextLosesTrailingBlanksControlsAndStops) {
    EXPECT_EQ(commu_detail::TrimSystemText("Access is denied.\r\n"), "Access is denied");
    // Stops and blanks alternate here, so trimming must go on until another kind of character ends
    // the text; one pass per kind would leave some behind.
    EXPECT_EQ(commu_detail::TrimSystemText("Odd. . \t"), "Odd");
    // Nothing but stops must trim down to an empty text without running past the start.
    EXPECT_EQ(commu_detail::TrimSystemText("...."), "");
    EXPECT_EQ(commu_detail::TrimSystemText("e.g. x"), "e.g. x");
}

TEST(ErrorTexts, FailureTextsHaveCodeAndSystemText) {
    // The pattern allows no stop inside the brackets and no blank before the closing one, so the
    // system text must have been trimmed.
    EXPECT_TRUE(std::regex_match(commu_detail::FailureText("error on setupcomm: ", ENOENT),
                                 std::regex("error on setupcomm: 2 \\([^.]+[^. ]\\)")));
    // On Linux strerror makes up a text even for unknown codes; the message is expected to have
    // empty brackets instead.
    EXPECT_EQ(commu_detail::FailureText("error on setupcomm: ", 4000000),
              "error on setupcomm: 4000000 ()")
        << "a code the system has no text for";
}

}  // namespace
