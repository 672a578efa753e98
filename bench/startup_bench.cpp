// The configurator's start: time from process start to its first painted window and peak
// memory, against a bare Qt window of the same size, as medians of 10 runs each; and how long the
// window takes to answer a click while an exchange waits for the detector.
//   xvfb-run -a build-test/bench/startup_bench
// The measured program links the same window and application code as build/english/config.
#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_figures.h"
#include "configurator_application.h"
#include "detector_sim.h"
#include "look.h"
#include "main.h"
#include "own_history.h"

namespace {

double NowMilliseconds() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reports, on standard output, the time since `spawnedAt` and the peak memory once the window
// has painted itself for the first time, then ends the program.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(double spawnedAt) : spawnedAt_(spawnedAt) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, [this] {
                std::printf("%.3f %ld\n", NowMilliseconds() - spawnedAt_, PeakKilobytes());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    double spawnedAt_;
    bool reported_ = false;
};

int RunProbe(int argc, char** argv, bool configurator, double spawnedAt) {
    FirstPaint watcher(spawnedAt);
    if (configurator) {
        ConfiguratorApplication application(argc, argv);
        ApplyWindowLook(application);
        TfrmMain window;
        window.installEventFilter(&watcher);
        window.show();
        return application.exec();
    }
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(424, 434);
    window.installEventFilter(&watcher);
    window.show();
    return application.exec();
}

// Runs this program as a probe and reads what it reported.
bool Spawn(const char* self, const char* mode, double& milliseconds, double& kilobytes) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const std::string spawnedAt = std::to_string(NowMilliseconds());
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(self, self, mode, spawnedAt.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char line[128] = {};
    const ssize_t count = read(pipeEnds[0], line, sizeof line - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long peak = 0;
    return count > 0 && std::sscanf(line, "%lf %ld", &milliseconds, &peak) == 2 &&
           (kilobytes = static_cast<double>(peak), true);
}

// Clicks a list entry from outside the user-interface thread at random moments while Load
// waits for a detector that does not answer, and notes how long each click waited.
class ClickTimer : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && postedAt > 0) {
            latencies.push_back(NowMilliseconds() - postedAt);
            postedAt = 0;
        }
        return false;
    }
    std::atomic<double> postedAt{0};
    std::vector<double> latencies;
};

int MeasureClicks(int argc, char** argv) {
    ConfiguratorApplication application(argc, argv);
    ApplyWindowLook(application);
    DetectorSimOptions options;
    options.ignoredCommands = "R";
    DetectorSim sim(options);
    sim.Start();
    TfrmMain window;
    window.show();

    QTimer answer;  // confirms the message boxes and presses the detector's reset button
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (box->windowTitle() == QStringLiteral("Konekcija")) sim.ResetAfter(std::chrono::milliseconds(20));
            box->accept();
        }
    });
    answer.start(5);
    window.txtCOMPORT->setText(QString::fromStdString(sim.LinePath()));
    window.btnConnDisconn->click();
    if (window.comHandle() == InvalidCommHandle) return 1;

    ClickTimer clicks;
    QWidget* target = window.lbNivoiOsjetljivosti->viewport();
    target->installEventFilter(&clicks);
    const QPoint where = window.lbNivoiOsjetljivosti->visualItemRect(window.lbNivoiOsjetljivosti->item(1)).center();
    std::thread clicker([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> pause(20, 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            clicks.postedAt = NowMilliseconds();
            QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, where, target->mapToGlobal(where),
                                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, where, target->mapToGlobal(where),
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
    });
    window.btnUcitaj->click();  // waits its 501 reads for the image that never comes
    clicker.join();
    if (clicks.latencies.empty()) return 1;
    std::printf("click while Load waits: median %.2f ms, worst %.2f ms over %zu clicks (target < 15 ms)\n",
                Median(clicks.latencies), *std::max_element(clicks.latencies.begin(), clicks.latencies.end()),
                clicks.latencies.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const OwnHistoryFolder ownHistory("startup-bench");
    if (argc == 3) return RunProbe(1, argv, std::string(argv[1]) == "configurator", std::atof(argv[2]));
    if (argc == 2 && std::string(argv[1]) == "clicks") return MeasureClicks(1, argv);

    const int runs = 10;
    std::vector<double> times[2], memory[2];
    const char* modes[2] = {"configurator", "bare"};
    for (int run = 0; run < runs; ++run) {
        for (int which = 0; which < 2; ++which) {
            double milliseconds = 0, kilobytes = 0;
            if (!Spawn(argv[0], modes[which], milliseconds, kilobytes)) {
                std::fprintf(stderr, "the %s probe did not report (is there a display?)\n", modes[which]);
                return 1;
            }
            times[which].push_back(milliseconds);
            memory[which].push_back(kilobytes);
        }
    }
    std::printf("%d runs each; medians\n", runs);
    std::printf("%-14s %12s %14s\n", "window", "first paint", "peak memory");
    for (int which = 0; which < 2; ++which)
        std::printf("%-14s %9.1f ms %11.1f MB\n", modes[which], Median(times[which]), Median(memory[which]) / 1024);
    std::printf("%-14s %11.2fx %13.2fx   (target: within 1.2x on both)\n", "ratio",
                Median(times[0]) / Median(times[1]), Median(memory[0]) / Median(memory[1]));
    std::fflush(stdout);

    const pid_t child = fork();
    if (child == 0) {
        execl(argv[0], argv[0], "clicks", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
