// detector-sim: a simulated loop detector on a pseudo-terminal, for demos, training and tests.
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "configuration_image.h"
#include "detector_sim.h"

namespace {

// Written in signal handlers and read by the main loop; volatile sig_atomic_t is the type the
// language allows for that.
volatile std::sig_atomic_t resetSignals = 0;
volatile std::sig_atomic_t stopSignal = 0;

// Counts instead of setting a flag, so the main loop never has to clear it and cannot wipe out a
// signal that arrives between its test and the clearing.
void OnReset(int) { resetSignals = resetSignals + 1; }
void OnStop(int) { stopSignal = 1; }

// After "usage: " and the name the program was started by (loopset-detector-sim when installed).
const char* const Usage =
    " [options]\n"
    "Prints the path of its line first (with --link, the link's path on the next line); type that\n"
    "path into the configurator's COM port box.\n"
    "Press Enter here (or send SIGUSR1) to press the detector's reset button.\n"
    "  --link PATH          keep a symbolic link at PATH pointing at the line\n"
    "  --reset-after MS     reset by itself MS milliseconds after the line is opened\n"
    "  --image HEX          the detector's 36-byte image, as 72 hexadecimal digits\n"
    "  --silent             answer nothing\n"
    "  --split MS           send every prompt in two halves, MS milliseconds apart\n"
    "  --garbage            send stray bytes before every prompt\n"
    "  --hangup STEP        close the line at STEP: reset, setup, load or program\n"
    "  --cable-off-after N  the cable comes off at the detector after N bytes of an image; the line\n"
    "                       stays, takes every byte and brings nothing back\n"
    "  --no-pacing          send at once instead of at 57600 baud\n";

// Leaves `hangup` as it was when the step is unknown.
bool ParseHangup(const std::string& step, DetectorSimOptions::Hangup& hangup) {
    using H = DetectorSimOptions::Hangup;
    if (step == "reset") hangup = H::AfterReset;
    else if (step == "setup") hangup = H::AfterSetup;
    else if (step == "load") hangup = H::DuringLoadReply;
    else if (step == "program") hangup = H::DuringProgramImage;
    else return false;
    return true;
}

// False for an unknown option, a refused value, or a value option that comes last: without its
// value it matches no branch and ends in the final else. Options read before the failure stay set.
bool ParseArguments(int argc, char** argv, DetectorSimOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // With "--split 50", argc is 3 and i is 1, so a value follows; the branch's ++i takes it
        // and the loop's ++i moves past it. Whatever follows is taken as the value, even another
        // option.
        const bool hasValue = i + 1 < argc;
        if (option == "--silent") options.silent = true;
        else if (option == "--garbage") options.garbageBeforePrompt = std::string("\x01\x7f\xff#~\x00", 6);
        else if (option == "--no-pacing") options.baudRate = 0;
        else if (option == "--link" && hasValue) options.symlinkPath = argv[++i];
        else if (option == "--reset-after" && hasValue)
            options.resetAfterOpen = std::chrono::milliseconds(std::atoi(argv[++i]));
        else if (option == "--split" && hasValue) options.splitPauseMilliseconds = std::atoi(argv[++i]);
        else if (option == "--hangup" && hasValue) {
            if (!ParseHangup(argv[++i], options.hangup)) return false;
        } else if (option == "--cable-off-after" && hasValue) {
            const int bytes = std::atoi(argv[++i]);
            // atoi gives 0 for text that is no number, so that is refused here too; with a 36-byte
            // image, 1 to 35 are accepted.
            if (bytes < 1 || bytes >= static_cast<int>(ImageSize)) return false;  // the last byte stores it
            options.cableOffAfterImageBytes = static_cast<std::size_t>(bytes);
        } else if (option == "--image" && hasValue) {
            const auto image = ParseImageHex(argv[++i]);
            if (!image) return false;
            options.image = *image;
        } else {
            return false;
        }
    }
    return true;
}

// The empty initialiser leaves sa_flags at 0, without SA_RESTART, so a signal handled on the main
// thread ends its poll early and the loop looks at the counters at once.
void InstallSignals() {
    struct sigaction action {};
    action.sa_handler = OnReset;
    sigaction(SIGUSR1, &action, nullptr);
    action.sa_handler = OnStop;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

// Returns 0 after a stop signal or once the line is hung up, 1 when an exception ends it and 2 for
// bad arguments. Help and version are recognised only as the first argument; in a later place
// ParseArguments refuses them.
int main(int argc, char** argv) {
    const char* slash = std::strrchr(argv[0], '/');
    const std::string name = slash ? slash + 1 : argv[0];
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help") {
        std::cout << "usage: " << name << Usage;
        return 0;
    }
    if (first == "--version") {
        std::cout << name << " " << LOOPSET_VERSION << std::endl;
        return 0;
    }
    DetectorSimOptions options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << "usage: " << name << Usage;
        return 2;
    }
    try {
        // Lives inside the try block, so every way out of it destroys the simulator, which ends
        // its serving thread, before main returns.
        DetectorSim sim(options);
        // Stopped as soon as it has said where its line is, it still ends in order (its link
        // removed): the signals are its own before it says so.
        InstallSignals();
        // endl flushes, so a program reading this through a pipe gets the path at once.
        std::cout << sim.LinePath() << std::endl;
        if (!options.symlinkPath.empty()) std::cout << "link: " << options.symlinkPath << std::endl;
        // Set before Start, so that the first thing the detector does is reported, and after the
        // path is printed, so that the path stays the first line.
        sim.SetReporter([](const std::string& line) { std::cout << line << std::endl; });
        sim.Start();
        bool readStdin = true;
        sig_atomic_t resetsSeen = 0;
        // The loop only passes on button presses; the dialogue itself runs on the simulator's
        // thread.
        while (!stopSignal && !sim.HungUp()) {
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // With no descriptors to watch, poll is a plain 100 ms sleep. The time limit also
            // bounds how late a hang-up, or a signal handled on another thread, is noticed.
            const int ready = poll(&input, readStdin ? 1 : 0, 100);
            // A closed pipe may report POLLHUP without POLLIN; the read then returns 0 and ends
            // the watching.
            if (ready > 0 && (input.revents & (POLLIN | POLLHUP))) {
                char buffer[64];
                const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
                // At end of input the descriptor stays ready for good, so watching on would make
                // the loop spin. The simulator keeps running without it, for example when started
                // with input from /dev/null.
                if (count <= 0) readStdin = false;
                else if (std::memchr(buffer, '\n', static_cast<std::size_t>(count))) sim.ResetAfter({});
            }
            // Several signals within one turn make one reset: a count going from 2 to 5 presses
            // the button once. A signal landing between this test and the next line is covered by
            // the same press.
            if (resetSignals != resetsSeen) {
                resetsSeen = resetSignals;
                sim.ResetAfter({});
            }
        }
    } catch (const std::exception& error) {
        std::cerr << name << ": " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
