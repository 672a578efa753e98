// The History box with 10,000 kept files and with 100,000 (an office folder that a sync tool
// brings together, of 2,000 detectors): the time from Ctrl+H to the box shown with its list
// filled, once the files were read before (what was read is remembered in the cache), and the
// same for the Detectors box; the first reading of the folder, which opens every file and says
// how far it is; the readings alone; and the readings of the history behind Ctrl+N (names used
// before), Ctrl+P (the record before) and loopset-cli report, first with no cache (cold) and
// again (warm). Medians of 5. With --boxes, only the first reading and the two boxes (a folder
// of a million files is read again without its cache in many seconds). With --folder DIR, the
// files are kept in DIR (written only when it holds none) and left there for the next run, since
// writing a million of them takes minutes.
//   QT_QPA_PLATFORM=offscreen build/bench/history_bench [--boxes] [--folder DIR] [files ...]
#include <QApplication>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "bench_figures.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "configuration_report.h"
#include "detector_name_dialog.h"
#include "detectors_dialog.h"
#include "history_cache.h"
#include "history_dialog.h"
#include "own_history.h"
#include "report_saving.h"
#include "window_history.h"

namespace {

// The processor time this process has used (all its threads), in milliseconds: unlike the time
// on the clock, it does not grow when other programs keep the machine busy.
double ProcessorMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Files as the programs keep them, on four ports, one a minute, of 2,000 named detectors; written
// plainly (no fsync), since only reading them is timed. The i-th of them:
std::filesystem::path KeepRecord(const std::filesystem::path& folder, int i) {
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000));
    HistoryRecord record;
    record.event = static_cast<HistoryEvent>(i % 4);
    record.readBack = ReadBack::Verified;
    record.image = EncodeImage(PresetLevels());
    record.image[1 + static_cast<std::size_t>(i % 35)] = static_cast<char>(i % 251);
    record.port = "COM" + std::to_string(33 + i % 4);
    record.device = "/dev/ttyUSB" + std::to_string(i % 4);
    record.lead = "CFG: ";
    record.detectorName = "Junction " + std::to_string(i / 4 % 500) + " / loop " + std::to_string(i % 4 + 1);
    record.time = start + std::chrono::minutes(i);
    const std::filesystem::path file = folder / HistoryFileName(record, 1);
    std::ofstream(file) << HistoryFileText(record, "history_bench");
    return file;
}

void FillFolder(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) KeepRecord(folder, i);
}

struct Figures {
    double firstReading = 0;
    std::size_t progressReports = 0;
    double cachedReading = 0;
    double uncachedReading = 0;
    double boxOpened = 0;
    double boxProcessor = 0;
    double detectorsOpened = 0;
    double detectorsProcessor = 0;
    double afterANewRecord = 0;
    int detectors = 0;
};

// The time of the history's reading behind each place that reads it besides the History box:
// once with no cache, then again with what the one before left.
struct CallerFigures {
    const char* what;
    std::vector<double> cold, warm;
};

std::vector<CallerFigures> MeasureCallers(const std::filesystem::path& folder) {
    setenv("LOOPSET_HISTORY_DIR", folder.c_str(), 1);
    WindowHistory history(nullptr, "history_bench");
    std::filesystem::path newest;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (newest.empty() || entry.path().filename() > newest.filename()) newest = entry.path();
    const auto names = [&] {
        // The dialog is closed as soon as it shows: only the reading before it counts.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
        });
        VisitNaming naming;
        AskDetectorName(nullptr, history.Folder(), "COM33", naming);
    };
    const auto windowReport = [&] { ReportOfWindowLevels(PresetLevels(), history, false); };
    const auto fileReport = [&] {
        ConfigurationReport report;
        std::string error;
        if (!ReportOfFile(newest.string(), report, error)) std::fprintf(stderr, "report: %s\n", error.c_str());
    };
    std::vector<CallerFigures> figures = {{"Ctrl+N, names used before", {}, {}},
                                          {"Ctrl+P, the record before", {}, {}},
                                          {"loopset-cli report, the record before", {}, {}}};
    const std::function<void()> callers[] = {names, windowReport, fileReport};
    const std::string cacheFile = HistoryCacheFile(folder.string());
    for (int run = 0; run < 5; ++run)
        for (std::size_t i = 0; i < figures.size(); ++i) {
            std::filesystem::remove(cacheFile);
            auto start = Clock::now();
            callers[i]();
            figures[i].cold.push_back(Milliseconds(Clock::now() - start).count());
            start = Clock::now();
            callers[i]();
            figures[i].warm.push_back(Milliseconds(Clock::now() - start).count());
        }
    return figures;
}

// The time from the click to the box shown with its list filled, and the processor time of it.
template <typename Box>
void TimeOpening(const std::function<void(Box&)>& shown, std::vector<double>& openings, std::vector<double>& processor,
                 const std::function<std::unique_ptr<Box>()>& make) {
    const auto start = Clock::now();
    const double processorStart = ProcessorMilliseconds();
    const std::unique_ptr<Box> box = make();
    box->show();
    QCoreApplication::processEvents();
    openings.push_back(Milliseconds(Clock::now() - start).count());
    processor.push_back(ProcessorMilliseconds() - processorStart);
    shown(*box);
}

// The History box's hooks: a window that holds the preset levels, on `folder`.
HistoryDialogHooks BoxHooks(const std::filesystem::path& folder) {
    HistoryDialogHooks hooks;
    hooks.windowImage = [] { return EncodeImage(PresetLevels()); };
    hooks.openImage = [](const std::string&, const std::string&, bool) { return true; };
    hooks.folder = [folder] { return QString::fromStdString(folder.string()); };
    hooks.chooseFolder = [](const QString&) {};
    return hooks;
}

bool Measure(const std::filesystem::path& folder, int files, bool boxesOnly, Figures& figures) {
    const std::string cacheFile = HistoryCacheFile(folder.string());
    std::filesystem::remove(cacheFile);
    std::vector<KeptConfiguration> kept;
    std::string error;
    HistoryReading first;
    first.cacheFile = cacheFile;
    first.progress = [&](std::size_t, std::size_t) { ++figures.progressReports; };
    auto start = Clock::now();
    if (!ReadHistory(folder.string(), kept, error, first) || kept.size() != static_cast<std::size_t>(files)) {
        std::fprintf(stderr, "reading the history failed: %s\n", error.c_str());
        return false;
    }
    figures.firstReading = Milliseconds(Clock::now() - start).count();

    std::vector<double> cached, uncached, openings, processor, detectorOpenings, detectorProcessor;
    bool listed = true;
    for (int run = 0; run < 5 && listed; ++run) {
        if (!boxesOnly) {
            start = Clock::now();
            ReadHistory(folder.string(), kept, error, {cacheFile, {}, {}, {}});
            cached.push_back(Milliseconds(Clock::now() - start).count());
            start = Clock::now();
            ReadHistory(folder.string(), kept, error);
            uncached.push_back(Milliseconds(Clock::now() - start).count());
        }

        const HistoryDialogHooks hooks = BoxHooks(folder);
        TimeOpening<HistoryDialog>(
            [&](HistoryDialog& box) {
                const int rows = box.List()->model()->rowCount();
                if (rows != files) std::fprintf(stderr, "the History box lists %d files\n", rows);
                listed = listed && rows == files;
            },
            openings, processor, [&] { return std::make_unique<HistoryDialog>(hooks, nullptr); });

        DetectorsDialogHooks detectorHooks;
        detectorHooks.folder = hooks.folder;
        TimeOpening<DetectorsDialog>(
            [&](DetectorsDialog& box) {
                figures.detectors = box.List()->model()->rowCount();
                listed = listed && figures.detectors > 0;
            },
            detectorOpenings, detectorProcessor,
            [&] { return std::make_unique<DetectorsDialog>(detectorHooks, nullptr); });
    }
    if (!listed) return false;
    // A record comes (a sync brings it, another laptop keeps it) before each opening: the folder no
    // longer holds what the listing was made of, and is listed anew.
    std::vector<double> afterNew, processorIgnored;
    std::vector<std::filesystem::path> added;
    for (int run = 0; run < 3 && listed; ++run) {
        added.push_back(KeepRecord(folder, files + run));
        TimeOpening<HistoryDialog>(
            [&](HistoryDialog& box) { listed = box.List()->model()->rowCount() == files + run + 1; }, afterNew,
            processorIgnored, [&] { return std::make_unique<HistoryDialog>(BoxHooks(folder), nullptr); });
    }
    for (const std::filesystem::path& file : added) std::filesystem::remove(file);
    if (!listed) {
        std::fprintf(stderr, "the History box did not list the new records\n");
        return false;
    }
    figures.afterANewRecord = Median(afterNew);
    if (!boxesOnly) {
        figures.cachedReading = Median(cached);
        figures.uncachedReading = Median(uncached);
    }
    figures.detectorsOpened = Median(detectorOpenings);
    figures.detectorsProcessor = Median(detectorProcessor);
    figures.boxOpened = Median(openings);
    figures.boxProcessor = Median(processor);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const OwnHistoryFolder ownHistory("history-bench");
    QApplication application(argc, argv);
    std::vector<int> sizes;
    bool boxesOnly = false;
    std::filesystem::path keptIn;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--boxes") boxesOnly = true;
        else if (std::string(argv[i]) == "--folder" && i + 1 < argc) keptIn = std::filesystem::absolute(argv[++i]);
        else sizes.push_back(std::max(1, std::atoi(argv[i])));
    }
    if (sizes.empty()) sizes = {10000, 100000};
    bool met = true;
    for (const int files : sizes) {
        const auto folder = (keptIn.empty() ? ownHistory.Folder() : keptIn) / ("kept-" + std::to_string(files));
        std::error_code missing;
        if (keptIn.empty() || std::filesystem::is_empty(folder, missing) || missing) FillFolder(folder, files);
        Figures figures;
        if (!Measure(folder, files, boxesOnly, figures)) return 1;
        const std::vector<CallerFigures> callers = boxesOnly ? std::vector<CallerFigures>() : MeasureCallers(folder);
        if (keptIn.empty()) std::filesystem::remove_all(folder);
        const double target = files <= 100000 ? 300 : 3000;
        met = met && figures.boxOpened < target && figures.detectorsOpened < target;
        std::printf("%d kept files; medians of 5 in milliseconds\n", files);
        std::printf("  %-40s %8.1f   (%zu progress reports)\n", "first reading (every file opened)",
                    figures.firstReading, figures.progressReports);
        if (!boxesOnly) {
            std::printf("  %-40s %8.1f\n", "reading again, without the cache", figures.uncachedReading);
            std::printf("  %-40s %8.1f\n", "reading again, from the cache", figures.cachedReading);
        }
        std::printf("  %-40s %8.1f   target < %.0f ms\n", "History box open and filled", figures.boxOpened, target);
        std::printf("  %-40s %8.1f\n", "  of which processor time", figures.boxProcessor);
        std::printf("  %-40s %8.1f   (median of 3)\n", "History box, after a record came", figures.afterANewRecord);
        std::printf("  %-40s %8.1f   target < %.0f ms (%d detectors)\n", "Detectors box open and filled",
                    figures.detectorsOpened, target, figures.detectors);
        std::printf("  %-40s %8.1f\n", "  of which processor time", figures.detectorsProcessor);
        for (const CallerFigures& caller : callers)
            std::printf("  %-40s %8.1f cold %8.1f warm\n", caller.what, Median(caller.cold), Median(caller.warm));
    }
    return met ? 0 : 1;
}
