// The promises the records keep, held on seeded random walks of a technician's actions on the
// real window against the practice detector. After every step, a model of its own checks that
// what was ever in the window or came from the detector is still in the history or a file; that
// each record says only what the practice detector's own log shows it received and holds, and is
// kept before the box that reports it; that the listing holds each record once, in the order they
// were kept, the same with and without its cache; that kept files never change; that practice
// records stay in the user's own folder, apart from the office's; and that the window is in one
// of its states. A failure prints the seed and every step, so that the walk can be replayed:
//   LOOPSET_WALK_SEED=N      one walk of that seed
//   LOOPSET_WALK_SEEDS=K     K walks (seeds 1..K) instead of the few of a test run
//   LOOPSET_WALK_STEPS=S     S steps a walk
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "configuration_file.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "configuration_files.h"
#include "history_cache.h"
#include "same_detector_model.h"
#include "history_dialog.h"
#include "history_folder.h"
#include "whole_file.h"
#include "practice_menu.h"
#include "practice_port.h"
#include "practice_records.h"
#include "window_history.h"
#include "window_support.h"

namespace {

namespace fs = std::filesystem;
using LogKind = PracticeLogEntry::Kind;

PracticeDetector& Practice() { return PracticeDetector::Shared(); }

// The practice detector's time, moved on by the exchanges' own sleeps: a walk of many connects
// and time-outs takes seconds. A step may press a button at a chosen sleep of an exchange, as a
// technician who presses Exit or Disconnect while it waits.
std::atomic<long long> virtualNanoseconds{1'000'000'000};
int sleepsBeforeAction = 0;
std::function<void()> actionAtSleep;

void VirtualSleep(int milliseconds) {
    virtualNanoseconds += milliseconds * 1'000'000LL;
    if (actionAtSleep && --sleepsBeforeAction <= 0) {
        auto action = std::move(actionAtSleep);
        actionAtSleep = nullptr;
        action();
    }
}

PracticeDetector::Clock::time_point VirtualNow() {
    return PracticeDetector::Clock::time_point(std::chrono::nanoseconds(virtualNanoseconds.load()));
}

std::string FileText(const fs::path& path) {
    std::string text, error;
    ReadWholeFile(path.string(), 1 << 20, text, error);
    return text;
}

// The files of a folder as they stand: name and text (hidden files aside).
std::map<std::string, std::string> FilesIn(const QString& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder.toStdString(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with('.') || !entry.is_regular_file()) continue;
        files[name] = FileText(entry.path());
    }
    return files;
}

std::string ImageOfText(const std::string& text) {
    std::string image, error;
    return ParseConfiguration(text, "walk", image, error) ? image : std::string();
}

bool IsProgrammingEvent(const std::string& event) {
    return event.starts_with("programmed") || event.starts_with("sent") || event == "programming failed";
}

// A box as the walk saw it, and whether it asked a question.
struct SeenBox {
    QString words;  // text, informative text and details
    bool question = false;
};

// What a step did, in the order it was kept, as the model expects it: the rank of a record among
// the records of one step.
enum Rank { EditBeforeReplacing = 0, Read = 1, ReadBack = 2, Programming = 3, EditAtClose = 4 };

struct ModelRecord {
    std::string folder;  // "office" or "practice"
    std::string name;
    std::string text;
    int step = 0;
    int rank = 0;
    int order = 0;  // when the walk first saw it
};

class Walk {
public:
    Walk(unsigned seed, int steps, bool officeByEnvironment)
        : seed_(seed), steps_(steps), random_(seed), officeByEnvironment_(officeByEnvironment) {}

    // Runs the walk; false (with the reason in `failure`) at the first broken promise.
    bool Run(QString& failure);
    const QStringList& Steps() const { return done_; }

private:
    // The folders of one walk.
    QString Office() const { return root_.filePath(QStringLiteral("office")); }
    QString PracticeFolder() const { return root_.filePath(QStringLiteral("data/loopset/history")); }
    QString Files() const { return root_.filePath(QStringLiteral("files")); }
    QString FolderOf(const std::string& which) const { return which == "office" ? Office() : PracticeFolder(); }

    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    bool Chance(int percent) { return Pick(100) < percent; }

    void StartWindow();
    void EndWindow();
    bool WindowGone() const { return !w_ || !w_->isVisible(); }
    std::string WindowImage() const { return EncodeImage(w_->Levels()); }

    // The actions; each returns what it did, for the replay.
    QString Act();
    QString Connect();
    QString Load();
    QString Edit();
    QString Open();
    QString Save();
    QString OpenFromHistory();
    QString Program();
    QString Compare();
    QString SwitchFault();
    QString Restart();
    QString InterruptExchange();

    // Modal windows as a technician answers them.
    void AnswerModal();
    void AnswerBox(QMessageBox& box);
    void AnswerFileDialog(QFileDialog& dialog);
    void AnswerHistory(HistoryDialog& dialog);

    // The checks.
    void Fail(const QString& why) {
        if (failure_.isEmpty()) failure_ = why;
    }
    void CheckAfterStep(const std::string& windowBefore, bool replacing, bool interrupted);
    void CheckRecordsSoFar(const QString& when);
    std::vector<ModelRecord*> NewRecords();
    void CheckClaims(const std::vector<ModelRecord*>& fresh, const std::string& windowBefore, bool interrupted);
    void CheckBoxes();
    void CheckListing(const QString& folder, const std::string& which);
    void CheckMergedListing();
    void CheckKeptFilesUnchanged();
    void CheckNothingLost(const std::string& windowBefore, bool replacing);
    void CheckWindowState();
    void NoteSavedFile();

    unsigned seed_;
    int steps_;
    std::mt19937 random_;
    bool officeByEnvironment_;
    QTemporaryDir root_;
    std::unique_ptr<Environment> home_, data_, config_, cache_, office_;
    std::unique_ptr<TfrmMain> w_;
    QTimer modalPoll_;
    QWidget* answering_ = nullptr;  // the modal window whose answer is on its way
    QStringList done_;
    QString failure_;
    int step_ = 0;
    std::string presets_;

    // The model.
    std::map<std::string, ModelRecord> records_;  // by folder + "/" + name
    int seenCount_ = 0;
    std::map<std::string, std::string> saved_;  // a file written by Save: its image
    std::map<std::string, std::string> editedOn_;  // an image an edit made: the port it was made at
    // The port edits are made at: the one the window connected to last, until Disconnect is
    // pressed (a line lost leaves it) or the window starts again.
    std::string editPort_;
    std::vector<SeenBox> boxes_;
    QString actionName_;
    // What the answerers are to do in this step.
    QString saveTarget_;          // the path typed into the save dialog; empty: the proposal
    QString openTarget_;          // the path typed into the open dialog
    bool cancelDialog_ = false;
    bool answerPresetsYes_ = true;
    int historyRow_ = -1;
    bool historyShowsPractice_ = false;
    bool lookBeforeFailed_ = false;
    bool interruptedProgram_ = false;
    // How many boxes the step had shown when the user closed the line under its exchange.
    std::optional<std::size_t> boxesWhenLineClosed_;
};

bool Walk::Run(QString& failure) {
    if (!root_.isValid()) {
        failure = QStringLiteral("no temporary folder");
        return false;
    }
    QDir().mkpath(Files());
    QDir().mkpath(Office());
    home_ = std::make_unique<Environment>("HOME", root_.filePath(QStringLiteral("home")).toLocal8Bit());
    data_ = std::make_unique<Environment>("XDG_DATA_HOME", root_.filePath(QStringLiteral("data")).toLocal8Bit());
    config_ = std::make_unique<Environment>("XDG_CONFIG_HOME", root_.filePath(QStringLiteral("config")).toLocal8Bit());
    cache_ = std::make_unique<Environment>("XDG_CACHE_HOME", root_.filePath(QStringLiteral("cache")).toLocal8Bit());
    office_ = std::make_unique<Environment>(HistoryFolderVariable,
                                            officeByEnvironment_ ? Office().toLocal8Bit() : QByteArray());
    if (!officeByEnvironment_) qunsetenv(HistoryFolderVariable);
    WindowSettings().clear();
    if (!officeByEnvironment_) WindowSettings().setValue(QStringLiteral("history/folder"), Office());
    RememberFolderOf(Files() + QStringLiteral("/x"));
    WindowHistory::SetReadBackWanted(true);
    Practice().SetFaults({});
    Practice().SetImage(FactoryImage());
    Practice().SetClock(VirtualNow);
    QObject::connect(&modalPoll_, &QTimer::timeout, [this] { AnswerModal(); });
    modalPoll_.start(2);

    StartWindow();
    presets_ = WindowImage();
    for (step_ = 1; step_ <= steps_ && failure_.isEmpty(); ++step_) {
        Practice().ClearLog();
        boxes_.clear();
        lookBeforeFailed_ = false;
        boxesWhenLineClosed_.reset();
        const std::string before = WindowImage();
        const QString action = Act();
        done_ << QStringLiteral("%1. %2").arg(step_).arg(action);
        if (WindowGone()) {
            EndWindow();
            StartWindow();
        }
        const bool replacing = actionName_ == "load" || actionName_ == "open" || actionName_ == "history" ||
                               actionName_ == "restart" || actionName_ == "interrupt";
        CheckAfterStep(before, replacing, actionName_ == "interrupt");
    }
    modalPoll_.stop();
    EndWindow();
    Practice().SetClock(PracticeDetector::Clock::now);
    Practice().SetFaults({});
    failure = failure_;
    return failure_.isEmpty();
}

void Walk::StartWindow() {
    editPort_.clear();
    w_ = ShownWindow();
    w_->SetExchangeSleeper(VirtualSleep);
    QApplication::setActiveWindow(w_.get());
}

void Walk::EndWindow() {
    if (!w_) return;
    if (w_->isVisible()) w_->close();
    w_.reset();
}

QString Walk::Act() {
    actionName_.clear();
    const bool connected = w_->btnUcitaj->isEnabled();
    for (;;) {
        switch (Pick(14)) {
            case 0: if (!connected) return Connect(); break;
            case 1:
                if (!connected) break;
                actionName_ = "disconnect";
                w_->btnConnDisconn->click();
                editPort_.clear();
                return "Disconnect";
            case 2: if (connected) return Load(); break;
            case 3: case 4: case 5: if (w_->PageControl1->isEnabled()) return Edit(); break;
            case 6: return Open();
            case 7: return Save();
            case 8: return OpenFromHistory();
            case 9: if (connected) return Program(); break;
            case 10: if (connected) return Compare(); break;
            case 11: return SwitchFault();
            case 12: return Restart();
            case 13: if (connected && Chance(40)) return InterruptExchange(); break;
        }
    }
}

QString Walk::Connect() {
    actionName_ = "connect";
    w_->txtCOMPORT->setText(QStringLiteral("practice"));
    w_->btnConnDisconn->click();
    if (State(*w_) == Connected) editPort_ = PracticePortName;
    return QStringLiteral("Connect to the practice detector");
}

QString Walk::Load() {
    actionName_ = "load";
    w_->btnUcitaj->click();
    return QStringLiteral("Load");
}

QString Walk::Edit() {
    actionName_ = "edit";
    const int page = Pick(3);
    w_->PageControl1->setCurrentIndex(page);
    QListWidget* lists[] = {w_->lbNivoiOsjetljivosti, w_->lbNivoiFiltriranja, w_->lbNivoiPPCa};
    QListWidget* list = lists[page];
    const int row = Pick(list->count());
    ClickRow(list, row);
    const std::string port = editPort_;
    if (page == 0 && Chance(20)) {
        QTest::keyClick(w_->cbOsjetljivost, Chance(50) ? Qt::Key_Down : Qt::Key_Up);
        editedOn_[WindowImage()] = port;
        return QStringLiteral("Edit: the active level to %1").arg(w_->cbOsjetljivost->currentText());
    }
    QSlider* sliders[3][4] = {{w_->tbNivoOsjetljivostiPrag1, w_->tbNivoOsjetljivostiPrag2},
                              {w_->tbFiltriranjePrag1, w_->tbFiltriranjePrag2, w_->tbFiltriranjePrag3, w_->tbFiltriranjePrag4},
                              {w_->tbPPCPrag1}};
    const int count = page == 0 ? 2 : page == 1 ? 4 : 1;
    QSlider* slider = sliders[page][Pick(count)];
    const Qt::Key keys[] = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
    const Qt::Key key = keys[Pick(6)];
    QTest::keyClick(slider, key);
    editedOn_[WindowImage()] = port;
    return QStringLiteral("Edit: page %1 row %2, %3 on %4 -> %5")
        .arg(page + 1)
        .arg(row + 1)
        .arg(QKeySequence(key).toString(), slider->objectName(), list->item(row)->text());
}

QString Walk::Open() {
    actionName_ = "open";
    std::vector<QString> candidates;
    for (const auto& [path, image] : saved_) candidates.push_back(QString::fromStdString(path));
    for (const auto& [key, record] : records_)
        candidates.push_back(FolderOf(record.folder) + QLatin1Char('/') + QString::fromStdString(record.name));
    if (candidates.empty() || !w_->openConfigurationAction->isEnabled()) return QStringLiteral("Open: nothing to open");
    openTarget_ = candidates[static_cast<std::size_t>(Pick(static_cast<int>(candidates.size())))];
    w_->openConfigurationAction->trigger();
    return QStringLiteral("Open %1").arg(openTarget_);
}

QString Walk::Save() {
    actionName_ = "save";
    if (!w_->saveConfigurationAction->isEnabled()) return QStringLiteral("Save: disabled");
    const int where = Pick(10);
    if (where < 4) saveTarget_.clear();  // the proposal as it stands
    else if (where < 7) saveTarget_ = Files() + QStringLiteral("/site%1.loopset").arg(Pick(5));
    else if (where < 9) saveTarget_ = Office() + QStringLiteral("/mine%1.loopset").arg(Pick(3));
    else saveTarget_ = PracticeFolder() + QStringLiteral("/mine.loopset");
    w_->saveConfigurationAction->trigger();
    return QStringLiteral("Save to %1").arg(saveTarget_.isEmpty() ? QStringLiteral("the proposal") : saveTarget_);
}

QString Walk::OpenFromHistory() {
    actionName_ = "history";
    if (!w_->historyAction->isEnabled()) return QStringLiteral("History: disabled");
    historyShowsPractice_ = Chance(70);
    historyRow_ = Pick(8);
    w_->historyAction->trigger();
    return QStringLiteral("History: Open row %1%2").arg(historyRow_ + 1).arg(historyShowsPractice_ ? " (practice shown)" : "");
}

QString Walk::Program() {
    actionName_ = "program";
    answerPresetsYes_ = Chance(85);
    w_->btnSnimi->click();
    return QStringLiteral("Program%1").arg(answerPresetsYes_ ? "" : " (No to the presets question)");
}

QString Walk::Compare() {
    actionName_ = "compare";
    w_->compareAction->trigger();
    return QStringLiteral("Compare with detector");
}

QString Walk::SwitchFault() {
    actionName_ = "fault";
    if (Chance(20)) {
        w_->readBackAction->trigger();
        return QStringLiteral("Read back after programming: %1").arg(w_->readBackAction->isChecked() ? "on" : "off");
    }
    std::unique_ptr<QMenu> menu(CreatePracticeMenu(Practice(), w_.get()));
    QAction* entry = menu->actions().at(Pick(static_cast<int>(menu->actions().size())));
    entry->trigger();
    return QStringLiteral("Practice fault %1: %2").arg(entry->text(), entry->isChecked() ? "on" : "off");
}

QString Walk::Restart() {
    actionName_ = "restart";
    if (Chance(50)) w_->btnClose->click();
    else w_->close();
    QString done = QStringLiteral("Close and start again");
    if (!WindowGone()) return done + QStringLiteral(" (the window stayed)");
    EndWindow();
    StartWindow();
    if (!saved_.empty() && Chance(30)) {
        auto file = saved_.begin();
        std::advance(file, Pick(static_cast<int>(saved_.size())));
        w_->OpenConfigurationFile(QString::fromStdString(file->first));
        done += QStringLiteral(" with ") + QString::fromStdString(file->first);
    }
    return done;
}

QString Walk::InterruptExchange() {
    actionName_ = "interrupt";
    const bool exit = Chance(50);
    const bool program = Chance(60);
    interruptedProgram_ = program;
    sleepsBeforeAction = 1 + Pick(program ? 120 : 40);
    TfrmMain* window = w_.get();
    actionAtSleep = [this, window, exit] {
        boxesWhenLineClosed_ = boxes_.size();
        if (exit) window->btnClose->click();
        else window->btnConnDisconn->click();
    };
    answerPresetsYes_ = true;
    (program ? w_->btnSnimi : w_->btnUcitaj)->click();
    if (!exit && actionAtSleep == nullptr) editPort_.clear();
    actionAtSleep = nullptr;
    return QStringLiteral("%1, %2 at its sleep %3")
        .arg(program ? "Program" : "Load", exit ? "Exit" : "Disconnect")
        .arg(sleepsBeforeAction);
}

void Walk::AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == answering_) return;
    // Answered from the event loop, not from inside this poll: what the answer starts (an
    // exchange, another box) runs as it does for a technician, with this poll going on.
    answering_ = modal;
    QPointer<QWidget> guarded(modal);
    QMetaObject::invokeMethod(
        modal,
        [this, guarded] {
            if (!guarded || !guarded->isVisible()) return;
            if (auto* box = qobject_cast<QMessageBox*>(guarded.data())) return AnswerBox(*box);
            if (auto* dialog = qobject_cast<QFileDialog*>(guarded.data())) return AnswerFileDialog(*dialog);
            if (auto* history = qobject_cast<HistoryDialog*>(guarded.data())) return AnswerHistory(*history);
        },
        Qt::QueuedConnection);
}

void Walk::AnswerBox(QMessageBox& box) {
    SeenBox seen{box.text() + QLatin1Char('\n') + box.informativeText() + QLatin1Char('\n') + box.detailedText(),
                 box.button(QMessageBox::Yes) != nullptr};
    boxes_.push_back(seen);
    // Nothing that a box reports may be missing from the history while it is up.
    CheckRecordsSoFar(QStringLiteral("while the box \"%1\" was up").arg(box.text()));
    QAbstractButton* button = box.button(QMessageBox::Ok);
    if (box.button(QMessageBox::Yes)) {
        // The presets question, or the file dialog's "replace?": yes unless the step says no.
        const bool presets = box.text().contains(QStringLiteral("preset"));
        button = box.button(presets && !answerPresetsYes_ ? QMessageBox::No : QMessageBox::Yes);
    }
    answering_ = nullptr;
    if (button) button->click();
    else box.done(QMessageBox::Ok);
}

void Walk::AnswerFileDialog(QFileDialog& dialog) {
    auto* typed = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!typed) return dialog.reject();
    if (dialog.acceptMode() == QFileDialog::AcceptOpen) {
        typed->setText(openTarget_);
    } else if (!saveTarget_.isEmpty()) {
        typed->setText(saveTarget_);
    } else {
        saveTarget_ = dialog.directory().absoluteFilePath(typed->text());
    }
    QTest::keyClick(typed, Qt::Key_Return);
    // A name the dialog does not take (a folder that is not there) leaves it open: cancel it.
    if (dialog.isVisible() && QApplication::activeModalWidget() == &dialog) dialog.reject();
    answering_ = nullptr;
}

void Walk::AnswerHistory(HistoryDialog& dialog) {
    dialog.PracticeShown()->setChecked(historyShowsPractice_);
    QTreeView* list = dialog.List();
    if (RowCount(list) > 0) {
        SelectRow(list, historyRow_ % RowCount(list));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("&Open") && button->isEnabled()) button->click();
    }
    answering_ = nullptr;
    dialog.reject();
}

// The records that appeared since the walk last looked, in the model, in the order it saw them.
std::vector<ModelRecord*> Walk::NewRecords() {
    std::vector<ModelRecord*> fresh;
    for (const char* which : {"office", "practice"}) {
        for (auto& [name, text] : FilesIn(FolderOf(which))) {
            const std::string key = std::string(which) + "/" + name;
            if (records_.count(key)) continue;
            ModelRecord& record = records_[key];
            record = {which, name, text, step_, 0, ++seenCount_};
            fresh.push_back(&record);
        }
    }
    return fresh;
}

void Walk::CheckRecordsSoFar(const QString& when) {
    // The events of this step's records on disk by now, seen by the walk or not.
    std::vector<std::string> events;
    for (const char* which : {"office", "practice"})
        for (const auto& [name, text] : FilesIn(FolderOf(which))) {
            const auto known = records_.find(std::string(which) + "/" + name);
            if (known == records_.end() || known->second.step == step_)
                events.push_back(KeptConfigurationFromText(text, name).event);
        }
    int failed = 0, programmed = 0;
    for (const std::string& event : events) {
        if (event == "programming failed") ++failed;
        else if (IsProgrammingEvent(event)) ++programmed;
    }
    // What the log shows by now has its record already: an image cut short after its first
    // bytes, and (once the read-back is over) an image stored.
    int broken = 0;
    for (const PracticeLogEntry& entry : Practice().Log())
        if (entry.kind == LogKind::ImageBroken && entry.imageBytes > 0) ++broken;
    if (failed < broken)
        Fail(QStringLiteral("no \"programming failed\" record %1, though the image was cut short after its first bytes").arg(when));
    // No box comes between an image stored and its record: the read-back is over by then.
    int stored = 0;
    for (const PracticeLogEntry& entry : Practice().Log())
        if (entry.kind == LogKind::ImageStored) ++stored;
    if (programmed < stored)
        Fail(QStringLiteral("no record of the image sent %1, though the detector stored it").arg(when));
}

void Walk::CheckAfterStep(const std::string& windowBefore, bool replacing, bool interrupted) {
    NoteSavedFile();
    const std::vector<ModelRecord*> fresh = NewRecords();
    CheckClaims(fresh, windowBefore, interrupted);
    CheckBoxes();
    CheckKeptFilesUnchanged();
    CheckListing(Office(), "office");
    CheckListing(PracticeFolder(), "practice");
    CheckMergedListing();
    CheckNothingLost(windowBefore, replacing);
    CheckWindowState();
}

void Walk::CheckClaims(const std::vector<ModelRecord*>& fresh, const std::string& windowBefore, bool interrupted) {
    const std::vector<PracticeLogEntry>& log = Practice().Log();
    const auto sentWhole = [&](const std::string& image) {
        return std::any_of(log.begin(), log.end(),
                           [&](const PracticeLogEntry& e) { return e.kind == LogKind::ImageSent && e.whole && e.image == image; });
    };
    int stored = 0, broken = 0, programmingRecords = 0, failedRecords = 0;
    for (const PracticeLogEntry& entry : log) {
        if (entry.kind == LogKind::ImageStored) ++stored;
        if (entry.kind == LogKind::ImageBroken && entry.imageBytes > 0) ++broken;
    }
    const bool closing = actionName_ == "restart" || actionName_ == "interrupt";
    std::set<std::string> recordImages;
    for (ModelRecord* record : fresh) {
        const KeptConfiguration kept = KeptConfigurationFromText(record->text, record->name);
        const QString name = QString::fromStdString(record->name);
        recordImages.insert(kept.image);
        if (!kept.readable || kept.event.empty()) {
            Fail(QStringLiteral("%1 in a history folder is no record: %2").arg(name, QString::fromStdString(kept.problem)));
            continue;
        }
        const bool onPractice = kept.port == PracticePortName;
        if (onPractice != kept.practice)
            Fail(QStringLiteral("%1: port %2 but practice %3").arg(name, QString::fromStdString(kept.port)).arg(kept.practice));
        if (kept.practice != (record->folder == "practice"))
            Fail(QStringLiteral("%1 (%2) is in the %3 folder")
                     .arg(name, kept.practice ? "practice" : "real", QString::fromStdString(record->folder)));
        const std::string& event = kept.event;
        if (event == "loaded" || event == "before programming") {
            record->rank = Read;
        } else if (event == "read for comparison") {
            record->rank = actionName_ == "compare" ? Read : ReadBack;
        } else if (IsProgrammingEvent(event)) {
            record->rank = Programming;
        } else if (event == "edited, not programmed") {
            // Kept before Load, Open or History's Open replaced them; else as the window closed.
            const bool beforeLoad = actionName_ == "interrupt" && !interruptedProgram_;
            record->rank = closing && !beforeLoad ? EditAtClose : EditBeforeReplacing;
        }
        if (event == "loaded" || event == "read for comparison" || event == "before programming") {
            if (!sentWhole(kept.image))
                Fail(QStringLiteral("%1 says \"%2\", but the detector sent no such image").arg(name, QString::fromStdString(event)));
            if (kept.lead != "\"PRAC:\"")
                Fail(QStringLiteral("%1: lead text %2").arg(name, QString::fromStdString(kept.lead)));
        } else if (event == "programmed, verified") {
            ++programmingRecords;
            bool storedThenRead = false, storedIt = false;
            for (const PracticeLogEntry& entry : log) {
                if (entry.kind == LogKind::ImageStored) storedIt = entry.image == kept.image;
                if (storedIt && entry.kind == LogKind::ImageSent && entry.whole && entry.image == kept.image) storedThenRead = true;
            }
            if (!storedThenRead)
                Fail(QStringLiteral("%1 says verified, but the detector did not store and send back that image").arg(name));
        } else if (event.starts_with("programmed")) {
            ++programmingRecords;
            Fail(QStringLiteral("%1 says \"%2\": programmed, without a read-back that matched").arg(name, QString::fromStdString(event)));
        } else if (event.starts_with("sent")) {
            ++programmingRecords;
            if (stored == 0) Fail(QStringLiteral("%1 says \"%2\", but the detector took no whole image").arg(name, QString::fromStdString(event)));
        } else if (event == "programming failed") {
            ++failedRecords;
            if (broken == 0)
                Fail(QStringLiteral("%1 says \"programming failed\", but no byte of the image reached the detector").arg(name));
        } else if (event == "edited, not programmed") {
            if (kept.image != windowBefore) Fail(QStringLiteral("%1 keeps an edit the window did not hold").arg(name));
            // Kept as of the detector it was made at: none when it was made while disconnected.
            if (const auto made = editedOn_.find(kept.image); made != editedOn_.end() && made->second != kept.port)
                Fail(QStringLiteral("%1 keeps an edit made on \"%2\" as of \"%3\"")
                         .arg(name, QString::fromStdString(made->second), QString::fromStdString(kept.port)));
        } else {
            Fail(QStringLiteral("%1: unknown event \"%2\"").arg(name, QString::fromStdString(event)));
        }
    }
    if (programmingRecords != stored)
        Fail(QStringLiteral("the detector stored %1 images, but %2 records say they were sent or programmed")
                 .arg(stored)
                 .arg(programmingRecords));
    if (failedRecords != broken)
        Fail(QStringLiteral("%1 images were cut short after their first bytes, but %2 records say programming failed")
                 .arg(broken)
                 .arg(failedRecords));
    // Every image the detector sent whole is kept, unless the step closed the line under the read.
    if (!interrupted)
        for (const PracticeLogEntry& entry : log)
            if (entry.kind == LogKind::ImageSent && entry.whole && !recordImages.count(entry.image))
                Fail(QStringLiteral("the detector sent an image that no record of this step keeps"));
    // Program's look before, when it failed, is said once the detector's image may have changed.
    bool readBefore = false, lookFailed = false;
    for (const PracticeLogEntry& entry : log) {
        if (entry.kind == LogKind::ProgramStarted) {
            lookFailed = !readBefore;
            break;
        }
        if (entry.kind == LogKind::ImageSent) readBefore = entry.whole;
    }
    lookBeforeFailed_ = lookFailed && (stored > 0 || broken > 0) && !interrupted;
}

void Walk::CheckBoxes() {
    bool verified = false;
    for (const auto& [key, record] : records_)
        if (record.step == step_ && KeptConfigurationFromText(record.text, record.name).event == "programmed, verified")
            verified = true;
    bool saidNotInHistory = false;
    for (const SeenBox& box : boxes_) {
        if (box.words.contains(QStringLiteral("not in the history"))) saidNotInHistory = true;
        if (!verified && (box.words.contains(QStringLiteral("was programmed")) || box.words.contains(QStringLiteral("and verified"))))
            Fail(QStringLiteral("a box says programmed, without a read-back that matched: ") + box.words);
        if (box.question && (actionName_ == "load" || actionName_ == "open" || actionName_ == "history" ||
                             actionName_ == "restart"))
            Fail(QStringLiteral("a question before the window's levels were replaced: ") + box.words);
        if (box.words.contains(QStringLiteral("from before programming is kept")) ||
            box.words.contains(QStringLiteral("held before is kept"))) {
            bool kept = false;
            for (const auto& [key, record] : records_)
                if (record.step == step_ && KeptConfigurationFromText(record.text, record.name).event == "before programming")
                    kept = true;
            if (!kept) Fail(QStringLiteral("a box says the earlier configuration is kept, but it is not: ") + box.words);
        }
    }
    // A line the user closed needs no box: the exchange stops where it stood, and its record says so.
    for (std::size_t shown = boxesWhenLineClosed_.value_or(boxes_.size()); shown < boxes_.size(); ++shown)
        Fail(QStringLiteral("a box after the user closed the line: ") + boxes_[shown].words);
    if (lookBeforeFailed_ && !saidNotInHistory)
        Fail(QStringLiteral("Program's look before failed, and no box says the earlier configuration is not in the history"));
}

void Walk::CheckKeptFilesUnchanged() {
    for (const auto& [key, record] : records_) {
        const std::string text = FileText(fs::path(FolderOf(record.folder).toStdString()) / record.name);
        if (text != record.text) Fail(QStringLiteral("the kept file %1 changed or is gone").arg(QString::fromStdString(key)));
    }
    for (const auto& [path, image] : saved_)
        if (ImageOfText(FileText(path)) != image)
            Fail(QStringLiteral("the saved file %1 does not hold what was saved").arg(QString::fromStdString(path)));
}

// The records of a folder in the order the model kept them: by step, then by rank, then as seen.
std::vector<const ModelRecord*> InKeepOrder(const std::map<std::string, ModelRecord>& records,
                                            const std::set<std::string>& folders) {
    std::vector<const ModelRecord*> ordered;
    for (const auto& [key, record] : records)
        if (folders.count(record.folder)) ordered.push_back(&record);
    std::sort(ordered.begin(), ordered.end(), [](const ModelRecord* a, const ModelRecord* b) {
        return std::tie(a->step, a->rank, a->order) < std::tie(b->step, b->rank, b->order);
    });
    return ordered;
}

QString Names(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) list << QString::fromStdString(name);
    return list.join(QStringLiteral(", "));
}


void Walk::CheckListing(const QString& folder, const std::string& which) {
    std::vector<KeptConfiguration> cached, again;
    std::string error;
    if (!ReadHistory(folder.toStdString(), cached, error, CachedReading(folder.toStdString())))
        return Fail(QStringLiteral("the %1 folder cannot be listed: %2").arg(QString::fromStdString(which), QString::fromStdString(error)));
    ReadHistory(folder.toStdString(), again, error);
    const std::vector<const ModelRecord*> expected = InKeepOrder(records_, {which});
    std::vector<std::string> listed, readAgain, model;
    for (auto kept = cached.rbegin(); kept != cached.rend(); ++kept) listed.push_back(kept->fileName);
    for (auto kept = again.rbegin(); kept != again.rend(); ++kept) readAgain.push_back(kept->fileName);
    for (const ModelRecord* record : expected) model.push_back(record->name);
    if (listed != model)
        Fail(QStringLiteral("the %1 listing, oldest first: %2; kept in this order: %3")
                 .arg(QString::fromStdString(which), Names(listed), Names(model)));
    if (listed != readAgain) Fail(QStringLiteral("the %1 listing differs from its files read again").arg(QString::fromStdString(which)));
    // Each shows the file's own content, and its changes since the record before of its detector.
    LastOfDetectors last;
    for (auto kept = cached.rbegin(); kept != cached.rend(); ++kept) {
        const auto record = records_.find(which + "/" + kept->fileName);
        if (record == records_.end()) continue;
        const KeptConfiguration own = KeptConfigurationFromText(record->second.text, kept->fileName);
        if (kept->image != own.image || kept->event != own.event)
            Fail(QStringLiteral("%1 is listed with other content than its file's").arg(QString::fromStdString(kept->fileName)));
        const KeptConfiguration* earlier = last.Before(*kept);
        if (kept->hasEarlier != (earlier != nullptr) ||
            (earlier && kept->changedKeys != ChangedEntries(earlier->image, kept->image)))
            Fail(QStringLiteral("%1: listed with %2 changes since %3")
                     .arg(QString::fromStdString(kept->fileName), kept->hasEarlier ? Names(kept->changedKeys) : "no record before",
                          earlier ? QString::fromStdString(earlier->fileName) : QStringLiteral("no record of its detector")));
        last.Add(*kept);
    }
}

void Walk::CheckMergedListing() {
    // The History box's list with the practice records: one list, in the order they were kept.
    std::vector<KeptConfiguration> kept;
    std::string error;
    ReadHistory(Office().toStdString(), kept, error, CachedReading(Office().toStdString()));
    if (!AddPracticeRecords(Office().toStdString(), kept, error)) return Fail(QString::fromStdString(error));
    std::vector<std::string> listed, model;
    for (auto file = kept.rbegin(); file != kept.rend(); ++file) listed.push_back(file->fileName);
    for (const ModelRecord* record : InKeepOrder(records_, {"office", "practice"})) model.push_back(record->name);
    if (listed != model) Fail(QStringLiteral("the History box's list, oldest first: %1; kept in this order: %2").arg(Names(listed), Names(model)));
}

void Walk::CheckNothingLost(const std::string& windowBefore, bool replacing) {
    if (!replacing || windowBefore == presets_) return;
    if (WindowImage() == windowBefore) return;
    for (const QString& folder : {Office(), PracticeFolder(), Files()})
        for (const auto& [name, text] : FilesIn(folder))
            if (ImageOfText(text) == windowBefore) return;
    for (const auto& [path, image] : saved_)
        if (ImageOfText(FileText(path)) == windowBefore) return;
    Fail(QStringLiteral("the window's levels before this step are in no file:\n") +
         QString::fromStdString(FormatConfiguration(windowBefore, "")));
}

void Walk::CheckWindowState() {
    const QString state = State(*w_);
    const QString fileOpen = QStringLiteral("Connect 1 com:1/1 pages:1 load:0 program:0 exit:1");
    if (state != Disconnected && state != Connected && state != fileOpen) Fail(QStringLiteral("the window is in no state of its own: ") + state);
}

void Walk::NoteSavedFile() {
    // What Save wrote is the walk's to remember.
    if (actionName_ == "save" && !saveTarget_.isEmpty()) {
        const std::string path = saveTarget_.toStdString();
        const bool inHistory = saveTarget_.startsWith(Office()) || saveTarget_.startsWith(PracticeFolder());
        const std::string image = ImageOfText(FileText(path));
        if (!inHistory && !image.empty() && image == WindowImage()) saved_[path] = image;
    }
    saveTarget_.clear();
}

unsigned EnvironmentNumber(const char* name, unsigned otherwise) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : otherwise;
}

}  // namespace

class PromiseWalkTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void everyPromiseHoldsAfterEveryStep_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<bool>("officeByEnvironment");
        const unsigned one = EnvironmentNumber("LOOPSET_WALK_SEED", 0);
        const unsigned seeds = one ? 1 : EnvironmentNumber("LOOPSET_WALK_SEEDS", 6);
        for (unsigned i = 1; i <= seeds; ++i) {
            const unsigned seed = one ? one : i;
            // The office folder chosen in the window for odd seeds, through the environment for even.
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << (seed % 2 == 0);
        }
    }
    void everyPromiseHoldsAfterEveryStep() {
        QFETCH(unsigned, seed);
        QFETCH(bool, officeByEnvironment);
        const int steps = static_cast<int>(EnvironmentNumber("LOOPSET_WALK_STEPS", 120));
        Walk walk(seed, steps, officeByEnvironment);
        QString failure;
        const bool held = walk.Run(failure);
        if (!held)
            QFAIL(qPrintable(QStringLiteral("seed %1, after step %2: %3\nreplay with LOOPSET_WALK_SEED=%1; the steps:\n%4")
                                 .arg(seed)
                                 .arg(walk.Steps().size())
                                 .arg(failure, walk.Steps().join(QLatin1Char('\n')))));
    }
};

QTEST_MAIN(PromiseWalkTest)
#include "promise_walk_test.moc"
