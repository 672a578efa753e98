/*
 * Gives system error codes their words in the edition's language. A table for the platform being
 * built pairs each code with English text, which is the key into the translation catalogue.
 * SystemErrorWords answers only when the catalogue really has a translation, and
 * SystemErrorInEditionWords falls back to the system's own text otherwise.
 */
#include "system_error_words.h"

#include <QCoreApplication>

#include <cerrno>

namespace {

// One known error. The code is unsigned long to match the serial unit's error code; the errno
// constants fit it without a cast because they are positive constants.
struct SystemErrorRow {
    unsigned long code;
    const char* words;  // the system's usual English text: what the edition's catalogue translates
};

// QT_TRANSLATE_NOOP leaves the text as it is and only marks it for the translation tools. Its
// context must stay the same as the one SystemErrorWords looks up, or no translation is found. The
// numbers mean different errors on the two systems, so the rows must not be mixed.
const SystemErrorRow Table[] = {
#ifdef _WIN32
    {2, QT_TRANSLATE_NOOP("SystemErrors", "The system cannot find the file specified")},
    {3, QT_TRANSLATE_NOOP("SystemErrors", "The system cannot find the path specified")},
    {5, QT_TRANSLATE_NOOP("SystemErrors", "Access is denied")},
    {6, QT_TRANSLATE_NOOP("SystemErrors", "The handle is invalid")},
    {22, QT_TRANSLATE_NOOP("SystemErrors", "The device does not recognize the command")},
    {31, QT_TRANSLATE_NOOP("SystemErrors", "A device attached to the system is not functioning")},
    {32, QT_TRANSLATE_NOOP("SystemErrors", "The process cannot access the file because it is being used by "
                                           "another process")},
    {87, QT_TRANSLATE_NOOP("SystemErrors", "The parameter is incorrect")},
    {121, QT_TRANSLATE_NOOP("SystemErrors", "The semaphore timeout period has expired")},
    {995, QT_TRANSLATE_NOOP("SystemErrors", "The I/O operation has been aborted because of either a thread exit "
                                            "or an application request")},
    {1117, QT_TRANSLATE_NOOP("SystemErrors", "The request could not be performed because of an I/O device error")},
    {1121, QT_TRANSLATE_NOOP("SystemErrors", "A serial I/O operation completed because the timeout period expired")},
    {1167, QT_TRANSLATE_NOOP("SystemErrors", "The device is not connected")},
    {1460, QT_TRANSLATE_NOOP("SystemErrors", "This operation returned because the timeout period expired")},
#else
    {EPERM, QT_TRANSLATE_NOOP("SystemErrors", "Operation not permitted")},
    {ENOENT, QT_TRANSLATE_NOOP("SystemErrors", "No such file or directory")},
    {EIO, QT_TRANSLATE_NOOP("SystemErrors", "Input/output error")},
    {ENXIO, QT_TRANSLATE_NOOP("SystemErrors", "No such device or address")},
    {EBADF, QT_TRANSLATE_NOOP("SystemErrors", "Bad file descriptor")},
    {EAGAIN, QT_TRANSLATE_NOOP("SystemErrors", "Resource temporarily unavailable")},
    {EACCES, QT_TRANSLATE_NOOP("SystemErrors", "Permission denied")},
    {EBUSY, QT_TRANSLATE_NOOP("SystemErrors", "Device or resource busy")},
    {ENOTDIR, QT_TRANSLATE_NOOP("SystemErrors", "Not a directory")},
    {ENODEV, QT_TRANSLATE_NOOP("SystemErrors", "No such device")},
    {EISDIR, QT_TRANSLATE_NOOP("SystemErrors", "Is a directory")},
    {EINVAL, QT_TRANSLATE_NOOP("SystemErrors", "Invalid argument")},
    {ENOTTY, QT_TRANSLATE_NOOP("SystemErrors", "Inappropriate ioctl for device")},
    {EPIPE, QT_TRANSLATE_NOOP("SystemErrors", "Broken pipe")},
    {ETIMEDOUT, QT_TRANSLATE_NOOP("SystemErrors", "Connection timed out")},
#endif
};

}  // namespace

QString SystemErrorWords(unsigned long code) {
    // The first row with the code decides, so a second row for the same code would never be used.
    for (const SystemErrorRow& row : Table) {
        if (row.code != code) continue;
        // An edition without a catalogue for these gets the English back: it has no words of its own.
        const QString words = QCoreApplication::translate("SystemErrors", row.words);
        // translate returns its source when it finds nothing, so equal text means no translation;
        // a catalogue that repeats the English counts the same. The comparison reads the row as
        // Latin-1 while translate reads it as UTF-8, so the table's texts must stay plain ASCII.
        return words == QLatin1String(row.words) ? QString() : words;
    }
    // A code outside the table gives the same empty result as one without a translation; callers
    // treat both alike.
    return {};
}

QString SystemErrorInEditionWords(unsigned long code, const QString& systemText) {
    const QString words = SystemErrorWords(code);
    // `systemText` comes back unchanged, in whatever language the system wrote it.
    return words.isEmpty() ? systemText : words;
}

// Lists the table's codes in its order, whether or not the loaded catalogue translates them; the
// list differs between Windows and other systems.
std::vector<unsigned long> SystemErrorCodesWithWords() {
    std::vector<unsigned long> codes;
    for (const SystemErrorRow& row : Table) codes.push_back(row.code);
    return codes;
}
