// The system's reasons a technician meets when a port does not open or its line is lost, in the
// edition's words: one table of error codes (errno on POSIX, the system's last error on Windows)
// whose words the edition's catalogue gives. The English edition has none of its own and shows
// the system's text; the system's own text always stays in a failure's particulars.
#pragma once

#include <QString>

#include <vector>

// The edition's words for `code`; empty when it has none for it (the English edition never has).
QString SystemErrorWords(unsigned long code);

// The edition's words for `code`, else the system's own text for it.
QString SystemErrorInEditionWords(unsigned long code, const QString& systemText);

// The codes the table has words for, on this system.
std::vector<unsigned long> SystemErrorCodesWithWords();
