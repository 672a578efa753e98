// Says how Qt writes a size, a date and a file's type in the local edition's application, and
// what is left of the user's locale: the variables and the C library's character type.
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMimeDatabase>

#include <clocale>
#include <cstdio>

#include "local_texts.h"

namespace {

QByteArray Variable(const char* name) {
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray("(unset)");
}

}  // namespace

int main(int argc, char** argv) {
    LendTheLocalLocaleToTheToolkit();
    QCoreApplication application(argc, argv);
    const QLocale system = QLocale::system();
    std::printf("language=%s size=%s date=%s type=%s LC_ALL=%s LANGUAGE=%s ctype=%s\n",
                qPrintable(QLocale::languageToCode(system.language())), qPrintable(system.formattedDataSize(525)),
                qPrintable(system.toString(QDate(2026, 12, 30), QLocale::ShortFormat)),
                qPrintable(QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment()),
                Variable("LC_ALL").constData(), Variable("LANGUAGE").constData(), std::setlocale(LC_CTYPE, nullptr));
}
