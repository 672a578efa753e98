// A window program started where there is no display to show it on (over ssh, in a console, in
// a service) says so in one plain line and ends with status 1, instead of the toolkit's abort.
#pragma once

#include <QString>

class NoDisplayWatch {
public:
    // Watches the toolkit while it starts: when it finds no display, the program writes
    // "PROGRAM: no display to show the window on; loopset-cli works without one" to standard
    // error and ends with status 1. What the toolkit says meanwhile is held back.
    explicit NoDisplayWatch(const QString& programName);
    // The toolkit has started: what it said meanwhile goes out as it would have.
    void Started();
    ~NoDisplayWatch() { Started(); }
    NoDisplayWatch(const NoDisplayWatch&) = delete;
    NoDisplayWatch& operator=(const NoDisplayWatch&) = delete;

private:
    bool watching_ = true;
};
