// A restless user: the real window against the simulated detector, with random clicks and keys
// on every enabled control for a fixed time from a fixed seed, many of them while an exchange
// waits. After every step the window must be in one of its states with consistent controls and
// well-formed entries; at the end the detector must hold the last image that was programmed.
//   LOOPSET_RESTLESS_SECONDS (15 by default), LOOPSET_RESTLESS_SEED (1 by default)
#include <QSlider>
#include <QTabBar>

#include <cstdio>
#include <random>
#include <set>

#include <QTreeView>

#include "configuration_image.h"
#include "history_dialog.h"
#include "level_entry.h"
#include "window_rig.h"

namespace {

// An unset or empty variable gives the fallback. Text that is not a number gives 0, since toInt
// returns 0 when it cannot convert.
int Setting(const char* name, int fallback) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? fallback : value.toInt();
}

// Each list must have exactly one row selected, so an empty list fails. Every row's text must also
// parse to the list's own count of numbers, each from 0 to 255: a filtering row with three numbers
// fails, and so does one with 256.
bool EntriesWellFormed(const TfrmMain& w) {
    const std::pair<const QListWidget*, std::size_t> lists[] = {
        {w.lbNivoiOsjetljivosti, 2}, {w.lbNivoiFiltriranja, 4}, {w.lbNivoiPPCa, 1}};
    for (const auto& [list, width] : lists) {
        if (list->selectedItems().size() != 1) return false;
        for (int row = 0; row < list->count(); ++row) {
            const std::vector<int> numbers = EntryNumbers(list->item(row)->text().toStdString());
            if (numbers.size() != width) return false;
            for (const int number : numbers)
                if (number < 0 || number > 255) return false;
        }
    }
    return true;
}

class RestlessUser {
public:
    RestlessUser(DetectorSim& sim, unsigned seed) : sim_(sim), random_(seed) { Reopen(); }

    // Can be entered again while an earlier step is still inside Act, because Program waits in an
    // event loop that lets the step timer fire.
    void Step() {
        ++steps;
        if (window_->exchangeRunning()) ++stepsDuringExchanges;
        if (LookAtHistory()) return;
        Check();
        // A closed window is replaced only after its exchange has ended. Until then, steps check
        // it and do nothing more.
        if (!window_->isVisible()) {
            if (!window_->exchangeRunning()) Reopen();
            return;
        }
        Act();
        Check();
    }

    // Waits for the exchanges to end, disconnects, and says whether the detector holds the
    // image that was programmed last.
    void Finish() {
        // A timeout marks the test as failed and leaves only this method, before the disconnect.
        // The comparison of images is left to the caller.
        QTRY_VERIFY_WITH_TIMEOUT(!window_->exchangeRunning(), 10000);
        if (window_->comHandle() != InvalidCommHandle) window_->btnConnDisconn->click();
    }

    int steps = 0;
    int stepsDuringExchanges = 0;
    int reopened = 0;
    int violations = 0;
    // Counts presses made through Click and Trigger, by object name or action text. List rows,
    // sliders, page changes and port texts are not counted.
    std::map<QString, int> clicks;
    // Starts as the factory image, so a run in which no Program succeeds expects the detector to
    // hold that at the end.
    std::string lastProgrammed = FactoryImage();
    QString firstViolation;

private:
    // The count must be at least 1, because the distribution has no valid range below that.
    // Callers with a possibly empty choice test for it first.
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    void Reopen() {
        // Earlier windows stay alive in the vector until the user is destroyed, so a step still
        // running further up the stack can go on using its reference to the old window.
        windows_.push_back(std::make_unique<TfrmMain>());
        window_ = windows_.back().get();
        window_->txtCOMPORT->setText(QString::fromStdString(sim_.LinePath()));
        window_->show();
        ++reopened;
    }

    // While the History box is up, the user picks a row or closes it.
    bool LookAtHistory() {
        auto* box = qobject_cast<HistoryDialog*>(QApplication::activeModalWidget());
        if (!box) return false;
        QTreeView* list = box->List();
        // Two times in three a row is selected. An empty list always leads to closing, so the box
        // cannot stay up for want of rows.
        if (Pick(3) > 0 && RowCount(list) > 0) SelectRow(list, Pick(RowCount(list)));
        else
            box->reject();
        return true;
    }

    void Trigger(QAction* action) {
        ++clicks[action->text()];
        action->trigger();
    }

    void Violation(const QString& what) {
        ++violations;
        if (firstViolation.isEmpty()) firstViolation = QStringLiteral("step %1: %2").arg(steps).arg(what);
    }

    void Check() {
        TfrmMain& w = *window_;
        if (!w.btnClose->isEnabled()) Violation(QStringLiteral("Exit disabled"));
        if (!EntriesWellFormed(w)) Violation(QStringLiteral("an entry or a selection is broken"));
        // The state is compared only for a visible, idle window. The Exit button and the entries
        // are held to their rules during an exchange too.
        if (w.exchangeRunning() || !w.isVisible()) return;
        const QString state = State(w);
        const bool open = w.comHandle() != InvalidCommHandle;
        if (state != (open ? Connected : Disconnected)) Violation(QStringLiteral("idle in state ") + state);
    }

    void Click(QWidget* control) {
        ++clicks[control->objectName()];
        QTest::mouseClick(control, Qt::LeftButton);
    }

    void Program() {
        TfrmMain& w = *window_;
        Click(w.btnSnimi);
        // A Program that ran to its end leaves its image in the detector; the simulator may
        // store the last byte a moment after the window has moved on.
        const std::string image = w.configData();
        const bool ended = !w.exchangeRunning() && w.comHandle() != InvalidCommHandle;
        // Waits up to 500 times 2 ms, about a second, and only if the exchange is over and the
        // port still open. Otherwise the image is compared just once, below.
        for (int i = 0; ended && i < 500 && sim_.Image() != image; ++i) QTest::qWait(2);
        // The expectation moves only when the detector really holds this image. A Program that was
        // cut short leaves the earlier one in place.
        if (image.size() == ImageSize && sim_.Image() == image) lastProgrammed = image;
    }

    // Collects what the window allows at this moment, then runs one entry at random. An action
    // added three times is three times as likely: with only connect, compare and the port field on
    // offer, connect has 3 chances in 5.
    void Act() {
        TfrmMain& w = *window_;
        std::vector<std::function<void()>> actions;
        const auto enabled = [](const QWidget* control) { return control->isEnabled() && control->isVisible(); };
        if (enabled(w.btnConnDisconn)) actions.insert(actions.end(), 3, [&] { Click(w.btnConnDisconn); });
        if (enabled(w.btnUcitaj)) actions.insert(actions.end(), 3, [&] { Click(w.btnUcitaj); });
        if (enabled(w.btnSnimi)) actions.insert(actions.end(), 3, [this] { Program(); });
        // Exit joins the choice in about one step of 40, and even then it is one entry among the
        // others, so windows live long enough to be used.
        if (Pick(40) == 0) actions.push_back([&] { Click(w.btnClose); });
        if (w.historyAction->isEnabled() && Pick(10) == 0) actions.push_back([&] { Trigger(w.historyAction); });
        if (w.compareAction->isEnabled()) actions.push_back([&] { Trigger(w.compareAction); });
        if (enabled(w.txtCOMPORT)) {
            actions.push_back([&] {
                // The simulator's path stands twice, so half of the changes leave a port that can
                // reach the detector.
                const QString texts[] = {QString::fromStdString(sim_.LinePath()),
                                         QString::fromStdString(sim_.LinePath()), QStringLiteral("99"),
                                         QStringLiteral("/dev/null")};
                w.txtCOMPORT->setText(texts[Pick(4)]);
            });
        }
        if (enabled(w.PageControl1)) {
            actions.push_back([&] { w.PageControl1->setCurrentIndex(Pick(3)); });
            // The lambdas here and for the sliders copy the pointer, since the loop variable is
            // gone when the chosen action runs.
            for (QListWidget* list : {w.lbNivoiOsjetljivosti, w.lbNivoiFiltriranja, w.lbNivoiPPCa})
                if (list->isVisible()) actions.push_back([this, list] { ClickRow(list, Pick(list->count())); });
            for (QSlider* slider : w.PageControl1->currentWidget()->findChildren<QSlider*>())
                actions.push_back([this, slider] {
                    const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End};
                    QTest::keyClick(slider, keys[Pick(5)]);
                });
            if (w.cbOsjetljivost->isVisible())
                actions.push_back([&] { QTest::keyClick(w.cbOsjetljivost, Pick(2) ? Qt::Key_Up : Qt::Key_Down); });
        }
        if (!actions.empty()) actions[static_cast<std::size_t>(Pick(static_cast<int>(actions.size())))]();
    }

    DetectorSim& sim_;
    std::mt19937 random_;
    std::vector<std::unique_ptr<TfrmMain>> windows_;
    TfrmMain* window_ = nullptr;
};

}  // namespace

class RestlessUserTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;

private slots:
    void theWindowHoldsUpAgainstARestlessUser() {
        const int seconds = Setting("LOOPSET_RESTLESS_SECONDS", 15);
        const unsigned seed = static_cast<unsigned>(Setting("LOOPSET_RESTLESS_SEED", 1));
        DetectorSim sim;
        sim.Start();
        BoxAnswerer answerer;
        answerer.onBox = [&](const ShownBox& box) {
            if (IsResetRequest(box)) sim.ResetAfter(30ms);
        };
        RestlessUser user(sim, seed);
        // The pauses have their own generator, so their sequence does not depend on how many
        // numbers the actions draw.
        std::mt19937 pace(seed);
        QTimer steps;
        steps.setSingleShot(true);
        QObject::connect(&steps, &QTimer::timeout, [&] {
            // Restarted before the step, not after it: a step may wait in an event loop of its
            // own, and the next ones must still arrive during that wait.
            steps.start(std::uniform_int_distribution<int>(3, 40)(pace));
            user.Step();
        });
        steps.start(10);
        QTest::qWait(seconds * 1000);
        // Finish also runs the event loop while it waits, so a timer left running could start new
        // exchanges under it.
        steps.stop();
        user.Finish();

        QString clicks;
        for (const auto& [name, count] : user.clicks) clicks += QStringLiteral(" %1=%2").arg(name).arg(count);
        // Printed directly: Qt Test stops passing messages on after its warning limit.
        std::printf("restless user: %d s, seed %u, %d steps (%d while an exchange waited), %zu boxes "
                    "answered, %d windows opened, %d violations; clicks:%s\n",
                    seconds, seed, user.steps, user.stepsDuringExchanges, answerer.boxes.size(),
                    user.reopened, user.violations, qPrintable(clicks));
        QVERIFY2(user.violations == 0, qPrintable(user.firstViolation));
        // Pauses average 21.5 ms, which allows roughly 700 steps in 15 seconds. Needing more than
        // 150 leaves room for slow machines but catches a run that stalled.
        QVERIFY(user.steps > seconds * 10);
        QCOMPARE(sim.Image(), user.lastProgrammed);
    }
};

QTEST_MAIN(RestlessUserTest)
#include "restless_user_test.moc"
