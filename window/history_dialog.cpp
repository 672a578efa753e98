/*
 * Lists the configurations kept in a history folder, filters them by port, detector and practice
 * mark, and compares the selected one with the window's levels. Reload reads the folder into
 * kept_, refills both filters and then the list; FillList hands the model pointers to the matching
 * elements of kept_, and a new current row leads to ShowDifferences. Because the model holds
 * pointers, it must be emptied before kept_ is replaced. Opening and reporting read the record's
 * file afresh through ReadSelected; a file found changed marks the list stale, and ReloadIfStale
 * reads the folder again once the action is done.
 */
#include "history_dialog.h"

#include <QAbstractTableModel>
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
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>

#include "configuration_files.h"
#include "detected_ports.h"
#include "detectors_dialog.h"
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

// The detector filter's entry of an unnamed detector holds its key in this role; the others hold
// the name they list (none: all) as their data.
constexpr int DetectorKeyRole = Qt::UserRole + 1;

// Looks the words up in the "HistoryDialog" context; texts marked with QT_TRANSLATE_NOOP, as the
// column titles are, must name the same context or they stay untranslated.
QString Text(const char* source) { return QCoreApplication::translate("HistoryDialog", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A kept port as the COM port box names it: the practice detector's in the edition's words.
QString PortText(const std::string& port) { return IsPracticePortName(port) ? PracticeBoxText() : FromUtf8(port); }

// The order of the cases decides the words: a conflicted copy is called that even when it has an
// earlier record, and a number appears only for a record that was compared. Three changed keys
// give "3"; an earlier record with the same entries gives "0", which is not the same as "first".
QString ChangesText(const KeptConfiguration& kept) {
    if (!kept.readable) return {};
    if (!kept.copyOf.empty()) return Text("copy of %1").arg(FromUtf8(kept.copyOf));
    if (DetectorKey(IdentityOf(kept)).empty()) return Text("no detector to compare with");
    if (!kept.hasEarlier) return Text("first");
    return QString::number(kept.changedKeys.size());
}

// The changed entries' names in the edition's words; `names` remembers each key's name (many
// thousand rows share sixteen keys).
QString KeysText(const std::vector<std::string>& keys, std::map<std::string, QString>& names) {
    QString text;
    for (const std::string& key : keys) {
        auto found = names.find(key);
        // EntryName runs only when a key is met for the first time; emplace returns the place of
        // the new entry, so both paths go on with a valid iterator.
        if (found == names.end()) found = names.emplace(key, EntryName(key)).first;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += found->second;
    }
    return text;
}

// The texts `pick` gives of the records (empty: none), each once and in order: a hash first, as
// a hundred thousand records hold a few thousand names.
template <typename Pick>
std::vector<std::string_view> DistinctTexts(const std::vector<KeptConfiguration>& kept, Pick pick) {
    // The views point into the strings of the records, so `pick` must return a view of the
    // record's own text and not of a temporary, and the result is good only while `kept` stays
    // unchanged.
    std::unordered_set<std::string_view> seen;
    for (const KeptConfiguration& file : kept)
        if (const std::string_view text = pick(file); !text.empty()) seen.insert(text);
    // The set has no order of its own, so the distinct texts are copied out and sorted by their
    // bytes.
    std::vector<std::string_view> texts(seen.begin(), seen.end());
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::unique_ptr<QProgressDialog> ReadingProgress(QWidget* parent) {
    auto progress = std::make_unique<QProgressDialog>(parent);
    progress->setWindowTitle(Text("History"));
    // Being modal, the box lets Qt handle events inside setValue. That is how a click on Stop is
    // noticed during the reading, and also why the list may be painted in the middle of it.
    progress->setWindowModality(Qt::WindowModal);
    progress->setCancelButtonText(Text("&Stop"));
    // In milliseconds: a reading expected to take less than this shows no box at all.
    progress->setMinimumDuration(300);
    return progress;
}

QString WhenText(const KeptConfiguration& kept) {
    // The local time without its zone: the zone is the same for nearly every row.
    constexpr std::size_t DateAndTime = 19;
    // An unreadable record is known by its file name, as its time may not have been read.
    if (!kept.readable) return FromUtf8(kept.fileName);
    // Ten characters of date, a separator and eight of time make 19; the smaller of the two
    // lengths keeps a shorter text from being read past its end.
    return QString::fromUtf8(kept.localTime.data(), static_cast<qsizetype>(std::min(kept.localTime.size(), DateAndTime)));
}

}  // namespace

// The kept configurations the list shows, one row each, their texts made as rows are drawn: no
// item per row, so that a folder of a hundred thousand records is listed at once.
class HistoryListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Takes over the vector of pointers but not the records, which must outlive the rows. The
    // reset makes an attached view forget its current row, so callers select one again afterwards.
    void Show(std::vector<const KeptConfiguration*> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<const KeptConfiguration*>& Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: the tree view also asks for the children of a row, and must be told
        // there are none.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The titles stand in the order of HistoryDialog::Column. They are only marked for
        // translation here and are translated when a header is asked for, since a static table is
        // filled once.
        static const char* const titles[ColumnCount] = {
            QT_TRANSLATE_NOOP("HistoryDialog", "Date and time"), QT_TRANSLATE_NOOP("HistoryDialog", "Event"),
            QT_TRANSLATE_NOOP("HistoryDialog", "Detector"),      QT_TRANSLATE_NOOP("HistoryDialog", "Port"),
            QT_TRANSLATE_NOOP("HistoryDialog", "Lead text"),     QT_TRANSLATE_NOOP("HistoryDialog", "Changes")};
        // The range is checked before `section` is used as an index into the titles.
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount) return {};
        return Text(titles[section]);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const KeptConfiguration& kept = *rows_[static_cast<std::size_t>(index.row())];
        // A record without a name is known by its port, as before names were given.
        const bool named = !kept.detectorName.empty();
        const int column = index.column();
        switch (role) {
            case Qt::DisplayRole:
                switch (column) {
                    case HistoryDialog::WhenColumn: return WhenText(kept);
                    case HistoryDialog::EventColumn: return EventText(kept);
                    case HistoryDialog::DetectorColumn: return named ? FromUtf8(kept.detectorName) : PortText(kept.port);
                    case HistoryDialog::PortColumn: return PortText(kept.port);
                    case HistoryDialog::LeadColumn: return FromUtf8(kept.lead);
                    case HistoryDialog::ChangesColumn: return ChangesText(kept);
                }
                return {};
            case Qt::FontRole:
                // Only the detector cell of an unnamed record is italic, which tells a port
                // standing in for a name from a real name.
                if (column != HistoryDialog::DetectorColumn || named) return {};
                {
                    QFont unnamed;
                    unnamed.setItalic(true);
                    return unnamed;
                }
            case Qt::ToolTipRole:
                // An unreadable record has no compared entries to name, so its one tooltip is the
                // reason it could not be read, on the event cell.
                if (!kept.readable) return column == HistoryDialog::EventColumn ? FromUtf8(kept.problem) : QVariant();
                if (column == HistoryDialog::ChangesColumn && !kept.changedKeys.empty())
                    return KeysText(kept.changedKeys, entryNames_);
                return {};
        }
        return {};
    }

private:
    // ChangesColumn is 5, so there are 6 columns. It must stay the last enumerator: a column added
    // after it would not be counted here.
    static constexpr int ColumnCount = HistoryDialog::ChangesColumn + 1;
    std::vector<const KeptConfiguration*> rows_;
    // Mutable because data() is const and fills it while tooltips are asked for. Show leaves it
    // alone, as the names belong to the keys and not to the rows.
    mutable std::map<std::string, QString> entryNames_;  // each key's name, once
};

// The progress box is made by the first progress report, so a reading that reports nothing makes
// none. Both a failure and a stop return false; the caller tells them apart by `stopped`.
bool ReadWindowHistory(QWidget* owner, const QString& folder, std::vector<KeptConfiguration>& kept, std::string& error,
                       bool& stopped, const std::set<std::string>& readAgain) {
    // The first reading of a large folder says how far it is; later ones come from the cache.
    std::unique_ptr<QProgressDialog> progress;
    HistoryReading reading;
    reading.cacheFile = HistoryCacheFile(folder.toStdString());
    reading.readAgain = readAgain;
    // The callbacks hold references to `progress` and `owner`, locals of this call, so `reading`
    // must not be used after it returns.
    reading.progress = [&](std::size_t done, std::size_t total) {
        if (!progress) progress = ReadingProgress(owner);
        // The maximum is set before the value, so that the value falls within the range when the
        // box weighs how far the reading is.
        progress->setMaximum(static_cast<int>(total));
        progress->setLabelText(QCoreApplication::translate("HistoryReading", "Reading the history: %1 of %2 files")
                                   .arg(done)
                                   .arg(total));
        progress->setValue(static_cast<int>(done));
    };
    // Until the first progress report there is no box, hence nothing the user could have stopped.
    reading.stopped = [&] { return progress && progress->wasCanceled(); };
    const bool read = ReadHistory(folder.toStdString(), kept, error, reading);
    // Stop counts only when the reading did not finish: pressed too late, after everything was
    // read, it leaves a complete list and `stopped` false.
    stopped = !read && progress && progress->wasCanceled();
    return read;
}

// Readability is asked first, then whether it is a conflicted copy, so a copy that cannot be read
// gets words of its own. The event itself is the key of the translation; without one, Qt returns
// the event's text as it is.
QString EventText(const KeptConfiguration& kept) {
    if (!kept.readable) return kept.copyOf.empty() ? Text("unreadable") : Text("unreadable conflicted copy");
    if (!kept.copyOf.empty()) return Text("conflicted copy");
    if (kept.event.empty()) return Text("configuration file");
    return QCoreApplication::translate("HistoryEvents", kept.event.c_str());
}

// The hooks are stored before BuildLayout, which asks them about the practice detector, and the
// widgets must exist before Reload fills them. The box is not visible yet during this first
// Reload, so a progress box goes over the parent.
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
    // The signal also comes when code changes the entries or the choice, so whatever refills this
    // box blocks its signals first.
    connect(portFilter_, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    practiceShown_ = new QCheckBox(QCoreApplication::translate("Practice", "Prac&tice detector"), this);
    practiceShown_->setToolTip(
        QCoreApplication::translate("Practice", "Also list the records of the practice detector built into Loopset."));
    // Set before the signal is connected: otherwise the starting state would be written back as if
    // the user had chosen it, and FillList would run before the list exists.
    practiceShown_->setChecked(WindowHistory::PracticeShown(hooks_.onPracticeDetector));
    connect(practiceShown_, &QCheckBox::toggled, this, [this](bool shown) {
        WindowHistory::SetPracticeShown(hooks_.onPracticeDetector, shown);
        // The ports offered depend on this check box, so they are refilled before FillList reads
        // the port chosen. A practice port that is no longer offered falls back to all ports.
        FillPortFilter();
        FillList();
    });
    detectorFilter_ = new QComboBox(this);
    detectorFilter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    detectorFilter_->setMaximumWidth(260);
    auto* detectorLabel = new QLabel(Text("&Detector:"), this);
    detectorLabel->setBuddy(detectorFilter_);
    connect(detectorFilter_, &QComboBox::currentIndexChanged, this, [this] { FillList(); });

    listed_ = new HistoryListModel(this);
    list_ = new QTreeView(this);
    list_->setModel(listed_);
    list_->setRootIsDecorated(false);
    // Lets the view take one row's height for every row instead of measuring each, which matters
    // with very many records.
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setAccessibleName(Text("Kept configurations"));
    // Connected after setModel, because setting a model gives the view a new selection model; a
    // connection made earlier would stay with the old one.
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { ShowDifferences(); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { OpenSelected(); });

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
    auto* detectorsButton = new QPushButton(Text("D&etectors..."), this);
    detectorsButton->setToolTip(Text("One row per detector: its last visit, whether a visit is due, and how far it is "
                                     "from the office's standard."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Qt's own words for its standard buttons are not part of the edition's texts.
    buttons->button(QDialogButtonBox::Close)->setText(Text("&Close"));
    buttons->addButton(openButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(saveAsButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(reportButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(folderButton, QDialogButtonBox::ActionRole);
    buttons->addButton(changeButton, QDialogButtonBox::ActionRole);
    buttons->addButton(detectorsButton, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(openButton_, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(saveAsButton_, &QPushButton::clicked, this, [this] { SaveSelectedAs(); });
    connect(reportButton_, &QPushButton::clicked, this, [this] { ReportSelected(); });
    connect(folderButton, &QPushButton::clicked, this, [this] { OpenFolder(); });
    connect(changeButton, &QPushButton::clicked, this, [this] { ChangeFolder(); });
    connect(detectorsButton, &QPushButton::clicked, this, [this] { ShowDetectors(); });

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
    // The path is copied, since the record `selected` points to is gone once kept_ is read again.
    const std::string selectedPath = selected ? selected->path : std::string();
    // The list's rows point into kept_, which the reading replaces (and a progress box draws the
    // list while it reads).
    listed_->Show({});
    const QString folder = hooks_.folder();
    folderLabel_->setText(Text("Folder: %1").arg(QDir::toNativeSeparators(folder)));
    std::string error;
    bool stopped = false;
    // A progress box needs a visible owner: this box when it is open, its parent while it is still
    // being constructed.
    if (!ReadWindowHistory(isVisible() ? this : parentWidget(), folder, kept_, error, stopped, readAgain_)) {
        // A reading that failed or was stopped may have left some records behind; they are dropped
        // so that a partial list is not taken for the whole history.
        kept_.clear();
        if (stopped) {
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
    // Both filters come before the list, as FillList goes by what they have chosen. FillList then
    // selects the first row, and the loop below moves the selection back to the former record if
    // it is still listed; otherwise the first row stays.
    FillPortFilter();
    FillDetectorFilter();
    FillList();
    const std::vector<const KeptConfiguration*>& shown = Shown();
    for (std::size_t row = 0; row < shown.size(); ++row)
        if (!selectedPath.empty() && shown[row]->path == selectedPath)
            list_->setCurrentIndex(listed_->index(static_cast<int>(row), 0));
}

void HistoryDialog::FillPortFilter() {
    const QString wanted = portFilter_->currentData().toString();
    const bool practice = practiceShown_->isChecked();
    const std::vector<std::string_view> ports = DistinctTexts(kept_, [practice](const KeptConfiguration& kept) {
        // An empty view means that the record offers no port, and DistinctTexts leaves it out: so
        // do unreadable records, and practice records while they are hidden.
        return kept.readable && (!kept.practice || practice) ? std::string_view(kept.port) : std::string_view();
    });
    // Clearing and adding entries change the current index, and each change would run FillList on
    // a half-filled box; the caller fills the list once, afterwards.
    const QSignalBlocker quiet(portFilter_);
    portFilter_->clear();
    portFilter_->addItem(Text("All ports"), QString());
    for (const std::string_view port : ports) portFilter_->addItem(PortText(std::string(port)), FromUtf8(std::string(port)));
    // findData gives -1 for a port that is no longer offered, and max turns that into 0, "All
    // ports".
    portFilter_->setCurrentIndex(std::max(0, portFilter_->findData(wanted)));
}

void HistoryDialog::FillDetectorFilter() {
    const QString wanted = detectorFilter_->currentData().toString();
    // The unnamed detector's entry has the same empty data as "All detectors", so only the key in
    // DetectorKeyRole tells the two apart.
    const bool unnamedWanted = !detectorFilter_->currentData(DetectorKeyRole).toString().isEmpty();
    const std::vector<std::string_view> names = DistinctTexts(kept_, [](const KeptConfiguration& kept) {
        return kept.readable ? std::string_view(kept.detectorName) : std::string_view();
    });
    const QSignalBlocker quiet(detectorFilter_);
    detectorFilter_->clear();
    detectorFilter_->addItem(Text("All detectors"), QString());
    for (const std::string_view name : names) {
        const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        detectorFilter_->addItem(text, text);
    }
    // Added after all the names, so it is the last entry; the choice below and ShowRecordsOf both
    // find it there by count() - 1. With "All detectors" and three names before it, that is index
    // 4 of 5 entries.
    if (!unnamedShown_.key.empty()) {
        // In italics, as the list shows a record without a name.
        detectorFilter_->addItem(FromUtf8(unnamedShown_.detector), QString());
        const int unnamed = detectorFilter_->count() - 1;
        detectorFilter_->setItemData(unnamed, FromUtf8(unnamedShown_.key), DetectorKeyRole);
        QFont italic = detectorFilter_->font();
        italic.setItalic(true);
        detectorFilter_->setItemData(unnamed, italic, Qt::FontRole);
    }
    // An unnamed detector chosen before stays chosen while its entry is still offered. Otherwise
    // the former name is looked for, and one no longer found gives "All detectors".
    detectorFilter_->setCurrentIndex(unnamedWanted && !unnamedShown_.key.empty() ? detectorFilter_->count() - 1
                                                                                  : std::max(0, detectorFilter_->findData(wanted)));
}

void HistoryDialog::FillList() {
    // An empty text here or in the two below means that this filter lets every record pass. The
    // unnamed detector's entry has an empty name and a key, so it filters by the key alone.
    const std::string port = portFilter_->currentData().toString().toStdString();
    const std::string detector = detectorFilter_->currentData().toString().toStdString();
    const std::string unnamedKey = detectorFilter_->currentData(DetectorKeyRole).toString().toStdString();
    std::vector<const KeptConfiguration*> shown;
    shown.reserve(kept_.size());
    for (const KeptConfiguration& kept : kept_) {
        if (!port.empty() && kept.port != port) continue;
        if (kept.practice && !practiceShown_->isChecked()) continue;
        if (!detector.empty() && kept.detectorName != detector) continue;
        if (!unnamedKey.empty() && DetectorKey(IdentityOf(kept)) != unnamedKey) continue;
        // The address is of the element in kept_, which must not grow or be replaced while the
        // list shows it.
        shown.push_back(&kept);
    }
    listed_->Show(std::move(shown));
    for (int column = 0; column < listed_->columnCount(); ++column) list_->resizeColumnToContents(column);
    if (!Shown().empty()) list_->setCurrentIndex(listed_->index(0, 0));
    // Setting the current row runs this through the signal, but a list left empty has no current
    // row and a model reset sends no such signal; the call clears the old differences and says why
    // nothing is listed.
    ShowDifferences();
}

const std::vector<const KeptConfiguration*>& HistoryDialog::Shown() const { return listed_->Rows(); }

// Why the list is empty: nothing kept, only practice records while they are left out, or
// records of none of the port and detector chosen.
QString HistoryDialog::EmptyListText() const {
    const auto practice = [](const KeptConfiguration& kept) { return kept.practice; };
    if (kept_.empty()) return Text("Nothing is kept yet: every Load and Program adds to the history.");
    // The test for an empty history has to come first: all_of is true of no records at all, and
    // would claim that practice records are kept.
    if (!practiceShown_->isChecked() && std::all_of(kept_.begin(), kept_.end(), practice))
        return QCoreApplication::translate("Practice", "Only the practice detector's records are kept: check "
                                                       "Practice detector to list them.");
    return Text("No kept configuration is of the port and detector chosen.");
}

// The pointer leads into kept_ and is good only until the next Reload; null when no row is current
// or the row lies outside the list.
const KeptConfiguration* HistoryDialog::Selected() const {
    const int row = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
    const std::vector<const KeptConfiguration*>& shown = Shown();
    return row >= 0 && static_cast<std::size_t>(row) < shown.size() ? shown[static_cast<std::size_t>(row)] : nullptr;
}

void HistoryDialog::ShowDifferences() {
    const KeptConfiguration* kept = Selected();
    differences_->clear();
    // An unreadable record can be selected, to see its reason, but has nothing to open, copy or
    // report; with no record all three buttons are off as well.
    openButton_->setEnabled(kept && kept->readable);
    saveAsButton_->setEnabled(kept && kept->readable);
    reportButton_->setEnabled(kept && kept->readable);
    if (!kept) {
        differencesLabel_->setText(Shown().empty() ? EmptyListText() : QString());
        return;
    }
    if (!kept->readable) {
        differencesLabel_->setText(Text("This file cannot be read: %1").arg(FromUtf8(kept->problem)));
        return;
    }
    // The kept image goes first and the window's second, in the order of the "Kept" and "In the
    // window" columns. The window's levels are asked for at this moment, so the comparison is as
    // old as the last call.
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
    // True means that `fresh` holds the file's present content. On false the caller must stop:
    // either there was nothing to read, or the user has been told and the list has been reloaded.
    const KeptConfiguration* kept = Selected();
    if (!kept || !kept->readable) return false;
    std::string error;
    if (!ReadKeptFile(kept->path, fresh, error)) {
        SayUnreadableAndReload(error);
        return false;
    }
    // Changed content is not a failure: the caller goes on with `fresh`, and the list is read
    // again later by ReloadIfStale.
    if (fresh.fingerprint != kept->fingerprint) {
        // Changed at the size and time it had: read from the file from now on.
        staleList_ = true;
        readAgain_.insert(fresh.fileName);
    }
    return true;
}

// The Reload at the end replaces kept_, so a pointer got from Selected() before this call must not
// be used after it.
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
    // When the window kept its own levels nothing has changed there, so the list is read again
    // only if ReadSelected found the file changed.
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
    // An empty path means the user cancelled, and ends without a message.
    if (path.isEmpty() || !MayWrite(this, path, folders, Text("The copy could not be saved."))) return;
    std::string text, error;
    // The copy is the kept file itself, its comments on where it came from included.
    if (ReadWholeFile(kept->path, LargestConfigurationFile, text, error) && WriteConfigurationFile(path.toStdString(), text, error)) return;
    // Reached when the reading or the writing failed. A failed read stops before the writing, so
    // one `error` serves both steps.
    QMessageBox box(QMessageBox::Critical, Text("History"), Text("The copy could not be saved."), QMessageBox::Ok, this);
    box.setInformativeText(FromUtf8(error));
    box.exec();
}

void HistoryDialog::ReportSelected() {
    KeptConfiguration fresh;
    // Checks that the file can still be read and notes a change in it; the report below is made
    // from the file again, and takes only the path from `fresh`.
    if (!ReadSelected(fresh)) return;
    // The same report as loopset-cli report of the file: its own content, and the record before
    // it of the same detector in its folder.
    ConfigurationReport report;
    std::string error;
    // Gone or changed since it was read a moment ago, it is said as it would have been then.
    if (!ReportOfFile(fresh.path, report, error, hooks_.folder().toStdString())) return SayUnreadableAndReload(error);
    // Adds to the finished report, so it stands between making the report and saving it.
    CompareWithStandard(report, hooks_.folder());
    SaveReport(this, report, hooks_.reportMaker);
    ReloadIfStale();
}

void HistoryDialog::ReloadIfStale() {
    if (!staleList_) return;
    // Cleared before the reading, so that one change found leads to one reload.
    staleList_ = false;
    Reload();
}

void HistoryDialog::OpenFolder() {
    const QString folder = hooks_.folder();
    // The folder may not exist before anything is kept; mkpath also succeeds when it is already
    // there.
    QDir().mkpath(folder);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void HistoryDialog::ChangeFolder() {
    const QString folder = QFileDialog::getExistingDirectory(this, Text("History folder"), hooks_.folder());
    if (folder.isEmpty()) return;
    // Must come before Reload, which takes the folder from hooks_.folder() and not from this
    // choice. A cancelled choice, an empty path, has already returned.
    hooks_.chooseFolder(folder);
    Reload();
}

void HistoryDialog::ShowRecordsOf(const DetectorRow& detector) {
    // Both filters change here, the detector filter more than once; with their signals blocked the
    // list is filled a single time, at the end.
    const QSignalBlocker quietDetectors(detectorFilter_), quietPorts(portFilter_);
    portFilter_->setCurrentIndex(0);  // all ports: a detector may have been on several
    // An unnamed detector is remembered so that later refills keep its entry; a named one empties
    // this, and the entry of an earlier unnamed detector disappears.
    unnamedShown_ = detector.named ? DetectorRow() : detector;
    FillDetectorFilter();
    // A name with no entry falls back to "All detectors". For an unnamed detector the last entry
    // is its own, provided its key is not empty, as FillDetectorFilter adds the entry only then.
    detectorFilter_->setCurrentIndex(detector.named ? std::max(0, detectorFilter_->findData(FromUtf8(detector.detector)))
                                                    : detectorFilter_->count() - 1);
    FillList();
}

void HistoryDialog::ShowDetectors() {
    DetectorsDialogHooks hooks;
    hooks.folder = hooks_.folder;
    hooks.reportMaker = hooks_.reportMaker;
    // A detector's records are listed here, in the box the Detectors box was opened from.
    hooks.showRecords = [this](const DetectorRow& row, QWidget*) {
        ShowRecordsOf(row);
        return true;
    };
    // exec returns when the Detectors box is closed, so `this`, held by the callback, is there for
    // as long as the callback can run.
    DetectorsDialog detectors(std::move(hooks), this);
    detectors.exec();
}
