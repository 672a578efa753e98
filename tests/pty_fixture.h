// A pseudo-terminal for tests of the serial unit: the test holds the master, the unit opens the
// line by its path. The fixture never opens the line itself and never changes its settings.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

class PseudoTerminal {
public:
    PseudoTerminal() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        char name[128];
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 ||
            ptsname_r(master_, name, sizeof name) != 0)
            throw std::runtime_error("no pseudo-terminal");
        path_ = name;
    }
    ~PseudoTerminal() { HangUp(); }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& LinePath() const { return path_; }
    int Master() const { return master_; }

    // Sends bytes towards the line, as a detector would.
    void Send(const std::string& bytes) const {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count = write(master_, bytes.data() + sent, bytes.size() - sent);
            if (count > 0) sent += static_cast<std::size_t>(count);
            else WaitFor(POLLOUT, 100);
        }
    }

    // Everything the line sent, until `count` bytes came or nothing came for a while.
    std::string Receive(std::size_t count, int quietMilliseconds = 500) const {
        std::string received;
        char buffer[4096];
        while (received.size() < count && WaitFor(POLLIN, quietMilliseconds)) {
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
        return received;
    }

    void HangUp() {
        if (master_ >= 0) close(master_);
        master_ = -1;
    }

private:
    bool WaitFor(short events, int milliseconds) const {
        pollfd request{master_, events, 0};
        return poll(&request, 1, milliseconds) > 0 && (request.revents & events);
    }

    int master_ = -1;
    std::string path_;
};
