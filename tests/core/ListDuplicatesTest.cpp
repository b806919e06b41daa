/*
 * Checks the commands that handle repeated lines: deleting repeats, keeping unique lines, keeping
 * repeated lines and counting them. Each case in a table pairs an LF-joined input with the
 * expected LF-joined output, the expected message and a lambda that runs one command with its
 * match options. The parametrized test runs the lambda, then splits and rejoins the result so that
 * the break the command writes does not matter. It also checks the text, the message and that the
 * command did not refuse. Separate tests check that the option-free call equals the plain
 * overload, that empty documents give no text, and how locales map to alphabets.
 */
#include "core/LineCleanup.h"
#include "core/LineList.h"
#include "core/ListDuplicates.h"

#include <QLocale>
#include "support/CaseTables.h"

#include <gtest/gtest.h>
#include <functional>

using namespace ql;

namespace {

LineMatch exact() { return {}; }
// The aggregate is filled in positionally: the first field turns on ignoring case and the second
// picks the alphabet. caseless sets only the first flag and spaceless only the last, and the
// ignore-spaces case shows what that last flag does.
LineMatch caseless(Alphabet a = Alphabet::English) { return {true, a, false, false}; }
LineMatch spaceless() { return {false, Alphabet::English, false, true}; }

struct DuplicateCase {
    const char* name;
    const char* input; // lines joined with LF
    const char* out;   // lines joined with LF
    const char* message;
    std::function<CommandResult(const QString&)> run;
};

class ListDuplicates : public ::testing::TestWithParam<DuplicateCase> {};

// Worked examples. Under ignore case, Apple, apple and APPLE fold together but Éclair and éclair
// stay apart under the English alphabet, so two lines go. Under ignore spaces, spacing differences
// fall together (" a  b", "a b ", "a\tb") while "ab" stays separate and "  " joins the empty line.
// Keep repeated turns c,a,b,a,c,a into c,a. Count lists its counts from highest to lowest, and
// ties keep first appearance, so c comes before d. With caseless matching, KEDI joins Kedi but
// KEDİ does not.
const DuplicateCase kCases[] = {
    {"ignore case", "Apple\nbanana\napple\nAPPLE\nÉclair\néclair", "Apple\nbanana\nÉclair\néclair",
     "Deleted line number: 2", [](const QString& d) { return DeleteSameLines(d, caseless(), false); }},
    // Under the Turkish alphabet I pairs with ı and İ with i; under the English one I with i.
    {"ignore case Turkish", "ILIK\nılık\nİzmir\nizmir\nIzmir", "ILIK\nİzmir\nIzmir", "Deleted line number: 2",
     [](const QString& d) { return DeleteSameLines(d, caseless(Alphabet::Turkish), false); }},
    {"ignore case English", "ILIK\nılık\nİzmir\nizmir\nIzmir", "ILIK\nılık\nİzmir\nizmir", "Deleted line number: 1",
     [](const QString& d) { return DeleteSameLines(d, caseless(Alphabet::English), false); }},
    {"ignore spaces", " a  b\na b \na\tb\nab\n\n  ", " a  b\nab\n", "Deleted line number: 3",
     [](const QString& d) { return DeleteSameLines(d, spaceless(), false); }},
    {"keep last", "a\nb\na\nc\nb", "a\nc\nb", "Deleted line number: 2",
     [](const QString& d) { return DeleteSameLines(d, exact(), true); }},
    {"keep last ignoring case", "a\nB\nA\nb", "A\nb", "Deleted line number: 2",
     [](const QString& d) { return DeleteSameLines(d, caseless(), true); }},
    {"unique", "a\nb\na\nc\n\n", "b\nc\n", "Deleted line number: 2",
     [](const QString& d) { return KeepUniqueLines(d, exact()); }},
    {"unique ignoring case", "a\nb\nA\nc", "b\nc", "Deleted line number: 2",
     [](const QString& d) { return KeepUniqueLines(d, caseless()); }},
    {"repeated", "c\na\nb\na\nc\na", "c\na", "Deleted line number: 4",
     [](const QString& d) { return KeepRepeatedLines(d, exact()); }},
    {"repeated ignoring spaces", "x y\nz\n x  y", "x y", "Deleted line number: 2",
     [](const QString& d) { return KeepRepeatedLines(d, spaceless()); }},
    {"count", "b\na\nb\nc\na\nb\nd", "3\tb\n2\ta\n1\tc\n1\td", "",
     [](const QString& d) { return CountLines(d, exact()); }},
    {"count ignoring case keeps the first spelling", "Kedi\nkedi\nKEDİ\nKEDI", "3\tKedi\n1\tKEDİ", "",
     [](const QString& d) { return CountLines(d, caseless()); }},
};

} // namespace

TEST_P(ListDuplicates, Lines)
{
    const DuplicateCase& c = GetParam();
    // Each case's lambda binds its own command and options, so one test body serves every row.
    const CommandResult r = c.run(QString::fromUtf8(c.input));
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(splitLines(*r.text).join(QLatin1Char('\n')), QString::fromUtf8(c.out));
    EXPECT_EQ(r.message, QString::fromUtf8(c.message));
    EXPECT_FALSE(r.refused);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListDuplicates, ::testing::ValuesIn(kCases), CaseName());

// Without options the command is the editor's Same Lines, byte for byte and message for message.
TEST(ListDuplicatesPlain, WithoutOptionsIsSameLines)
{
    // The inputs mix CR LF, lone CR and LF breaks, an empty line and the empty document, so the
    // two overloads are compared on break handling as well as on plain repeats.
    for (const char* input : {"", "a", "a\r\nb\ra\n\nb\n", "x\nx"}) {
        const QString d = QString::fromUtf8(input);
        const CommandResult plain = DeleteSameLines(QStringView(d));
        const CommandResult withOptions = DeleteSameLines(d, exact(), false);
        EXPECT_EQ(withOptions.text, plain.text) << input;
        EXPECT_EQ(withOptions.message, plain.message) << input;
    }
}

TEST(ListDuplicatesPlain, EmptyDocumentsAreLeftAlone)
{
    // An empty document gives no text at all rather than an empty text, for both the unique and
    // the count commands.
    EXPECT_FALSE(KeepUniqueLines(QString(), exact()).text);
    EXPECT_FALSE(CountLines(QString(), caseless()).text);
}

TEST(ListDuplicatesPlain, AlphabetOfLocale)
{
    // Both tr_TR and az_AZ select the Turkish alphabet, while en_US and the C locale fall back to
    // English.
    EXPECT_EQ(alphabetOfLocale(QLocale(QStringLiteral("tr_TR"))), Alphabet::Turkish);
    EXPECT_EQ(alphabetOfLocale(QLocale(QStringLiteral("az_AZ"))), Alphabet::Turkish);
    EXPECT_EQ(alphabetOfLocale(QLocale(QStringLiteral("en_US"))), Alphabet::English);
    EXPECT_EQ(alphabetOfLocale(QLocale::c()), Alphabet::English);
}
