// The History box (Ctrl+H): every configuration kept from the detectors, newest first, with
// the entries in which the selected one differs from the window's levels; its Detectors... button
// shows the office's view of them, and a detector picked there lists that detector's records.
#pragma once

#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "configuration_history.h"
#include "detector_overview.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeView;
class QTreeWidget;
class HistoryListModel;

// What the box needs from the window.
struct HistoryDialogHooks {
    std::function<std::string()> windowImage;                  // the levels as they stand now
    // Into the lists, as Ctrl+O does, from the kept file at `path` (`practice`: a record of the
    // practice detector); false when the window kept its own.
    std::function<bool(const std::string& image, const std::string& path, bool practice)> openImage;
    std::function<QString()> folder;                           // the folder in use
    std::function<void(const QString& folder)> chooseFolder;   // remembers another folder
    std::function<void(const std::string& fileName)> openedFrom;  // after openImage: the kept file's name
    QString reportMaker;                                       // the program that makes reports
    bool onPracticeDetector = false;                           // the window is connected to it
};

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    HistoryDialog(HistoryDialogHooks hooks, QWidget* parent);

    // Reads the folder again and fills the list; the port filter stays when it still applies.
    void Reload();
    // The kept configurations the list shows, in its order (tests look at it).
    const std::vector<const KeptConfiguration*>& Shown() const;
    QTreeView* List() const { return list_; }
    QTreeWidget* Differences() const { return differences_; }
    QComboBox* PortFilter() const { return portFilter_; }
    // Unchecked, the practice detector's records are left out. It starts as it was left the last
    // time the window was, or was not, on the practice detector (checked, when never left).
    QCheckBox* PracticeShown() const { return practiceShown_; }
    QComboBox* DetectorFilter() const { return detectorFilter_; }
    // Lists the records of one detector of the Detectors box: a named one's by its name; an
    // unnamed one's by its line, as the Detectors box groups them, under its own entry of the
    // detector filter.
    void ShowRecordsOf(const DetectorRow& detector);
    enum Column { WhenColumn, EventColumn, DetectorColumn, PortColumn, LeadColumn, ChangesColumn };

private:
    void BuildLayout();
    void FillPortFilter();
    void FillDetectorFilter();
    void FillList();
    void ShowDifferences();
    QString EmptyListText() const;
    const KeptConfiguration* Selected() const;
    bool ReadSelected(KeptConfiguration& fresh);
    // The selected record could not be read now (`error`): says so, then reads the list again.
    void SayUnreadableAndReload(const std::string& error);
    void ReloadIfStale();
    void OpenSelected();
    void SaveSelectedAs();
    void ReportSelected();
    void OpenFolder();
    void ChangeFolder();
    void ShowDetectors();

    HistoryDialogHooks hooks_;
    std::vector<KeptConfiguration> kept_;
    QLabel* folderLabel_ = nullptr;
    QComboBox* portFilter_ = nullptr;
    QCheckBox* practiceShown_ = nullptr;
    QComboBox* detectorFilter_ = nullptr;
    HistoryListModel* listed_ = nullptr;  // rows of kept_: emptied before kept_ changes
    QTreeView* list_ = nullptr;
    QLabel* differencesLabel_ = nullptr;
    QTreeWidget* differences_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    bool staleList_ = false;  // a file read since differs from what the list shows
    std::set<std::string> readAgain_;  // such files: never taken from the cache again
    DetectorRow unnamedShown_;  // the unnamed detector the filter offers (ShowRecordsOf); no key: none
};

// Reads the history folder `folder` into `kept` as the History box lists it (through the user's
// cache; `readAgain`: files never taken from it), the first reading of a large folder showing how
// far it is in a box over `owner`, which can stop it; false with the reason when the folder cannot
// be read, or with `stopped` when the user stopped the reading (what was read is remembered).
bool ReadWindowHistory(QWidget* owner, const QString& folder, std::vector<KeptConfiguration>& kept, std::string& error,
                       bool& stopped, const std::set<std::string>& readAgain = {});

// An event's words ("programmed, verified") in the edition's words.
QString EventText(const KeptConfiguration& kept);
