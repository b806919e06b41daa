/*
 * Builds the text of a date, a time or both in one of six numbered forms, and inserts it into the
 * document. A locale's own patterns are cut into tokens and rewritten: the short date gets
 * fixed-width digits, and the long time loses its zone. Forms 5 and 6 write the date with English
 * month names whatever the locale. DateTexts gives every form at once, and InsertDate hands the
 * chosen form's text to addLineText.
 */
#include "core/DateInsertion.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <vector>

namespace ql {

namespace {

// A date/time pattern cut into quoted literals (kept as written), runs of one letter
// (fields) and single other characters.
std::vector<QString> patternTokens(const QString& pattern)
{
    std::vector<QString> tokens;
    qsizetype i = 0;
    const qsizetype n = pattern.size();
    // Example: dd.MM.yyyy gives dd, ., MM, ., yyyy, and h 'o''clock' gives h, a blank and
    // 'o''clock' as one token.
    while (i < n) {
        const QChar c = pattern[i];
        qsizetype j = i + 1;
        // A literal with no closing quote runs to the end of the pattern.
        if (c == QLatin1Char('\'')) {
            while (j < n) {
                if (pattern[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && pattern[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
        } else if (isAsciiLetter(c)) {
            while (j < n && pattern[j] == c)
                ++j;
        }
        tokens.push_back(pattern.mid(i, j - i));
        i = j;
    }
    return tokens;
}

// A quoted literal starts with a quote, so it never counts as a field.
bool isField(const QString& token, char letter) { return token.startsWith(QLatin1Char(letter)); }
// A blank is one character at or below U+0020: a space or a control character.
bool isBlank(const QString& token) { return token.size() == 1 && token[0].unicode() <= 0x20; }

QString joinTokens(const std::vector<QString>& tokens)
{
    QString s;
    for (const QString& t : tokens)
        s += t;
    return s;
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

} // namespace

QString shortDatePattern(const QLocale& locale, int yearDigits)
{
    std::vector<QString> tokens = patternTokens(locale.dateFormat(QLocale::ShortFormat));
    for (QString& t : tokens) {
        // Longer runs of d or M are day and month names: they stay.
        if (isField(t, 'd') && t.size() <= 2)
            t = QStringLiteral("dd");
        else if (isField(t, 'M') && t.size() <= 2)
            t = QStringLiteral("MM");
        else if (isField(t, 'y'))
            t = yearDigits == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    }
    return joinTokens(tokens);
}

QString longTimePattern(const QLocale& locale)
{
    std::vector<QString> tokens = patternTokens(locale.timeFormat(QLocale::LongFormat));
    // i is not advanced after an erase, so it then names the token that followed the zone, and a
    // zone directly after it is removed as well.
    for (size_t i = 0; i < tokens.size();) {
        if (!isField(tokens[i], 't')) {
            ++i;
            continue;
        }
        tokens.erase(tokens.begin() + qsizetype(i));
        // The zone's brackets and the blank that parted it from the time go with it.
        if (i > 0 && i < tokens.size() && tokens[i - 1] == QLatin1String("(") && tokens[i] == QLatin1String(")")) {
            tokens.erase(tokens.begin() + qsizetype(i));
            tokens.erase(tokens.begin() + qsizetype(--i));
        }
        // The blank before the zone goes first, and the one after goes only when none precedes it.
        // Example: HH:mm:ss t loses t and then the blank before it, giving HH:mm:ss.
        if (i > 0 && isBlank(tokens[i - 1]))
            tokens.erase(tokens.begin() + qsizetype(--i));
        else if (i < tokens.size() && isBlank(tokens[i]))
            tokens.erase(tokens.begin() + qsizetype(i));
    }
    return joinTokens(tokens);
}

QString englishDateText(QDate date)
{
    // The day is padded to two digits and the year to four, so day 5 reads 05.
    return QStringLiteral("%1 %2, %3")
        .arg(QLatin1String(kMonthNames[date.month() - 1]))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DateText(int form, const QLocale& locale, const QDateTime& moment)
{
    // The patterns are built inside lambdas, so each form works out only the patterns it prints.
    const auto date = [&] { return locale.toString(moment.date(), shortDatePattern(locale)); };
    const auto time = [&] { return locale.toString(moment.time(), longTimePattern(locale)); };
    switch (form) {
    case 1:
        return date();
    case 2:
        return locale.toString(moment.date(), shortDatePattern(locale, 2));
    case 3:
        return time();
    case 4:
        return date() + QStringLiteral(", ") + time();
    case 5:
        return englishDateText(moment.date());
    case 6:
        return englishDateText(moment.date()) + QStringLiteral(", ") + time();
    default:
        // A form outside 1..6 throws ql::Error here, and DateTexts and InsertDate pass that throw
        // on to their callers.
        throw Error(QStringLiteral("Unknown date form: %1").arg(form));
    }
}

std::array<QString, kDateFormCount> DateTexts(const QLocale& locale, const QDateTime& moment)
{
    std::array<QString, kDateFormCount> texts;
    // texts[0] holds form 1, so each form's text sits one place below its number.
    for (int form = 1; form <= kDateFormCount; ++form)
        texts[size_t(form - 1)] = DateText(form, locale, moment);
    return texts;
}

CommandResult InsertDate(QStringView document, int form, const QLocale& locale, const QDateTime& moment)
{
    // The result always replaces the document and is never a refusal; where the text lands is up
    // to addLineText.
    return CommandResult::replaced(addLineText(document, DateText(form, locale, moment)));
}

} // namespace ql
