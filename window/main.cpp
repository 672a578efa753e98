#include "main.h"

#include <QApplication>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

#include "careful_programming.h"
#include "configuration_file.h"
#include "configuration_files.h"
#include "detector_comparison.h"
#include "failure_explanation.h"
#include "detector_name_dialog.h"
#include "detectors_dialog.h"
#include "history_dialog.h"
#include "level_entry.h"
#include "look.h"
#include "office_standard.h"
#include "open_failure_text.h"
#include "port_menu.h"
#include "practice_menu.h"
#include "presence_duration.h"
#include "unprogrammed_edits.h"
#include "report_saving.h"
#include "save_proposal.h"
#include "window_history.h"
#include "window_settings.h"

#ifndef LOOPSET_MAKER_ADDRESS
#define LOOPSET_MAKER_ADDRESS "www.example.com"
#endif

// Points to the window constructed last, or is null once that window is gone.
TfrmMain* frmMain = nullptr;

// The button images live in this library's resources, which a program must pull in by name.
static void InitWindowResources() { Q_INIT_RESOURCE(window); }

namespace {

// Height in pixels that SetUpLook gives the rows of the level lists.
constexpr int ListItemHeight = 13;

// Parses the numbers out of the current entry's text; without a current row the result is empty.
// The click handlers read it with at(), which throws on a missing field, while ShowSelectedEntry
// checks the size first.
std::vector<int> SelectedNumbers(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? EntryNumbers(item->text().toStdString()) : std::vector<int>{};
}

// Does nothing without a current row. The values must come in the order in which the click
// handlers read them back, because the entry's text is where the numbers are stored.
void ReplaceSelectedEntry(QListWidget* list, const std::vector<int>& values) {
    if (QListWidgetItem* item = list->currentItem())
        item->setText(QString::fromStdString(MakeEntry(values)));
}

// A slider at 3 whose maximum is 10 reads "3/10".
QString ValueText(const QSlider* slider) {
    return QString::number(slider->value()) + QLatin1Char('/') + QString::number(slider->maximum());
}

// One field of an entry. Its place in the list given to ShowSelectedEntry is the index of its
// number in the entry. Both pointers are borrowed from the form.
struct SliderAndLabel {
    QSlider* slider;
    QLabel* valueLabel;
};

// Puts a page's sliders at the selected entry's numbers (clamped to their ranges) and shows them
// in their value labels, without a change notification: no entry is rewritten on the way.
void ShowSelectedEntry(const QListWidget* list, std::initializer_list<SliderAndLabel> sliders) {
    const std::vector<int> numbers = SelectedNumbers(list);
    std::size_t field = 0;
    for (const auto& [slider, valueLabel] : sliders) {
        // An entry with fewer numbers than sliders leaves the remaining sliders where they stand.
        if (field < numbers.size()) {
            const QSignalBlocker quiet(slider);
            slider->setValue(numbers[field]);
        }
        ++field;
        // The label is normally written by the slider's change handler, which the blocker has
        // silenced, so it is written here. Reading the slider rather than the entry shows the
        // clamped value.
        valueLabel->setText(ValueText(slider));
    }
}

// "Detect threshold", "8 Sensitivity levels", "COM port": what a label says, as a name.
QString NameFromLabel(const QString& text) {
    QString name = text.trimmed();
    // Drops the marker of a keyboard mnemonic, so "&COM port: " ends up as "COM port".
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':'))) name.chop(1);
    // Trimmed again, since a space before the colon is at the end once the colon is gone.
    return name.trimmed();
}

}  // namespace

// Cuts the file name at its first dot, not its last, and lowers the case of what follows the first
// letter: "/opt/LOOPSET.local.exe" gives "LOOPSET" and then "Loopset". The first letter keeps its
// case, and a name without a dot is used whole.
QString ApplicationTitleFor(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    return name.left(1) + name.mid(1).toLower();
}

// Ends a message with a full stop unless its last character's code is at or below that of '.',
// which is 46. "Failed" becomes "Failed.", while "Failed!" stays, as '!' is 33. The test for an
// empty message comes first because back() needs a character.
QString ExceptionBoxText(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= '.') return message;
    return message + QLatin1Char('.');
}

TfrmMain::TfrmMain(Edition edition, QWidget* parent) : QWidget(parent), edition_(edition) {
    frmMain = this;
    setupUi(this);
    SetUpLook();
    SetUpIcons();
    SetUpAccessibleNames();
    ConnectHandlers();
    SetUpConfigurationActions();
    SetUpHistoryActions();
    SetUpVisitActions();
    SetCommReporter([this](const std::string& text) {
        // What the exchange did by now is kept before its box is up.
        session_.FailureAboutToShow();
        ShowSerialUnitBox(this, text, session_.FailureInProgress());
    });
    FormCreate();
    edits_ = std::make_unique<UnprogrammedEdits>(EncodeImage(Levels()));
    // A session that ends closes no window: what was edited is kept as it asks to save.
    // It cannot ask: what the history cannot keep is lost, and nothing claims otherwise.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        std::string unkept;
        KeepUnprogrammedEdits(unkept);
    });
}

void TfrmMain::SetUpHistoryActions() {
    const QString program = QCoreApplication::applicationName() + QLatin1Char(' ') +
                            QCoreApplication::applicationVersion() +
                            (edition_ == Edition::Local ? QStringLiteral(", local edition") : QStringLiteral(", English edition"));
    history_ = std::make_unique<WindowHistory>(this, program.toStdString());
    historyAction = new QAction(tr("&History..."), this);
    historyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    compareAction = new QAction(tr("&Compare with detector"), this);
    compareAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    compareAction->setEnabled(false);
    readBackAction = new QAction(tr("Read &back after programming"), this);
    readBackAction->setCheckable(true);
    readBackAction->setChecked(WindowHistory::ReadBackWanted());
    detectorsAction = new QAction(tr("De&tectors..."), this);
    compareStandardAction = new QAction(tr("Compare with the st&andard"), this);
    addActions({historyAction, compareAction});
    connect(historyAction, &QAction::triggered, this, [this] { ShowHistory(); });
    connect(compareAction, &QAction::triggered, this, [this] { CompareWithDetector(); });
    connect(detectorsAction, &QAction::triggered, this, [this] { ShowDetectors(); });
    connect(compareStandardAction, &QAction::triggered, this, [this] { CompareWithTheStandard(); });
    connect(readBackAction, &QAction::toggled, this, [](bool on) { WindowHistory::SetReadBackWanted(on); });
}

void TfrmMain::ShowHistory(QWidget* over, const DetectorRow* detector) {
    HistoryDialogHooks hooks;
    hooks.windowImage = [this] { return EncodeImage(Levels()); };
    // A kept record is named in the caption as an opened file is; Save proposes a working name.
    hooks.openImage = [this](const std::string& image, const std::string& path, bool practice) {
        return ReplaceLevels(image, QString::fromStdString(path), practice);
    };
    hooks.folder = [this] { return history_->Folder(); };
    hooks.chooseFolder = [this](const QString& folder) { history_->ChooseFolder(folder); };
    hooks.openedFrom = [this](const std::string& fileName) { history_->SetSourceFile(fileName); };
    hooks.reportMaker = QString::fromStdString(history_->Program());
    hooks.onPracticeDetector = IsPracticePortName(ConnectedPortName());
    HistoryDialog dialog(std::move(hooks), over ? over : this);
    if (detector) dialog.ShowRecordsOf(*detector);
    dialog.exec();
}

void TfrmMain::ShowDetectors() {
    DetectorsDialogHooks hooks;
    hooks.folder = [this] { return history_->Folder(); };
    hooks.reportMaker = QString::fromStdString(history_->Program());
    // A detector's records in a History box over the Detectors box, which stays open beneath it.
    hooks.showRecords = [this](const DetectorRow& row, QWidget* detectorsBox) {
        ShowHistory(detectorsBox, &row);
        return false;
    };
    DetectorsDialog dialog(std::move(hooks), this);
    dialog.exec();
}

void TfrmMain::CompareWithTheStandard() {
    const QString folder = history_->Folder();
    ShowStandardComparison(this, EncodeImage(Levels()), StandardInUse(folder), folder);
}

void TfrmMain::SetUpVisitActions() {
    detectorNameAction = new QAction(this);
    detectorNameAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    reportAction = new QAction(tr("&Report..."), this);
    reportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addActions({detectorNameAction, reportAction});
    connect(detectorNameAction, &QAction::triggered, this, [this] { AskDetectorName(); });
    connect(reportAction, &QAction::triggered, this, [this] { SaveWindowReport(); });
    SetVisit({{}, {}, RememberedTechnician()});
}

void TfrmMain::AskDetectorName() {
    VisitNaming naming = history_->Visit();
    // The names are for the detector connected, else for the one the port box will connect to.
    const std::string port = session_.Connected() ? connectingPortName_ : PortName();
    if (::AskDetectorName(this, history_->Folder(), port, naming)) SetVisit(naming);
}

void TfrmMain::SetVisit(const VisitNaming& naming) {
    // Edits made under the names that end here are kept under them.
    KeepPendingEdits();
    history_->SetVisit(naming);
    detectorNameAction->setText(DetectorNameActionText(naming));
}

void TfrmMain::EndVisit() {
    visitEnding_ = false;
    // Edits made at this detector are kept as of it, before what is edited from now on belongs
    // to no port and no name.
    KeepPendingEdits();
    edits_->SetPort({});
    SetVisit({{}, {}, history_->Visit().technician});
}

void TfrmMain::SaveWindowReport() {
    SaveReport(this, ReportOfWindowLevels(Levels(), *history_, session_.Connected(), LevelsArePractice()),
               QString::fromStdString(history_->Program()));
}

void TfrmMain::CompareWithDetector() {
    if (!session_.Connected() || exchangeRunning()) return;
    RunExchange([&] {
        std::string image, lead;
        const auto result = session_.ReadImage(image, lead);
        if (result == DetectorSession::ImageRead::PortClosed) return;
        if (result != DetectorSession::ImageRead::Read)
            return ShowImageReadFailure(this, tr("The detector's configuration could not be read to compare it."),
                                        session_.LastFailure());
        history_->Record(RecordOf(HistoryEvent::Compared, image, lead));
        ShowComparison(this, CompareImages(EncodeImage(Levels()), image));
    });
}

void TfrmMain::ShowProgrammingOutcome(const ProgrammingOutcome& outcome) {
    // What went to the detector, in whole or in part, is in the history now.
    if (outcome.imageKept) edits_->Settle(outcome.image);
    // Levels sent whole are practice when the practice detector took them, and no longer when a
    // real one did.
    if (outcome.bytesSent == ImageSize) levelsPractice_ = IsPracticePortName(connectingPortName_);
    UpdateCaption();
    // A failure said so in its own box; a line closed meanwhile by the user needs none, also
    // when it was closed under the read-back (the record says it could not be read back).
    if (!outcome.programmed || outcome.readBackStopped) return;
    const QString earlier = EarlierImageText(outcome.earlierKept, !outcome.earlierProblem.empty());
    switch (outcome.readBack) {
        case ReadBack::Differs: return ShowVerifyFailure(this, outcome.differences, earlier);
        case ReadBack::Failed: {
            // Reading again is what to do, before leaving; a line that took no more data is to be
            // plugged in and connected again first, as its own advice says.
            const auto& failure = session_.LastFailure();
            const bool lineFailed = failure && failure->reason == FailureReason::ReadNotSent;
            return ShowImageReadFailure(
                this, tr("The configuration was sent, but it could not be read back: what the detector holds now is unknown."),
                failure,
                tr("Before you leave the detector, read it with Compare with detector (Ctrl+D) or Load.") +
                    (outcome.earlierKept ? QString() : QLatin1Char(' ') + earlier),
                lineFailed);
        }
        case ReadBack::Verified:
        case ReadBack::NotAsked:
            return ShowProgrammed(this, ProgramWord(), outcome.readBack == ReadBack::Verified,
                                  outcome.earlierKept ? QString() : earlier, IsPracticePortName(ConnectedPortName()));
    }
}

QString TfrmMain::ProgramWord() const { return btnSnimi->text().remove(QLatin1Char('&')); }

void TfrmMain::EnableExchangeActions() {
    const bool idle = !exchangeRunning();
    saveConfigurationAction->setEnabled(idle);
    openConfigurationAction->setEnabled(idle);
    historyAction->setEnabled(idle);
    detectorsAction->setEnabled(idle);
    compareStandardAction->setEnabled(idle);
    detectorNameAction->setEnabled(idle);
    reportAction->setEnabled(idle);
    compareAction->setEnabled(idle && session_.Connected() && btnUcitaj->isEnabled());
}

TfrmMain::~TfrmMain() {
    // The reporter holds a pointer to this window and must not be called once it is gone.
    SetCommReporter(nullptr);
    // Destroying an older window must not clear the pointer to a newer one.
    if (frmMain == this) frmMain = nullptr;
}

namespace {

const QString LastPortKey = QStringLiteral("connection/lastPort");

QString SpecifiedCaption() { return QStringLiteral("Loopset v1.0  - ") + QStringLiteral(LOOPSET_MAKER_ADDRESS); }

}  // namespace

void TfrmMain::UpdateCaption() {
    if (filePath_.isEmpty()) {
        setWindowTitle(SpecifiedCaption());
        setWindowModified(false);
        return;
    }
    // The file first (a practice one named so), with the toolkit's mark for edits neither saved
    // nor programmed.
    const QString file = QFileInfo(filePath_).fileName();
    setWindowTitle((levelsPractice_ ? tr("%1 (practice)").arg(file) : file) + QStringLiteral("[*] \u2013 ") +
                   SpecifiedCaption());
    try {
        setWindowModified(edits_ && edits_->Differ(EncodeImage(Levels())));
    } catch (const EntryConversionError&) {
        setWindowModified(true);
    }
}

void TfrmMain::SetUpLook() {
    setWindowTitle(SpecifiedCaption());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(424, 434);

    QPalette title = Panel1->palette();
    title.setColor(QPalette::Window, QColor(128, 128, 128));
    Panel1->setPalette(title);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);

    // Labels take the width of their text in the edition's words; value labels keep their box.
    for (QLabel* label : {Label1, txtCOMPORTLabel, Label2, Label3, Label4, Label5, Label6, Label7,
                          Label8, Label9, lblIzborOsjetljivost, lblIzborFiltriranje, lblIzborPPCa,
                          lblPPCvrijeme})
        label->adjustSize();
    if (edition_ == Edition::Local) cbOsjetljivost->move(336, cbOsjetljivost->y());

    udCOMPORT->setBuddy(txtCOMPORT);
    udCOMPORT->setRange(0, 100);
    udCOMPORT->setPosition(6);
    // The port of the last successful Connect, when there was one.
    // (The practice detector in this edition's word: both editions share the settings.)
    if (const QString last = WindowSettings().value(LastPortKey).toString(); !last.isEmpty())
        txtCOMPORT->setText(last == QLatin1String(PracticePortName) ? PracticeBoxText() : last);
    txtCOMPORTLabel->setBuddy(txtCOMPORT);

    for (QListWidget* list : {lbNivoiOsjetljivosti, lbNivoiFiltriranja, lbNivoiPPCa})
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setSizeHint(QSize(0, ListItemHeight));
    StatusBar1->setSizeGripEnabled(false);
    txtCOMPORT->setFocus();
    // The ports are looked up when the menu or the tool tip is asked for, never at start.
    txtCOMPORT->setContextMenuPolicy(Qt::CustomContextMenu);
    txtCOMPORT->installEventFilter(this);
}

void TfrmMain::SetUpIcons() {
    // The resources are registered before the first icon is built, or its path would not resolve.
    // The helper stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used
    // inside one.
    InitWindowResources();
    const auto icon = [](const QString& name) {
        QIcon result(QStringLiteral(":/icons/%1.png").arg(name));
        // A separate image for the disabled state replaces the greyed one Qt would otherwise
        // derive.
        result.addFile(QStringLiteral(":/icons/%1-disabled.png").arg(name), QSize(), QIcon::Disabled);
        return result;
    };
    btnConnDisconn->setIcon(icon(QStringLiteral("junction")));
    btnUcitaj->setIcon(icon(QStringLiteral("arrow-up")));
    btnSnimi->setIcon(icon(QStringLiteral("arrow-down")));
    btnClose->setIcon(icon(QStringLiteral("door")));
}

// Takes the names from the labels and group titles already on the form, so screen readers get the
// same words, in the same language, as the window shows. The port box and its up-down control
// share one label.
void TfrmMain::SetUpAccessibleNames() {
    const std::pair<QWidget*, QString> named[] = {
        {txtCOMPORT, txtCOMPORTLabel->text()},
        {udCOMPORT, txtCOMPORTLabel->text()},
        {ProgressBar, tr("Progress")},
        {lbNivoiOsjetljivosti, GroupBox1->title()},
        {tbNivoOsjetljivostiPrag1, Label5->text()},
        {tbNivoOsjetljivostiPrag2, Label2->text()},
        {cbOsjetljivost, Label9->text()},
        {lbNivoiFiltriranja, GroupBox2->title()},
        {tbFiltriranjePrag1, Label4->text()},
        {tbFiltriranjePrag2, Label6->text()},
        {tbFiltriranjePrag3, Label7->text()},
        {tbFiltriranjePrag4, Label8->text()},
        {lbNivoiPPCa, GroupBox3->title()},
        {tbPPCPrag1, Label3->text()},
    };
    for (const auto& [widget, label] : named) widget->setAccessibleName(NameFromLabel(label));
}

void TfrmMain::ConnectSlider(QSlider* slider, void (TfrmMain::*handler)()) {
    connect(slider, &QSlider::valueChanged, this, handler);
    // A move by the user notifies even when the slider stands at the end of its range.
    connect(slider, &QSlider::actionTriggered, this, [this, slider, handler](int action) {
        // Qt emits actionTriggered when sliderPosition is already new but value is still old. From
        // 5 to 6 they differ, and valueChanged will call the handler. At a maximum of 10 a further
        // step leaves both at 10, no valueChanged follows, and the handler is called here. An
        // entry whose number was clamped on display is thus rewritten by such a step.
        if (action != QAbstractSlider::SliderNoAction && slider->sliderPosition() == slider->value())
            (this->*handler)();
    });
}

// A newly chosen row reaches the handler through currentRowChanged. A click on the row that is
// already current changes nothing there, so clicked covers that case and puts the sliders back to
// the entry.
void TfrmMain::ConnectList(QListWidget* list, void (TfrmMain::*handler)()) {
    connect(list, &QListWidget::currentRowChanged, this, handler);
    // Ctrl+click and Ctrl+Space would clear the highlight while the sliders go on writing the
    // current entry: the current entry stays selected.
    connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        if (list->selectedItems().isEmpty() && list->currentItem())
            list->currentItem()->setSelected(true);
    });
    connect(list, &QListWidget::clicked, this, [this, list, handler](const QModelIndex& index) {
        // rowAtPress_ is the row that was current before the press. With row 2 current, a click on
        // row 2 finds 2 in all three places and runs the handler. A click on row 4 finds 2 at the
        // press and is skipped, as currentRowChanged has already run it.
        if (index.row() == rowAtPress_ && index.row() == list->currentRow()) (this->*handler)();
    });
    // Mouse presses go to the viewport of a scrolling widget, not to the list itself, and
    // eventFilter compares against that viewport.
    list->viewport()->installEventFilter(this);
}

void TfrmMain::ConnectHandlers() {
    connect(btnConnDisconn, &QToolButton::clicked, this, &TfrmMain::btnConnDisconnClick);
    connect(btnUcitaj, &QPushButton::clicked, this, &TfrmMain::btnUcitajClick);
    connect(btnSnimi, &QPushButton::clicked, this, &TfrmMain::btnSnimiClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmMain::btnCloseClick);
    ConnectSlider(tbNivoOsjetljivostiPrag1, &TfrmMain::tbNivoOsjetljivostiPrag1Change);
    ConnectSlider(tbNivoOsjetljivostiPrag2, &TfrmMain::tbNivoOsjetljivostiPrag2Change);
    ConnectSlider(tbFiltriranjePrag1, &TfrmMain::tbFiltriranjePrag1Change);
    ConnectSlider(tbFiltriranjePrag2, &TfrmMain::tbFiltriranjePrag2Change);
    ConnectSlider(tbFiltriranjePrag3, &TfrmMain::tbFiltriranjePrag3Change);
    ConnectSlider(tbFiltriranjePrag4, &TfrmMain::tbFiltriranjePrag4Change);
    ConnectSlider(tbPPCPrag1, &TfrmMain::tbPPCPrag1Change);
    ConnectList(lbNivoiOsjetljivosti, &TfrmMain::lbNivoiOsjetljivostiClick);
    ConnectList(lbNivoiFiltriranja, &TfrmMain::lbNivoiFiltriranjaClick);
    ConnectList(lbNivoiPPCa, &TfrmMain::lbNivoiPPCaClick);
    // Picking a level in the box replaces an active level the detector sent outside 1 to 8.
    connect(cbOsjetljivost, &QComboBox::activated, this, [this] {
        keptActiveLevel_.reset();
        UpdateCaption();
    });
    connect(txtCOMPORT, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& where) { ShowPortMenu(txtCOMPORT->mapToGlobal(where)); });
    // The Connect button takes no focus: Enter in the port box presses it (a disabled button
    // ignores it).
    connect(txtCOMPORT, &QLineEdit::returnPressed, btnConnDisconn, &QAbstractButton::click);
}

void TfrmMain::SetUpConfigurationActions() {
    saveConfigurationAction = new QAction(tr("&Save configuration..."), this);
    saveConfigurationAction->setShortcut(QKeySequence::Save);
    openConfigurationAction = new QAction(tr("&Open configuration..."), this);
    openConfigurationAction->setShortcut(QKeySequence::Open);
    disconnectAction = new QAction(tr("&Disconnect"), this);
    disconnectAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    disconnectAction->setEnabled(false);
    addActions({saveConfigurationAction, openConfigurationAction, disconnectAction});
    connect(saveConfigurationAction, &QAction::triggered, this, [this] { SaveConfigurationAs(); });
    connect(disconnectAction, &QAction::triggered, this, [this] {
        if (session_.Connected() && btnConnDisconn->isEnabled()) btnConnDisconnClick();
    });
    SetConnectCaption(ConnectCaption::Connect);
    connect(openConfigurationAction, &QAction::triggered, this, [this] {
        if (const QString path = AskOpenConfigurationPath(this); !path.isEmpty()) OpenConfigurationFile(path);
    });
}

// The level pages' menu; a right-click on the pages while they are disabled lands here too.
void TfrmMain::contextMenuEvent(QContextMenuEvent* event) {
    if (!PageControl1->geometry().contains(event->pos())) return QWidget::contextMenuEvent(event);
    QMenu menu(this);
    menu.addActions({saveConfigurationAction, openConfigurationAction});
    menu.addSeparator();
    menu.addActions({detectorNameAction, reportAction});
    menu.addSeparator();
    menu.addActions({historyAction, detectorsAction, compareAction, compareStandardAction, readBackAction});
    menu.addSeparator();
    menu.addAction(disconnectAction);
    if (IsPracticeText(txtCOMPORT->text())) {
        menu.addSeparator();
        menu.addMenu(CreatePracticeMenu(PracticeDetector::Shared(), &menu));
    }
    menu.exec(event->globalPos());
}

// False covers a cancelled dialog as well as a failed write. EditsKeptOrLetGo relies on this to
// keep the window open in both cases.
bool TfrmMain::SaveConfigurationAs() {
    const QString path = AskSaveConfigurationPath(this, ProposedFileName(), ProposedFolder());
    return !path.isEmpty() && SaveConfigurationTo(path);
}

bool TfrmMain::SaveConfigurationTo(const QString& path) {
    if (!MayWrite(this, path, history_->Folders(), tr("The configuration could not be saved."))) return false;
    std::string error;
    const std::string image = EncodeImage(Levels());
    const std::string text = FormatConfiguration(
        image, SavedFileComments(SavedComment(), history_->Visit(), LevelsArePractice()));
    if (WriteConfigurationFile(path.toStdString(), text, error)) {
        edits_->Settle(image);
        filePath_ = QFileInfo(path).absoluteFilePath();
        UpdateCaption();
        return true;
    }
    ShowFileError(tr("The configuration could not be saved."), error);
    return false;
}

bool TfrmMain::OpenConfigurationFile(const QString& path) {
    std::string image, error;
    bool practice = false;
    if (!ReadConfigurationFile(path.toStdString(), image, practice, error)) {
        ShowFileError(tr("The configuration could not be opened."), error);
        return false;
    }
    RememberFolderOf(path);
    return ReplaceLevels(image, QFileInfo(path).absoluteFilePath(), practice);
}

bool TfrmMain::LevelsArePractice() const { return levelsPractice_ || IsPracticePortName(ConnectedPortName()); }

void TfrmMain::ShowOpenedLevels(const std::string& image, const QString& path, bool practice) {
    ShowLevels(LevelsFromImage(image));
    levelsPractice_ = practice;
    levelsOrigin_ = LevelsOrigin::File;
    filePath_ = path;
    history_->SetSourceFile(QFileInfo(path).fileName().toStdString());
    edits_->Settle(image);
    UpdateCaption();
    // A file is worth looking at and preparing before a detector is at hand.
    if (!session_.Connected() && !exchangeRunning()) PageControl1->setEnabled(true);
}

QString TfrmMain::ProposedFileName() const {
    return ProposeSave(filePath_, ConnectedPortName(), history_->Folders()).fileName;
}

QString TfrmMain::ProposedFolder() const { return ProposeSave(filePath_, ConnectedPortName(), history_->Folders()).folder; }

// connectingPortName_ keeps its text after a disconnect, so the session is asked first.
std::string TfrmMain::ConnectedPortName() const { return session_.Connected() ? connectingPortName_ : std::string(); }

void TfrmMain::ShowFileError(const QString& what, const std::string& reason) {
    QMessageBox box(QMessageBox::Critical, tr("Error"), what, QMessageBox::Ok, this);
    // The file layer's reasons are UTF-8, whatever the system's 8-bit encoding.
    box.setInformativeText(QString::fromStdString(reason));
    WidenInformativeText(box);
    box.exec();
}

bool TfrmMain::KeepUnprogrammedEdits(std::string& error) {
    try {
        return edits_->KeepIfEdited(EncodeImage(Levels()), *history_, error);
    } catch (const EntryConversionError&) {
        // An entry that is no number cannot be kept; the window says so when it is programmed.
        return true;
    }
}

void TfrmMain::KeepPendingEdits() {
    if (!edits_) return;
    std::string unkept;
    // What the history cannot take now stays in the window, and is asked about before it is lost.
    KeepUnprogrammedEdits(unkept);
    UpdateCaption();
}

bool TfrmMain::EditsKeptOrLetGo(UnkeptEditsMoment moment) {
    std::string error;
    if (KeepUnprogrammedEdits(error)) return true;
    switch (AskAboutUnkeptEdits(this, QString::fromStdString(error), moment)) {
        case UnkeptEditsChoice::Save: return SaveConfigurationAs();
        case UnkeptEditsChoice::GoOnWithoutThem: return true;
        case UnkeptEditsChoice::Cancel: break;
    }
    return false;
}

bool TfrmMain::ReplaceLevels(const std::string& image, const QString& path, bool practice) {
    if (!EditsKeptOrLetGo(UnkeptEditsMoment::Replacing)) return false;
    ShowOpenedLevels(image, path, practice);
    return true;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The text is set before the event goes on to the box, so the tip that appears lists the ports
    // of this moment.
    if (watched == txtCOMPORT && event->type() == QEvent::ToolTip)
        txtCOMPORT->setToolTip(PortToolTipText());
    if (watched == txtCOMPORT && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Down and F4 open the menu as they would a combo box. Returning true below keeps the
        // key from the text box.
        const bool altDown = key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier;
        if (altDown || (key->key() == Qt::Key_F4 && key->modifiers() == Qt::NoModifier)) {
            ShowPortMenu(txtCOMPORT->mapToGlobal(txtCOMPORT->rect().bottomLeft()));
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A filter sees the press before the list does, so this is still the row from before the
        // click. ConnectList compares it when the click is complete.
        for (const QListWidget* list : {lbNivoiOsjetljivosti, lbNivoiFiltriranja, lbNivoiPPCa})
            if (watched == list->viewport()) rowAtPress_ = list->currentRow();
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMain::FormCreate() {
    PageControl1->setCurrentWidget(TabSheet1);
    for (QListWidget* list : {lbNivoiOsjetljivosti, lbNivoiFiltriranja, lbNivoiPPCa}) {
        // Silenced so that the handlers run once, by the calls below. They are needed there in any
        // case: if row 0 were already current, no signal would come.
        const QSignalBlocker quiet(list);
        list->setCurrentRow(0);
    }
    lbNivoiOsjetljivostiClick();
    lbNivoiFiltriranjaClick();
    lbNivoiPPCaClick();
}

// Connecting, loading and programming.

template <typename Exchange>
void TfrmMain::RunExchange(Exchange exchange) {
    // Counts instead of setting a flag, because events handled during an exchange can start
    // another one: the count goes 1, 2, 1, 0. The destructor lowers it even when the exchange
    // throws.
    struct Running {
        TfrmMain& window;
        explicit Running(TfrmMain& w) : window(w) { ++window.exchangesRunning_; }
        ~Running() { --window.exchangesRunning_; }
    };
    {
        const Running running(*this);
        // A file opened or saved meanwhile would be overwritten by the exchange or miss its end.
        EnableExchangeActions();
        exchange();
    }
    // The block above has ended and the count is already lowered, so the outermost call finds the
    // window idle here.
    EnableExchangeActions();
    // The visit ends before the window closes, and after the exchange has made its records under
    // the old naming.
    if (!exchangeRunning() && visitEnding_) EndVisit();
    // Repeats the close that closeEvent refused while the exchange was running.
    if (!exchangeRunning() && closePending_) close();
}

void TfrmMain::btnConnDisconnClick() {
    if (session_.Connected()) {
        Disconnect();
        // The next detector is another one: its name and the visit's note are given anew, and
        // edits belong to no port, once an exchange that runs now has kept its records.
        visitEnding_ = true;
        if (!exchangeRunning()) EndVisit();
        return;
    }
    // The port is opened with the text as it stands now; later edits do not change it.
    connectingPortName_ = PortName();
    history_->SetPort(connectingPortName_);
    // Pages opened for a file while disconnected wait, as the window does while it connects.
    EnableControl(ExchangeControl::Pages, false);
    const QString typed = txtCOMPORT->text();
    RunExchange([&] {
        session_.ConnectExchange(connectingPortName_);
        if (!session_.Connected()) return;
        // Edits made before, away from this detector or at another one, are kept as of where
        // they were made before what is edited from now on belongs to this port.
        KeepPendingEdits();
        edits_->SetPort(connectingPortName_);
        WindowSettings().setValue(LastPortKey, IsPracticeText(typed) ? QString::fromLatin1(PracticePortName) : typed.trimmed());
        // The first page's level list takes the keyboard, its focus shown.
        PageControl1->setCurrentWidget(TabSheet1);
        lbNivoiOsjetljivosti->setFocus(Qt::TabFocusReason);
    });
}

void TfrmMain::btnUcitajClick() {
    // The detector's levels replace the window's: edits go to the history first.
    if (!EditsKeptOrLetGo(UnkeptEditsMoment::Replacing)) return;
    RunExchange([&] {
        if (!session_.LoadExchange()) return;
        levelsOrigin_ = LevelsOrigin::Detector;
        levelsPractice_ = IsPracticePortName(connectingPortName_);
        filePath_.clear();
        edits_->Settle(EncodeImage(Levels()));
        UpdateCaption();
        history_->SetSourceFile({});
        const std::string& reply = session_.configData();
        history_->Record(RecordOf(HistoryEvent::Loaded, reply.substr(ReplyLeadSize, ImageSize),
                                  reply.substr(0, ReplyLeadSize)));
    });
}

void TfrmMain::btnSnimiClick() {
    // The presets over a detector whose own levels were never looked at: ask first.
    if (levelsOrigin_ == LevelsOrigin::Presets && !ConfirmProgrammingPresets(this)) return;
    // The read-back choice is read as programming starts, so toggling it meanwhile counts from the
    // next time. The outcome's message boxes are shown while the exchange still counts as running,
    // which keeps the file actions disabled behind them.
    RunExchange([&] { ShowProgrammingOutcome(ProgramCarefully(session_, readBackAction->isChecked(), *history_)); });
}

void TfrmMain::btnCloseClick() {
    Disconnect();
    close();
}

void TfrmMain::Disconnect() { session_.Disconnect(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The running exchange returns first; it stops at its next step once its port is closed.
    if (exchangeRunning()) {
        closePending_ = true;
        event->ignore();
        return;
    }
    closePending_ = false;
    const bool closing = EditsKeptOrLetGo(UnkeptEditsMoment::Closing);
    // Kept open, the window is disconnected: what is edited from now on belongs to no port.
    if (!closing) edits_->SetPort({});
    if (closing) event->accept();
    else event->ignore();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred on the first showing only, so a window the user has moved stays put when it is shown
    // again.
    if (!centred_) CenterOnDesktop();
    centred_ = true;
}

void TfrmMain::CenterOnDesktop() {
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display) return;
    // Spans the whole virtual desktop, not just the screen the window is on.
    const QRect desktop = display->virtualGeometry();
    // The frame may not be known yet when the window is first shown; the result is at least the
    // window's own size.
    const QSize outer = frameGeometry().size().expandedTo(size());
    // On a desktop of 1920 by 1080 an outer size of 424 by 434 is placed 748 from the left and 323
    // from the top. The lower limit of 0 keeps the top left corner on a desktop smaller than the
    // window.
    move(desktop.left() + std::max(0, (desktop.width() - outer.width()) / 2),
         desktop.top() + std::max(0, (desktop.height() - outer.height()) / 2));
}

std::string TfrmMain::PortName() const { return PortNameForText(txtCOMPORT->text()); }

// The ports are listed anew on each call, so the tip follows devices plugged in or out.
QString TfrmMain::PortToolTipText() const {
    return PortToolTip(DeviceOfPortName(PortName()), portLister_());
}

QMenu* TfrmMain::CreatePortMenu() { return ::CreatePortMenu(txtCOMPORT, portLister_()); }

void TfrmMain::ShowPortMenu(const QPoint& where) {
    QMenu* menu = CreatePortMenu();
    // popup() returns at once, so the menu has to outlive this method and deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(where);
}

// Level editing.

void TfrmMain::lbNivoiOsjetljivostiClick() {
    // Every number is taken out before the first slider moves: the sliders' handlers rewrite
    // this same entry.
    const std::vector<int> numbers = SelectedNumbers(lbNivoiOsjetljivosti);
    // Say the sliders stand at 5 and 5 and the entry is 3 and 7. This move makes its handler write
    // 3 and 5 into the entry; the 7 survives in the copy, and the next move writes 3 and 7.
    tbNivoOsjetljivostiPrag1->setValue(numbers.at(0));
    tbNivoOsjetljivostiPrag2->setValue(numbers.at(1));
    // Rows count from 0 and the caption from 1.
    lblIzborOsjetljivost->setText(tr("Sensitivity ") +
                                  QString::number(lbNivoiOsjetljivosti->currentRow() + 1));
    lblIzborOsjetljivost->adjustSize();
}

// While the four sliders move one after another, the entry briefly mixes new and old values; after
// the last move it holds what the sliders show. An entry with fewer than four numbers makes at()
// throw.
void TfrmMain::lbNivoiFiltriranjaClick() {
    const std::vector<int> numbers = SelectedNumbers(lbNivoiFiltriranja);
    tbFiltriranjePrag1->setValue(numbers.at(0));
    tbFiltriranjePrag2->setValue(numbers.at(1));
    tbFiltriranjePrag3->setValue(numbers.at(2));
    tbFiltriranjePrag4->setValue(numbers.at(3));
    lblIzborFiltriranje->setText(QStringLiteral("Filter ") +
                                 QString::number(lbNivoiFiltriranja->currentRow() + 1));
    lblIzborFiltriranje->adjustSize();
}

void TfrmMain::lbNivoiPPCaClick() {
    const std::vector<int> numbers = SelectedNumbers(lbNivoiPPCa);
    tbPPCPrag1->setValue(numbers.at(0));
    lblIzborPPCa->setText(QStringLiteral("PPC ") + QString::number(lbNivoiPPCa->currentRow() + 1));
    lblIzborPPCa->adjustSize();
    // Needed although the slider's handler shows the duration too: that handler does not run when
    // the slider already stands at the new entry's value.
    ShowPresenceDuration();
}

// Reached by a user's move and by the list's handler setting the slider. Both write the entry, so
// text and slider agree afterwards.
void TfrmMain::tbNivoOsjetljivostiPrag1Change() {
    lblNivoOsjetljivostiPrag1->setText(ValueText(tbNivoOsjetljivostiPrag1));
    WriteSensitivityEntry();
}

void TfrmMain::tbNivoOsjetljivostiPrag2Change() {
    lblNivoOsjetljivostiPrag2->setText(ValueText(tbNivoOsjetljivostiPrag2));
    WriteSensitivityEntry();
}

void TfrmMain::tbFiltriranjePrag1Change() {
    lblFiltriranjePrag1->setText(ValueText(tbFiltriranjePrag1));
    WriteFilteringEntry();
}

void TfrmMain::tbFiltriranjePrag2Change() {
    lblFiltriranjePrag2->setText(ValueText(tbFiltriranjePrag2));
    WriteFilteringEntry();
}

void TfrmMain::tbFiltriranjePrag3Change() {
    lblFiltriranjePrag3->setText(ValueText(tbFiltriranjePrag3));
    WriteFilteringEntry();
}

void TfrmMain::tbFiltriranjePrag4Change() {
    lblFiltriranjePrag4->setText(ValueText(tbFiltriranjePrag4));
    WriteFilteringEntry();
}

void TfrmMain::tbPPCPrag1Change() {
    lblPPCPrag->setText(ValueText(tbPPCPrag1));
    WritePpcEntry();
    ShowPresenceDuration();
}

void TfrmMain::WriteSensitivityEntry() {
    ReplaceSelectedEntry(lbNivoiOsjetljivosti,
                         {tbNivoOsjetljivostiPrag1->value(), tbNivoOsjetljivostiPrag2->value()});
    UpdateCaption();
}

void TfrmMain::WriteFilteringEntry() {
    ReplaceSelectedEntry(lbNivoiFiltriranja,
                         {tbFiltriranjePrag1->value(), tbFiltriranjePrag2->value(),
                          tbFiltriranjePrag3->value(), tbFiltriranjePrag4->value()});
    UpdateCaption();
}

void TfrmMain::WritePpcEntry() {
    ReplaceSelectedEntry(lbNivoiPPCa, {tbPPCPrag1->value()});
    UpdateCaption();
}

// Derived from the slider, not from the entry, so it has to follow the slider's move. The label is
// resized because the text's length varies.
void TfrmMain::ShowPresenceDuration() {
    const int seconds = PresenceDuration(tbPPCPrag1->value());
    lblPPCvrijeme->setText(tr("Duration = ") + QString::fromStdString(SecondsToHMS(seconds)));
    lblPPCvrijeme->adjustSize();
}

// Window effects.

void TfrmMain::SetProgressMinimum(int value) { ProgressBar->setMinimum(value); }
void TfrmMain::SetProgressMaximum(int value) { ProgressBar->setMaximum(value); }
void TfrmMain::SetProgressPosition(int value) { ProgressBar->setValue(value); }
int TfrmMain::ProgressMaximum() const { return ProgressBar->maximum(); }

void TfrmMain::StepProgress() {
    ProgressBar->setValue(
        SteppedPosition(ProgressBar->value(), ProgressBar->minimum(), ProgressBar->maximum()));
}

void TfrmMain::SetProgressColour(BarColour colour) {
    QPalette bar = ProgressBar->palette();
    // The Fusion style fills the bar with the Highlight colour, so changing that role recolours
    // it.
    bar.setColor(QPalette::Highlight, QColor(colour.red, colour.green, colour.blue));
    ProgressBar->setPalette(bar);
}

void TfrmMain::EnableControl(ExchangeControl control, bool enabled) {
    switch (control) {
        case ExchangeControl::ConnectButton:
            btnConnDisconn->setEnabled(enabled);
            UpdateDisconnectAction();
            break;
        case ExchangeControl::LoadButton:
            btnUcitaj->setEnabled(enabled);
            compareAction->setEnabled(enabled && !exchangeRunning());
            break;
        case ExchangeControl::ProgramButton: btnSnimi->setEnabled(enabled); break;
        case ExchangeControl::ComPort:
            txtCOMPORT->setEnabled(enabled);
            txtCOMPORTLabel->setEnabled(enabled);
            udCOMPORT->setEnabled(enabled);
            break;
        case ExchangeControl::Pages: PageControl1->setEnabled(enabled); break;
    }
}

void TfrmMain::SetConnectCaption(ConnectCaption caption) {
    const bool connect = caption == ConnectCaption::Connect;
    btnConnDisconn->setText(connect ? tr("Connect") : tr("Disconnect"));
    btnConnDisconn->setToolTip(connect ? tr("Connect (Enter in the COM port box)")
                                       : tr("Disconnect (%1)").arg(disconnectAction->shortcut().toString(QKeySequence::NativeText)));
    UpdateDisconnectAction();
}

void TfrmMain::UpdateDisconnectAction() {
    if (disconnectAction) disconnectAction->setEnabled(session_.Connected() && btnConnDisconn->isEnabled());
}

namespace {

// The words arrive as untranslated source strings and are looked up under TfrmMain's translation
// context, which a free function has to name itself.
void SetUpMessageBox(QMessageBox& box, ExchangeMessage message) {
    const MessageWords words = WordsOf(message);
    // The reset request is titled "Konekcija" in both editions.
    box.setWindowTitle(message == ExchangeMessage::ResetRequest ? QString::fromLatin1(words.title)
                                                                : TfrmMain::tr(words.title));
    box.setText(TfrmMain::tr(words.text));
    box.setIcon(words.error ? QMessageBox::Critical : QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
}

}  // namespace

void TfrmMain::ShowMessage(ExchangeMessage message) {
    QMessageBox shown(this);
    SetUpMessageBox(shown, message);
    shown.exec();
}

// Uses the port name the connection was tried with, not the box's present text. Reasons other than
// an unopened port pass an empty detail text on to ExplainFailure.
void TfrmMain::ShowFailure(const ExchangeFailure& failure) {
    QMessageBox shown(this);
    SetUpMessageBox(shown, MessageOf(failure.reason));
    // Why a port would not open is told by its error code, with the ports there are.
    const QString informative = failure.reason == FailureReason::PortNotOpened
                                    ? OpenFailureDetails(explainFailure_(connectingPortName_, portLister_))
                                    : QString();
    ExplainFailure(shown, failure, informative);
    shown.exec();
}

// Lets clicks and repaints through during an exchange. This is how Disconnect or Exit can arrive
// in the middle of one, and why handlers check exchangeRunning().
void TfrmMain::ProcessPendingEvents() { QCoreApplication::processEvents(); }

LevelSet TfrmMain::Levels() const {
    LevelSet levels;
    const auto read = [](const QListWidget* list, auto& entries) {
        // The loop is bound by the level set's size, so the list must have at least that many
        // rows: item() returns null past the end.
        for (std::size_t row = 0; row < entries.size(); ++row)
            entries[row] = list->item(static_cast<int>(row))->text().toStdString();
    };
    read(lbNivoiFiltriranja, levels.filtering);
    read(lbNivoiOsjetljivosti, levels.sensitivity);
    read(lbNivoiPPCa, levels.ppc);
    levels.activeIndex = cbOsjetljivost->currentIndex();
    // An active level outside the box's choices travels beside the index, so that reading and
    // showing the levels does not lose it.
    levels.keptActiveLevel = keptActiveLevel_;
    return levels;
}

// Replaces the texts but leaves the selected rows alone, then brings sliders and labels into line
// with them.
void TfrmMain::ShowLevels(const LevelSet& levels) {
    const auto write = [](QListWidget* list, const auto& entries) {
        for (std::size_t row = 0; row < entries.size(); ++row)
            list->item(static_cast<int>(row))->setText(QString::fromStdString(entries[row]));
    };
    write(lbNivoiFiltriranja, levels.filtering);
    write(lbNivoiOsjetljivosti, levels.sensitivity);
    write(lbNivoiPPCa, levels.ppc);
    // Setting the index from code does not emit activated, so the handler that drops the kept
    // active level stays out of it.
    cbOsjetljivost->setCurrentIndex(levels.activeIndex);
    keptActiveLevel_ = levels.keptActiveLevel;
    ShowSelectedEntries();
}

// The order of the pairs is the order of the numbers in an entry, the same as in the Write
// methods.
void TfrmMain::ShowSelectedEntries() {
    ShowSelectedEntry(lbNivoiOsjetljivosti, {{tbNivoOsjetljivostiPrag1, lblNivoOsjetljivostiPrag1},
                                             {tbNivoOsjetljivostiPrag2, lblNivoOsjetljivostiPrag2}});
    ShowSelectedEntry(lbNivoiFiltriranja, {{tbFiltriranjePrag1, lblFiltriranjePrag1},
                                           {tbFiltriranjePrag2, lblFiltriranjePrag2},
                                           {tbFiltriranjePrag3, lblFiltriranjePrag3},
                                           {tbFiltriranjePrag4, lblFiltriranjePrag4}});
    ShowSelectedEntry(lbNivoiPPCa, {{tbPPCPrag1, lblPPCPrag}});
    // The quiet slider update skips tbPPCPrag1Change, which would otherwise have refreshed the
    // duration.
    ShowPresenceDuration();
}
