// The Detectors box: the office's view of its detectors, one row each (detector_overview.h), the
// detectors whose visit is due or whose last configuration differs from the office's standard
// first, in bold. The months between visits and the standard are shown and can be changed (both
// remembered); a double click shows a detector's records, Ctrl+P saves the list as a PDF.
#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "configuration_history.h"
#include "detector_overview.h"
#include "detectors_report.h"
#include "office_standard.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeView;
class DetectorListModel;

// What the box needs from whoever opens it.
struct DetectorsDialogHooks {
    std::function<QString()> folder;  // the history folder in use
    // Shows the records of the detector of a row in a History box (over `detectorsBox`, when it
    // opens one); true when this box is done with and closes (it was opened from that History box).
    std::function<bool(const DetectorRow& row, QWidget* detectorsBox)> showRecords;
    QString reportMaker;              // the program that makes the printed list
};

class DetectorsDialog : public QDialog {
    Q_OBJECT
public:
    DetectorsDialog(DetectorsDialogHooks hooks, QWidget* parent);

    // Reads the folder and the standard again and fills the list.
    void Reload();
    // The rows the list shows, in its order (tests look at them).
    const std::vector<DetectorRow>& Rows() const;
    QTreeView* List() const { return list_; }
    QSpinBox* Interval() const { return interval_; }
    QLabel* StandardLabel() const { return standardLabel_; }
    QPushButton* ChooseStandardButton() const { return chooseStandard_; }
    QPushButton* FoldersStandardButton() const { return foldersStandard_; }
    QPushButton* PrintButton() const { return printButton_; }
    // Ctrl+P: asks where, and saves the list as a PDF; false when cancelled or not saved.
    bool PrintList();
    // The list as it is printed, made now.
    DetectorsListing Listing() const;

private:
    void BuildLayout();
    void WidenToColumns();
    void FillList();
    void ShowStandard();
    void ChooseStandardFile();
    void UseFoldersStandard();
    void ShowRecords(const QModelIndex& row);

    DetectorsDialogHooks hooks_;
    std::vector<KeptConfiguration> kept_;
    QString unread_;  // why the folder was not read, in the box's words; empty when it was
    OfficeStandard standard_;
    QLabel* folderLabel_ = nullptr;
    QSpinBox* interval_ = nullptr;
    QLabel* standardLabel_ = nullptr;
    QPushButton* chooseStandard_ = nullptr;
    QPushButton* foldersStandard_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    DetectorListModel* listed_ = nullptr;
    QTreeView* list_ = nullptr;
    QPushButton* printButton_ = nullptr;
};
