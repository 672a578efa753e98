/*
 * Words an entry's key through the translator, matching the whole key or the kind before its first
 * blank; unknown keys come back unchanged.
 */
#include "entry_words.h"

#include <QCoreApplication>

namespace {

QString Text(const char* source) { return QCoreApplication::translate("EntryWords", source); }

}  // namespace

QString EntryName(const std::string& key) {
    const QString name = QString::fromStdString(key);
    if (name == QLatin1String("active")) return Text("active sensitivity level");
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank < 0) return name;
    const QString kind = name.left(blank);
    // All that follows the first blank, not checked to be a number: "ppc 1" has its blank at 3,
    // giving "ppc" and "1".
    const QString number = name.mid(blank + 1);
    if (kind == QLatin1String("filtering")) return Text("filtering %1").arg(number);
    if (kind == QLatin1String("sensitivity")) return Text("sensitivity %1").arg(number);
    if (kind == QLatin1String("ppc")) return Text("PPC %1").arg(number);
    return name;
}
