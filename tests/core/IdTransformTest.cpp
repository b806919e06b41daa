/*
 * Checks TransformIds, which turns each input line into the text at the same index as its matching
 * abbreviation. A table covers misses, exact matching, empty lines, duplicate abbreviations, and
 * texts shorter than the abbreviation list. A second test covers the line-count label and the
 * count check that guards the transform.
 */
#include "core/IdTransform.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out.append(QString::fromUtf8(s));
    return out;
}

// The two lists pair by index: abbreviation i maps to text i, so "TR" at index 2 gives "Turkey".
const QStringList kAbbreviations = L({"US", "EN", "TR", "FR"});
const QStringList kTexts = L({"United States", "England", "Turkey", "France"});

} // namespace

TEST(IdTransform, Table)
{
    struct Case {
        const char* name;
        QStringList abbreviations, texts, input, output;
    };
    // In the duplicate case, input "A" matches indices 0 and 2 and yields "first" and "second", so
    // the output can be longer than the input.
    const Case cases[] = {
        {"initial lists", kAbbreviations, kTexts, L({"TR", "XX", "US"}),
         L({"Turkey", "", "United States"})},
        {"matching is exact", kAbbreviations, kTexts, L({"us", "US ", " US", "TR"}),
         L({"", "", "", "Turkey"})},
        {"empty input line, no empty abbreviation", kAbbreviations, kTexts, L({""}), L({""})},
        {"empty input line finds an empty abbreviation", L({"A", "", "B"}), L({"a", "blank", "b"}),
         L({"", "B"}), L({"blank", "b"})},
        {"an abbreviation listed twice gives two lines", L({"A", "B", "A"}),
         L({"first", "other", "second"}), L({"A", "B"}), L({"first", "second", "other"})},
        {"empty input", kAbbreviations, kTexts, L({}), L({})},
        {"no abbreviations", L({}), L({}), L({"US", "x"}), L({"", ""})},
        {"lines beyond the matching texts are not looked at", L({"A", "B"}), L({"a"}),
         L({"B", "A"}), L({"", "a"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TransformIds(c.abbreviations, c.texts, c.input), c.output);
    }
}

TEST(IdTransform, CountsAndLabels)
{
    EXPECT_EQ(lineCountLabel(4), QStringLiteral("4 lines"));
    // The label never drops the plural: a count of 1 still reads "1 lines".
    EXPECT_EQ(lineCountLabel(1), QStringLiteral("1 lines"));
    EXPECT_EQ(lineCountLabel(0), QStringLiteral("0 lines"));
    EXPECT_TRUE(idTransformPossible(4, 4));
    EXPECT_FALSE(idTransformPossible(5, 4));
    EXPECT_EQ(idCountMismatchMessage(5, 4),
              QStringLiteral("The abbreviations have 5 lines and the matching texts 4 lines: "
                             "every abbreviation needs its matching text."));
}
