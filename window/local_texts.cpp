/*
 * Loads two translation catalogues, installs them into the running application, and briefly swaps
 * locale variables so that Qt's system locale comes out Croatian. The swap must precede Qt's first
 * locale query, while Install needs the application object. A toolkit catalogue that fails to load
 * is skipped, and the edition's own is installed regardless.
 */
#include "local_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <optional>

bool LoadLocalTexts(QTranslator& translator) {
    return translator.load(QStringLiteral(":/i18n/config_local.qm"));
}

bool LoadToolkitLocalTexts(QTranslator& translator) {
    const QString name = QString::fromLatin1(ToolkitLocalCatalogue);
    return translator.load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) ||
           translator.load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

LocalEditionTexts::LocalEditionTexts() { LoadLocalTexts(own_); }

void LocalEditionTexts::Install() {
    if (LoadToolkitLocalTexts(toolkit_)) QCoreApplication::installTranslator(&toolkit_);
    QCoreApplication::installTranslator(&own_);
}

#ifndef _WIN32
namespace {

// The language the user's locale speaks to Qt, as Qt reads the variables.
QLocale::Language UsersLanguage() {
    // The first non-empty variable decides: with only LANG set, to "hr_HR.UTF-8", the part before
    // the dot, "hr_HR", gives Croatian.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const QByteArray value = qgetenv(name); !value.isEmpty())
            return QLocale(QString::fromLocal8Bit(value.left(value.indexOf('.')))).language();
    return QLocale::C;
}

bool SpeaksTheLocalLanguage(QLocale::Language language) {
    return language == QLocale::Croatian || language == QLocale::Bosnian || language == QLocale::Serbian;
}

}  // namespace
#endif

void LendTheLocalLocaleToTheToolkit() {
#ifndef _WIN32
    if (SpeaksTheLocalLanguage(UsersLanguage())) return;
    struct Lent {
        const char* name;
        const char* local;
        std::optional<QByteArray> users;
    };
    Lent lent[] = {{"LC_ALL", "hr_HR.UTF-8", {}}, {"LANGUAGE", "hr", {}}};
    for (Lent& variable : lent) {
        // An empty optional marks a variable that was unset, so the second loop removes it instead
        // of leaving it set but empty.
        if (qEnvironmentVariableIsSet(variable.name)) variable.users = qgetenv(variable.name);
        qputenv(variable.name, variable.local);
    }
    // Called only for its side effect: Qt reads the lent variables here, so this must stay between
    // the two loops.
    QLocale::system();
    for (const Lent& variable : lent) {
        if (variable.users) qputenv(variable.name, *variable.users);
        else qunsetenv(variable.name);
    }
#endif
}
