#pragma once
// The program's own string primitives. They are deliberately not Qt's look-alikes:
// Trim removes exactly the characters at or below U+0020, and the case functions change
// only a-z / A-Z. A character is one UTF-16 code unit; positions are 1-based.
#include "core/Progress.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <functional>

class QCollator;
class QLocale;

namespace ql {

int Pos(QStringView sub, QStringView s);
QString Copy(QStringView s, qsizetype index, qsizetype count);
void Delete(QString& s, qsizetype index, qsizetype count);

inline bool isTrimmed(QChar c) { return c.unicode() <= 0x20; }
QStringView TrimView(QStringView s);
QStringView TrimLeftView(QStringView s);
QStringView TrimRightView(QStringView s);
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

QString UpperCase(QStringView s, const Progress* progress = nullptr);
QString LowerCase(QStringView s, const Progress* progress = nullptr);
int CompareText(QStringView a, QStringView b);

// Case-insensitive, locale-aware comparison: the collator must come from makeCollator().
int AnsiCompareText(QStringView a, QStringView b, const QCollator& collator);
QCollator makeCollator(const QLocale& locale);
// The locale a POSIX name gives: language, optionally script and territory ("tr_TR",
// "sr_Latn_RS", "de-DE"), with any ".codeset" and "@modifier" ignored; "C" and "POSIX" give
// the C locale. Throws ql::Error("Unknown locale: name") when a part names nothing known.
QLocale localeFromName(const QString& name);

QString IntToStr(qint64 n);
// Throws ql::Error("''s'' is not a valid integer value") for anything that is no 32-bit integer.
int StrToInt(const QString& s);
QString invalidIntegerMessage(const QString& s);

// Case sensitive, left to right, non-overlapping; a replacement is never searched again.
QString ReplaceAll(const QString& s, const QString& find, const QString& replacement);

// A text mapped one character at a time; progress is checked every so many characters.
template <class Map>
QString mapCharacters(QStringView s, Map&& map, const Progress* progress = nullptr)
{
    constexpr qsizetype stride = qsizetype(1) << 16;
    QString r(s.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(r.data());
    const char16_t* in = s.utf16();
    for (qsizetype from = 0, n = s.size(); from < n; from += stride) {
        const qsizetype to = std::min(n, from + stride);
        if (progress)
            progress->check(from, n);
        for (qsizetype i = from; i < to; ++i)
            out[i] = map(in[i]);
    }
    if (progress)
        progress->check(s.size(), s.size());
    return r;
}

// The Turkish alphabet's case of one character: seven Turkish letters change (i and dotted
// I, dotless i and I pair up), then a-z / A-Z.
char16_t TurkishUpperChar(char16_t c);
char16_t TurkishLowerChar(char16_t c);
QString TurkishUpperCase(const QString& s, const Progress* progress = nullptr);
QString TurkishLowerCase(const QString& s, const Progress* progress = nullptr);
QString CapitalizeWords(const QString& s, const Progress* progress = nullptr);
QString TurkishCapitalizeWords(const QString& s, const Progress* progress = nullptr);

// The twelve Turkish letters that count as word letters besides A-Z and a-z.
bool isTurkishLetter(QChar c);
inline bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

} // namespace ql
