// The local-language edition's texts: its own catalogue, embedded, and the toolkit's own
// catalogue of the local language (its buttons, context menus and file dialogs), read from a
// file that comes with the toolkit.
#pragma once

#include <QTranslator>

// Loads the embedded local-language catalogue into the translator; false when it is missing.
bool LoadLocalTexts(QTranslator& translator);

// The toolkit's catalogue of the local language: Qt's Croatian, whose words for its own texts
// are the local form's (the edition's catalogue overrides those that differ).
inline constexpr const char* ToolkitLocalCatalogue = "qtbase_hr.qm";

// Loads the toolkit's local catalogue from the translations folder beside the program (where
// the Windows packages put it), else from Qt's own translations folder (where Debian's
// qt6-translations-l10n puts it); false when neither has it. Needs the application object.
bool LoadToolkitLocalTexts(QTranslator& translator);

// Both catalogues in the running application for as long as this lives: the toolkit's first,
// so that the edition's own words win where both have one (the last installed is asked first).
class LocalEditionTexts {
public:
    LocalEditionTexts();

    // The edition's own catalogue, loaded from the start: for what is said before the
    // application exists.
    const QTranslator& Own() const { return own_; }
    // Installs both into the application just made; each leaves it when this ends.
    void Install();

private:
    QTranslator toolkit_;
    QTranslator own_;
};
