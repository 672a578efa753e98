// The History box (Ctrl+H): every configuration kept from the detectors, newest first, with
// the entries in which the selected one differs from the window's levels.
#pragma once

#include <QDialog>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "configuration_history.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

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
    const std::vector<const KeptConfiguration*>& Shown() const { return shown_; }
    QTreeWidget* List() const { return list_; }
    QTreeWidget* Differences() const { return differences_; }
    QComboBox* PortFilter() const { return portFilter_; }
    // Unchecked, the practice detector's records are left out. It starts as it was left the last
    // time the window was, or was not, on the practice detector (checked, when never left).
    QCheckBox* PracticeShown() const { return practiceShown_; }
    QComboBox* DetectorFilter() const { return detectorFilter_; }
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

    HistoryDialogHooks hooks_;
    std::vector<KeptConfiguration> kept_;
    std::vector<const KeptConfiguration*> shown_;
    QLabel* folderLabel_ = nullptr;
    QComboBox* portFilter_ = nullptr;
    QCheckBox* practiceShown_ = nullptr;
    QComboBox* detectorFilter_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLabel* differencesLabel_ = nullptr;
    QTreeWidget* differences_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* saveAsButton_ = nullptr;
    QPushButton* reportButton_ = nullptr;
    bool staleList_ = false;  // a file read since differs from what the list shows
    std::set<std::string> readAgain_;  // such files: never taken from the cache again
};

// An event's words ("programmed, verified") in the edition's words.
QString EventText(const KeptConfiguration& kept);
