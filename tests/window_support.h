// What every window test shares, on Linux and under Wine: the real window shown, message boxes
// answered and recorded, the edition's texts installed, the window's states in one line.
#pragma once

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "local_texts.h"
#include "main.h"

using namespace std::chrono_literals;


struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QString informativeText;
};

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

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        const ShownBox shown{box->windowTitle(), box->text(), box->icon(), box->informativeText()};
        boxes.push_back(shown);
        box->done(box->button(QMessageBox::Yes) ? answerToQuestions : QMessageBox::Ok);
        if (onBox) onBox(shown);
    }
    QTimer timer_;
};

// Installs the edition's texts for as long as it lives, as the program does before its window.
class EditionTexts {
public:
    explicit EditionTexts(Edition edition) {
        if (edition == Edition::Local && LoadLocalTexts(translator_))
            QCoreApplication::installTranslator(&translator_);
    }
    ~EditionTexts() { QCoreApplication::removeTranslator(&translator_); }

private:
    QTranslator translator_;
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
// (when `startFolder` is given). The poll belongs to `context`: it cannot outlive the test.
inline void AnswerFileDialog(QObject* context, const QString& path, QString* startFolder = nullptr) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, path, startFolder] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* typed = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!typed || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        if (startFolder) *startFolder = dialog->directory().absolutePath();
        typed->setText(path);
        QTest::keyClick(typed, Qt::Key_Return);
    });
    poll->start(20);
}
