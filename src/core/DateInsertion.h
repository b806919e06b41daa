#pragma once
// The six date and time texts of the Date submenu, built from the locale's short date and
// long time and from a moment the caller supplies (the clock stays outside core).
#include "core/CommandResult.h"

#include <QDateTime>
#include <QLocale>
#include <array>

namespace ql {

constexpr int kDateFormCount = 6;

// The locale's short date pattern with a two-digit day, a two-digit month and a year of
// yearDigits (4 or 2) digits, in the locale's order and with its separators.
QString shortDatePattern(const QLocale& locale, int yearDigits = 4);
// The locale's long time pattern (hours, minutes, seconds) without the time zone.
QString longTimePattern(const QLocale& locale);

// "December 04, 2012": English month name, two-digit day, four-digit year.
QString englishDateText(QDate date);

// Form 1 to 6: date; date with a two-digit year; time; date and time; English date;
// English date and time.
QString DateText(int form, const QLocale& locale, const QDateTime& moment);
std::array<QString, kDateFormCount> DateTexts(const QLocale& locale, const QDateTime& moment);

// The text of a form appended to the document as a new last line.
CommandResult InsertDate(QStringView document, int form, const QLocale& locale, const QDateTime& moment);

} // namespace ql
