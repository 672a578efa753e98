// The window's side of the history: what passes on its port is kept, a failure to keep it is
// said once, and the folder and the read-back setting are remembered.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "careful_programming.h"
#include "detector_naming.h"

class QWidget;

// The history folder in use: LOOPSET_HISTORY_DIR, else the one chosen in the window, else the
// default; and every folder whose files are records (that one, the user's own, the practice one).
QString WindowHistoryFolder();
std::vector<std::string> WindowHistoryFolders();

class WindowHistory : public ExchangeRecorder {
public:
    // `program`: how the kept files name this program ("Config 1.0, English edition").
    WindowHistory(QWidget* window, std::string program);

    // The port the next records are of, as the window opened it.
    void SetPort(const std::string& portName);
    // Keeps a record of the exchange on the port; the first failure of a run shows a box (the
    // exchange goes on), later ones only count. False when the record was not kept.
    bool Record(const HistoryRecord& record) override;
    // Keeps the record as of `portName` (empty: of no port, and no practice), showing nothing;
    // false with the history's reason when it could not be kept.
    bool Keep(const HistoryRecord& record, const std::string& portName, std::string& error);

    // The visit's names, in every record kept meanwhile.
    void SetVisit(const VisitNaming& naming) { visit_ = naming; }
    const VisitNaming& Visit() const { return visit_; }
    // The file the window's levels were opened from ("Junction 12.loopset"; empty for a
    // detector's), in the records of what is programmed from them.
    void SetSourceFile(const std::string& fileName) { sourceFile_ = fileName; }
    const std::string& SourceFile() const { return sourceFile_; }
    const std::string& Port() const { return port_; }
    const std::string& Device() const { return device_; }
    const std::string& Program() const { return program_; }

    // The folder in use: LOOPSET_HISTORY_DIR, else the one chosen in the window, else the default.
    QString Folder() const;
    // Every folder whose files are records: the window never writes into them.
    std::vector<std::string> Folders() const { return WindowHistoryFolders(); }
    void ChooseFolder(const QString& folder);

    static bool ReadBackWanted();
    static void SetReadBackWanted(bool wanted);
    // Whether the History box lists the practice detector's records, as it was last left while
    // the window was (`onPractice`), or was not, connected to the practice detector: by default
    // on the practice detector only.
    static bool PracticeShown(bool onPractice);
    static void SetPracticeShown(bool onPractice, bool shown);

private:
    QWidget* window_;
    std::string program_;
    std::string port_;
    std::string device_;
    VisitNaming visit_;
    std::string sourceFile_;
    bool failureSaid_ = false;
};
