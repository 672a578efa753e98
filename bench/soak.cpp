// A long day for the configurator's core: cycles of connect, load, edit, program and disconnect
// against the simulated detector, through the real serial unit, with faults mixed in at random
// from a fixed seed. Reports what was injected, what was verified, and the process's descriptors,
// threads and memory, so that a run under AddressSanitizer shows crashes, leaks, corrupted images
// and growth. It fails when a Load showed other levels than the detector's, an image was
// corrupted or not verified, a descriptor or thread was left behind, or resident memory grew by
// more than LOOPSET_SOAK_GROWTH_KB (2048 by default) from the first tenth of the run to its end.
//   soak [cycles] [seed]      (1000 cycles, seed 7 by default; scripts/soak runs it)
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "configuration_image.h"
#include "detector_session.h"
#include "detector_sim.h"
#include "level_entry.h"
#include "quiet_window.h"
#include "own_history.h"

namespace {

using namespace std::chrono_literals;

enum class Fault { None, Silent, Split, Garbage, HangUpInLoad, HangUpInProgram, DisconnectInWait };

const std::map<Fault, const char*> FaultNames = {
    {Fault::None, "none"},
    {Fault::Silent, "silent detector"},
    {Fault::Split, "split prompts"},
    {Fault::Garbage, "garbage before prompts"},
    {Fault::HangUpInLoad, "hang-up during Load"},
    {Fault::HangUpInProgram, "hang-up during Program"},
    {Fault::DisconnectInWait, "Disconnect pressed during a wait"},
};

Fault PickFault(std::mt19937& random) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    if (roll < 2) return Fault::Silent;
    if (roll < 10) return Fault::Split;
    if (roll < 18) return Fault::Garbage;
    if (roll < 21) return Fault::HangUpInLoad;
    if (roll < 26) return Fault::HangUpInProgram;
    if (roll < 34) return Fault::DisconnectInWait;
    return Fault::None;
}

int CountEntries(const char* folder) {
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count;
}

long StatusKilobytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    return 0;
}

// The window's part: confirms boxes (pressing RESET after the request), holds the levels, and
// presses Disconnect at a chosen event pass.
class SoakWindow : public QuietWindow {
public:
    void ShowMessage(ExchangeMessage message) override {
        if (message == ExchangeMessage::ResetRequest) sim->ResetAfter(15ms);
    }
    void ProcessPendingEvents() override {
        if (disconnectAtPass > 0 && --disconnectAtPass == 0 && session->Connected()) session->Disconnect();
    }

    DetectorSim* sim = nullptr;
    DetectorSession* session = nullptr;
    int disconnectAtPass = 0;
};

void Edit(LevelSet& levels, std::mt19937& random) {
    auto value = [&](int high) { return std::uniform_int_distribution<int>(1, high)(random); };
    levels.sensitivity[static_cast<std::size_t>(value(8) - 1)] = MakeEntry({value(255), value(255)});
    levels.filtering[static_cast<std::size_t>(value(4) - 1)] =
        MakeEntry({value(255), value(255), value(255), value(16)});
    levels.ppc[static_cast<std::size_t>(value(3) - 1)] = MakeEntry({value(255)});
    levels.activeIndex = value(8) - 1;
    levels.keptActiveLevel.reset();
}

std::string WaitForImage(const DetectorSim& sim, const std::string& wanted) {
    for (int i = 0; i < 100 && sim.Image() != wanted; ++i) std::this_thread::sleep_for(2ms);
    return sim.Image();
}

}  // namespace

int main(int argc, char** argv) {
    const OwnHistoryFolder ownHistory("soak");
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 7;
    std::mt19937 random(seed);
    std::map<Fault, int> injected;
    int connected = 0, loadsVerified = 0, loadsWrong = 0, programmed = 0, verifiedEqual = 0, corrupted = 0;
    std::string detectorImage = FactoryImage();
    const int descriptorsBefore = CountEntries("/proc/self/fd");
    const int threadsBefore = CountEntries("/proc/self/task");
    long rssAfterWarmUp = 0;
    const int warmUpCycles = std::max(1, cycles / 10);
    const auto start = std::chrono::steady_clock::now();

    for (int cycle = 1; cycle <= cycles; ++cycle) {
        const Fault fault = PickFault(random);
        ++injected[fault];
        DetectorSimOptions options;
        options.image = detectorImage;
        options.silent = fault == Fault::Silent;
        if (fault == Fault::Split) options.splitPauseMilliseconds = 25;
        if (fault == Fault::Garbage) options.garbageBeforePrompt = std::string("\x01\xff\0#~?", 6);
        if (fault == Fault::HangUpInLoad) options.hangup = DetectorSimOptions::Hangup::DuringLoadReply;
        if (fault == Fault::HangUpInProgram) options.hangup = DetectorSimOptions::Hangup::DuringProgramImage;
        DetectorSim sim(options);
        sim.Start();
        SerialPort port;
        SoakWindow window;
        DetectorSession session(port, window);
        window.sim = &sim;
        window.session = &session;
        if (fault == Fault::DisconnectInWait)
            window.disconnectAtPass = std::uniform_int_distribution<int>(1, 60)(random);

        session.ConnectExchange(sim.LinePath());
        if (session.Connected()) {
            ++connected;
            // A Load that showed levels must have shown the detector's.
            if (session.LoadExchange()) ++(EncodeImage(window.levels) == detectorImage ? loadsVerified : loadsWrong);
        }
        if (session.Connected()) {
            Edit(window.levels, random);
            const std::string wanted = EncodeImage(window.levels);
            session.ProgramExchange();
            const std::string held = WaitForImage(sim, wanted);
            if (session.Connected()) {
                ++programmed;
                if (held == wanted) ++verifiedEqual;
            }
            // Whatever happened on the way, the detector holds a whole image: the old or the new.
            if (held != wanted && held != detectorImage) ++corrupted;
            detectorImage = held;
        }
        if (session.Connected()) session.Disconnect();
        if (cycle == warmUpCycles) rssAfterWarmUp = StatusKilobytes("VmRSS");
        if (cycle % 100 == 0)
            std::fprintf(stderr, "cycle %d: resident %ld kB\n", cycle, StatusKilobytes("VmRSS"));
    }

    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
    std::printf("soak: %d cycles, seed %u, %.1f minutes\n", cycles, seed, minutes);
    std::printf("faults injected:\n");
    for (const auto& [fault, count] : injected) std::printf("  %-34s %d\n", FaultNames.at(fault), count);
    std::printf("connected %d, loads equal to the detector's image %d, other %d\n", connected, loadsVerified,
                loadsWrong);
    std::printf("images programmed %d, verified equal %d, corrupted %d\n", programmed, verifiedEqual, corrupted);
    std::printf("open descriptors before %d, after %d\n", descriptorsBefore, CountEntries("/proc/self/fd"));
    std::printf("threads before %d, after %d\n", threadsBefore, CountEntries("/proc/self/task"));
    const long rssAtEnd = StatusKilobytes("VmRSS");
    const char* growthSetting = std::getenv("LOOPSET_SOAK_GROWTH_KB");
    const long allowedGrowth = growthSetting ? std::atol(growthSetting) : 2048;
    std::printf("resident memory at cycle %d: %ld kB, at cycle %d: %ld kB (peak %ld kB; allowed growth %ld kB)\n",
                warmUpCycles, rssAfterWarmUp, cycles, rssAtEnd, StatusKilobytes("VmHWM"), allowedGrowth);
    const struct {
        bool failed;
        const char* what;
    } checks[] = {
        {loadsWrong > 0, "a Load showed other levels than the detector held"},
        {programmed != verifiedEqual, "a programmed image was not verified in the detector"},
        {corrupted > 0, "an image was corrupted"},
        {CountEntries("/proc/self/fd") != descriptorsBefore, "descriptors were left open"},
        {CountEntries("/proc/self/task") != threadsBefore, "threads were left running"},
        {rssAtEnd - rssAfterWarmUp > allowedGrowth, "resident memory grew"},
    };
    bool failed = false;
    for (const auto& check : checks) {
        if (!check.failed) continue;
        std::printf("FAILED: %s\n", check.what);
        failed = true;
    }
    return failed ? 1 : 0;
}
