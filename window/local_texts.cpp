/*
 * Fills the translator from a catalogue compiled into the program's resources.
 */
#include "local_texts.h"

#include <QTranslator>

bool LoadLocalTexts(QTranslator& translator) {
    return translator.load(QStringLiteral(":/i18n/config_local.qm"));
}
