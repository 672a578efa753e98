#include "history_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "configuration_files.h"
#include "detected_ports.h"
#include "detector_naming.h"
#include "entry_words.h"
#include "history_cache.h"
#include "kept_files.h"
#include "look.h"
#include "practice_port.h"
#include "practice_records.h"
#include "report_saving.h"
#include "save_proposal.h"
#include "whole_file.h"
#include "window_history.h"

namespace {


QString Text(const char* source) { return QCoreApplication::translate("HistoryDialog", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A kept port as the COM port box names it: the practice detector's in the edition's words.
QString PortText(const std::string& port) { return IsPracticePortName(port) ? PracticeBoxText() : FromUtf8(port); }

QString ChangesText(const KeptConfiguration& kept) {
    if (!kept.readable) return {};
    if (!kept.copyOf.empty()) return Text("copy of %1").arg(FromUtf8(kept.copyOf));
    if (DetectorKey(IdentityOf(kept)).empty()) return Text("no detector to compare with");
    if (!kept.hasEarlier) return Text("first");
    return QString::number(kept.changedKeys.size());
}

// The changed entries' names in the edition's words; `names` remembers each key's name while one
// list is filled (many thousand rows share sixteen keys).
QString KeysText(const std::vector<std::string>& keys, std::map<std::string, QString>& names) {
    QString text;
    for (const std::string& key : keys) {
        auto found = names.find(key);
        if (found == names.end()) found = names.emplace(key, EntryName(key)).first;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += found->second;
    }
    return text;
}

std::unique_ptr<QProgressDialog> ReadingProgress(QWidget* parent) {
    auto progress = std::make_unique<QProgressDialog>(parent);
    progress->setWindowTitle(Text("History"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setCancelButtonText(Text("&Stop"));
    progress->setMinimumDuration(300);
    return progress;
}

QString WhenText(const KeptConfiguration& kept) {
    // The local time without its zone: the zone is the same for nearly every row.
    constexpr std::size_t DateAndTime = 19;
    if (!kept.readable) return FromUtf8(kept.fileName);
    return QString::fromUtf8(kept.localTime.data(), static_cast<qsizetype>(std::min(kept.localTime.size(), DateAndTime)));
}

}  // namespace

QString EventText(const KeptConfiguration& kept) {
    if (!kept.readable) return kept.copyOf.empty() ? Text("unreadable") : Text("unreadable conflicted copy");
    if (!kept.copyOf.empty()) return Text("conflicted copy");
    if (kept.event.empty()) return Text("configuration file");
    return QCoreApplication::translate("HistoryEvents", kept.event.c_str());
}

HistoryDialog::HistoryDialog(HistoryDialogHooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
    setWindowTitle(Text("History"));
    BuildLayout();
    Reload();
}

void HistoryDialog::BuildLayout() {
    folderLabel_ = new QLabel(this);
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    portFilter_ = new QComboBox(this);
    portFilter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* portLabel = new QLabel(Text("&Port:"), this);
    portLabel->setBuddy(portFilter_);
    connect(portFilter_, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    practiceShown_ = new QCheckBox(QCoreApplication::translate("Practice", "Prac&tice detector"), this);
    practiceShown_->setToolTip(
        QCoreApplication::translate("Practice", "Also list the records of the practice detector built into Loopset."));
    practiceShown_->setChecked(WindowHistory::PracticeShown(hooks_.onPracticeDetector));
    connect(practiceShown_, &QCheckBox::toggled, this, [this](bool shown) {
        WindowHistory::SetPracticeShown(hooks_.onPracticeDetector, shown);
        FillPortFilter();
        FillList();
    });
    detectorFilter_ = new QComboBox(this);
    detectorFilter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    detectorFilter_->setMaximumWidth(260);
    auto* detectorLabel = new QLabel(Text("&Detector:"), this);
    detectorLabel->setBuddy(detectorFilter_);
    connect(detectorFilter_, &QComboBox::currentIndexChanged, this, [this] { FillList(); });

    list_ = new QTreeWidget(this);
    list_->setHeaderLabels(
        {Text("Date and time"), Text("Event"), Text("Detector"), Text("Port"), Text("Lead text"), Text("Changes")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setAccessibleName(Text("Kept configurations"));
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowDifferences(); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelected(); });

    differencesLabel_ = new QLabel(this);
    differencesLabel_->setWordWrap(true);
    differences_ = new QTreeWidget(this);
    differences_->setHeaderLabels({Text("Entry"), Text("Kept"), Text("In the window")});
    differences_->setRootIsDecorated(false);
    differences_->setAccessibleName(Text("Differences from the window"));

    openButton_ = new QPushButton(Text("&Open"), this);
    saveAsButton_ = new QPushButton(Text("&Save as..."), this);
    reportButton_ = new QPushButton(Text("&Report..."), this);
    auto* folderButton = new QPushButton(Text("Open &folder"), this);
    auto* changeButton = new QPushButton(Text("C&hange folder..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Qt's own words for its standard buttons are not part of the edition's texts.
    buttons->button(QDialogButtonBox::Close)->setText(Text("&Close"));
    buttons->addButton(openButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(saveAsButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(reportButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(folderButton, QDialogButtonBox::ActionRole);
    buttons->addButton(changeButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(openButton_, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(saveAsButton_, &QPushButton::clicked, this, [this] { SaveSelectedAs(); });
    connect(reportButton_, &QPushButton::clicked, this, [this] { ReportSelected(); });
    connect(folderButton, &QPushButton::clicked, this, [this] { OpenFolder(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { ChangeFolder(); });

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(portLabel);
    filterRow->addWidget(portFilter_);
    filterRow->addWidget(practiceShown_);
    filterRow->addSpacing(12);
    filterRow->addWidget(detectorLabel);
    filterRow->addWidget(detectorFilter_);
    filterRow->addSpacing(12);
    filterRow->addWidget(folderLabel_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(list_, 3);
    layout->addWidget(differencesLabel_);
    layout->addWidget(differences_, 2);
    layout->addWidget(buttons);
    resize(820, 520);
}

void HistoryDialog::Reload() {
    // The record selected stays selected when it is still listed.
    const KeptConfiguration* selected = Selected();
    const std::string selectedPath = selected ? selected->path : std::string();
    const QString folder = hooks_.folder();
    folderLabel_->setText(Text("Folder: %1").arg(QDir::toNativeSeparators(folder)));
    std::string error;
    // The first reading of a large folder says how far it is; later ones come from the cache.
    std::unique_ptr<QProgressDialog> progress;
    HistoryReading reading;
    reading.cacheFile = HistoryCacheFile(folder.toStdString());
    reading.readAgain = readAgain_;
    reading.progress = [&](std::size_t done, std::size_t total) {
        if (!progress) progress = ReadingProgress(isVisible() ? this : parentWidget());
        progress->setMaximum(static_cast<int>(total));
        progress->setLabelText(QCoreApplication::translate("HistoryReading", "Reading the history: %1 of %2 files")
                                   .arg(done)
                                   .arg(total));
        progress->setValue(static_cast<int>(done));
    };
    reading.stopped = [&] { return progress && progress->wasCanceled(); };
    if (!ReadHistory(folder.toStdString(), kept_, error, reading)) {
        kept_.clear();
        if (progress && progress->wasCanceled()) {
            // What was read is remembered: the next opening goes on from there.
            folderLabel_->setText(Text("The reading was stopped. What was read is remembered: open History again to "
                                       "read the rest."));
        } else {
            QMessageBox::critical(this, Text("History"), Text("The history cannot be read."), QMessageBox::Ok);
            folderLabel_->setText(FromUtf8(error));
        }
    } else if (!AddPracticeRecords(folder.toStdString(), kept_, error)) {
        folderLabel_->setText(folderLabel_->text() + QLatin1Char('\n') +
                              QCoreApplication::translate("Practice", "The practice detector's records cannot be read: %1")
                                  .arg(FromUtf8(error)));
    }
    FillPortFilter();
    FillDetectorFilter();
    FillList();
    for (std::size_t row = 0; row < shown_.size(); ++row)
        if (!selectedPath.empty() && shown_[row]->path == selectedPath)
            list_->setCurrentItem(list_->topLevelItem(static_cast<int>(row)));
}

void HistoryDialog::FillPortFilter() {
    const QString wanted = portFilter_->currentData().toString();
    std::set<std::string> ports;
    for (const KeptConfiguration& kept : kept_)
        if (kept.readable && !kept.port.empty() && (!kept.practice || practiceShown_->isChecked()))
            ports.insert(kept.port);
    const QSignalBlocker quiet(portFilter_);
    portFilter_->clear();
    portFilter_->addItem(Text("All ports"), QString());
    for (const std::string& port : ports) portFilter_->addItem(PortText(port), FromUtf8(port));
    portFilter_->setCurrentIndex(std::max(0, portFilter_->findData(wanted)));
}

void HistoryDialog::FillDetectorFilter() {
    const QString wanted = detectorFilter_->currentData().toString();
    std::set<std::string> names;
    for (const KeptConfiguration& kept : kept_)
        if (kept.readable && !kept.detectorName.empty()) names.insert(kept.detectorName);
    const QSignalBlocker quiet(detectorFilter_);
    detectorFilter_->clear();
    detectorFilter_->addItem(Text("All detectors"), QString());
    for (const std::string& name : names) detectorFilter_->addItem(FromUtf8(name), FromUtf8(name));
    detectorFilter_->setCurrentIndex(std::max(0, detectorFilter_->findData(wanted)));
}

void HistoryDialog::FillList() {
    const std::string port = portFilter_->currentData().toString().toStdString();
    const std::string detector = detectorFilter_->currentData().toString().toStdString();
    shown_.clear();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(kept_.size()));
    std::map<std::string, QString> entryNames;
    for (const KeptConfiguration& kept : kept_) {
        if (!port.empty() && kept.port != port) continue;
        if (kept.practice && !practiceShown_->isChecked()) continue;
        if (!detector.empty() && kept.detectorName != detector) continue;
        shown_.push_back(&kept);
        // A record without a name is known by its port, as before names were given.
        const bool named = !kept.detectorName.empty();
        auto* row = new QTreeWidgetItem({WhenText(kept), EventText(kept), named ? FromUtf8(kept.detectorName) : PortText(kept.port),
                                         PortText(kept.port), FromUtf8(kept.lead), ChangesText(kept)});
        if (!named) {
            QFont unnamed = row->font(DetectorColumn);
            unnamed.setItalic(true);
            row->setFont(DetectorColumn, unnamed);
        }
        if (!kept.readable) row->setToolTip(EventColumn, FromUtf8(kept.problem));
        else if (!kept.changedKeys.empty()) row->setToolTip(ChangesColumn, KeysText(kept.changedKeys, entryNames));
        rows.push_back(row);
    }
    list_->clear();
    list_->addTopLevelItems(rows);
    for (int column = 0; column < list_->columnCount(); ++column) list_->resizeColumnToContents(column);
    if (!rows.isEmpty()) list_->setCurrentItem(rows.first());
    ShowDifferences();
}

// Why the list is empty: nothing kept, only practice records while they are left out, or
// records of none of the port and detector chosen.
QString HistoryDialog::EmptyListText() const {
    const auto practice = [](const KeptConfiguration& kept) { return kept.practice; };
    if (kept_.empty()) return Text("Nothing is kept yet: every Load and Program adds to the history.");
    if (!practiceShown_->isChecked() && std::all_of(kept_.begin(), kept_.end(), practice))
        return QCoreApplication::translate("Practice", "Only the practice detector's records are kept: check "
                                                       "Practice detector to list them.");
    return Text("No kept configuration is of the port and detector chosen.");
}

const KeptConfiguration* HistoryDialog::Selected() const {
    const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) : -1;
    return row >= 0 && static_cast<std::size_t>(row) < shown_.size() ? shown_[static_cast<std::size_t>(row)] : nullptr;
}

void HistoryDialog::ShowDifferences() {
    const KeptConfiguration* kept = Selected();
    differences_->clear();
    openButton_->setEnabled(kept && kept->readable);
    saveAsButton_->setEnabled(kept && kept->readable);
    reportButton_->setEnabled(kept && kept->readable);
    if (!kept) {
        differencesLabel_->setText(shown_.empty() ? EmptyListText() : QString());
        return;
    }
    if (!kept->readable) {
        differencesLabel_->setText(Text("This file cannot be read: %1").arg(FromUtf8(kept->problem)));
        return;
    }
    const auto differences = CompareImages(kept->image, hooks_.windowImage());
    differencesLabel_->setText(differences.empty() ? Text("It holds the same levels as the window.")
                                                   : Text("Entries in which it differs from the window:"));
    for (const EntryDifference& difference : differences)
        differences_->addTopLevelItem(
            new QTreeWidgetItem({EntryName(difference.key), FromUtf8(difference.first), FromUtf8(difference.second)}));
    for (int column = 0; column < differences_->columnCount(); ++column) differences_->resizeColumnToContents(column);
}

// The selected record as its file holds it now; a file gone or changed since the list was read
// is said, and the list read again.
bool HistoryDialog::ReadSelected(KeptConfiguration& fresh) {
    const KeptConfiguration* kept = Selected();
    if (!kept || !kept->readable) return false;
    std::string error;
    if (!ReadKeptFile(kept->path, fresh, error)) {
        SayUnreadableAndReload(error);
        return false;
    }
    if (fresh.fingerprint != kept->fingerprint) {
        // Changed at the size and time it had: read from the file from now on.
        staleList_ = true;
        readAgain_.insert(fresh.fileName);
    }
    return true;
}

void HistoryDialog::SayUnreadableAndReload(const std::string& error) {
    QMessageBox box(QMessageBox::Critical, Text("History"), Text("This record cannot be read now."), QMessageBox::Ok, this);
    box.setInformativeText(FromUtf8(error) + QStringLiteral("\n\n") + Text("The list is read again from the folder."));
    WidenInformativeText(box);
    box.exec();
    Reload();
}

void HistoryDialog::OpenSelected() {
    KeptConfiguration fresh;
    if (!ReadSelected(fresh)) return;
    if (!hooks_.openImage(fresh.image, fresh.path, fresh.practice)) return ReloadIfStale();
    if (hooks_.openedFrom) hooks_.openedFrom(fresh.fileName);
    // The window may have kept its edits first: the list shows them.
    staleList_ = true;
    ReloadIfStale();
    ShowDifferences();
}

void HistoryDialog::SaveSelectedAs() {
    const KeptConfiguration* kept = Selected();
    if (!kept || !kept->readable) return;
    const std::vector<std::string> folders = HistoryFolders(hooks_.folder().toStdString());
    const QString path = AskSaveConfigurationPath(this, FromUtf8(kept->fileName), UsersOwnFolder(StartFolder(), folders));
    if (path.isEmpty() || !MayWrite(this, path, folders, Text("The copy could not be saved."))) return;
    std::string text, error;
    // The copy is the kept file itself, its comments on where it came from included.
    if (ReadWholeFile(kept->path, LargestConfigurationFile, text, error) && WriteConfigurationFile(path.toStdString(), text, error)) return;
    QMessageBox box(QMessageBox::Critical, Text("History"), Text("The copy could not be saved."), QMessageBox::Ok, this);
    box.setInformativeText(FromUtf8(error));
    box.exec();
}

void HistoryDialog::ReportSelected() {
    KeptConfiguration fresh;
    if (!ReadSelected(fresh)) return;
    // The same report as loopset-cli report of the file: its own content, and the record before
    // it of the same detector in its folder.
    ConfigurationReport report;
    std::string error;
    // Gone or changed since it was read a moment ago, it is said as it would have been then.
    if (!ReportOfFile(fresh.path, report, error, hooks_.folder().toStdString())) return SayUnreadableAndReload(error);
    SaveReport(this, report, hooks_.reportMaker);
    ReloadIfStale();
}

void HistoryDialog::ReloadIfStale() {
    if (!staleList_) return;
    staleList_ = false;
    Reload();
}

void HistoryDialog::OpenFolder() {
    const QString folder = hooks_.folder();
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void HistoryDialog::ChangeFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, Text("History folder"), hooks_.folder());
    if (folder.isEmpty()) return;
    hooks_.chooseFolder(folder);
    Reload();
}
