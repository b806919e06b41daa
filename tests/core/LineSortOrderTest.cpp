// A sort's order of two lines (what merges runs of lines) puts lines exactly where the sort
// itself puts them: a stable sort of the lines by it gives the sort's output.
#include "core/LineList.h"
#include "core/ListSort.h"
#include "core/Strings.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>
#include <algorithm>

using namespace ql;

namespace {

struct OrderCase {
    const char* name;
    const char* locale;
    LineSort sort;
};

LineSort whole(LineSort::Kind kind, bool descending)
{
    LineSort s;
    s.kind = kind;
    s.descending = descending;
    return s;
}

LineSort byField(SortKey key, bool descending)
{
    LineSort s;
    s.kind = LineSort::Kind::ByField;
    s.field = FieldSort{u',', 2, key, descending};
    return s;
}

const OrderCase kCases[] = {
    {"AlphabeticalDescendingTurkish", "tr_TR", whole(LineSort::Kind::Alphabetical, true)},
    {"AlphabeticalDescendingC", "C", whole(LineSort::Kind::Alphabetical, true)},
    {"ByLengthDescending", "en_US", whole(LineSort::Kind::ByLength, true)},
    {"NaturalEnglish", "en_US", whole(LineSort::Kind::Natural, false)},
    {"NaturalC", "C", whole(LineSort::Kind::Natural, true)},
    {"NumericTurkish", "tr_TR", whole(LineSort::Kind::Numeric, false)},
    {"NumericDescending", "en_US", whole(LineSort::Kind::Numeric, true)},
    {"FieldAlphabetical", "tr_TR", byField(SortKey::Alphabetical, false)},
    {"FieldNaturalC", "C", byField(SortKey::Natural, true)},
    {"FieldNumeric", "en_US", byField(SortKey::Numeric, false)},
};

// Ties (of the same and of other texts), case, Turkish letters, digits, numbers with separators, quoted fields, empty lines,
// surrogate pairs and characters that collate as nothing.
const char* const kLines =
    "b,10\nB,9\n\n\xC4\xB1\xC5\x9F\xC4\xB1k,x\nIsik,y\n\xC4\xB0stanbul,file10\nistanbul,file2\n"
    "\"q,1\",\"2,5\"\n-3.5e2,a\n1,234.5,b\n1.234,5,c\n010,d\nfile2,e\nfile10,f\n\xF0\x9F\x98\x80,g\n"
    "\xE2\x80\x8B\nb,10\n , \nZ,\xC3\xA7\nB,10\nc,X\ng,file02\n";

class LineSortOrderCase : public ::testing::TestWithParam<OrderCase> {};

} // namespace

namespace {

// The sort's output is that of a stable sort of the lines by the order.
void expectStableSortByTheOrder(const LineSortOrder& order, const QString& document)
{
    const std::vector<QStringView> lines = splitLineViews(document);
    std::vector<LineSortOrder::Key> keys(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        order.keyOf(lines[i], keys[i]);
    std::vector<size_t> at(lines.size());
    for (size_t i = 0; i < at.size(); ++i)
        at[i] = i;
    std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return order.compare(keys[a], keys[b]) < 0; });
    std::vector<QStringView> sorted;
    for (size_t i : at)
        sorted.push_back(lines[i]);

    const CommandResult result = order.sort(document);
    ASSERT_TRUE(result.text.has_value());
    EXPECT_EQ(joinLines(sorted).toStdString(), result.text->toStdString());
}

} // namespace

TEST_P(LineSortOrderCase, StableSortByTheOrderIsTheSort)
{
    const OrderCase& c = GetParam();
    const QCollator collator = makeCollator(QLocale(QString::fromLatin1(c.locale)));
    const LineSortOrder order(c.sort, collator);
    ASSERT_TRUE(order.stable());
    expectStableSortByTheOrder(order, QString::fromUtf8(kLines));
}

// Thousands of lines whose keys repeat, so that each distinct key is compared once: copies of
// the lines, each line of a field sort numbered at its end, so that lines with equal keys can
// be told apart (a line of one field gets its number as its key).
TEST_P(LineSortOrderCase, LongListsOfRepeatedKeys)
{
    const OrderCase& c = GetParam();
    const QCollator collator = makeCollator(QLocale(QString::fromLatin1(c.locale)));
    const LineSortOrder order(c.sort, collator);
    const QString text = QString::fromUtf8(kLines); // the views below point into it
    const std::vector<QStringView> lines = splitLineViews(text);
    const bool numbered = c.sort.kind == LineSort::Kind::ByField;
    QString document;
    for (int copy = 0; copy < 400; ++copy) {
        for (QStringView line : lines) {
            document += line;
            if (numbered)
                document += QStringLiteral(",%1").arg(copy);
            document += QLatin1Char('\n');
        }
    }
    expectStableSortByTheOrder(order, document);
}

INSTANTIATE_TEST_SUITE_P(Sorts, LineSortOrderCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ascending alphabetical and by-length sorts leave equal lines in their quicksort's order:
// their order says so, and still agrees with them wherever lines differ in key.
TEST(LineSortOrder, QuicksortsAreNotStableButAgreeWhereKeysDiffer)
{
    const QCollator collator = makeCollator(QLocale(QStringLiteral("en_US")));
    for (const LineSort::Kind kind : {LineSort::Kind::Alphabetical, LineSort::Kind::ByLength}) {
        const LineSortOrder order(whole(kind, false), collator);
        EXPECT_FALSE(order.stable());
        const QString document = QString::fromUtf8("pear\napple\n\nfig\nbanana\nkiwi\n\xC3\xA7ilek\n");
        const CommandResult result = order.sort(document);
        ASSERT_TRUE(result.text.has_value());
        const std::vector<QStringView> sorted = splitLineViews(*result.text);
        for (size_t i = 1; i < sorted.size(); ++i) {
            LineSortOrder::Key a;
            LineSortOrder::Key b;
            order.keyOf(sorted[i - 1], a);
            order.keyOf(sorted[i], b);
            EXPECT_LT(order.compare(a, b), 0) << sorted[i - 1].toString().toStdString();
        }
    }
}
