/*
 * Tests AnalyzeText, which takes an editor's rows, a callback giving the whole text, options, a
 * collator and a locale, and returns totals, unique counts and frequency tables of characters,
 * words and lines. Local helpers run an analysis under en_US with a progress callback that records
 * caption figures, and reduce tables to comparable rows. Further tests pin down FormatShare's
 * rounding, the order and values of progress figures, when the text is read, one analysis nested
 * in another's progress report, and CellGrid pages with their semicolon CSV.
 */
#include "core/LineList.h"
#include "core/Strings.h"
#include "core/TextStatistics.h"
#include "support/QtPrinters.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// Built on the first call and shared by every test that keeps the default locale.
const QLocale& english()
{
    static const QLocale l(QStringLiteral("en_US"));
    return l;
}

// Told the caption's figure of every report before the last (which says the work is over).
using Percents = std::function<void(int percent)>;

// Every report must carry kAnalysisTotal as its total. Only reports with done below that total
// reach the callback, converted by analysisPercent. The closing report, with done equal to total,
// is dropped.
Progress::Report percentReport(Percents percents)
{
    return [percents = std::move(percents)](qint64 done, qint64 total) {
        EXPECT_EQ(total, kAnalysisTotal);
        if (done < total)
            percents(analysisPercent(done));
    };
}

// The document's rows as an unwrapped editor shows them, and its whole text.
TextStatistics analyze(const QString& text, bool withLineTable = true, Percents percents = {},
                       const QLocale& locale = english())
{
    // An absent callback is replaced by a no-op, because calling an empty std::function throws.
    const Progress progress(percentReport(percents ? std::move(percents) : [](int) {}));
    AnalysisOptions options;
    options.withLineTable = withLineTable;
    options.progress = &progress;
    // The text lambda captures text by value, so it does not depend on the caller keeping the
    // string alive.
    return AnalyzeText(splitLines(text), [text] { return text; }, options, makeCollator(locale), locale);
}

// A frequency row cut down to the three fields the tests compare, with its own equality and a
// gtest printer so that mismatches show readable entries.
struct Row {
    QString entry;
    qint64 usage;
    QString share;
};

std::vector<Row> rowsOf(const FrequencyTable& table)
{
    std::vector<Row> rows;
    for (const FrequencyRow& r : table)
        rows.push_back({r.entry, r.usage, r.share});
    return rows;
}

bool operator==(const Row& a, const Row& b)
{
    return a.entry == b.entry && a.usage == b.usage && a.share == b.share;
}

// Found by gtest through argument lookup in this namespace, so failed expectations print rows as
// {entry, usage, share}.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << "{" << r.entry.toStdString() << ", " << r.usage << ", " << r.share.toStdString() << "}";
}

} // namespace

TEST(AnalyzeText, GeneralFigures)
{
    struct Case {
        QString text;
        qint64 size, totalChars, uniqueChars, totalWords, uniqueWords, totalLines, uniqueLines;
    };
    // size adds two to each line's length for its break, so "aA" gives 4 and "abc\r\n" also 5.
    // totalChars skips spaces, tabs and breaks: "Hello, hello HELLO" has 16. uniqueChars ignores
    // case. Lines keep case and trailing spaces, so "abc", "Abc" and "abc " are three.
    const Case cases[] = {
        {QString(), 0, 0, 0, 0, 0, 0, 0},
        {QStringLiteral("abc"), 5, 3, 3, 1, 1, 1, 1},
        {QStringLiteral("abc\r\n"), 5, 3, 3, 1, 1, 1, 1},
        {QStringLiteral("aA"), 4, 2, 1, 1, 1, 1, 1},
        {QStringLiteral("Hello, hello HELLO"), 20, 16, 5, 3, 1, 1, 1},
        {QStringLiteral("abc\r\nAbc\r\nabc "), 16, 9, 3, 3, 1, 3, 3},
        {QStringLiteral("\r\n\r\n"), 4, 0, 0, 0, 0, 2, 1},
        {QStringLiteral("!! ?\r\n..."), 11, 6, 3, 0, 0, 2, 2},
        {QStringLiteral("a\tb\r\n \r\nb"), 11, 3, 2, 3, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TextStatistics s = analyze(c.text);
        EXPECT_EQ(s.size, c.size);
        EXPECT_EQ(s.totalChars, c.totalChars);
        EXPECT_EQ(s.uniqueChars, c.uniqueChars);
        EXPECT_EQ(s.totalWords, c.totalWords);
        EXPECT_EQ(s.uniqueWords, c.uniqueWords);
        EXPECT_EQ(s.totalLines, c.totalLines);
        EXPECT_EQ(s.uniqueLines, c.uniqueLines);
        // Each table has exactly one row per unique entry, which ties the table sizes to the
        // unique counts.
        EXPECT_EQ(qint64(s.charTable.size()), c.uniqueChars);
        EXPECT_EQ(qint64(s.wordTable.size()), c.uniqueWords);
        EXPECT_EQ(qint64(s.lineTable.size()), c.uniqueLines);
    }
}

TEST(AnalyzeText, CharacterTable)
{
    struct Case {
        QString text;
        std::vector<Row> rows;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600: D83D DE00
    // Control units such as 0x01 are skipped, but U+00A0 is counted. A surrogate pair counts as
    // two separate units, 1 of 2 each, so each has 50 %. Shares are of all counted units: "bbaé"
    // has 4, so B with 2 has 50 %.
    const Case cases[] = {
        {QStringLiteral("aA"), {{QStringLiteral("A"), 2, QStringLiteral("100 %")}}},
        {QStringLiteral(" \tx\r\n\x01y"), {{QStringLiteral("X"), 1, QStringLiteral("50 %")},
                                            {QStringLiteral("Y"), 1, QStringLiteral("50 %")}}},
        {QStringLiteral("\u00A0"), {{QStringLiteral("\u00A0"), 1, QStringLiteral("100 %")}}},
        {emoji, {{QString(QChar(0xD83D)), 1, QStringLiteral("50 %")},
                 {QString(QChar(0xDE00)), 1, QStringLiteral("50 %")}}},
        // Alphabetical, never by usage; only a-z are raised.
        {QStringLiteral("bba\u00E9"), {{QStringLiteral("A"), 1, QStringLiteral("25 %")},
                                       {QStringLiteral("B"), 2, QStringLiteral("50 %")},
                                       {QStringLiteral("\u00E9"), 1, QStringLiteral("25 %")}}},
        // Equal under the collation: the quicksort exchanges them, a stable sort would not.
        {QStringLiteral("\u00E7\u00C7"), {{QStringLiteral("\u00C7"), 1, QStringLiteral("50 %")},
                                          {QStringLiteral("\u00E7"), 1, QStringLiteral("50 %")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(rowsOf(analyze(c.text).charTable), c.rows);
    }
}

TEST(AnalyzeText, WordKeys)
{
    struct Case {
        QString text;
        QStringList keys;
    };
    // wordKeys lists each distinct word once, in first-seen order, with only A to Z lowered:
    // "İstanbul" keeps its İ, while "ISTANBUL" becomes the separate key "istanbul". Apostrophes,
    // hyphens and underscores split words. Latin-1 letters such as ï and ×, and digits, join them.
    // Cyrillic and Greek give no words at all.
    const Case cases[] = {
        {QStringLiteral("Hello, hello HELLO"), {QStringLiteral("hello")}},
        {QStringLiteral("\u0130stanbul ISTANBUL"), {QStringLiteral("\u0130stanbul"), QStringLiteral("istanbul")}},
        {QStringLiteral("don't e-mail x_y"),
         {QStringLiteral("don"), QStringLiteral("t"), QStringLiteral("e"), QStringLiteral("mail"),
          QStringLiteral("x"), QStringLiteral("y")}},
        {QStringLiteral("na\u00EFve a\u00D7b 2012"),
         {QStringLiteral("na\u00EFve"), QStringLiteral("a\u00D7b"), QStringLiteral("2012")}},
        {QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442 \u03B3\u03B5\u03B9\u03AC"), {}},
        // The Turkish letters outside Latin-1 join words; other Latin Extended-A letters split them.
        {QStringLiteral("a\u011Fa\u00E7 \u0131\u015F\u0131k \u015EEH\u0130R \u0141\u00F3d\u017A"),
         {QStringLiteral("a\u011Fa\u00E7"), QStringLiteral("\u0131\u015F\u0131k"),
          QStringLiteral("\u015Eeh\u0130r"), QStringLiteral("\u00F3d")}},
        {QStringLiteral("\u00C7AY \u00E7ay"), {QStringLiteral("\u00C7ay"), QStringLiteral("\u00E7ay")}},
        {QStringLiteral("end\r\nend.\r\nEnd"), {QStringLiteral("end")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TextStatistics s = analyze(c.text);
        EXPECT_EQ(s.wordKeys, c.keys);
        QStringList tableEntries;
        for (const FrequencyRow& r : s.wordTable)
            tableEntries.append(r.entry);
        // The table lists the same entries in its own order, so both lists are sorted before they
        // are compared.
        QStringList sortedKeys = c.keys;
        std::sort(sortedKeys.begin(), sortedKeys.end());
        std::sort(tableEntries.begin(), tableEntries.end());
        EXPECT_EQ(tableEntries, sortedKeys);
    }
}

TEST(AnalyzeText, WordTableCountsAndOrder)
{
    // The six words are b, a, C, c, A and a. The table is alphabetical: a with 3 of 6 is 50 %, b
    // with 1 of 6 is 16.67 %, c with 2 of 6 is 33.33 %. The keys keep first-seen order.
    const TextStatistics s = analyze(QStringLiteral("b a C\r\nc, A; a"));
    const std::vector<Row> expected = {{QStringLiteral("a"), 3, QStringLiteral("50 %")},
                                       {QStringLiteral("b"), 1, QStringLiteral("16.67 %")},
                                       {QStringLiteral("c"), 2, QStringLiteral("33.33 %")}};
    EXPECT_EQ(rowsOf(s.wordTable), expected);
    EXPECT_EQ(s.wordKeys, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
}

TEST(AnalyzeText, LineTable)
{
    struct Case {
        QString text;
        std::vector<Row> rows;
    };
    // Two empty lines merge into one entry with 2 of 2, which is 100 %. A lone \r and a lone \n
    // each end a line, so "x\ry\nx" has x twice, 2 of 3 = 66.67 %.
    const Case cases[] = {
        {QStringLiteral("abc\r\nAbc\r\nabc "),
         // "abc" and "Abc" are equal to the sort, which exchanges them.
         {{QStringLiteral("Abc"), 1, QStringLiteral("33.33 %")},
          {QStringLiteral("abc"), 1, QStringLiteral("33.33 %")},
          {QStringLiteral("abc "), 1, QStringLiteral("33.33 %")}}},
        {QStringLiteral("\r\n\r\n"), {{QString(), 2, QStringLiteral("100 %")}}},
        {QStringLiteral("x\ry\nx"), {{QStringLiteral("x"), 2, QStringLiteral("66.67 %")},
                                    {QStringLiteral("y"), 1, QStringLiteral("33.33 %")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TextStatistics s = analyze(c.text);
        EXPECT_EQ(rowsOf(s.lineTable), c.rows);
        // Without the line table no rows are built, yet uniqueLines is counted just the same.
        EXPECT_TRUE(analyze(c.text, false).lineTable.empty());
        EXPECT_EQ(analyze(c.text, false).uniqueLines, s.uniqueLines);
    }
}

TEST(AnalyzeText, RowsFeedCharactersAndWordsTextFeedsLines)
{
    // A wrapped editor gives more rows than the text has lines.
    int textReads = 0;
    // Characters, words and even size come from the rows, 6 + 2 + 1 + 2 = 11, so the wrapped "tw"
    // and "o" are two words. The line count and the line table come from the text, which is read
    // exactly once.
    const TextStatistics s = AnalyzeText(
        QStringList{QStringLiteral("one tw"), QStringLiteral("o")},
        [&] {
            ++textReads;
            return QStringLiteral("one two\r\n");
        },
        AnalysisOptions{}, makeCollator(english()), english());
    EXPECT_EQ(textReads, 1);
    EXPECT_EQ(s.size, 11);
    EXPECT_EQ(s.wordKeys, (QStringList{QStringLiteral("one"), QStringLiteral("tw"), QStringLiteral("o")}));
    EXPECT_EQ(s.totalLines, 1);
    ASSERT_EQ(s.lineTable.size(), 1u);
    EXPECT_EQ(s.lineTable[0].entry, QStringLiteral("one two"));
}

TEST(FormatShare, CommaLocale)
{
    const QLocale german(QStringLiteral("de_DE"));
    struct Case {
        qint64 usage, total;
        const char* expected;
    };
    // The share is a percent rounded to two decimals, with trailing zeros dropped: 1/8 is 12,5 and
    // 8/8 is 100. Anything that rounds to zero is an empty string, as 1/20001 = 0.0049998 % is,
    // while 1/20000 is exactly 0.005 and rounds up to 0,01.
    const Case cases[] = {
        {1, 8, "12,5"}, {1, 3, "33,33"}, {2, 3, "66,67"}, {1, 32, "3,13"}, {1, 200, "0,5"},
        {1, 20001, ""}, {8, 8, "100"}, {1, 1000, "0,1"}, {3, 32, "9,38"}, {1, 400, "0,25"},
        {1, 40000, ""}, {1, 19999, "0,01"},
        // Exact decimal halves whose nearest double lies just below the half go up too.
        {3, 4000, "0,08"}, {23, 4000, "0,58"}, {1, 20000, "0,01"}, {7, 8000, "0,09"}, {1, 80, "1,25"},
        {9, 1600, "0,56"}, {1, 1600, "0,06"}, {4001, 4000, "100,03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.usage) + "/" + std::to_string(c.total));
        EXPECT_EQ(FormatShare(double(c.usage) * 100.0 / double(c.total), german),
                  QString::fromLatin1(c.expected));
        EXPECT_EQ(FormatShare(c.usage, c.total, german), QString::fromLatin1(c.expected));
    }
    // Counts far beyond a double's exact integers still round on the exact fraction.
    EXPECT_EQ(FormatShare(qint64(1) << 60, qint64(1) << 62, german), QStringLiteral("25"));
    // Three out of four trillion is far below 0.005 % and gives an empty string. The double
    // overload does the same for 0.004999.
    EXPECT_EQ(FormatShare(qint64(3), qint64(4000000000000), german), QString());
    EXPECT_EQ(FormatShare(12.5, english()), QStringLiteral("12.5"));
    EXPECT_EQ(FormatShare(0.004999, english()), QString());
}

TEST(AnalyzeText, SharesUnderCommaLocaleEndTheCell)
{
    // Under de_DE the decimal comma reaches the table cell: 1/8 is "12,5 %" and 7/8 is "87,5 %".
    const TextStatistics s = analyze(QStringLiteral("abbbbbbb"), true, {}, QLocale(QStringLiteral("de_DE")));
    const std::vector<Row> expected = {{QStringLiteral("A"), 1, QStringLiteral("12,5 %")},
                                       {QStringLiteral("B"), 7, QStringLiteral("87,5 %")}};
    EXPECT_EQ(rowsOf(s.charTable), expected);

    // With one a among 20001 units its share rounds to zero, leaving only the " %" suffix in that
    // row's cell.
    QString many(20001, QLatin1Char('b'));
    many[0] = QLatin1Char('a');
    const TextStatistics t = analyze(many);
    ASSERT_EQ(t.charTable.size(), 2u);
    EXPECT_EQ(t.charTable[0].share, QStringLiteral(" %"));
}

TEST(AnalyzeText, SharesThatAreExactHalvesRoundUp)
{
    // 3, 23 and 3974 of 4000 characters: 0.075 %, 0.575 % and 99.35 %.
    const QString text = QString(3, QLatin1Char('a')) + QString(23, QLatin1Char('b')) + QString(3974, QLatin1Char('c'));
    const TextStatistics s = analyze(text, true, {}, QLocale(QStringLiteral("de_DE")));
    const std::vector<Row> expected = {{QStringLiteral("A"), 3, QStringLiteral("0,08 %")},
                                       {QStringLiteral("B"), 23, QStringLiteral("0,58 %")},
                                       {QStringLiteral("C"), 3974, QStringLiteral("99,35 %")}};
    EXPECT_EQ(rowsOf(s.charTable), expected);
}

TEST(AnalyzeText, ProgressSequence)
{
    struct Case {
        QString text;
        bool withLineTable;
        std::vector<int> expected;
    };
    // Figures follow the rows for characters (0 to 10), the rows for words (10 to 60), then the
    // word-table rows (60 to 80) and the line-table rows (80 to 100). With 3 words the word table
    // gives 60, 60 + 33 / 5 = 66 and 60 + 66 / 5 = 73. An empty text reports nothing.
    const Case cases[] = {
        // 2 rows, 3 distinct words, 2 distinct lines.
        {QStringLiteral("a b\r\nc"), true, {0, 5, 10, 35, 60, 66, 73, 80, 90}},
        {QStringLiteral("a b\r\nc"), false, {0, 5, 10, 35, 60, 66, 73}},
        // No words: the word table makes no call.
        {QStringLiteral("!!\r\n??"), true, {0, 5, 10, 35, 80, 90}},
        {QString(), true, {}},
        {QStringLiteral("x"), true, {0, 10, 60, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        std::vector<int> seen;
        analyze(c.text, c.withLineTable, [&](int p) { seen.push_back(p); });
        EXPECT_EQ(seen, c.expected);
    }
}

TEST(AnalyzeText, ProgressOverManyRowsStaysInItsRanges)
{
    QStringList lines;
    for (int i = 0; i < 250; ++i)
        lines.append(QStringLiteral("w%1 line %2").arg(i % 37).arg(i));
    std::vector<int> seen;
    analyze(joinLines(lines), true, [&](int p) { seen.push_back(p); });
    const TextStatistics s = analyze(joinLines(lines));
    const qint64 words = s.uniqueWords;
    // Every line carries its own number, so all 250 lines are unique. The word count is taken from
    // a separate run because it depends on how the words split.
    ASSERT_EQ(s.uniqueLines, 250);
    ASSERT_GE(words, 20);
    // The figure of every row for the characters and the words, and of every table row after
    // that, each time it changes.
    std::vector<int> expected;
    const auto phase = [&](int from, int width, qint64 count) {
        for (qint64 i = 0; i < count; ++i) {
            // Integer division throughout: for the last of 250 character rows, 24900 / 250 = 99
            // and 99 / 10 = 9, so that phase ends at 9.
            const int figure = from + int((i * 100) / count / (100 / width));
            // A figure is recorded only when it differs from the one before, even across a phase
            // boundary.
            if (expected.empty() || expected.back() != figure)
                expected.push_back(figure);
        }
    };
    phase(0, 10, 250);
    phase(10, 50, 250);
    phase(60, 20, words);
    phase(80, 20, 250);
    EXPECT_EQ(seen, expected);
    // The last line-table row gives 80 + 99 / 5 = 99, the final figure before the closing report.
    EXPECT_EQ(seen.back(), 99);
}

TEST(AnalyzeText, TextIsReadWhenLineFiguresBegin)
{
    std::vector<int> events; // progress figures, and -1 for the text read
    const QString text = QStringLiteral("a b\r\nc");
    const Progress progress(percentReport([&](int p) { events.push_back(p); }));
    AnalysisOptions options;
    options.progress = &progress;
    AnalyzeText(splitLines(text), [&] { events.push_back(-1); return text; }, options,
                makeCollator(english()), english());
    // The text callback, marked -1, runs after the last word-table figure, 73, and before the
    // first line-table figure, 80. So the text is read only when line work begins.
    EXPECT_EQ(events, (std::vector<int>{0, 5, 10, 35, 60, 66, 73, -1, 80, 90}));
}

TEST(AnalyzeText, SecondAnalysisInsideAProgressReport)
{
    const QString outerText = QStringLiteral("alpha beta\r\nbeta\r\nalpha beta");
    const QString innerText = QStringLiteral("gamma\r\ngamma delta");
    const TextStatistics innerAlone = analyze(innerText);
    TextStatistics inner;
    int innerRuns = 0;
    // Once the outer figure reaches 10, a whole second analysis runs inside the progress callback.
    // Its result must equal a standalone run, and the outer result must be unchanged, so nested
    // analyses must not disturb each other's state.
    const TextStatistics outer = analyze(outerText, true, [&](int p) {
        if (p >= 10 && innerRuns == 0) {
            ++innerRuns;
            inner = analyze(innerText);
        }
    });
    EXPECT_EQ(innerRuns, 1);
    EXPECT_EQ(rowsOf(inner.wordTable), rowsOf(innerAlone.wordTable));
    EXPECT_EQ(rowsOf(inner.lineTable), rowsOf(innerAlone.lineTable));
    EXPECT_EQ(outer.wordKeys, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(outer.totalWords, 5);
    EXPECT_EQ(outer.uniqueLines, 2);
    EXPECT_EQ(rowsOf(outer.lineTable), rowsOf(analyze(outerText).lineTable));
}

TEST(StatisticsGrids, CsvOfEachPage)
{
    struct Case {
        QString text;
        QString general, chars, words, lines;
    };
    // csvText joins cells with ";" and ends each row with CRLF, and passing 1 starts at row 1,
    // leaving out the title row. Size is 11 characters plus 2 for the last line's break, 13 bytes.
    // ";" is itself the first character entry, at 2 of 7 = 28.57 %.
    const Case cases[] = {
        {QStringLiteral("a;b\r\na;b\r\nc"),
         QStringLiteral("Size:;13 bytes\r\nTotal Chars:;7\r\nUnique Chars:;4\r\nTotal Words:;5\r\n"
                        "Unique Words:;3\r\nTotal Lines:;3\r\nUnique Lines:;2\r\n"),
         QStringLiteral(";;2;28.57 %\r\nA;2;28.57 %\r\nB;2;28.57 %\r\nC;1;14.29 %\r\n"),
         QStringLiteral("a;2;40 %\r\nb;2;40 %\r\nc;1;20 %\r\n"),
         // A ";" inside a cell is written as it stands: that line has more fields.
         QStringLiteral("a;b;2;66.67 %\r\nc;1;33.33 %\r\n")},
        // No entries: an empty file for each frequency page.
        {QString(),
         QStringLiteral("Size:;0 bytes\r\nTotal Chars:;0\r\nUnique Chars:;0\r\nTotal Words:;0\r\n"
                        "Unique Words:;0\r\nTotal Lines:;0\r\nUnique Lines:;0\r\n"),
         QString(), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const TextStatistics s = analyze(c.text);
        EXPECT_EQ(csvText(generalGrid(s)), c.general);
        EXPECT_EQ(csvText(frequencyGrid(s.charTable, FrequencyKind::Chars), 1), c.chars);
        EXPECT_EQ(csvText(frequencyGrid(s.wordTable, FrequencyKind::Words), 1), c.words);
        EXPECT_EQ(csvText(frequencyGrid(s.lineTable, FrequencyKind::Lines), 1), c.lines);
    }
}

TEST(StatisticsGrids, FrequencyGridsHaveATitleRow)
{
    const TextStatistics s = analyze(QStringLiteral("x\r\ny"));
    const std::pair<FrequencyKind, const char*> kinds[] = {
        {FrequencyKind::Chars, "Char"}, {FrequencyKind::Words, "Word"}, {FrequencyKind::Lines, "Line"}};
    for (const auto& [kind, title] : kinds) {
        SCOPED_TRACE(title);
        // cell takes the column first, then the row. Row 0 holds the titles, and row 2 is the
        // second of the two entries, x and y, with usage 1 and 50 %.
        const CellGrid g = frequencyGrid(frequencyTable(s, kind), kind);
        EXPECT_EQ(g.columnCount(), 3);
        EXPECT_EQ(g.rowCount(), 3);
        EXPECT_EQ(g.cell(0, 0), QString::fromLatin1(title));
        EXPECT_EQ(g.cell(1, 0), QStringLiteral("Usage"));
        EXPECT_EQ(g.cell(2, 0), QStringLiteral("%"));
        EXPECT_EQ(g.cell(1, 2), QStringLiteral("1"));
        EXPECT_EQ(g.cell(2, 2), QStringLiteral("50 %"));
    }
    // An empty table still has its title row.
    EXPECT_EQ(frequencyGrid({}, FrequencyKind::Words).rowCount(), 1);
}

TEST(CellGrid, RowCountAndCells)
{
    // Two columns and one row. setRowCount grows the grid with empty cells and shrinks it by
    // dropping rows, and an empty cell is written as nothing between separators.
    CellGrid g(2, 1);
    g.setCell(0, 0, QStringLiteral("x"));
    g.setRowCount(3);
    g.setCell(1, 2, QStringLiteral("z"));
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(csvText(g), QStringLiteral("x;\r\n;\r\n;z\r\n"));
    g.setRowCount(1);
    EXPECT_EQ(csvText(g), QStringLiteral("x;\r\n"));
    EXPECT_EQ(CellGrid().rowCount(), 0);
}
