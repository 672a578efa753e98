#include "look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QMessageBox>
#include <QStyleFactory>

namespace {

// The classic dialog font where the system has it. Otherwise an Arial-like sans-serif, whose
// letters run about 3 % wider at 8 points: the labels were laid out for the classic font, so its
// letters are set that much closer.
QFont WindowFont() {
    const QStringList families = QFontDatabase::families();
    for (const char* classic : {"MS Sans Serif", "Microsoft Sans Serif"}) {
        if (families.contains(QString::fromLatin1(classic))) {
            QFont font(QString::fromLatin1(classic));
            font.setPointSize(8);
            return font;
        }
    }
    QFont font;
    for (const char* close : {"Liberation Sans", "Arial", "Arimo", "DejaVu Sans"}) {
        if (families.contains(QString::fromLatin1(close))) {
            font.setFamily(QString::fromLatin1(close));
            break;
        }
    }
    font.setPointSize(8);
#ifndef _WIN32
    // Windows sets glyphs on whole pixels: set closer there, a colon can vanish into the letter
    // before it ("vrijednosti:").
    font.setLetterSpacing(QFont::PercentageSpacing, 97);
#endif
    return font;
}

}  // namespace

void ApplyWindowLook(QApplication& application) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(fusion);
    application.setFont(WindowFont());
}

void WidenInformativeText(QMessageBox& box) {
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_informativelabel { min-width: 360px; }"));
}
