// What every window test shares, on Linux and under Wine: the real window shown, message boxes
// answered and recorded, the edition's texts installed, the window's states in one line.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "configuration_history.h"
#include "history_dialog.h"
#include "local_texts.h"
#include "main.h"
#include "window_settings.h"

using namespace std::chrono_literals;


// The records kept in a history folder, oldest first; a folder that cannot be read is a warning
// and no records.
inline std::vector<KeptConfiguration> Kept(const QString& folder) {
    std::vector<KeptConfiguration> kept;
    std::string error;
    if (!ReadHistory(folder.toStdString(), kept, error)) qWarning("%s", error.c_str());
    return kept;
}

// Runs `inspect` on a box of type T (the History box, the Detectors box) once it is up, then
// closes it unless `inspect` did. It lives in the test function that makes it, so that a box that
// never came cannot be inspected in a later test.
template <typename T>
class BoxInspection {
public:
    explicit BoxInspection(std::function<void(T&)> inspect) : inspect_(std::move(inspect)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Inspect(); });
        poll_.start(10);
    }
    bool Seen() const { return seen_; }

private:
    void Inspect() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll_.stop();
        inspect_(*dialog);
        seen_ = true;
        if (dialog->isVisible()) dialog->reject();
    }
    std::function<void(T&)> inspect_;
    QTimer poll_;
    bool seen_ = false;
};
using HistoryBoxInspection = BoxInspection<HistoryDialog>;

// Right-clicks the pages and hands the menu that comes up to `inspect`, then closes it.
inline void InspectPagesMenu(TfrmMain& w, const std::function<void(QMenu&)>& inspect) {
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen) return;
        seen = true;
        inspect(*menu);
        menu->close();
    });
    poll.start(10);
    const QPoint inPages = w.PageControl1->geometry().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inPages, w.mapToGlobal(inPages));
    QApplication::sendEvent(&w, &event);
    QVERIFY(seen);
}

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QString informativeText;
    QString detailedText;  // behind "Show Details..."
};

// The box that asks for the detector's reset. It shares its title "Konekcija" with the local
// edition's "connection made" box.
inline bool IsResetRequest(const ShownBox& box) {
    return box.title == QStringLiteral("Konekcija") && box.text.contains(QStringLiteral("RESET"));
}

// Confirms each message box as soon as it is up, noting what it said.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer() {
        connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Answer);
        timer_.start(5);
    }
    std::vector<ShownBox> boxes;
    std::function<void(const ShownBox&)> onBox;
    // The button a question is answered with (a box with Yes and No).
    QMessageBox::StandardButton answerToQuestions = QMessageBox::Yes;
    // The button a box of other choices is answered with, by its text ("&Save...").
    QString answerWithButton;

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const ShownBox shown{box->windowTitle(), box->text(), box->icon(), box->informativeText(),
                             box->detailedText()};
        boxes.push_back(shown);
        // Clicked, as a user does: a box's caller may ask which button was clicked.
        QAbstractButton* button = box->button(box->button(QMessageBox::Yes) ? answerToQuestions : QMessageBox::Ok);
        for (QAbstractButton* choice : box->buttons())
            if (!answerWithButton.isEmpty() && choice->text() == answerWithButton) button = choice;
        if (button) button->click();
        else box->done(QMessageBox::Ok);
        if (onBox) onBox(shown);
    }
    QTimer timer_;
};

// Installs the edition's texts for as long as it lives, as the program does before its window:
// for the local edition its own catalogue and the toolkit's.
class EditionTexts {
public:
    explicit EditionTexts(Edition edition) {
        if (edition != Edition::Local) return;
        local_ = std::make_unique<LocalEditionTexts>();
        local_->Install();
    }

private:
    std::unique_ptr<LocalEditionTexts> local_;
};

inline std::unique_ptr<TfrmMain> ShownWindow(Edition edition = Edition::English) {
    auto window = std::make_unique<TfrmMain>(edition);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
    return window;
}

inline void ClickRow(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// A list whose rows a model holds (the History and Detectors boxes'), as the user reads it.
inline QModelIndex Cell(const QAbstractItemView* list, int row, int column = 0) { return list->model()->index(row, column); }
inline int RowCount(const QAbstractItemView* list) { return list->model()->rowCount(); }
inline QString CellText(const QAbstractItemView* list, int row, int column) { return Cell(list, row, column).data().toString(); }
inline void SelectRow(QAbstractItemView* list, int row) { list->setCurrentIndex(Cell(list, row)); }

inline QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
    return entries;
}

inline QColor BarColourOf(const QProgressBar* bar) { return bar->palette().color(QPalette::Highlight); }

// The states of the window, as a line of the controls' enabled flags and the caption.
inline QString State(const TfrmMain& w) {
    return QStringLiteral("%1 %2 com:%3/%4 pages:%5 load:%6 program:%7 exit:%8")
        .arg(w.btnConnDisconn->text())
        .arg(w.btnConnDisconn->isEnabled())
        .arg(w.txtCOMPORT->isEnabled())
        .arg(w.udCOMPORT->isEnabled())
        .arg(w.PageControl1->isEnabled())
        .arg(w.btnUcitaj->isEnabled())
        .arg(w.btnSnimi->isEnabled())
        .arg(w.btnClose->isEnabled());
}
inline const QString Disconnected = QStringLiteral("Connect 1 com:1/1 pages:0 load:0 program:0 exit:1");
inline const QString Connected = QStringLiteral("Disconnect 1 com:0/0 pages:1 load:1 program:1 exit:1");

// Answers the next file dialog with `path` as a user types it, noting the folder it started in
// and the name it proposed. It lives in the test function that makes it, so that a dialog that
// never came cannot be answered in a later test.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString path) : path_(std::move(path)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] { Answer(); });
        poll_.start(20);
    }
    bool Answered() const { return answered_; }
    QString startFolder;
    QString proposedName;

private:
    void Answer() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* typed = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!typed || !dialog->isVisible()) return;
        poll_.stop();
        answered_ = true;
        startFolder = dialog->directory().absolutePath();
        proposedName = typed->text();
        typed->setText(path_);
        QTest::keyClick(typed, Qt::Key_Return);
    }
    QString path_;
    QTimer poll_;
    bool answered_ = false;
};

// Sets an environment variable for as long as it lives.
class Environment {
public:
    Environment(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        qputenv(name, value);
    }
    ~Environment() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// The window's settings in a folder of the test program's own, emptied when it ends: what one
// test program remembers never reaches another, nor the user's.
class OwnSettings {
public:
    OwnSettings() { KeepWindowSettingsIn(folder_.filePath(QStringLiteral("settings.ini"))); }
    ~OwnSettings() { KeepWindowSettingsIn(QString()); }
    // Forgets everything remembered so far.
    void Clear() { WindowSettings().clear(); }

private:
    QTemporaryDir folder_;
};

// The PDF's text, lines with their runs of blanks made one.
inline QStringList PdfLines(const QString& path) {
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                             QStringLiteral("-")});
    if (!text.waitForFinished(10000) || text.exitCode() != 0)
        qWarning("pdftotext (poppler-utils, installed by scripts/setup) failed on %s", qPrintable(path));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (const QString simple = line.simplified(); !simple.isEmpty()) lines.append(simple);
    return lines;
}
