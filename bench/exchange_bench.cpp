// Times Connect, Load and Program against the simulated detector on a pseudo-terminal, paced at
// 57600 baud; Program as both front ends run it (the look before, the read-back after, the
// history's files written with fsync); the CPU the user-interface thread burns while it waits
// for the detector; and `loopset-cli write` with its verification (10 runs). Each is set against
// its floor, the least time the line and the 10 ms polls allow, so that a ratio below 1 can only
// mean a fault in the measurement. What is kept goes to a temporary folder of its own (the
// command line is given it too), never the user's history.
//   exchange_bench [runs]    (20 runs by default)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_figures.h"
#include "careful_programming.h"
#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_session.h"
#include "detector_sim.h"
#include "quiet_window.h"
#include "own_history.h"

namespace {

constexpr double ByteMilliseconds = 10.0 * 1000.0 / 57600.0;  // ten bit times a byte

// A window that does nothing but press RESET and note when the connection was reported.
class TimingWindow : public QuietWindow {
public:
    void ShowMessage(ExchangeMessage message) override {
        if (message == ExchangeMessage::ResetRequest && sim) sim->ResetNow();
        if (message == ExchangeMessage::ConnectionSuccess) connectedAt = Clock::now();
    }

    DetectorSim* sim = nullptr;
    Clock::time_point connectedAt;
};

// The serial unit, noting when "S" went out.
class TimingPort : public SerialPort {
public:
    bool Write(CommHandle handle, const std::string& text, bool quiet) override {
        if (text == "S") setupSentAt = Clock::now();
        return SerialPort::Write(handle, text, quiet);
    }
    Clock::time_point setupSentAt;
};

double ThreadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

template <typename Action>
double TimeMilliseconds(Action action) {
    const auto start = Clock::now();
    action();
    return Milliseconds(Clock::now() - start).count();
}

void PrintRow(const char* name, const std::vector<double>& times, double floor, const char* target) {
    const double median = Median(times);
    std::printf("%-22s %9.2f %9.2f %7.3f   %s%s\n", name, median, floor, median / floor, target,
                median < floor ? "   BELOW THE FLOOR: the measurement is wrong" : "");
}

constexpr double Poll = DetectorSession::PollIntervalMilliseconds;

// A wait's floor: a wait reads only after each 10 ms sleep, so the characters that must cross
// the line (the command and the reply) take whole polls, at least one.
double WaitFloor(int characters) { return std::max(1.0, std::ceil(characters * ByteMilliseconds / Poll)) * Poll; }

void PrintWaitFloor(const char* name, const char* what, int characters, double extra = 0, const char* extraWhat = "") {
    const double wire = characters * ByteMilliseconds;
    std::printf("  %-22s %-36s %3d characters, %.2f ms on the wire = %.0f poll(s)%s -> %.2f ms\n", name, what,
                characters, wire, WaitFloor(characters) / Poll, extraWhat, WaitFloor(characters) + extra);
}

// A temporary folder of its own for what the benchmark keeps and the files it writes.
std::filesystem::path OwnFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "loopset-exchange-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Keeps every record in a folder of its own, timing each write.
class TimedHistory : public ExchangeRecorder {
public:
    explicit TimedHistory(const std::string& folder) : history_(folder, "exchange_bench") {}
    bool Record(const HistoryRecord& record) override {
        const auto start = Clock::now();
        std::string error;
        const bool kept = history_.Keep(record, error);
        if (!kept) std::fprintf(stderr, "%s\n", error.c_str());
        spent_ += Milliseconds(Clock::now() - start).count();
        return kept;
    }
    // The milliseconds spent writing since the last call.
    double TakeSpent() { return std::exchange(spent_, 0.0); }

private:
    ConfigurationHistory history_;
    double spent_ = 0;
};

#ifdef LOOPSET_CLI
// `loopset-cli write` with verification: from the detector's SETUP> (connected) to the program's
// end, which holds Program and the Load that reads the image back.
bool TimeCommandLineWrite(double floor, const std::filesystem::path& folder) {
    DetectorSimOptions options;
    options.resetAfterOpen = std::chrono::milliseconds(20);
    DetectorSim sim(options);
    std::atomic<Clock::rep> connectedAt{0};
    sim.SetReporter([&](const std::string& line) {
        if (line == "setup mode") connectedAt = Clock::now().time_since_epoch().count();
    });
    sim.Start();
    const std::string file = (folder / "write.loopset").string();
    std::string error;
    if (!WriteConfigurationFile(file, FormatConfiguration(FactoryImage(), ""), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const std::string command = std::string(LOOPSET_CLI) + " write --no-prompt --history-dir " +
                                (folder / "cli-history").string() + " " + sim.LinePath() + " " + file +
                                " >/dev/null 2>&1 </dev/null";
    std::vector<double> times;
    for (int run = 0; run < 10; ++run) {
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "loopset-cli write failed\n");
            return false;
        }
        const Clock::time_point connected{Clock::duration(connectedAt.load())};
        times.push_back(Milliseconds(Clock::now() - connected).count());
    }
    PrintRow("cli write + verify", times, floor, "1.1 x floor (program + 2 loads)");
    return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    const OwnHistoryFolder ownHistory("exchange-bench");
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    DetectorSim sim;
    sim.Start();
    TimingWindow window;
    window.sim = &sim;
    TimingPort port;
    DetectorSession session(port, window);

    const std::filesystem::path folder = OwnFolder();
    TimedHistory history((folder / "history").string());
    std::vector<double> connectTimes, connectSecondWaits, loadTimes, programTimes, carefulTimes, historyTimes;
    for (int run = 0; run < runs; ++run) {
        connectTimes.push_back(TimeMilliseconds([&] { session.ConnectExchange(sim.LinePath()); }));
        if (!session.Connected()) {
            std::fprintf(stderr, "the simulated detector did not connect\n");
            std::filesystem::remove_all(folder);
            return 1;
        }
        connectSecondWaits.push_back(Milliseconds(window.connectedAt - port.setupSentAt).count());
        loadTimes.push_back(TimeMilliseconds([&] { session.LoadExchange(); }));
        programTimes.push_back(TimeMilliseconds([&] { session.ProgramExchange(); }));
        carefulTimes.push_back(TimeMilliseconds([&] {
            if (!ProgramCarefully(session, true, history).programmed) std::fprintf(stderr, "careful program failed\n");
        }));
        historyTimes.push_back(history.TakeSpent());
        session.Disconnect();
    }

    // The floors: what the line and the mandated waits allow.
    const int connectCharacters = 1 + 6;                   // S, SETUP>
    const int loadCharacters = 1 + 5 + 36 + 4;             // R, the lead, the image, END>
    const int programCharacters = 1 + 9;                   // P, PROG(36)>
    const double imageGaps = 36.0 * DetectorSession::ImageByteGapMilliseconds;  // a sleep after each byte
    const double connectFloor = WaitFloor(connectCharacters);
    const double loadFloor = WaitFloor(loadCharacters);
    const double programFloor = WaitFloor(programCharacters) + imageGaps;
    std::printf("Floors at 57600 baud (%.4f ms a character), waits in whole %.0f ms polls:\n", ByteMilliseconds, Poll);
    PrintWaitFloor("connect, second wait", "S and SETUP>", connectCharacters);
    PrintWaitFloor("load", "R and its reply (lead, image, END>)", loadCharacters);
    PrintWaitFloor("program", "P and PROG(36)>", programCharacters, imageGaps, " + 36 image bytes x 5 ms");
    std::printf("  %-22s a load, the program, a load -> %.2f ms\n\n", "program, look + verify",
                programFloor + 2 * loadFloor);
    std::printf("%d runs against detector-sim at 57600 baud; medians in milliseconds\n", runs);
    std::printf("%-22s %9s %9s %7s   %s\n", "exchange", "median", "floor", "ratio", "target");
    PrintRow("connect, second wait", connectSecondWaits, connectFloor, "floor + 12 ms");
    PrintRow("load", loadTimes, loadFloor, "floor + 12 ms");
    PrintRow("program", programTimes, programFloor, "1.05 x floor");
    PrintRow("program, look + verify", carefulTimes, programFloor + 2 * loadFloor, "1.1 x floor (program + 2 loads)");
    std::printf("%-22s %9.2f   (2 files with fsync a Program; target < 5 ms)\n", "history writes", Median(historyTimes));
    std::printf("%-22s %9.2f   (includes the simulated reset)\n", "connect, whole", Median(connectTimes));

    // CPU while waiting: one Load against a detector that has stopped answering.
    DetectorSimOptions silentOptions;
    silentOptions.silent = true;
    DetectorSim silent(silentOptions);
    silent.Start();
    TimingWindow silentWindow;
    DetectorSession waiting(port, silentWindow);
    silentWindow.sim = &silent;
    const double cpuBefore = ThreadCpuMilliseconds();
    const auto start = Clock::now();
    waiting.ConnectExchange(silent.LinePath());  // gives up after its 501 reads
    const double wall = Milliseconds(Clock::now() - start).count();
    const double cpu = ThreadCpuMilliseconds() - cpuBefore;
    std::printf("waiting on a silent detector: %.0f ms wall, %.1f ms CPU, %.2f%% of a core (target < 2%%)\n",
                wall, cpu, 100.0 * cpu / wall);
#ifdef LOOPSET_CLI
    const bool written = TimeCommandLineWrite(programFloor + 2 * loadFloor, folder);
#else
    const bool written = true;
#endif
    std::filesystem::remove_all(folder);
    return written ? 0 : 1;
}
