#include "local_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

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
