/*
 * Tests combining two line lists, A (the document) and B, with a set operation under a match rule.
 * Each row gives the operation, the rule, both lists and the expected LF-joined result. The
 * parametrized test also requires an empty message. A separate test covers mixed breaks and two
 * empty lists.
 */
#include "core/LineList.h"
#include "core/ListSets.h"
#include "support/CaseTables.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

struct SetCase {
    const char* name;
    ListOperation operation;
    LineMatch match;
    const char* a; // lines joined with LF
    const char* b;
    const char* out;
};

class ListSets : public ::testing::TestWithParam<SetCase> {};

const LineMatch exact{};
const LineMatch caseless{true, Alphabet::English, false, false};
const LineMatch turkishCaseless{true, Alphabet::Turkish, false, false};
const LineMatch trimmed{false, Alphabet::English, true, false};

// Add keeps A, then appends B's lines that A lacks in B's order, and keeps B's own repeats: b,a
// with a,c,b,d,c gives b,a,c,d,c. One only gives A's lines absent from B followed by B's lines
// absent from A. Under the English alphabet, IŞIK never meets ışık, so that case keeps nothing.
const SetCase kCases[] = {
    {"also in keeps A's order and copies", ListOperation::AlsoIn, exact, "c\na\nb\na", "a\nc\nz", "c\na\na"},
    {"not in", ListOperation::NotIn, exact, "c\na\nb\na\n\n", "a\nz", "c\nb\n"},
    {"add", ListOperation::Add, exact, "b\na", "a\nc\nb\nd\nc", "b\na\nc\nd\nc"},
    {"one only", ListOperation::OneOnly, exact, "a\nb\nc", "c\nd\na\ne", "b\nd\ne"},
    {"also in ignoring case", ListOperation::AlsoIn, caseless, "Apple\npear\nFIG", "apple\nfig", "Apple\nFIG"},
    {"Turkish case", ListOperation::AlsoIn, turkishCaseless, "IŞIK\nişik\nİzmir", "ışık\nizmir", "IŞIK\nİzmir"},
    {"English case", ListOperation::AlsoIn, caseless, "IŞIK\nişik\nİzmir", "ışık\nizmir", ""},
    {"not in trimmed", ListOperation::NotIn, trimmed, " a \nb\n\tc", "a\nc ", "b"},
    {"empty other list", ListOperation::NotIn, exact, "a\nb", "", "a\nb"},
    {"add into an empty document", ListOperation::Add, exact, "", "x\ny", "x\ny"},
};

} // namespace

TEST_P(ListSets, Lines)
{
    const SetCase& c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    // Both lists go in as plain text; only the document A decides the order and the copies of the
    // result.
    const CommandResult r = CombineLists(a, b, c.operation, c.match);
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(splitLines(*r.text).join(QLatin1Char('\n')), QString::fromUtf8(c.out));
    EXPECT_TRUE(r.message.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ListSets, ::testing::ValuesIn(kCases), CaseName());

TEST(ListSetsBreaks, AnyBreakInEitherListEndsALine)
{
    // Lone CR, CR LF and LF all end lines in either list, and the result is written back with CR
    // LF after every line. Two empty lists give no text.
    EXPECT_EQ(CombineLists(u"a\rb\r\nc\n", u"c\r\nb\r", ListOperation::AlsoIn, exact).text, QStringLiteral("b\r\nc\r\n"));
    EXPECT_FALSE(CombineLists(u"", u"", ListOperation::Add, exact).text.has_value());
}
