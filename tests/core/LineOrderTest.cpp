/*
 * Tests the line order commands: reversing the lines or each line's units, sorting by length or by
 * a locale collator, and shuffling with a seeded RandomGenerator. Each command returns a
 * CommandResult that check compares with the expected text, message and refusal. The sorts must
 * reproduce the exact, unstable tie order of TStringList's quicksort, which a randomized test
 * checks against the line list itself. The shuffle cases were worked out from the generator's
 * formula.
 */
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Strings.h"
#include "core/LineTestText.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

using namespace ql;

namespace {

QString lines(std::initializer_list<const char16_t*> items) { return crlfLines(items); }

QCollator collatorFor(const char* name) { return makeCollator(QLocale(QString::fromLatin1(name))); }

struct Case {
    const char* name;
    QString document;
    std::optional<QString> text; // nullopt: the document is left alone
    QString message;
    bool refused;
};

// Tags failures with the case name and compares all three result fields.
void check(const Case& c, const CommandResult& r)
{
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.refused, c.refused);
}

// The message the reversing commands give when the document has no lines; they then refuse and
// return no text.
const QString noLines = QStringLiteral("No lines exist!");

} // namespace

TEST(LineOrder, ReverseLineSequence)
{
    // "a\r\nb\r\n\r\n" splits into "a", "b" and an empty line, which reversal moves to the top.
    const Case cases[] = {
        {"empty document", QString(), std::nullopt, noLines, true},
        {"one line gains its break", QStringLiteral("a"), lines({u"a"}), {}, false},
        {"order reversed, lone breaks made CR LF", QStringLiteral("a\rb\nc"), lines({u"c", u"b", u"a"}), {}, false},
        {"a final break makes no line", QStringLiteral("a\r\nb\r\n"), lines({u"b", u"a"}), {}, false},
        {"two final breaks: the empty line goes to the top", QStringLiteral("a\r\nb\r\n\r\n"),
         lines({u"", u"b", u"a"}), {}, false},
    };
    for (const Case& c : cases)
        check(c, ReverseLines(c.document));
}

TEST(LineOrder, ReverseLineContents)
{
    // Reversal works on UTF-16 units, so U+1F600, stored as D83D DE00, comes out as DE00 D83D,
    // which is no longer a valid pair.
    const Case cases[] = {
        {"empty document", QString(), std::nullopt, noLines, true},
        {"every line reversed, empty stays empty", QStringLiteral("abc\r\n\r\nxy"),
         lines({u"cba", u"", u"yx"}), {}, false},
        {"code units, a surrogate pair's halves swapped", QStringLiteral("a\U0001F600"),
         QString::fromUtf16(u"\xDE00\xD83D" u"a\r\n"), {}, false},
        {"a NUL is an ordinary character", QString::fromUtf16(u"a\0b", 3),
         QString::fromUtf16(u"b\0a\r\n", 5), {}, false},
    };
    for (const Case& c : cases)
        check(c, ReverseLineContents(c.document));
}

TEST(LineOrder, CompareByLength)
{
    const struct {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"bb", u"a", 1},   {u"a", u"bb", -1},  {u"x", u"X", 0},
        {u"b", u"A", 1},    {u"[", u"a", 1},    {u"ab", u"AB", 0},
        {u"", u"", 0},      {u"é", u"f", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.a).toStdString() + " / " + QString::fromUtf16(c.b).toStdString());
        const int r = CompareByLength(QString::fromUtf16(c.a), QString::fromUtf16(c.b));
        // Only the sign is compared. Length decides first, and equal lengths then compare without
        // case: "x" equals "X". The other rows fit an ordinal comparison of upper-cased text: '['
        // (0x5B) lies above 'A' (0x41), and 'é' lies above 'f' with no locale rule.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

TEST(LineOrder, SortByLength)
{
    // Unlike the reversing commands, the sorts return an empty text for an empty document instead
    // of refusing. Ties keep no input order: two equal lines are exchanged and three are reversed,
    // as the quicksort's steps leave them.
    const Case cases[] = {
        {"shortest first, then CompareText", lines({u"bb", u"B", u"a", u"ccc"}),
         lines({u"a", u"B", u"bb", u"ccc"}), {}, false},
        {"b, A", lines({u"b", u"A"}), lines({u"A", u"b"}), {}, false},
        {"two equal lines are exchanged", lines({u"x", u"X"}), lines({u"X", u"x"}), {}, false},
        {"three equal lines come out reversed", lines({u"ab", u"AB", u"Ab"}),
         lines({u"Ab", u"AB", u"ab"}), {}, false},
        {"one line gains its break", QStringLiteral("abc"), lines({u"abc"}), {}, false},
        {"empty document stays empty", QString(), QString(), {}, false},
    };
    for (const Case& c : cases)
        check(c, SortLinesByLength(c.document));
}

TEST(LineOrder, SortAlphabetical)
{
    const struct {
        const char* locale;
        Case c;
    } cases[] = {
        {"en_US", {"case ignored; equal lines in the quicksort's order", lines({u"b", u"A", u"a", u"C"}),
                   lines({u"a", u"A", u"b", u"C"}), {}, false}},
        {"en_US", {"three equal lines come out reversed", lines({u"ab", u"AB", u"Ab"}),
                   lines({u"Ab", u"AB", u"ab"}), {}, false}},
        {"en_US", {"accents follow the base letter", lines({u"f", u"é", u"e", u"d"}),
                   lines({u"d", u"e", u"é", u"f"}), {}, false}},
        {"en_US", {"dotless i after i", lines({u"\u0131a", u"iz", u"Ib"}),
                   lines({u"Ib", u"iz", u"\u0131a"}), {}, false}},
        {"tr_TR", {"dotless i before i; I is capital dotless i", lines({u"iz", u"\u0131a", u"Ib"}),
                   lines({u"\u0131a", u"Ib", u"iz"}), {}, false}},
        {"tr_TR", {"ç after c, ş after s", lines({u"t", u"\u015Fa", u"sa", u"\u00E7", u"d", u"c"}),
                   lines({u"c", u"\u00E7", u"d", u"sa", u"\u015Fa", u"t"}), {}, false}},
        {"en_US", {"empty document stays empty", QString(), QString(), {}, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        check(c.c, SortLinesAlphabetical(c.c.document, collatorFor(c.locale)));
    }
}

// The sort on collation keys must take exactly the steps the line list's Sort takes with
// AnsiCompareText: compare whole permutations on many small lists full of ties.
TEST(LineOrder, CollationKeysSortLikeTheLineList)
{
    // The alphabet mixes case variants, both Turkish i pairs, punctuation, a space, a digit,
    // supplementary letters, lone surrogates and edge units, so keys tie in many ways across the
    // locales.
    const QStringList alphabet = {QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"),
                                  QStringLiteral("ı"), QStringLiteral("I"), QStringLiteral("i"),
                                  QStringLiteral("İ"), QStringLiteral("é"), QStringLiteral("-"),
                                  QStringLiteral(" "), QStringLiteral("1"),
                                  // Deseret capital and small long i, a lone high and a lone low
                                  // surrogate, the first private-use unit, ß, U+FFFF and NUL.
                                  QString::fromUtf16(u"\U00010400"), QString::fromUtf16(u"\U00010428"),
                                  QString(QChar(0xD801)), QString(QChar(0xDC28)), QString(QChar(0xE000)),
                                  QStringLiteral("ß"), QString(QChar(0xFFFF)), QString(QChar(0))};
    RandomGenerator random(7);
    for (const char* locale : {"en_US", "tr_TR", "de_DE", "C"}) {
        const QCollator collator = collatorFor(locale);
        for (int round = 0; round < 202; ++round) {
            QStringList items;
            // Mostly small lists; the last two are long enough to be sorted on two threads.
            const quint32 count = round < 200 ? random.Random(30) : 6000 + random.Random(3000);
            for (quint32 k = 0; k < count; ++k) {
                QString line;
                // Every other round has lines around 21 units, where the sort's packed
                // heads end and the lines themselves are compared.
                const quint32 len = round % 2 ? random.Random(4) : 19 + random.Random(5);
                for (quint32 m = 0; m < len; ++m)
                    line += alphabet[int(random.Random(quint32(alphabet.size())))];
                items << line;
            }
            // TStringList::Sort on the same items is the reference, and sortByCollation sorts
            // views into the joined document. Both are compared as joined text, so any difference
            // in tie order fails.
            TStringList reference(items);
            reference.Sort(collator);
            const QString document = joinLines(items);
            std::vector<QStringView> views = splitLineViews(document);
            sortByCollation(views, collator);
            SCOPED_TRACE(std::string(locale) + " " + joinLines(items).left(300).toStdString());
            ASSERT_EQ(joinLines(views), reference.Text());
        }
    }
}

TEST(LineOrder, RandomizeLines)
{
    // Expected orders worked out by hand from the generator's formula.
    const struct {
        const char* name;
        quint32 seed;
        QString document;
        qsizetype rows;
        std::optional<QString> text;
    } cases[] = {
        {"empty document: nothing", 5, QString(), 0, std::nullopt},
        {"2 x 5 exchanges", 12345, lines({u"a", u"b", u"c", u"d", u"e"}), 5, lines({u"e", u"b", u"c", u"d", u"a"})},
        {"wrapped rows add exchanges", 12345, lines({u"a", u"b", u"c", u"d", u"e"}), 7, lines({u"c", u"b", u"d", u"e", u"a"})},
        {"seed 1, four lines", 1, QStringLiteral("a\nb\nc\nd"), 4, lines({u"a", u"c", u"d", u"b"})},
        {"one exchange pair on two lines", 42, lines({u"a", u"b"}), 1, lines({u"b", u"a"})},
        {"one line gains its break", 9, QStringLiteral("only"), 1, lines({u"only"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RandomGenerator random(c.seed);
        // RandomizeLines takes the row count apart from the document's lines. A row count above
        // the line count, 7 for 5 lines, changes the result, as the second and third rows show.
        const CommandResult r = RandomizeLines(c.document, c.rows, random);
        EXPECT_EQ(r.text, c.text);
        EXPECT_TRUE(r.message.isEmpty());
    }
}

TEST(LineOrder, RandomizeKeepsEveryLine)
{
    QStringList items;
    for (int i = 0; i < 500; ++i)
        items << QString::number(i % 37);
    RandomGenerator random(99);
    // With rows equal to the line count, the output must differ from the input yet match it once
    // both are sorted, so lines are only moved, never lost or duplicated.
    const CommandResult r = RandomizeLines(joinLines(items), items.size(), random);
    ASSERT_TRUE(r.text);
    QStringList out = splitLines(*r.text);
    EXPECT_NE(out, items);
    std::sort(out.begin(), out.end());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(out, items);
}
