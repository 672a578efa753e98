// The printable report: the time to write one configuration's report (the kept file read, the
// record before it found in its folder of 20 records, the PDF laid out and written whole), as
// the median of 30 reports after a first one that loads the fonts; and the PDF's layout alone.
//   build/bench/report_bench                (on the offscreen platform, no display needed)
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_figures.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "configuration_report.h"
#include "own_history.h"
#include "whole_file.h"

namespace {

// A morning at one named detector: 20 records, each with one value changed; the newest path
// (empty when they could not be kept).
std::string KeepRecords(const std::filesystem::path& folder) {
    ConfigurationHistory history(folder.string(), "report_bench");
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1797238680));
    std::string image = EncodeImage(PresetLevels()), error;
    HistoryRecord record;
    for (int i = 0; i < 20; ++i) {
        image[1 + static_cast<std::size_t>(i)] = static_cast<char>(100 + i);
        record = RecordOf(HistoryEvent::Programmed, image, "CFG: ", ReadBack::Verified);
        record.port = "COM33";
        record.device = "/dev/ttyUSB0";
        record.detectorName = "Junction 12 / loop 3";
        record.technician = "Ana Čović";
        record.time = start + std::chrono::minutes(i);
        if (!history.Keep(record, error)) {
            std::fprintf(stderr, "report_bench: %s\n", error.c_str());
            return {};
        }
    }
    // Kept names carry the computer's id: the newest is the one the listing puts first.
    std::vector<KeptConfiguration> kept;
    if (!ReadHistory(folder.string(), kept, error) || kept.size() != 20) {
        std::fprintf(stderr, "report_bench: the 20 records are not all there: %s\n", error.c_str());
        return {};
    }
    return kept.front().path;
}

double TimeOf(const std::function<void()>& work) {
    const auto begin = Clock::now();
    work();
    return Milliseconds(Clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const OwnHistoryFolder ownHistory("report-bench");
    const auto folder = ownHistory.Folder() / "records";
    const std::string kept = KeepRecords(folder);
    if (kept.empty()) return 1;
    const std::string output = (ownHistory.Folder() / "report.pdf").string();
    bool failed = false;
    const auto writeReport = [&] {
        ConfigurationReport report;
        std::string error;
        if (!ReportOfFile(kept, report, error) ||
            !ReplaceFileWhole(output, ReportPdf(report, QStringLiteral("report_bench")).toStdString(), error)) {
            std::fprintf(stderr, "report_bench: %s\n", error.c_str());
            failed = true;
        }
    };
    const double first = TimeOf(writeReport);
    if (failed) return 1;  // a report that failed is no measure of one written
    std::vector<double> whole, layout;
    ConfigurationReport report;
    std::string error;
    ReportOfFile(kept, report, error);
    for (int run = 0; run < 30; ++run) {
        whole.push_back(TimeOf(writeReport));
        layout.push_back(TimeOf([&] { ReportPdf(report, QStringLiteral("report_bench")); }));
    }
    std::printf("report of one configuration, written whole: first %.1f ms (fonts loaded), median %.1f ms of 30 "
                "(target 200 ms)\n", first, Median(whole));
    std::printf("its PDF laid out alone: median %.1f ms of 30\n", Median(layout));
    return failed ? 1 : 0;
}
