// The serial unit on POSIX systems: a tty opened exclusively, made raw, read without waiting.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "commu.h"
#include "posix_termios.h"

using namespace commu_detail;

namespace {

// How long a write may wait for the line to take more bytes before it fails. Writes on a port
// whose hardware flow control holds the line back would otherwise wait for ever.
constexpr int WriteStallMilliseconds = 2000;

int Descriptor(CommHandle handle) { return static_cast<int>(handle); }

bool StepFailed(const char* prefix, int code, bool quiet) {
    ReportFailure(prefix, static_cast<unsigned long>(code), quiet);
    return false;
}

CommHandle OpenFailed(const std::string& name, int code, bool quiet) {
    ReportFailure("Serial open Error " + name + " : ", static_cast<unsigned long>(code), quiet);
    return InvalidCommHandle;
}

// Keeps other programs, root among them, off the port while it is open.
int LockExclusively(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;
    if (ioctl(fd, TIOCEXCL) != 0 && errno != EINVAL && errno != ENOTTY) return errno;
    return 0;
}

}  // namespace

std::string commu_detail::SystemErrorText(unsigned long code) {
    const int number = static_cast<int>(code);
    if (code > 0x7fffffffUL || strerrordesc_np(number) == nullptr) return {};
    char buffer[256] = {};
    return TrimSystemText(strerror_r(number, buffer, sizeof buffer));
}

std::string CommPortDevice(const std::string& name) { return DevicePathForPort(CutPortName(name)); }

CommHandle OpenCommPort(const std::string& name, bool quiet) {
    const std::string path = CommPortDevice(name);
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return OpenFailed(name, errno, quiet);
    if (const int code = LockExclusively(fd); code != 0) {
        close(fd);
        return OpenFailed(name, code, quiet);
    }
    CommError = false;
    return fd;
}

bool SetupCommPort(CommHandle handle, const std::string& baud, const std::string& parity,
                   const std::string& dataBits, const std::string& stopBits, bool quiet) {
    const int fd = Descriptor(handle);
    termios current{};
    if (tcgetattr(fd, &current) != 0) return StepFailed("error on getcommstate: ", errno, quiet);
    CommError = false;

    const auto settings = ParseLineSettings(LineSettingsText(baud, parity, dataBits, stopBits));
    if (!settings) return StepFailed("error on buildcommdcb: ", EINVAL, quiet);
    CommError = false;

    termios wanted = current;
    if (!ApplyLineSettings(wanted, *settings))
        return StepFailed("error on setcommstate: ", EINVAL, quiet);
    MakeRawLine(wanted);
    if (tcsetattr(fd, TCSANOW, &wanted) != 0)
        return StepFailed("error on setcommstate: ", errno, quiet);
    // tcsetattr succeeds when any part of the request was taken; only a read-back tells whether
    // the line really runs with the four settings.
    termios applied{};
    if (tcgetattr(fd, &applied) != 0) return StepFailed("error on setcommstate: ", errno, quiet);
    if (!SameLineSettings(applied, wanted))
        return StepFailed("error on setcommstate: ", EINVAL, quiet);
    CommError = false;

    // A tty has no per-port queue sizes to apply; InputQueueSize(settings->baudRate) and
    // OutputQueueSize are what the Windows side hands to the driver.
    CommError = false;

    termios timeouts{};
    if (tcgetattr(fd, &timeouts) != 0)
        return StepFailed("error on getcommtimeouts: ", errno, quiet);
    CommError = false;
    MakeReadsReturnAtOnce(timeouts);
    if (tcsetattr(fd, TCSANOW, &timeouts) != 0)
        return StepFailed("error on setcommtimeouts: ", errno, quiet);
    CommError = false;
    return true;
}

namespace {

// Waits until the line can take more bytes. Returns 0, or the error code that ends the write.
int WaitUntilWritable(int fd, int milliseconds) {
    pollfd request{fd, POLLOUT, 0};
    const int ready = poll(&request, 1, milliseconds);
    if (ready == 0) return ETIMEDOUT;
    if (ready < 0) return errno == EINTR ? 0 : errno;
    if (request.revents & (POLLERR | POLLNVAL)) return EIO;
    // After a hang-up the line never drains again.
    if ((request.revents & POLLHUP) && !(request.revents & POLLOUT)) return EIO;
    return 0;
}

}  // namespace

bool WriteCommText(CommHandle handle, const std::string& text, bool quiet) {
    using Clock = std::chrono::steady_clock;
    const int fd = Descriptor(handle);
    std::size_t written = 0;
    auto lastProgress = Clock::now();
    while (written < text.size()) {
        const ssize_t count = write(fd, text.data() + written, text.size() - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            lastProgress = Clock::now();
            continue;
        }
        if (count < 0 && errno != EINTR && errno != EAGAIN)
            return StepFailed("error writing to serial port: ", errno, quiet);
        // A write that takes nothing, however it says so, is no progress.
        const auto stalled = std::chrono::duration_cast<std::chrono::milliseconds>(
            Clock::now() - lastProgress);
        if (stalled.count() >= WriteStallMilliseconds)
            return StepFailed("error writing to serial port: ", ETIMEDOUT, quiet);
        if (count < 0 && errno == EINTR) continue;
        if (count == 0) poll(nullptr, 0, 1);
        const int remaining = WriteStallMilliseconds - static_cast<int>(stalled.count());
        if (const int code = WaitUntilWritable(fd, remaining); code != 0)
            return StepFailed("error writing to serial port: ", code, quiet);
    }
    return true;
}

std::string ReadCommText(CommHandle handle) {
    char buffer[2048];
    const ssize_t count = read(Descriptor(handle), buffer, sizeof buffer);
    if (count <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(count));
}

namespace {

// Gives what is still in the output queue the time it needs at the line's speed, then throws
// away whatever is left, so that close() has nothing to wait for. Linux otherwise waits up to
// the driver's closing wait (30 s) for output that hardware flow control holds back.
void DrainBriefly(int fd) {
    using Clock = std::chrono::steady_clock;
    int queued = 0;
    termios line{};
    if (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && tcgetattr(fd, &line) == 0) {
        const auto deadline =
            Clock::now() + std::chrono::milliseconds(DrainMilliseconds(
                               static_cast<unsigned long>(queued), BaudRateOf(cfgetospeed(&line))));
        while (queued > 0 && Clock::now() < deadline) {
            poll(nullptr, 0, 5);
            if (ioctl(fd, TIOCOUTQ, &queued) != 0) break;
        }
    }
    tcflush(fd, TCOFLUSH);
}

}  // namespace

void CloseCommPort(CommHandle handle) {
    if (handle == InvalidCommHandle) return;
    const int fd = Descriptor(handle);
    DrainBriefly(fd);
    ioctl(fd, TIOCNXCL);
    close(fd);
}
