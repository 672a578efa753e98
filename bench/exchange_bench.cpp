// Times Connect, Load and Program against the simulated detector on a pseudo-terminal, paced at
// 57600 baud; Program as both front ends run it (the look before, the read-back after, the
// history's files written with fsync); the CPU the user-interface thread burns while it waits
// for the detector; and `loopset-cli write` with its verification (10 runs).
//   exchange_bench [runs]    (20 runs by default)
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <utility>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <atomic>

#include <filesystem>

#include "careful_programming.h"
#include "configuration_file.h"
#include "configuration_history.h"
#include "detector_session.h"
#include "detector_sim.h"
#include "quiet_window.h"
#include "own_history.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Action>
double TimeMilliseconds(Action action) {
    const auto start = Clock::now();
    action();
    return Milliseconds(Clock::now() - start).count();
}

void PrintRow(const char* name, const std::vector<double>& times, double floor, const char* target) {
    const double median = Median(times);
    std::printf("%-22s %9.2f %9.2f %7.3f   %s\n", name, median, floor, median / floor, target);
}

// Keeps every record in a folder of its own, timing each write.
class TimedHistory : public ExchangeRecorder {
public:
    explicit TimedHistory(const std::string& folder) : history_(folder, "exchange_bench") {}
    void Record(const HistoryRecord& record) override {
        const auto start = Clock::now();
        std::string error;
        if (!history_.Keep(record, error)) std::fprintf(stderr, "%s\n", error.c_str());
        spent_ += Milliseconds(Clock::now() - start).count();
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
bool TimeCommandLineWrite(double floor) {
    DetectorSimOptions options;
    options.resetAfterOpen = std::chrono::milliseconds(20);
    DetectorSim sim(options);
    std::atomic<Clock::rep> connectedAt{0};
    sim.SetReporter([&](const std::string& line) {
        if (line == "setup mode") connectedAt = Clock::now().time_since_epoch().count();
    });
    sim.Start();
    const std::string file = "/tmp/loopset-bench-" + std::to_string(getpid()) + ".loopset";
    std::string error;
    if (!WriteConfigurationFile(file, FormatConfiguration(FactoryImage(), ""), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const std::string command = std::string(LOOPSET_CLI) + " write --no-prompt --history-dir " + file +
                                ".history " + sim.LinePath() + " " + file + " >/dev/null 2>&1 </dev/null";
    std::vector<double> times;
    for (int run = 0; run < 10; ++run) {
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "loopset-cli write failed\n");
            std::remove(file.c_str());
            return false;
        }
        const Clock::time_point connected{Clock::duration(connectedAt.load())};
        times.push_back(Milliseconds(Clock::now() - connected).count());
    }
    std::remove(file.c_str());
    std::filesystem::remove_all(file + ".history");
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

    const std::string historyFolder = "/tmp/loopset-bench-history-" + std::to_string(getpid());
    TimedHistory history(historyFolder);
    std::vector<double> connectTimes, connectSecondWaits, loadTimes, programTimes, carefulTimes, historyTimes;
    for (int run = 0; run < runs; ++run) {
        connectTimes.push_back(TimeMilliseconds([&] { session.ConnectExchange(sim.LinePath()); }));
        if (!session.Connected()) {
            std::fprintf(stderr, "the simulated detector did not connect\n");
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
    std::filesystem::remove_all(historyFolder);

    // The floors: the bytes on the wire plus the sleeps the exchange must make.
    const double poll = DetectorSession::PollIntervalMilliseconds;
    const double connectFloor = poll + (1 + 6) * ByteMilliseconds;              // S, SETUP>
    const double loadFloor = poll + (1 + 5 + 36 + 4) * ByteMilliseconds;        // R, reply, END>
    const double programFloor = poll + 36 * DetectorSession::ImageByteGapMilliseconds +
                                (1 + 9 + 36) * ByteMilliseconds;                // P, PROG(36)>, image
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
    return TimeCommandLineWrite(programFloor + 2 * loadFloor) ? 0 : 1;
#else
    return 0;
#endif
}
