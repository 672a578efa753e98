// Where Qt and the system speak in the window: the details button of a failure box, the COM port
// box's menu, the file dialogs and the question they ask, and the system's reasons under a
// failure. The local edition says all of it in its own words; the English edition keeps Qt's and
// the system's.
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

#include <cerrno>

#include "configuration_files.h"
#include "exchange_failures.h"
#include "open_failure_text.h"
#include "system_error_words.h"
#include "window_support.h"

namespace {

// Runs `look` on each modal window as it comes up, until `look` says it is done with them all.
class ModalWatch {
public:
    explicit ModalWatch(std::function<bool(QWidget*)> look) : look_(std::move(look)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == last_) return;
            last_ = modal;
            if (look_(modal)) poll_.stop();
        });
        poll_.start(10);
    }
    bool Done() const { return !poll_.isActive(); }

private:
    std::function<bool(QWidget*)> look_;
    QWidget* last_ = nullptr;
    QTimer poll_;
};

QString ButtonText(const QDialogButtonBox* buttons, QDialogButtonBox::ButtonRole role) {
    for (const QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(const_cast<QAbstractButton*>(button)) == role) return button->text();
    return {};
}

QString ToolTipOf(const QWidget* dialog, const char* name) {
    const auto* button = dialog->findChild<QToolButton*>(QString::fromLatin1(name));
    return button ? button->toolTip() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
}

QString LabelOf(const QWidget* dialog, const char* name) {
    const auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
}

QStringList HeadersOf(const QWidget* dialog) {
    QStringList headers;
    const auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree) return {QStringLiteral("(no treeView)")};
    for (int column = 0; column < tree->model()->columnCount(); ++column)
        headers << tree->model()->headerData(column, Qt::Horizontal).toString();
    // The header's menu, which shows or hides each column but the first.
    for (const QAction* action : tree->header()->actions()) headers << action->text();
    return headers;
}

// A failure of the serial unit's, with the system's own text for its code.
ExchangeFailure LostLine(unsigned long code, const char* systemText) {
    ExchangeFailure failure;
    failure.reason = FailureReason::LoadNotSent;
    failure.port = "COM33";
    failure.device = "/dev/ttyUSB0";
    failure.systemCode = code;
    failure.systemText = systemText;
    failure.unitText = "error writing to serial port: " + std::to_string(code) + " (" + systemText + ")";
    return failure;
}

}  // namespace

class LocalWordsTest : public QObject {
    Q_OBJECT
    OwnSettings settings_;
    QTemporaryDir folder_;

private slots:
    void theDetailsButton_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("hide");
        QTest::newRow("English") << Edition::English << "Show Details..." << "Hide Details...";
        QTest::newRow("local") << Edition::Local << "Prikaži detalje..." << "Sakrij detalje...";
    }
    // A failure box's button that shows its particulars, before and after it is pressed.
    void theDetailsButton() {
        QFETCH(Edition, edition);
        QFETCH(QString, show);
        QFETCH(QString, hide);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        QStringList said;
        ModalWatch watch([&said](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            for (QAbstractButton* button : box->buttons()) {
                if (box->buttonRole(button) != QMessageBox::ActionRole) continue;
                said << button->text();
                button->click();
                said << button->text();
            }
            box->done(QMessageBox::Ok);
            return true;
        });
        w->ShowFailure(LostLine(EIO, "Input/output error"));
        QVERIFY(watch.Done());
        QCOMPARE(said, (QStringList{show, hide}));
    }

    void theComPortBoxMenu_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("English") << Edition::English
                                 << QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"};
        QTest::newRow("local") << Edition::Local
                               << QStringList{"&Poništi", "Po&novi", "&Izreži", "&Kopiraj", "&Zalijepi", "Obriši",
                                              "Označi sve"};
    }
    // The box's own entries under the ports and the practice detector, shortcuts aside.
    void theComPortBoxMenu() {
        QFETCH(Edition, edition);
        QFETCH(QStringList, entries);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        w->SetPortLister([] { return QList<DetectedPort>(); });
        w->txtCOMPORT->setText(QStringLiteral("33"));
        w->txtCOMPORT->selectAll();
        const std::unique_ptr<QMenu> menu(w->CreatePortMenu());
        QStringList shown;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) shown << action->text().section(QLatin1Char('\t'), 0, 0);
        // The ports' part ("no port found"), the box's own entries, then the practice detector last.
        QCOMPARE(shown.mid(1, shown.size() - 2), entries);
    }

    void theFileDialogs_data() {
        QTest::addColumn<Edition>("edition");
        QTest::addColumn<QStringList>("saveDialog");
        QTest::addColumn<QStringList>("replaceQuestion");
        QTest::addColumn<QString>("openButton");
        QTest::newRow("English")
            << Edition::English
            << QStringList{"&Save", "Cancel", "Look in:", "File &name:", "Files of type:", "Back", "Forward",
                           "Parent Directory", "Create New Folder", "List View", "Detail View",
                           "Name|Size|Type|Date Modified|Show Size|Show Type|Show Date Modified", "Computer"}
            << QStringList{"site.loopset already exists.\nDo you want to replace it?", "&Yes", "&No"} << "&Open";
        QTest::newRow("local")
            << Edition::Local
            << QStringList{"&Sačuvaj", "Odustani", "Pogledaj u:", "&Ime datoteke:", "Vrsta datoteka:", "Nazad",
                           "Naprijed", "Nadređeni folder", "Napravi novi folder", "Prikaz liste", "Detaljni prikaz",
                           "Naziv|Veličina|Vrsta|Datum promjene|Prikaži Veličina|Prikaži Vrsta|Prikaži Datum promjene",
                           "Računar"}
            << QStringList{"site.loopset već postoji.\nDa li želite da je zamijenite?", "&Da", "&Ne"} << "&Otvori";
    }
    // Save over a file that is there: the dialog, the question it asks (answered No), Cancel;
    // then the Open dialog's button.
    void theFileDialogs() {
        QFETCH(Edition, edition);
        QFETCH(QStringList, saveDialog);
        QFETCH(QStringList, replaceQuestion);
        QFETCH(QString, openButton);
        const EditionTexts texts(edition);
        auto w = ShownWindow(edition);
        QFile existing(folder_.filePath(QStringLiteral("site.loopset")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QStringList dialog, question;
        QPointer<QFileDialog> saving;
        ModalWatch watch([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                question << box->text();
                for (const auto button : {QMessageBox::Yes, QMessageBox::No})
                    question << (box->button(button) ? box->button(button)->text() : QStringLiteral("(none)"));
                box->button(QMessageBox::No)->click();
                QTimer::singleShot(0, saving.data(), [&saving] { saving->reject(); });
                return true;
            }
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return false;
            saving = files;
            const auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            dialog << ButtonText(buttons, QDialogButtonBox::AcceptRole) << ButtonText(buttons, QDialogButtonBox::RejectRole)
                   << LabelOf(files, "lookInLabel") << LabelOf(files, "fileNameLabel") << LabelOf(files, "fileTypeLabel");
            for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton",
                                     "detailModeButton"})
                dialog << ToolTipOf(files, name);
            dialog << HeadersOf(files).join(QLatin1Char('|'));
            const auto* places = files->findChild<QListView*>(QStringLiteral("sidebar"));
            dialog << (places ? places->model()->index(0, 0).data().toString() : QStringLiteral("(no sidebar)"));
            // Accepted with the file that is there: the dialog asks before it replaces it (once
            // this look is over: the question waits in a loop of its own).
            QTimer::singleShot(0, files, [buttons] { buttons->button(QDialogButtonBox::Save)->click(); });
            return false;
        });
        QCOMPARE(AskSaveConfigurationPath(w.get(), QStringLiteral("site.loopset"), folder_.path()), QString());
        QVERIFY(watch.Done());
        QCOMPARE(dialog, saveDialog);
        QCOMPARE(question, replaceQuestion);

        QString open;
        ModalWatch opening([&open](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            if (!files) return false;
            open = ButtonText(files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), QDialogButtonBox::AcceptRole);
            files->reject();
            return true;
        });
        QCOMPARE(AskOpenConfigurationPath(w.get()), QString());
        QCOMPARE(open, openButton);
    }

    // The question a window asks with Qt's standard buttons.
    void aQuestionsButtons() {
        for (const auto& [edition, yes, no, cancel] :
             {std::tuple{Edition::English, "&Yes", "&No", "Cancel"}, std::tuple{Edition::Local, "&Da", "&Ne", "Odustani"}}) {
            const EditionTexts texts(edition);
            auto w = ShownWindow(edition);
            QStringList said;
            ModalWatch watch([&said](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) return false;
                for (const auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
                    said << (box->button(button) ? box->button(button)->text() : QString());
                box->button(QMessageBox::Cancel)->click();
                return true;
            });
            QMessageBox::question(w.get(), QStringLiteral("?"), QStringLiteral("?"),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(said, (QStringList{yes, no, cancel, QString()}));
            // The specified boxes and their advice say OK, in both editions.
            QMessageBox ok(QMessageBox::Information, QStringLiteral("?"), QStringLiteral("?"), QMessageBox::Ok, w.get());
            QCOMPARE(ok.button(QMessageBox::Ok)->text(), "OK");
        }
    }

    // The system's reasons a technician meets on a lost line, code by code: in the local
    // edition its own words under the box, the system's text behind "Show Details..."; in the
    // English edition the system's text.
    void theSystemsReasonsUnderALostLine() {
        const struct {
            int code;
            const char* systemText;
            const char* local;
        } cases[] = {
            {EIO, "Input/output error", "Greška ulaza/izlaza"},
            {EACCES, "Permission denied", "Pristup nije dozvoljen"},
            {ENODEV, "No such device", "Nema takvog uređaja"},
            {ENOENT, "No such file or directory", "Nema takve datoteke ni uređaja"},
            {ENXIO, "No such device or address", "Nema takvog uređaja ni adrese"},
            {EBUSY, "Device or resource busy", "Uređaj je zauzet"},
            {ETIMEDOUT, "Connection timed out", "Isteklo je vrijeme čekanja"},
            {EPIPE, "Broken pipe", "Veza je prekinuta"},
            {EAGAIN, "Resource temporarily unavailable", "Resurs je privremeno nedostupan"},
        };
        for (const Edition edition : {Edition::English, Edition::Local}) {
            const EditionTexts texts(edition);
            auto w = ShownWindow(edition);
            BoxAnswerer answerer;
            for (const auto& c : cases) {
                const auto code = static_cast<unsigned long>(c.code);
                answerer.boxes.clear();
                w->ShowFailure(LostLine(code, c.systemText));
                QCOMPARE(answerer.boxes.size(), size_t(1));
                const ShownBox& box = answerer.boxes[0];
                const QString reason = edition == Edition::Local ? QString::fromUtf8(c.local) : c.systemText;
                const QString where = QStringLiteral("%1: ").arg(c.code);
                const QString system = edition == Edition::Local ? QStringLiteral("sistemska greška") : "system error";
                QVERIFY2(box.informativeText.contains(QStringLiteral("(%1 %2: %3)").arg(system).arg(c.code).arg(reason)),
                         qPrintable(where + box.informativeText));
                if (edition == Edition::Local)
                    QVERIFY2(!box.informativeText.contains(c.systemText), qPrintable(where + box.informativeText));
                QVERIFY2(box.detailedText.contains(QStringLiteral(": %1 (%2)").arg(c.code).arg(c.systemText)),
                         qPrintable(where + box.detailedText));
            }
        }
    }

    // A port that does not open for a reason without advice of its own (an I/O error): the local
    // edition says it in its words, the English one as the serial unit said it.
    void anOpenFailureOfNoKindOfItsOwn() {
        OpenFailureFacts facts;
        facts.device = QStringLiteral("/dev/ttyUSB0");
        facts.kind = OpenFailureKind::Other;
        facts.code = EIO;
        facts.systemText = QStringLiteral("Input/output error");
        facts.unitText = QStringLiteral("Serial open Error /dev/ttyUSB0 : 5 (Input/output error)");
        QCOMPARE(OpenFailureDetails(facts), facts.unitText);
        const EditionTexts texts(Edition::Local);
        QCOMPARE(OpenFailureDetails(facts),
                 QString::fromUtf8("/dev/ttyUSB0 nije moguće otvoriti.\n\nSistemska greška 5: Greška ulaza/izlaza."));
        facts.code = 1234;  // a code without words of the edition's: the serial unit's message
        QCOMPARE(OpenFailureDetails(facts), facts.unitText);
    }

    // Every code of the table has the local edition's words, and the English edition none.
    void everyCodeOfTheTableHasLocalWords() {
        for (const unsigned long code : SystemErrorCodesWithWords()) QVERIFY2(SystemErrorWords(code).isEmpty(), qPrintable(QString::number(code)));
        const EditionTexts texts(Edition::Local);
        for (const unsigned long code : SystemErrorCodesWithWords()) {
            QVERIFY2(!SystemErrorWords(code).isEmpty(), qPrintable(QString::number(code)));
            QCOMPARE(SystemErrorInEditionWords(code, QStringLiteral("system")), SystemErrorWords(code));
        }
        QCOMPARE(SystemErrorInEditionWords(1234, QStringLiteral("system")), "system");
    }
};

QTEST_MAIN(LocalWordsTest)
#include "local_words_test.moc"
