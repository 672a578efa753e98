// The configurator's one window: connects to the detector, loads and programs its image, and
// edits every level with lists and sliders.
#pragma once

#include <QMessageBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "detected_ports.h"
#include "open_failure_text.h"
#include "detector_session.h"
#include "port.h"
#include "practice_port.h"
#include "ui_main.h"
#include "window_effects.h"

class QListWidget;
class QAction;
class QMenu;
class QSlider;
class UnprogrammedEdits;
class WindowHistory;
enum class UnkeptEditsMoment;

enum class Edition { English, Local };

class TfrmMain : public QWidget, public Ui::TfrmMain, public WindowEffects {
    Q_OBJECT
public:
    explicit TfrmMain(Edition edition = Edition::English, QWidget* parent = nullptr);
    ~TfrmMain() override;

    Edition edition() const { return edition_; }
    CommHandle comHandle() const { return session_.comHandle(); }
    const std::string& configData() const { return session_.configData(); }
    // Whether Connect, Load or Program is running (their waits process events).
    bool exchangeRunning() const { return exchangesRunning_ > 0; }
    // Where the port menu, the tool tip and the open failure's text find the ports.
    void SetPortLister(PortLister lister) { portLister_ = std::move(lister); }
    // How the exchanges' waits sleep (a test's own clock can stand in for the real one).
    void SetExchangeSleeper(DetectorSession::Sleeper sleeper) { session_.SetSleeper(sleeper); }
    // Where the open failure's box finds why the port did not open.
    using FailureExplainer = std::function<OpenFailureFacts(const std::string& portName, const PortLister&)>;
    void SetFailureExplainer(FailureExplainer explainer) { explainFailure_ = std::move(explainer); }
    // The port menu, as right-click, Alt+Down and F4 on the COM port box show it.
    QMenu* CreatePortMenu();
    // What the COM port box's tool tip says now.
    QString PortToolTipText() const;

    // Saves the lists and the active level to a configuration file; a failure shows its box.
    bool SaveConfigurationTo(const QString& path);
    // Save configuration...: asks where, proposing ProposedFileName() in ProposedFolder(), and
    // saves; false when cancelled or not saved.
    bool SaveConfigurationAs();
    // Fills the lists and the active level from a file, as a Load does; a bad file shows its
    // fault in a box and changes nothing. While disconnected, the pages are then enabled for
    // viewing and editing.
    bool OpenConfigurationFile(const QString& path);
    // The name and folder Save proposes (save_proposal.h): the file last opened or saved, unless
    // it is a kept record; else one from the date and the port connected to (the date alone
    // while disconnected), in the user's own folder.
    QString ProposedFileName() const;
    QString ProposedFolder() const;
    // Save configuration... (Ctrl+S) and Open configuration... (Ctrl+O).
    QAction* saveConfigurationAction = nullptr;
    QAction* openConfigurationAction = nullptr;
    // Disconnect from the keyboard (Ctrl+Shift+D), while connected.
    QAction* disconnectAction = nullptr;
    // History... (Ctrl+H), Compare with detector (Ctrl+D, connected only) and the read-back
    // after Program (checked, remembered).
    QAction* historyAction = nullptr;
    QAction* compareAction = nullptr;
    QAction* readBackAction = nullptr;
    // Detectors... (the office's view of its detectors) and Compare with the standard (the
    // window's levels and the office's standard configuration).
    QAction* detectorsAction = nullptr;
    QAction* compareStandardAction = nullptr;
    // Detector name... (Ctrl+N: the visit's names, shown in the item) and Report... (Ctrl+P: the
    // window's levels as a printable PDF).
    QAction* detectorNameAction = nullptr;
    QAction* reportAction = nullptr;
    WindowHistory& history() { return *history_; }
    // Where the lists' levels came from since the program started.
    enum class LevelsOrigin { Presets, Detector, File };
    LevelsOrigin levelsOrigin() const { return levelsOrigin_; }

public slots:
    void FormCreate();
    void btnConnDisconnClick();
    void btnUcitajClick();
    void btnSnimiClick();
    void tbNivoOsjetljivostiPrag1Change();
    void tbNivoOsjetljivostiPrag2Change();
    void tbFiltriranjePrag1Change();
    void tbFiltriranjePrag2Change();
    void tbFiltriranjePrag3Change();
    void tbFiltriranjePrag4Change();
    void lbNivoiOsjetljivostiClick();
    void lbNivoiFiltriranjaClick();
    void lbNivoiPPCaClick();
    void tbPPCPrag1Change();
    void btnCloseClick();

public:
    // Window effects for the exchanges.
    void SetProgressMinimum(int value) override;
    void SetProgressMaximum(int value) override;
    void SetProgressPosition(int value) override;
    int ProgressMaximum() const override;
    void StepProgress() override;
    void SetProgressColour(BarColour colour) override;
    void EnableControl(ExchangeControl control, bool enabled) override;
    void SetConnectCaption(ConnectCaption caption) override;
    void ShowMessage(ExchangeMessage message) override;
    void ShowFailure(const ExchangeFailure& failure) override;
    void ProcessPendingEvents() override;
    LevelSet Levels() const override;
    void ShowLevels(const LevelSet& levels) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Disconnect();

    // Set-up of what the form description cannot say.
    void SetUpLook();
    void SetUpIcons();
    void SetUpAccessibleNames();
    void ConnectHandlers();
    void SetUpConfigurationActions();
    void SetUpHistoryActions();
    void SetUpVisitActions();
    void AskDetectorName();
    void SetVisit(const struct VisitNaming& naming);
    void EndVisit();
    void SaveWindowReport();
    // The History box over `over` (the window when null); with a detector of the Detectors box,
    // listing that detector's records only.
    void ShowHistory(QWidget* over = nullptr, const struct DetectorRow* detector = nullptr);
    void ShowDetectors();
    void CompareWithDetector();
    void CompareWithTheStandard();
    void ShowProgrammingOutcome(const struct ProgrammingOutcome& outcome);
    // The Program button's word, as the box that ends a Program is titled.
    QString ProgramWord() const;
    // The caption: the open file first, marked while its edits are neither saved nor programmed.
    void UpdateCaption();
    void UpdateDisconnectAction();
    void EnableExchangeActions();
    void ShowFileError(const QString& what, const std::string& reason);
    // The levels came from a file at `path` (or a kept one: no path): shown, and settled as opened.
    void ShowOpenedLevels(const std::string& image, const QString& path, bool practice);
    // Edits neither programmed nor saved go to the history, showing nothing; false with the
    // history's reason when they could not be kept.
    bool KeepUnprogrammedEdits(std::string& error);
    // Before the port or the visit's names the edits belong to change: kept as of the old ones,
    // showing nothing.
    void KeepPendingEdits();
    // Before closing, and before anything replaces the levels: the edits are kept, or the user
    // saves them, or goes on without them; false when the window is to stay as it is.
    bool EditsKeptOrLetGo(UnkeptEditsMoment moment);
    // The one way levels from a file or a kept record replace the window's: edits are kept
    // first; false when the user chose to keep them in the window.
    bool ReplaceLevels(const std::string& image, const QString& path, bool practice);
    // The levels are the practice detector's: loaded from it, or opened from a file or record of
    // it, or the window is connected to it. Saved, their file is marked so.
    bool LevelsArePractice() const;
    // The port the window is connected to; empty while disconnected.
    std::string ConnectedPortName() const;
    void ConnectSlider(QSlider* slider, void (TfrmMain::*handler)());
    void ConnectList(QListWidget* list, void (TfrmMain::*handler)());
    void CenterOnDesktop();

    // Runs an exchange; a close requested meanwhile takes effect when it has returned.
    template <typename Exchange>
    void RunExchange(Exchange exchange);

    std::string PortName() const;
    void ShowPortMenu(const QPoint& where);
    void WriteSensitivityEntry();
    void WriteFilteringEntry();
    void WritePpcEntry();
    void ShowPresenceDuration();
    // After the entries were replaced: the sliders and labels show the selected entries.
    void ShowSelectedEntries();

    Edition edition_;
    SerialOrPracticePort port_;
    PortLister portLister_ = DetectPorts;
    FailureExplainer explainFailure_ = GatherOpenFailure;
    std::string connectingPortName_;
    DetectorSession session_{port_, *this};
    std::optional<unsigned char> keptActiveLevel_;
    std::unique_ptr<WindowHistory> history_;
    std::unique_ptr<UnprogrammedEdits> edits_;
    QString filePath_;  // of the file the levels were last opened from or saved to
    LevelsOrigin levelsOrigin_ = LevelsOrigin::Presets;
    bool levelsPractice_ = false;
    int exchangesRunning_ = 0;
    bool closePending_ = false;
    // Disconnect was pressed: the visit's names end when no exchange runs.
    bool visitEnding_ = false;
    bool centred_ = false;
    // The row a list had when a mouse button went down on it: a click on that same row selects
    // it again, which runs its handler too.
    int rowAtPress_ = -1;
};

// The one window of the program.
extern TfrmMain* frmMain;

// The application's title: the program file's name without folder and without anything from
// its first "." on, every letter after the first in lower case.
QString ApplicationTitleFor(const QString& programPath);

// An exception's message as the error box shows it: with a "." appended unless it is empty or
// ends in "." or a character before it.
QString ExceptionBoxText(const QString& message);
