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

// Qt's own dialogs write sizes and dates in the system locale's language and name file types in
// the default locale's: under an English or a C locale, "525 bytes", "30 Dec" and "plain text
// document" in the local edition's file dialogs. On Linux, Qt reads its system locale from
// LC_ALL, LC_MESSAGES, LC_TIME, LANG and LANGUAGE once, at its first question of it. Where the
// user's locale speaks another language than the edition's, this sets the variables to the local
// language for that first question alone and gives the user's back at once: the C library, and
// every program started later, keep the user's locale. Called first in main, before anything
// asks Qt of a locale. On Windows, Qt asks the system, and this does nothing.
void LendTheLocalLocaleToTheToolkit();
