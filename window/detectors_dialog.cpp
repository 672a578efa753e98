/*
 * Shows one row per detector from the history folder, with the visits due and the differences from
 * the office's standard, and saves that list as a PDF. Reload reads the history into kept_ and the
 * standard into standard_; FillList computes the rows from these two and the interval, and hands
 * them to the model that the tree view draws from. A changed interval or standard therefore only
 * needs FillList again, not another reading of the history. While unread_ holds a reason, the list
 * is empty, the summary says why and nothing can be printed.
 */
#include "detectors_dialog.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "configuration_files.h"
#include "history_dialog.h"
#include "look.h"
#include "report_saving.h"
#include "window_settings.h"

namespace {

QString Text(const char* source) { return QCoreApplication::translate("DetectorsDialog", source); }

QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

// A column of free text is at most this wide, the detector's name (what a row is known by) wider;
// the whole text is in the cell's tool tip.
constexpr int WidestTextColumn = 240;
constexpr int WidestDetectorColumn = 380;

}  // namespace

// The rows the list shows and their columns, their texts made as rows are drawn: no item per row.
class DetectorListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Rows and columns are replaced together inside one model reset, because a new standard can
    // change the set of columns as well as the rows. The view drops its current row at a reset, so
    // FillList sets it again.
    void Show(std::vector<DetectorRow> rows, std::vector<DetectorColumn> columns) {
        beginResetModel();
        rows_ = std::move(rows);
        columns_ = std::move(columns);
        endResetModel();
    }
    const std::vector<DetectorRow>& Rows() const { return rows_; }
    // Does not check `column`: callers keep it from 0 to below columnCount().
    DetectorColumn ColumnAt(int column) const { return columns_[static_cast<std::size_t>(column)]; }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: Qt asks for the children of a cell with a valid parent, and there are
        // none.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
        return DetectorColumnTitle(ColumnAt(section));
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // Checked first because the row and column are used below as vector positions without a
        // check.
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const DetectorRow& row = rows_[static_cast<std::size_t>(index.row())];
        const DetectorColumn column = ColumnAt(index.column());
        switch (role) {
            case Qt::DisplayRole: return DetectorCellText(row, column);
            // The whole text, which a narrow column cuts; the last visit with its zone.
            case Qt::ToolTipRole: return column == DetectorColumn::LastVisit ? FromUtf8(row.lastVisit) : DetectorCellText(row, column);
            case Qt::FontRole:
                // An empty answer leaves the view's own font; only rows that need attention get
                // the bold one.
                if (!NeedsAttention(row)) return {};
                {
                    QFont marked;
                    marked.setBold(true);
                    return marked;
                }
        }
        return {};
    }

private:
    std::vector<DetectorRow> rows_;
    std::vector<DetectorColumn> columns_;
};

// The order matters: Reload fills widgets that BuildLayout makes, and WidenToColumns measures
// columns that have their width only once the list is filled. `hooks.folder` must be set, since
// Reload calls it at once; `hooks.showRecords` may be empty.
DetectorsDialog::DetectorsDialog(DetectorsDialogHooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks)) {
    setWindowTitle(Text("Detectors"));
    BuildLayout();
    Reload();
    WidenToColumns();
    list_->setFocus();
}

// Wide enough for every column, as far as the screen allows.
void DetectorsDialog::WidenToColumns() {
    int columns = 0;
    for (int column = 0; column < listed_->columnCount(); ++column) columns += list_->columnWidth(column);
    const QMargins margins = layout()->contentsMargins();
    // The vertical scroll bar is counted even when it is not shown, so that it doesn't cover part
    // of the last column once the rows need it.
    const int around = margins.left() + margins.right() + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    // At most nine tenths of the screen's free width: on 1280 that is 1152, so columns needing
    // 1200 get 1152 and the list scrolls sideways. Without a screen the present width is the
    // limit, and the box stays as it is.
    const int most = display ? display->availableGeometry().width() * 9 / 10 : width();
    if (columns + around > width()) resize(std::min(columns + around, most), height());
}

void DetectorsDialog::BuildLayout() {
    folderLabel_ = new QLabel(this);
    folderLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    interval_ = new QSpinBox(this);
    // The range comes before the value, which a spin box forces into its range. Both come before
    // the connection below, whose handler calls FillList and needs the list that is made further
    // down.
    interval_->setRange(1, MostMonthsBetweenVisits);
    interval_->setValue(MonthsBetweenVisits());
    interval_->setAccessibleName(Text("Months between visits"));
    auto* intervalLabel = new QLabel(Text("A visit is &due after"), this);
    intervalLabel->setBuddy(interval_);
    auto* monthsLabel = new QLabel(Text("months (the field's guidance: every 6 to 12 months)"), this);
    // Each change is remembered at once, and the rows are computed again from the records already
    // read.
    connect(interval_, &QSpinBox::valueChanged, this, [this](int months) {
        SetMonthsBetweenVisits(months);
        FillList();
    });

    standardLabel_ = new QLabel(this);
    standardLabel_->setWordWrap(true);
    standardLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chooseStandard_ = new QPushButton(Text("Choose &standard..."), this);
    foldersStandard_ = new QPushButton(Text("Use the &folder's standard"), this);
    foldersStandard_->setToolTip(Text("The file standard.loopset in the history folder, when there is one."));
    connect(chooseStandard_, &QPushButton::clicked, this, [this] { ChooseStandardFile(); });
    connect(foldersStandard_, &QPushButton::clicked, this, [this] { UseFoldersStandard(); });

    summaryLabel_ = new QLabel(this);
    summaryLabel_->setWordWrap(true);
    listed_ = new DetectorListModel(this);
    list_ = new QTreeView(this);
    // The view shows the model directly, so an index's row is also the position in Rows().
    // ShowRecords relies on this; a sorting proxy in between would need its indexes mapped back.
    list_->setModel(listed_);
    list_->setRootIsDecorated(false);
    // Lets the view take one row's height for all instead of measuring each, which counts in a
    // long list.
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setAccessibleName(Text("Detectors"));
    // A double click, or Enter on the current row.
    connect(list_, &QTreeView::activated, this, [this](const QModelIndex& row) { ShowRecords(row); });
    auto* hint = new QLabel(Text("Bold: a visit is due, the last configuration differs from the office's standard, or what the detector holds is unknown. "
                                 "Double-click a detector to list its records."),
                            this);
    hint->setWordWrap(true);

    printButton_ = new QPushButton(Text("&Print list..."), this);
    printButton_->setToolTip(Text("Save the list as a PDF to print (Ctrl+P)."));
    // The shortcut is an action of the dialog itself, so Ctrl+P works wherever the focus is in the
    // box. It does not follow the button's enabled state, which is why PrintList checks unread_
    // itself.
    auto* print = new QAction(this);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(print);
    connect(print, &QAction::triggered, this, [this] { PrintList(); });
    connect(printButton_, &QPushButton::clicked, this, [this] { PrintList(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(Text("&Close"));
    buttons->addButton(printButton_, QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(intervalLabel);
    intervalRow->addWidget(interval_);
    intervalRow->addWidget(monthsLabel);
    intervalRow->addStretch(1);
    auto* standardRow = new QHBoxLayout;
    standardRow->addWidget(standardLabel_, 1);
    standardRow->addWidget(chooseStandard_);
    standardRow->addWidget(foldersStandard_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel_);
    layout->addLayout(intervalRow);
    layout->addLayout(standardRow);
    layout->addWidget(summaryLabel_);
    layout->addWidget(list_, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    // Enter belongs to the list (a detector's records): no button is pressed with it as well.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);
    resize(960, 520);
}

// Also called by the constructor, before the box is visible; the parent then stands in as the
// window for the reading.
void DetectorsDialog::Reload() {
    const QString folder = hooks_.folder();
    folderLabel_->setText(Text("Folder: %1").arg(QDir::toNativeSeparators(folder)));
    std::string error;
    unread_.clear();
    bool stopped = false;
    if (!ReadWindowHistory(isVisible() ? this : parentWidget(), folder, kept_, error, stopped)) {
        // Part of a history would give wrong last visits and counts, so after a stop or a failure
        // no rows are shown at all.
        kept_.clear();
        // What was read is remembered: the next opening goes on from there.
        unread_ = stopped ? Text("The reading was stopped. What was read is remembered: open Detectors again to read the rest.")
                          : Text("The history cannot be read: %1").arg(FromUtf8(error));
    }
    // Before FillList, which compares the detectors with the standard_ set here.
    ShowStandard();
    FillList();
}

void DetectorsDialog::ShowStandard() {
    standard_ = StandardInUse(hooks_.folder());
    // Going back to the folder's standard makes sense only while another file is chosen.
    foldersStandard_->setEnabled(standard_.chosen);
    if (!standard_.problem.isEmpty())
        standardLabel_->setText(Text("Office's standard: %1 cannot be read, so no detector is compared with it (%2).")
                                    .arg(standard_.file, standard_.problem));
    else if (!standard_.image)
        standardLabel_->setText(Text("Office's standard: none set. Copy the office's configuration into the history "
                                     "folder as standard.loopset with the file manager (Loopset itself never writes "
                                     "there), or choose a file."));
    else if (standard_.chosen)
        standardLabel_->setText(Text("Office's standard: %1 (chosen here)").arg(standard_.file));
    else
        standardLabel_->setText(Text("Office's standard: %1 (the history folder's)").arg(standard_.file));
}

// Computes everything the list shows from kept_, standard_ and the interval, without reading
// files. The comparison with the standard takes part only when standard_ has an image, which also
// decides the columns.
void DetectorsDialog::FillList() {
    OverviewOptions options;
    options.monthsBetweenVisits = interval_->value();
    options.standardImage = standard_.image;
    listed_->Show(DetectorOverview(kept_, options), DetectorColumns(standard_.image.has_value()));
    const std::vector<DetectorRow>& rows = Rows();
    std::size_t due = 0, differing = 0;
    for (const DetectorRow& row : rows) {
        due += row.due ? 1 : 0;
        // A row without a comparison, or with 0 differences, is not counted. A detector that is
        // both due and differing counts in both sums, so they can add up to more than the number
        // of rows.
        differing += row.differsFromStandard && *row.differsFromStandard > 0 ? 1 : 0;
    }
    for (int column = 0; column < listed_->columnCount(); ++column) {
        list_->resizeColumnToContents(column);
        const int widest = listed_->ColumnAt(column) == DetectorColumn::Detector ? WidestDetectorColumn : WidestTextColumn;
        // Fits the column to its contents, then caps it: a text column that needs 500 gets 240,
        // the detector's name 380, and one that needs 100 keeps 100.
        list_->setColumnWidth(column, std::min(list_->columnWidth(column), widest));
    }
    // Makes the first row current, so that Enter and the arrow keys work right after each filling.
    if (!rows.empty()) list_->setCurrentIndex(listed_->index(0, 0));
    // An empty list that was read can still be printed; only one that was not read can't.
    printButton_->setEnabled(unread_.isEmpty());
    if (!unread_.isEmpty())
        summaryLabel_->setText(unread_);
    else if (rows.empty())
        summaryLabel_->setText(Text("No detector has records in this folder yet: every Load and Program adds to the history."));
    else if (standard_.image)
        summaryLabel_->setText(Text("Detectors: %1 · a visit due: %2 · differing from the standard: %3")
                                   .arg(rows.size())
                                   .arg(due)
                                   .arg(differing));
    else
        summaryLabel_->setText(Text("Detectors: %1 · a visit due: %2").arg(rows.size()).arg(due));
}

void DetectorsDialog::ChooseStandardFile() {
    const QString path = AskOpenConfigurationPath(this, Text("Office's standard"));
    if (path.isEmpty()) return;
    // Only a configuration can be the standard; a file that is none changes nothing.
    std::optional<std::string> image;
    std::string error;
    // The image read here only proves that the file can serve. ShowStandard reads the standard in
    // use again after the choice is stored.
    if (!ReadOfficeStandard({}, path.toStdString(), image, error)) {
        QMessageBox box(QMessageBox::Warning, Text("Detectors"), Text("This file cannot be the office's standard."),
                        QMessageBox::Ok, this);
        box.setInformativeText(FromUtf8(error) + QStringLiteral("\n\n") +
                               Text("Choose a configuration saved from Loopset (Ctrl+S in the main window)."));
        WidenInformativeText(box);
        box.exec();
        return;
    }
    RememberFolderOf(path);
    // Stored as an absolute path, so that it means the same file whatever the working directory is
    // later.
    ChooseStandard(QFileInfo(path).absoluteFilePath());
    ShowStandard();
    FillList();
}

void DetectorsDialog::UseFoldersStandard() {
    ChooseStandard({});
    ShowStandard();
    FillList();
}

// Does nothing without a valid row or a hook to show the records. When the hook returns true, the
// box closes as accepted. The hook gets a reference into the model's rows, which holds only until
// the list is filled again.
void DetectorsDialog::ShowRecords(const QModelIndex& row) {
    if (!row.isValid() || static_cast<std::size_t>(row.row()) >= Rows().size() || !hooks_.showRecords) return;
    if (hooks_.showRecords(Rows()[static_cast<std::size_t>(row.row())], this)) accept();
}

const std::vector<DetectorRow>& DetectorsDialog::Rows() const { return listed_->Rows(); }

// Takes the rows in the order shown, with the interval and the folder as they are now. The
// standard's file is named only when its image was read, so the printed list doesn't claim a
// comparison that was not made.
DetectorsListing DetectorsDialog::Listing() const {
    DetectorsListing listing;
    listing.rows = Rows();
    listing.folder = hooks_.folder().toStdString();
    listing.monthsBetweenVisits = interval_->value();
    if (standard_.image) listing.standardFile = standard_.file.toStdString();
    listing.made = QDateTime::currentDateTime();
    return listing;
}

bool DetectorsDialog::PrintList() {
    if (!unread_.isEmpty()) return false;
    // One listing serves both the file's name and the PDF, so the two carry the same time. The
    // lambda refers to this local, so it must not be called after PrintList returns.
    const DetectorsListing listing = Listing();
    return SavePdf(this, DetectorsPdfFileName(listing.made), [&] { return DetectorsPdf(listing, hooks_.reportMaker); },
                   Text("The list could not be saved."));
}
