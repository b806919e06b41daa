/*
 * Checks the six date forms insert-date writes, built from the locale's short date and long time
 * patterns with day and month widened to two digits and the year to four, plus a fixed English
 * form such as "December 04, 2012". InsertDate adds the chosen form as a new last line: after CRLF
 * when the document has no final line break, and followed by CRLF when it is empty or ends with a
 * line break. Forms outside 1 to 6 throw an Error.
 */
#include "core/DateInsertion.h"
#include "core/Error.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

// One fixed moment for all cases: an afternoon hour shows the 12-hour forms, and single-digit day,
// minute and second show the padding.
const QDateTime kMoment(QDate(2012, 12, 4), QTime(14, 5, 9));

struct LocaleCase {
    const char* locale;
    // forms[i] is form i + 1; a null entry skips the exact check for that form but keeps the
    // time-zone checks.
    const char* forms[kDateFormCount];
};

TEST(DateTexts, FollowTheLocaleWithTwoDigitDayAndMonthAndFourDigitYear)
{
    // Forms in order: date, date with a two-digit year, time, date and time, English date, English
    // date and time; the English forms are the same in every locale.
    const LocaleCase cases[] = {
        {"tr_TR", {"04.12.2012", "04.12.12", "14:05:09", "04.12.2012, 14:05:09", "December 04, 2012",
                   "December 04, 2012, 14:05:09"}},
        {"de_DE", {"04.12.2012", "04.12.12", "14:05:09", "04.12.2012, 14:05:09", "December 04, 2012",
                   "December 04, 2012, 14:05:09"}},
        // Month first: the month name still comes from the moment itself.
        {"en_US", {"12/04/2012", "12/04/12", "2:05:09 PM", "12/04/2012, 2:05:09 PM", "December 04, 2012",
                   "December 04, 2012, 2:05:09 PM"}},
        // Year first: the short year is the year's last two digits in its own place.
        {"sv_SE", {"2012-12-04", "12-12-04", "14:05:09", "2012-12-04, 14:05:09", "December 04, 2012",
                   "December 04, 2012, 14:05:09"}},
        // A time zone in brackets goes with its brackets.
        {"fa_IR", {nullptr, nullptr, nullptr, nullptr, "December 04, 2012", nullptr}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const auto texts = DateTexts(QLocale(QString::fromLatin1(c.locale)), kMoment);
        for (int i = 0; i < kDateFormCount; ++i) {
            SCOPED_TRACE(i + 1);
            if (c.forms[i]) {
                EXPECT_EQ(texts[size_t(i)], QString::fromUtf8(c.forms[i]));
            }
            // No form may contain a time zone name or the empty brackets left if it were removed
            // without them.
            EXPECT_FALSE(texts[size_t(i)].contains(QLatin1String("UTC")));
            EXPECT_FALSE(texts[size_t(i)].contains(QLatin1String("()")));
        }
    }
}

TEST(DateTexts, PatternsKeepTheLocaleOrderAndSeparators)
{
    // Single d and M widen to dd and MM and the year to yyyy, while the locale's order, separators
    // and quoted words stay.
    const std::pair<const char*, const char*> dates[] = {
        {"tr_TR", "dd.MM.yyyy"}, {"en_US", "MM/dd/yyyy"}, {"ja_JP", "yyyy/MM/dd"},
        {"hu_HU", "yyyy. MM. dd."}, {"bg_BG", "dd.MM.yyyy 'г'."}, {"nl_NL", "dd-MM-yyyy"},
    };
    for (const auto& [name, pattern] : dates) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shortDatePattern(QLocale(QString::fromLatin1(name))), QString::fromUtf8(pattern));
    }
    // Time patterns keep the locale's own hour style: H, HH, or h with AP.
    const std::pair<const char*, const char*> times[] = {
        {"tr_TR", "HH:mm:ss"}, {"en_US", "h:mm:ss AP"}, {"zh_CN", "HH:mm:ss"},
        {"fa_IR", "H:mm:ss"}, {"bg_BG", "H:mm:ss 'ч'."},
    };
    for (const auto& [name, pattern] : times) {
        SCOPED_TRACE(name);
        EXPECT_EQ(longTimePattern(QLocale(QString::fromLatin1(name))), QString::fromUtf8(pattern));
    }
}

TEST(DateTexts, EnglishDateKeepsTheLeadingZeroForEveryMonth)
{
    const char* months[] = {"January", "February", "March", "April", "May", "June", "July",
                            "August", "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(englishDateText(QDate(2026, m, 9)), QStringLiteral("%1 09, 2026").arg(QLatin1String(months[m - 1])));
    }
    // A three-digit year is padded to four digits: 987 gives 0987.
    EXPECT_EQ(englishDateText(QDate(987, 1, 31)), QStringLiteral("January 31, 0987"));
}

TEST(InsertDate, AppendsTheTextAsANewLastLine)
{
    const QLocale tr(QStringLiteral("tr_TR"));
    const std::tuple<const char*, int, const char*> cases[] = {
        {"abc", 1, "abc\r\n04.12.2012"},
        {"abc\r\n", 3, "abc\r\n14:05:09\r\n"},
        {"", 5, "December 04, 2012\r\n"},
        {"x\n", 2, "x\n04.12.12\r\n"},
    };
    for (const auto& [doc, form, expected] : cases) {
        SCOPED_TRACE(doc);
        const CommandResult r = InsertDate(QString::fromLatin1(doc), form, tr, kMoment);
        ASSERT_TRUE(r.text.has_value());
        EXPECT_EQ(*r.text, QString::fromUtf8(expected));
    }
    // Inserting again puts the next date on its own line.
    const QString once = *InsertDate(QStringLiteral("abc"), 1, tr, kMoment).text;
    EXPECT_EQ(*InsertDate(once, 1, tr, kMoment).text, QStringLiteral("abc\r\n04.12.2012\r\n04.12.2012"));
}

TEST(InsertDate, RefusesAFormOutsideOneToSix)
{
    // 0 and 7 lie just outside the valid forms 1 to 6.
    EXPECT_THROW(DateText(0, QLocale::c(), kMoment), Error);
    EXPECT_THROW(DateText(7, QLocale::c(), kMoment), Error);
}

} // namespace
