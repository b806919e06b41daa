/*
 * Tests the regular-expression line commands: keep or delete matching lines, replace matches, and
 * count matching lines. A table of cases runs each command on an LF-joined input and compares the
 * LF-rejoined result. Further tests check error messages for bad patterns and replacements, and
 * the stop on runaway backtracking. Others cover unpaired surrogates and the deletion message, and
 * check that the match count equals what keep-matching keeps.
 */
#include "core/Error.h"
#include "core/LineList.h"
#include "core/PatternFilter.h"
#include "support/CaseTables.h"

#include <gtest/gtest.h>
#include <functional>

using namespace ql;

namespace {

QString lf(const CommandResult& r)
{
    EXPECT_TRUE(r.text.has_value());
    // A missing text counts as a failure, but an empty string is returned so the comparison still
    // runs.
    return r.text ? splitLines(*r.text).join(QLatin1Char('\n')) : QString();
}

struct PatternCase {
    const char* name;
    const char* input;
    const char* out;
    std::function<CommandResult(const QString&)> run;
};

class PatternFilter : public ::testing::TestWithParam<PatternCase> {};

// Each line is matched on its own, so ^ab$ keeps only ab. A replacement takes $n, \n and ${n} for
// groups, $$ for a dollar and a doubled backslash for one backslash. $` passes through literally,
// turning x7 into x[7]$\$`. An empty pattern matches before each character and at the end: ab
// gives -a-b-. A line break in the replacement splits the line in two.
const PatternCase kCases[] = {
    {"keep", "apple\nbanana\ncherry\n", "apple\nbanana", [](const QString& d) { return KeepMatchingLines(d, "an|pp", false); }},
    {"keep anchors are line ends", "ab\nxab\nabx", "ab", [](const QString& d) { return KeepMatchingLines(d, "^ab$", false); }},
    {"keep ignore case", "Çay\nçay\nÇAY\ntea", "Çay\nçay\nÇAY", [](const QString& d) { return KeepMatchingLines(d, "çay", true); }},
    {"delete", "a1\nb\nc22", "b", [](const QString& d) { return DeleteMatchingLines(d, "\\d", false); }},
    {"delete case sensitive", "Ab\nab", "Ab", [](const QString& d) { return DeleteMatchingLines(d, "a", false); }},
    {"replace groups", "John Smith\nAda Lovelace", "Smith, John\nLovelace, Ada",
     [](const QString& d) { return ReplaceMatching(d, "(\\w+) (\\w+)", "$2, \\1", false); }},
    {"replace every match", "a-b-c", "a+b+c", [](const QString& d) { return ReplaceMatching(d, "-", "+", false); }},
    {"replace braces dollar backslash", "x7", "x[7]$\\$`", [](const QString& d) { return ReplaceMatching(d, "\\d", "[${0}]$$\\\\$`", false); }},
    {"replace empty matches", "ab", "-a-b-", [](const QString& d) { return ReplaceMatching(d, "", "-", false); }},
    {"replace with a line break", "a,b", "a\nb", [](const QString& d) { return ReplaceMatching(d, ",", "\n", false); }},
    // Word, digit and boundary classes know every script's letters, not only a-z.
    {"keep words of any letters", "Çağla\nışık\nab-c\nZoë", "Çağla\nışık\nZoë",
     [](const QString& d) { return KeepMatchingLines(d, "^\\w+$", false); }},
    {"replace word boundaries", "Çağla Öz", "<Çağla> <Öz>",
     [](const QString& d) { return ReplaceMatching(d, "\\b(\\w+)\\b", "<$1>", false); }},
};

} // namespace

TEST_P(PatternFilter, Lines)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(lf(c.run(QString::fromUtf8(c.input))), QString::fromUtf8(c.out));
}

INSTANTIATE_TEST_SUITE_P(Cases, PatternFilter, ::testing::ValuesIn(kCases), CaseName());

TEST(PatternFilterErrors, Messages)
{
    const struct {
        std::function<CommandResult()> run;
        const char* message;
    } cases[] = {
        {[] { return KeepMatchingLines(u"x", "(ab", false); },
         "Invalid pattern (ab: missing closing parenthesis (at offset 3)"},
        {[] { return DeleteMatchingLines(u"x", "a{2,1}", false); },
         "Invalid pattern a{2,1}: numbers out of order in {} quantifier (at offset 5)"},
        {[] { return ReplaceMatching(u"x", "(a)", "$2", false); }, "The replacement names group 2, but the pattern has 1"},
        {[] { return ReplaceMatching(u"x", "a", "\\1", false); }, "The replacement names group 1, but the pattern has 0"},
    };
    // Pattern errors give the pattern, a reason and an offset. Replacement errors give the group
    // asked for and the number of groups the pattern has.
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&c] { c.run(); }), QString::fromUtf8(c.message));
}

// Nested repeats on a line of a's followed by b backtrack without end: the matcher's step
// limit stops them, and the command names the line instead of hanging.
TEST(PatternFilterErrors, CatastrophicBacktrackingStops)
{
    const QString d = QStringLiteral("ok\r\n") + QString(5000, u'a') + QStringLiteral("b\r\n");
    const auto expectStop = [](const std::function<CommandResult()>& run) {
        const QString message = errorOf([&run] { run(); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("The pattern backtracks too much on line 2:"))) << message.toStdString();
    };
    expectStop([&] { return KeepMatchingLines(d, "(a+)+$", false); });
    expectStop([&] { return DeleteMatchingLines(d, "(a+)+$", true); });
    expectStop([&] { return ReplaceMatching(d, "(a+)+$", "x", false); });
    // A line whose first match is fine but a later search is not.
    expectStop([&] { return ReplaceMatching(QStringLiteral("x\r\nk") + QString(5000, u'a') + QStringLiteral("b"), "k|(a+)+$", "x", false); });
}

// An unpaired surrogate is matched as one character and comes back as it was.
TEST(PatternFilterErrors, UnpairedSurrogates)
{
    const QString line = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    const QString d = line + QStringLiteral("\r\nab\r\n");
    // The dot matches the lone surrogate, so a, surrogate, b matches ^a.b$ and is kept unchanged,
    // while ab has nothing between its letters.
    EXPECT_EQ(KeepMatchingLines(d, "^a.b$", false).text, line + QStringLiteral("\r\n"));
    EXPECT_EQ(ReplaceMatching(d, "(.)b", "<$1>", false).text,
              QStringLiteral("a<") + QChar(0xD800) + QStringLiteral(">\r\n<a>\r\n"));
}

TEST(PatternFilterErrors, Message)
{
    // Of a, b and ab, only b lacks an a, so one line is deleted; an empty document gives no text.
    EXPECT_EQ(KeepMatchingLines(u"a\r\nb\r\nab\r\n", "a", false).message, QStringLiteral("Deleted line number: 1"));
    EXPECT_FALSE(KeepMatchingLines(u"", "a", false).text.has_value());
}

TEST(PatternFilterCount, MatchingLinesOfAll)
{
    const struct {
        const char* document;
        const char* pattern;
        bool ignoreCase;
        qsizetype matching;
        qsizetype lines;
    } cases[] = {
        {"apple\nbanana\ncherry\n", "an|pp", false, 2, 3},
        {"Çay\r\nçay\rÇAY\ntea", "çay", true, 3, 4},
        {"Çay\r\nçay\rÇAY\ntea", "çay", false, 1, 4},
        {"a\n\nb", "^$", false, 1, 3},
        {"", "x", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const QString document = QString::fromUtf8(c.document);
        // With mixed breaks the Çay document has four lines. Ignoring case, all three spellings of
        // çay match; otherwise only çay does. ^$ matches just the empty middle line of a, empty,
        // b. An empty document has zero lines.
        const MatchCount count = CountMatchingLines(document, QString::fromUtf8(c.pattern), c.ignoreCase);
        EXPECT_EQ(count.matching, c.matching);
        EXPECT_EQ(count.lines, c.lines);
        // What keep-matching keeps.
        if (c.lines > 0) {
            EXPECT_EQ(splitLines(*KeepMatchingLines(document, QString::fromUtf8(c.pattern), c.ignoreCase).text).size(),
                      c.matching);
        }
    }
    // An invalid pattern makes the count throw Error too, just as the editing commands do.
    EXPECT_THROW(CountMatchingLines(u"x", QStringLiteral("(ab"), false), Error);
}
