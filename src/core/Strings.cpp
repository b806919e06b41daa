/*
 * String helpers with 1-based positions and ASCII-only case rules, plus Turkish case mapping,
 * locale parsing and a strict integer parser. Trimming works on views, and the copying forms wrap
 * them. Upper, lower and Turkish casing all pass a per-character function to mapCharacters.
 * Capitalizing words first upper-cases everything, then lowers each character that follows a word
 * letter. Bad input is reported by throwing Error.
 */
#include "core/Strings.h"
#include "core/Error.h"

#include <QCollator>
#include <QLocale>
#include <limits>

namespace ql {

int Pos(QStringView sub, QStringView s)
{
    // An empty needle gives 0, not 1. Otherwise indexOf's -1 for no match becomes 0 and a match at
    // index 0 becomes 1.
    if (sub.isEmpty())
        return 0;
    return int(s.indexOf(sub, 0, Qt::CaseSensitive) + 1);
}

QString Copy(QStringView s, qsizetype index, qsizetype count)
{
    // An index below 1 counts as 1 and count is clipped at the end: Copy("hello", 4, 10) gives
    // "lo".
    if (index < 1)
        index = 1;
    if (index > s.size() || count <= 0)
        return {};
    return s.mid(index - 1, std::min(count, s.size() - (index - 1))).toString();
}

void Delete(QString& s, qsizetype index, qsizetype count)
{
    // Unlike Copy, an index below 1 deletes nothing.
    if (index < 1 || index > s.size() || count <= 0)
        return;
    s.remove(index - 1, std::min(count, s.size() - (index - 1)));
}

QStringView TrimLeftView(QStringView s)
{
    qsizetype b = 0;
    // Walks in while isTrimmed holds; input made only of trimmed characters gives an empty view.
    while (b < s.size() && isTrimmed(s[b]))
        ++b;
    return s.mid(b);
}

QStringView TrimRightView(QStringView s)
{
    qsizetype e = s.size();
    while (e > 0 && isTrimmed(s[e - 1]))
        --e;
    return s.left(e);
}

// The view forms point into their argument, so it must outlive the result; the QString forms make
// a copy before returning.
QStringView TrimView(QStringView s) { return TrimLeftView(TrimRightView(s)); }
QString Trim(const QString& s) { return TrimView(s).toString(); }
QString TrimLeft(const QString& s) { return TrimLeftView(s).toString(); }
QString TrimRight(const QString& s) { return TrimRightView(s).toString(); }

namespace {
// Only a-z and A-Z change; accented and other letters pass through.
inline char16_t upperAscii(char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; }
inline char16_t lowerAscii(char16_t c) { return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c; }
} // namespace

QString UpperCase(QStringView s, const Progress* progress)
{
    return mapCharacters(s, [](char16_t c) { return upperAscii(c); }, progress);
}
QString LowerCase(QStringView s, const Progress* progress)
{
    return mapCharacters(s, [](char16_t c) { return lowerAscii(c); }, progress);
}

int CompareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Returns the raw difference of the first unequal units after ASCII upper-casing, so only
        // the sign is meaningful: "a" against "C" gives -2. A proper prefix sorts first.
        const int d = int(upperAscii(a[i].unicode())) - int(upperAscii(b[i].unicode()));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

QCollator makeCollator(const QLocale& locale)
{
    QCollator c(locale);
    // Case-insensitive, with digit runs compared character by character rather than as numbers,
    // and punctuation counted.
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    c.setIgnorePunctuation(false);
    return c;
}

QLocale localeFromName(const QString& name)
{
    QString base = name;
    // Anything from "@" and then from "." on is cut first, so "tr_TR.UTF-8@euro" is read as
    // "tr_TR".
    for (QChar end : {QLatin1Char('@'), QLatin1Char('.')}) {
        const qsizetype at = base.indexOf(end);
        if (at >= 0)
            base.truncate(at);
    }
    if (base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return QLocale::c();
    // QLocale itself turns any name it cannot read into the C locale without a word.
    const QStringList parts = QString(base).replace(QLatin1Char('-'), QLatin1Char('_')).split(QLatin1Char('_'));
    const QLocale::Language language = QLocale::codeToLanguage(parts.first());
    // Accepted only as a known language followed by at most two parts, each a known four-letter
    // script or a known territory: "en_Latn_US" passes, and a name of four parts is refused.
    bool known = parts.size() <= 3 && language != QLocale::AnyLanguage && language != QLocale::C;
    for (qsizetype i = 1; known && i < parts.size(); ++i)
        known = parts[i].size() == 4 ? QLocale::codeToScript(parts[i]) != QLocale::AnyScript
                                     : QLocale::codeToTerritory(parts[i]) != QLocale::AnyTerritory;
    if (!known)
        throw Error(QStringLiteral("Unknown locale: %1").arg(name));
    return QLocale(base);
}

int AnsiCompareText(QStringView a, QStringView b, const QCollator& collator)
{
    // Equal texts give 0 without asking the collator.
    if (a == b)
        return 0;
    return collator.compare(a, b);
}

QString IntToStr(qint64 n) { return QString::number(n); }

QString invalidIntegerMessage(const QString& s)
{
    return QStringLiteral("''%1'' is not a valid integer value").arg(s);
}

int StrToInt(const QString& s)
{
    // fail always throws; its int return type lets "return fail()" stand where a value is
    // expected.
    const auto fail = [&]() -> int { throw Error(invalidIntegerMessage(s)); };
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Only leading spaces are skipped, so a trailing space fails as a bad digit.
    while (i < n && s[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    // Hexadecimal is marked after the sign by "$", a bare "x" or "0x": "-$10" gives -16.
    if (i < n && s[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i < n && (s[i] == QLatin1Char('x') || s[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return fail();
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return fail();
        value = value * (hex ? 16 : 10) + digit;
        // The check after each digit keeps value within 32 bits plus one digit, so the 64-bit
        // accumulator cannot wrap.
        if (value > 0xFFFFFFFFull)
            return fail();
    }
    if (hex) {
        // A hexadecimal text names the 32 bits themselves: $FFFFFFFF is -1.
        const auto bits = static_cast<quint32>(value);
        const auto v = static_cast<qint32>(bits);
        // A sign on hexadecimal negates the 32 bits without a range check: "-$FFFFFFFF" gives 1.
        return negative ? static_cast<qint32>(0u - bits) : v;
    }
    if (negative) {
        // Decimal allows one more value below zero than above it: "-2147483648" passes and
        // "2147483648" fails.
        if (value > quint64(std::numeric_limits<qint32>::max()) + 1)
            return fail();
        return static_cast<qint32>(-static_cast<qint64>(value));
    }
    if (value > quint64(std::numeric_limits<qint32>::max()))
        return fail();
    return static_cast<qint32>(value);
}

QString ReplaceAll(const QString& s, const QString& find, const QString& replacement)
{
    // An empty s returns empty first; an empty find, or a replacement equal to find, returns s
    // unchanged.
    if (s.isEmpty())
        return {};
    if (find == replacement || find.isEmpty())
        return s;
    qsizetype p = s.indexOf(find, 0, Qt::CaseSensitive);
    if (p < 0)
        return s;
    QString result;
    result.reserve(s.size());
    qsizetype from = 0;
    while (p >= 0) {
        result.append(QStringView(s).mid(from, p - from));
        result.append(replacement);
        // The search resumes past each match, so matches never overlap and inserted text is never
        // searched again: ReplaceAll("aaa", "aa", "b") gives "ba".
        from = p + find.size();
        p = s.indexOf(find, from, Qt::CaseSensitive);
    }
    result.append(QStringView(s).mid(from));
    return result;
}

namespace {
struct Pair {
    char16_t from;
    char16_t to;
};
// Applied in this order, then the ASCII mapping. No replacement is the find of a later step,
// so the chain is a mapping of single characters and runs in one pass.
constexpr Pair kTurkishUpper[] = {{u'ç', u'Ç'}, {u'ğ', u'Ğ'}, {u'ı', u'I'}, {u'i', u'İ'},
                                  {u'ö', u'Ö'}, {u'ü', u'Ü'}, {u'ş', u'Ş'}};
constexpr Pair kTurkishLower[] = {{u'Ç', u'ç'}, {u'Ğ', u'ğ'}, {u'İ', u'i'}, {u'I', u'ı'},
                                  {u'Ö', u'ö'}, {u'Ü', u'ü'}, {u'Ş', u'ş'}};

template <size_t N>
constexpr char16_t lookup(const Pair (&steps)[N], char16_t c)
{
    for (const Pair& p : steps)
        if (p.from == c)
            return p.to;
    return c;
}
} // namespace

char16_t TurkishUpperChar(char16_t c)
{
    // Dotted i is taken before the ASCII path, which would give plain I.
    if (c == u'i')
        return u'İ';
    if (c < 0x80)
        return upperAscii(c);
    return lookup(kTurkishUpper, c);
}

char16_t TurkishLowerChar(char16_t c)
{
    if (c == u'I')
        return u'ı';
    if (c < 0x80)
        return lowerAscii(c);
    return lookup(kTurkishLower, c);
}

QString TurkishUpperCase(const QString& s, const Progress* progress)
{
    return mapCharacters(s, [](char16_t c) { return TurkishUpperChar(c); }, progress);
}

QString TurkishLowerCase(const QString& s, const Progress* progress)
{
    return mapCharacters(s, [](char16_t c) { return TurkishLowerChar(c); }, progress);
}

bool isTurkishLetter(QChar c)
{
    switch (c.unicode()) {
    case u'Ç': case u'Ğ': case u'Ö': case u'Ü': case u'İ': case u'Ş':
    case u'ç': case u'ğ': case u'ö': case u'ü': case u'ı': case u'ş':
        return true;
    default:
        return false;
    }
}

namespace {
// Every run of word letters starts with upper case and goes on in lower case; the test at
// i looks at the character before it after that one was mapped, which is a word letter
// whenever it was one before.
template <class IsLetter>
QString capitalize(QString t, qsizetype originalSize, IsLetter&& isLetter, char16_t (*lower)(char16_t))
{
    // With fewer than two characters, no character has one before it.
    if (originalSize < 2)
        return t;
    // Writes in place through data(); t is this function's own copy, so the caller's string is not
    // changed.
    char16_t* p = reinterpret_cast<char16_t*>(t.data());
    for (qsizetype i = 1, n = t.size(); i < n; ++i) {
        if (isLetter(QChar(p[i - 1])))
            p[i] = lower(p[i]);
    }
    return t;
}
} // namespace

QString CapitalizeWords(const QString& s, const Progress* progress)
{
    // Upper-casing first makes each word's first letter upper-case; capitalize then lowers the
    // rest of each run.
    return capitalize(UpperCase(s, progress), s.size(), isAsciiLetter, lowerAscii);
}

QString TurkishCapitalizeWords(const QString& s, const Progress* progress)
{
    // Turkish letters count as word letters: "şİİR" becomes "ŞİİR", then "Şiir".
    return capitalize(TurkishUpperCase(s, progress), s.size(),
                      [](QChar c) { return isAsciiLetter(c) || isTurkishLetter(c); },
                      TurkishLowerChar);
}

} // namespace ql
