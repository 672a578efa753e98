// The History box with 10,000 kept files: the time from Ctrl+H to the box shown with its list
// filled (reading every file included), as the median of 5 openings; and reading the folder
// alone.
//   QT_QPA_PLATFORM=offscreen build/bench/history_bench [files]
#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "configuration_history.h"
#include "configuration_image.h"
#include "history_dialog.h"
#include "own_history.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Files as the programs keep them, on four ports, one a minute; written plainly (no fsync),
// since only reading them is timed.
void FillFolder(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000));
    for (int i = 0; i < count; ++i) {
        HistoryRecord record;
        record.event = static_cast<HistoryEvent>(i % 4);
        record.readBack = ReadBack::Verified;
        record.image = EncodeImage(PresetLevels());
        record.image[1 + static_cast<std::size_t>(i % 35)] = static_cast<char>(i % 251);
        record.port = "COM" + std::to_string(33 + i % 4);
        record.device = "/dev/ttyUSB" + std::to_string(i % 4);
        record.lead = "CFG: ";
        record.time = start + std::chrono::minutes(i);
        std::ofstream(folder / HistoryFileName(record, 1)) << HistoryFileText(record, "history_bench");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const OwnHistoryFolder ownHistory("history-bench");
    QApplication application(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const auto folder = std::filesystem::temp_directory_path() / ("loopset-history-bench-" + std::to_string(getpid()));
    FillFolder(folder, files);

    std::vector<double> reads, openings;
    for (int run = 0; run < 5; ++run) {
        std::vector<KeptConfiguration> kept;
        std::string error;
        const auto readStart = Clock::now();
        if (!ReadHistory(folder.string(), kept, error) || kept.size() != static_cast<std::size_t>(files)) {
            std::fprintf(stderr, "reading the history failed: %s\n", error.c_str());
            return 1;
        }
        reads.push_back(Milliseconds(Clock::now() - readStart).count());

        HistoryDialogHooks hooks;
        hooks.windowImage = [] { return EncodeImage(PresetLevels()); };
        hooks.openImage = [](const std::string&) {};
        hooks.folder = [&] { return QString::fromStdString(folder.string()); };
        hooks.chooseFolder = [](const QString&) {};
        const auto openStart = Clock::now();
        HistoryDialog dialog(hooks, nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        openings.push_back(Milliseconds(Clock::now() - openStart).count());
        if (dialog.List()->topLevelItemCount() != files) {
            std::fprintf(stderr, "the box lists %d files\n", dialog.List()->topLevelItemCount());
            return 1;
        }
    }
    std::filesystem::remove_all(folder);
    std::printf("%d kept files, 5 runs; medians in milliseconds\n", files);
    std::printf("%-28s %8.1f\n", "read the folder", Median(reads));
    std::printf("%-28s %8.1f   target < 300 ms\n", "History box open and filled", Median(openings));
    return Median(openings) < 300 ? 0 : 1;
}
