/*
 * Tests the line sorts (natural, numeric, by field, descending alphabetical and descending by
 * length), each under a collator made for a named locale. A table pairs LF-joined inputs and
 * outputs with an adapter that calls one sort, and the parametrized test compares the re-split
 * result. Other tests check leading-number parsing and stable order on long lists. They also check
 * that repeated keys use the given collator and that descending mirrors ascending. Descending in
 * the C locale must agree with the comparison, and a stop request must end a sort with Cancelled.
 */
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/ListSort.h"
#include "core/Random.h"
#include "core/Strings.h"
#include "core/LineTestText.h"

#include <QCollator>
#include <QLocale>
#include "support/CaseTables.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>

using namespace ql;

namespace {

QCollator collatorFor(const char* name) { return makeCollator(QLocale(QString::fromLatin1(name))); }

// The lines of a sorted text, LF-separated, for short expectations.
QString sortedLines(const CommandResult& r)
{
    // A missing text is reported as a failure, but an empty string is still returned so the
    // caller's comparison can run.
    EXPECT_TRUE(r.text.has_value());
    return r.text ? splitLines(*r.text).join(QLatin1Char('\n')) : QString();
}

QString doc(const char* lf) { return QString::fromUtf8(lf); }

struct SortCase {
    const char* name;
    const char* locale;
    const char* input; // lines joined with LF
    const char* out;
    std::function<CommandResult(const QString&, const QCollator&)> sort;
};

class ListSort : public ::testing::TestWithParam<SortCase> {};

CommandResult natural(const QString& d, const QCollator& c) { return SortLinesNatural(d, c, false); }
CommandResult naturalDown(const QString& d, const QCollator& c) { return SortLinesNatural(d, c, true); }
CommandResult numeric(const QString& d, const QCollator& c) { return SortLinesNumeric(d, c, false); }
CommandResult numericDown(const QString& d, const QCollator& c) { return SortLinesNumeric(d, c, true); }
// Returns a lambda that captures the field settings by value, so it fits the table's std::function
// slot beside the plain adapters.
auto byField(QChar delimiter, int field, SortKey key, bool descending = false)
{
    return [=](const QString& d, const QCollator& c) {
        return SortLinesByField(d, FieldSort{delimiter, field, key, descending}, c);
    };
}
CommandResult alphabeticalDown(const QString& d, const QCollator& c) { return SortLinesAlphabeticalDescending(d, c); }
// Sorting by length needs no collator, so the parameter is left unnamed to fit the shared
// signature.
CommandResult lengthDown(const QString& d, const QCollator&) { return SortLinesByLengthDescending(d); }

// Worked examples: a, A and a are equal natural keys, so they keep their input order in both
// directions. 007, 7 and 07.0 are all 7 and stay in input order after 6. Lines with no leading
// number (none, the empty line, x2) come first. In en_US, 1,234 reads as 1234 but 12,34 only as
// 12, giving 0.25, 12, 999, 1000, 1234. A line with no second field sorts as an empty field.
const SortCase kCases[] = {
    {"natural digit runs", "en_US", "file10\nfile2\nFile1\nfile02b", "File1\nfile2\nfile02b\nfile10", natural},
    {"natural versions", "en_US", "v1.10\nv1.9\nv1.9.1\nv10", "v1.9\nv1.9.1\nv1.10\nv10", natural},
    {"natural C locale", "C", "file10\nfile2\nFILE1\nfile002", "FILE1\nfile2\nfile002\nfile10", natural},
    {"natural C locale versions", "C", "v1.10\nv1.9\nv1.9.1\nv10", "v1.9\nv1.9.1\nv1.10\nv10", natural},
    // Equal keys ("a" and "A" under case insensitivity) keep their order in both directions.
    {"natural ties stay", "en_US", "b\na\nA\na", "a\nA\na\nb", natural},
    {"natural descending ties stay", "en_US", "a\nb\nA\nc10\nc9", "c10\nc9\nb\na\nA", naturalDown},
    {"natural Turkish", "tr_TR", "ılık\nIşık\nizmir\nİzmir\nhane", "hane\nılık\nIşık\nizmir\nİzmir", natural},
    {"numeric signs and decimals", "en_US", "10\n-2.5\n+3\n0.5\n-10", "-10\n-2.5\n0.5\n+3\n10", numeric},
    {"numeric without a number first", "en_US", "5 apples\nnone\n 1 pear\n\nx2", "none\n\nx2\n 1 pear\n5 apples",
     numeric},
    {"numeric leading zeros tie", "en_US", "007\n7\n07.0\n6", "6\n007\n7\n07.0", numeric},
    {"numeric thousands and exponent", "en_US", "1,234\n1e3\n999\n2.5E-1\n12,34", "2.5E-1\n12,34\n999\n1e3\n1,234",
     numeric},
    {"numeric Turkish separators", "tr_TR", "1.234,5\n3,25\n12\n-0,5", "-0,5\n3,25\n12\n1.234,5", numeric},
    {"numeric descending", "en_US", "x\n1\n3\n2\n3 b", "3\n3 b\n2\n1\nx", numericDown},
    {"field alphabetical", "en_US", "1,pear\n2,Apple\n3,fig", "2,Apple\n3,fig\n1,pear", byField(u',', 2, SortKey::Alphabetical)},
    {"field quoted comma", "en_US", "\"b,a\",1\n\"a\"\"z\",2\nab,3", "\"a\"\"z\",2\nab,3\n\"b,a\",1",
     byField(u',', 1, SortKey::Alphabetical)},
    {"field numeric semicolon", "en_US", "x;10\ny;9\nz;\"8\"", "z;\"8\"\ny;9\nx;10", byField(u';', 2, SortKey::Numeric)},
    {"field natural tab descending", "en_US", "a\tf2\nb\tf10\nc", "b\tf10\na\tf2\nc", byField(u'\t', 2, SortKey::Natural, true)},
    {"field missing is empty", "en_US", "a:z\nb\nc:y", "b\nc:y\na:z", byField(u':', 2, SortKey::Alphabetical)},
    {"alphabetical descending", "en_US", "b\nA\nc\na\nB", "c\nb\nB\nA\na", alphabeticalDown},
    {"length descending", "C", "a\nccc\nbb\nddd\nB", "ddd\nccc\nbb\nB\na", lengthDown},
};

} // namespace

TEST_P(ListSort, Orders)
{
    const SortCase& c = GetParam();
    const QCollator collator = collatorFor(c.locale);
    // The collator is built per case so the locale in each row governs both collation and number
    // separators.
    EXPECT_EQ(sortedLines(c.sort(doc(c.input), collator)), doc(c.out));
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSort, ::testing::ValuesIn(kCases), CaseName());

TEST(ListSortNumber, LeadingNumbers)
{
    const QLocale en(QStringLiteral("en_US"));
    const struct {
        const char16_t* line;
        std::optional<double> value;
    } cases[] = {
        {u"  42 apples", 42}, {u"-3.5", -3.5}, {u"\u22127", -7}, {u"+.5", 0.5}, {u"5.", 5},
        {u"1,234,567.5x", 1234567.5}, {u"1,23", 1}, {u"1,2345", 1}, {u"2e3", 2000}, {u"2e", 2},
        {u"2E-2", 0.02}, {u"1e999", HUGE_VAL}, {u"-1e999", -HUGE_VAL}, {u"abc", std::nullopt},
        {u"-", std::nullopt}, {u".", std::nullopt}, {u"", std::nullopt}, {u"\t0010", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
        // Leading whitespace is skipped and the minus sign U+2212 counts as a sign. Grouping is
        // accepted only in threes, so 1,23 and 1,2345 stop at 1. An exponent needs digits after
        // it, so 2e is 2. An overflowing value becomes plus or minus HUGE_VAL. When no digit
        // leads, the result is nullopt.
        EXPECT_EQ(leadingNumber(QStringView(c.line), en), c.value);
    }
    // In de_DE the comma is the decimal separator, so 3,5 is three and a half.
    EXPECT_EQ(leadingNumber(u"3,5", QLocale(QStringLiteral("de_DE"))), 3.5);
}

// A long list takes the two-thread path: the same order as one stable sort of the whole.
TEST(ListSortNumber, LongListsMergeStably)
{
    QString d;
    std::vector<std::pair<int, int>> expected;
    for (int i = 0; i < 20000; ++i) {
        // The values run from 0 to 100 and repeat many times. The #i suffix tells copies apart, so
        // the expected order is a stable sort on value alone.
        const int value = (i * 7919) % 101;
        d += QStringLiteral("%1 #%2\r\n").arg(value).arg(i);
        expected.emplace_back(value, i);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString want;
    for (const auto& [value, i] : expected)
        want += QStringLiteral("%1 #%2\r\n").arg(value).arg(i);
    // The C collator plays no part in the order here because every line starts with a number.
    EXPECT_EQ(SortLinesNumeric(d, collatorFor("C"), false).text, want);
}

// Keys that repeat are collated once each, by the collator the sort was given, as every key
// is otherwise: a collator in numeric mode puts 9 before 10 in a long list as in a short one.
TEST(ListSortNumber, RepeatedKeysAreCollatedAsGiven)
{
    QCollator numeric = collatorFor("en_US");
    numeric.setNumericMode(true);
    // Two copies make a short list and 3000 a long one. Both must put file9 first and file10 last,
    // which plain collation would reverse because '1' sorts before '9'.
    for (const int copies : {2, 3000}) {
        std::vector<QStringView> keys;
        for (int i = 0; i < copies; ++i) {
            keys.emplace_back(u"file10");
            keys.emplace_back(u"file9");
        }
        // The result is a list of indices into keys, so the test reads keys through it.
        const std::vector<qsizetype> order = stableOrder(keys, SortKey::Alphabetical, numeric, false);
        ASSERT_EQ(order.size(), keys.size());
        EXPECT_EQ(keys[size_t(order.front())], u"file9") << copies << " copies";
        EXPECT_EQ(keys[size_t(order.back())], u"file10") << copies << " copies";
    }
}

// Without ties, descending is ascending read backwards; the ascending sort is the line list's.
TEST(ListSortNumber, DescendingIsTheAscendingMirror)
{
    const QString d = doc("pear\nApple\nfig\nBanana\nkiwi\n");
    const QCollator c = collatorFor("en_US");
    QStringList up = splitLines(*SortLinesAlphabetical(d, c).text);
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(splitLines(*SortLinesAlphabeticalDescending(d, c).text), up);
    // This holds only because the five words have no ties; with ties, a reversed ascending list
    // would also reverse equal lines.
    EXPECT_EQ(up, (QStringList{"pear", "kiwi", "fig", "Banana", "Apple"}));
}

// In the C locale the descending sort decides by heads of folded units where it can: the
// order is still the one the alphabetical sort's comparison gives, also for letters outside
// the basic plane and for Turkish letters.
TEST(ListSortNumber, DescendingInTheCLocaleAgreesWithTheComparison)
{
    const QStringList words{"Apple", "apple", "ÇİLEK", "çilek", "İzmir", "ılık", "Ilık",
                            QString::fromUcs4(U"\U00010400x"), QString::fromUcs4(U"\U00010428x"), "zebra", "Zebra", "",
                            QString::fromUtf16(u"a\0b", 3)};
    // A fixed seed makes the 9000 random lines the same on every run. The word list includes an
    // empty word and a word with an embedded zero unit.
    RandomGenerator random(11);
    QString d;
    std::vector<QString> lines;
    for (int i = 0; i < 9000; ++i) {
        QString line;
        const int count = 1 + int(random.Random(4));
        for (int w = 0; w < count; ++w)
            line += words[int(random.Random(quint32(words.size())))] + (w + 1 < count ? QStringLiteral(" ") : QString());
        lines.push_back(line);
        d += line + QStringLiteral("\r\n");
    }
    const QCollator c = collatorFor("C");
    std::vector<QString> expected = lines;
    // Swapping the arguments gives descending order, and stable_sort keeps equal lines in input
    // order, which the sort must also do.
    std::stable_sort(expected.begin(), expected.end(),
                     [&c](const QString& a, const QString& b) { return AnsiCompareText(b, a, c) < 0; });
    QString want;
    for (const QString& l : expected)
        want += l + QStringLiteral("\r\n");
    EXPECT_EQ(SortLinesAlphabeticalDescending(d, c).text, want);
}

TEST(ListSortNumber, StopsWhenAsked)
{
    QString d;
    for (int i = 0; i < 50000; ++i)
        d += QStringLiteral("file%1\r\n").arg(50000 - i);
    Progress progress;
    // The stop is requested before either call, so each sort must notice it and throw Cancelled
    // instead of returning.
    progress.requestStop();
    EXPECT_THROW(SortLinesNatural(d, collatorFor("en_US"), false, &progress), Cancelled);
    EXPECT_THROW(SortLinesNumeric(d, collatorFor("C"), true, &progress), Cancelled);
}
