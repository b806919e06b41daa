/*
 * Tests the line list helpers: splitting text into lines or views, joining with CR LF after each
 * line, converting breaks to CR LF or LF, the TStringList wrapper, CustomSort, locale sorting and
 * the linear congruential RandomGenerator. The sort tests pin down the exact order of equal items,
 * since the quicksort is not stable.
 */
#include "core/LineList.h"
#include "core/Random.h"
#include "core/Strings.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

using namespace ql;

TEST(LineList, SplitFollowsTheBreakRules)
{
    // CR LF, a lone CR and a lone LF each end a line. "\n\r" is two breaks and so gives two empty
    // lines, a final break adds no line, and an empty text gives no lines at all.
    const QString nul(QChar(0));
    const struct {
        QString text;
        QStringList lines;
    } cases[] = {
        {QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\r\n"), {QStringLiteral("a")}},
        {QStringLiteral("\n\r"), {QString(), QString()}},
        {QStringLiteral("\r"), {QString()}},
        {QStringLiteral("\r\r\n"), {QString(), QString()}},
        {QString(), {}},
        {QStringLiteral("a\rb\nc\r\nd"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}},
        {QStringLiteral("a\r\n\r\n"), {QStringLiteral("a"), QString()}},
        // A NUL is an ordinary character: nothing after it is lost.
        {QStringLiteral("a") + nul + QStringLiteral("b\r\nc"),
         {QStringLiteral("a") + nul + QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("\u2028x\u00A0"), {QStringLiteral("\u2028x\u00A0")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(splitLines(c.text), c.lines);
        // The views must hold the same content as splitLines gives, line for line.
        std::vector<QStringView> views = splitLineViews(c.text);
        QStringList fromViews;
        for (QStringView v : views)
            fromViews << v.toString();
        EXPECT_EQ(fromViews, c.lines);
    }
}

TEST(LineList, JoinPutsCrLfAfterEveryLine)
{
    EXPECT_EQ(joinLines(QStringList{QStringLiteral("a"), QStringLiteral("b")}), u"a\r\nb\r\n");
    EXPECT_EQ(joinLines(QStringList{}), u"");
    EXPECT_EQ(joinLines(QStringList{QString()}), u"\r\n");
    TStringList l;
    l.SetText(u"a\nb\rc");
    l.Add(QStringLiteral("d"));
    l.Delete(0);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.Text(), u"b\r\nc\r\nd\r\n");
}

TEST(LineList, NormalizeLineBreaks)
{
    // Each break becomes CR LF, with "\n\r" counting as two breaks; text with no break is not
    // given one, unlike with joinLines.
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("a\rb\nc\r\nd\n\re\r")), u"a\r\nb\r\nc\r\nd\r\n\r\ne\r\n");
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("plain")), u"plain");
    EXPECT_EQ(normalizeLineBreaks(QStringLiteral("")), u"");
}

TEST(LineList, LfLineBreaks)
{
    EXPECT_EQ(lfLineBreaks(QStringLiteral("a\rb\nc\r\nd\n\re\r\n")), u"a\nb\nc\nd\n\ne\n");
    // CR, CR LF and LF are three breaks here, so the result is three LF.
    EXPECT_EQ(lfLineBreaks(QStringLiteral("\r\r\n\n")), u"\n\n\n");
    EXPECT_EQ(lfLineBreaks(QStringLiteral("a\nb")), u"a\nb");
    EXPECT_EQ(lfLineBreaks(QStringLiteral("")), u"");
}

namespace {
// Items carry a tag so the order of equal keys is visible.
struct Item {
    int key;
    char tag;
};
std::string tags(const std::vector<Item>& v)
{
    std::string s;
    for (const Item& i : v)
        s += i.tag;
    return s;
}
// The comparator gets the list and two indices and returns an int whose sign orders them, here the
// key difference.
std::string sortTags(std::vector<Item> v)
{
    CustomSort(v, [](const std::vector<Item>& l, qsizetype x, qsizetype y) {
        return l[x].key - l[y].key;
    });
    return tags(v);
}
} // namespace

TEST(LineList, QuicksortOrderOfEqualItemsIsFixedByItsSteps)
{
    EXPECT_EQ(sortTags({{1, 'a'}}), "a");
    // Equal keys come out in the order the quicksort's steps leave them: two are swapped and three
    // are reversed.
    EXPECT_EQ(sortTags({{1, 'a'}, {1, 'b'}}), "ba");
    EXPECT_EQ(sortTags({{1, 'a'}, {1, 'b'}, {1, 'c'}}), "cba");
    EXPECT_EQ(sortTags({{3, 'a'}, {1, 'b'}, {2, 'c'}}), "bca");
    // Worked by hand through the steps: pivot index 2 (key 1) first.
    EXPECT_EQ(sortTags({{2, 'a'}, {1, 'b'}, {1, 'c'}, {2, 'd'}, {1, 'e'}}), "cebad");
}

TEST(LineList, QuicksortSortsLargeInputs)
{
    // 5000 items over only 100 keys give many ties; only the ascending order of keys is checked.
    RandomGenerator g(12345);
    std::vector<Item> v;
    for (int i = 0; i < 5000; ++i)
        v.push_back({int(g.Random(100)), char('a' + i % 26)});
    CustomSort(v, [](const std::vector<Item>& l, qsizetype x, qsizetype y) {
        return l[x].key - l[y].key;
    });
    for (size_t i = 1; i < v.size(); ++i)
        ASSERT_LE(v[i - 1].key, v[i].key);
}

TEST(LineList, SortUsesTheLocaleCollation)
{
    TStringList l(QStringList{QStringLiteral("zeytin"), QStringLiteral("Çay"),
                              QStringLiteral("armut"), QStringLiteral("cevİz"),
                              QStringLiteral("Dut")});
    // Under the Turkish collation "Çay" sorts after "cevİz", since ç follows c.
    l.Sort(makeCollator(QLocale(QStringLiteral("tr_TR"))));
    EXPECT_EQ(l.Text(), joinLines(QStringList{QStringLiteral("armut"), QStringLiteral("cevİz"),
                                              QStringLiteral("Çay"), QStringLiteral("Dut"),
                                              QStringLiteral("zeytin")}));
}

TEST(Random, LinearCongruentialSequence)
{
    RandomGenerator g(0);
    // seed 0 -> 1 -> 134775814: results are (range * seed) >> 32.
    EXPECT_EQ(g.Random(100), 0u);
    EXPECT_EQ(g.seed(), 1u);
    EXPECT_EQ(g.Random(1000), quint32((1000ull * 134775814ull) >> 32));
    EXPECT_EQ(g.seed(), 134775814u);
    RandomGenerator h(0xFFFFFFFFu);
    h.Random(10);
    // Seed 0xFFFFFFFF shows that the update wraps modulo 2^32. Since the seed stays below 2^32,
    // (range * seed) >> 32 is always below range, which the loop checks for a range of 7.
    EXPECT_EQ(h.seed(), quint32(0xFFFFFFFFull * 134775813ull + 1));
    for (int i = 0; i < 1000; ++i)
        ASSERT_LT(h.Random(7), 7u);
}
