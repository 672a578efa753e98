#include "look.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>

namespace {

// The classic dialog font where the system has it; otherwise the nearest sans-serif by width.
QString WindowFontFamily() {
    const QStringList families = QFontDatabase::families();
    for (const char* wanted : {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                               "DejaVu Sans"})
        if (families.contains(QString::fromLatin1(wanted))) return QString::fromLatin1(wanted);
    return QFont().family();
}

}  // namespace

void ApplyWindowLook(QApplication& application) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(fusion);
    QFont font(WindowFontFamily());
    font.setPointSize(8);
    application.setFont(font);
}
