/*
 * Tests the line filters, which never remove a line but empty each line that fails the rule, so
 * the output keeps the line count and ends every line with a break. A table covers text, character
 * and length rules with their empty-value and edge cases. A second test checks the Error raised
 * when a length value is not an integer.
 */
#include "core/Error.h"
#include "core/LineFilters.h"
#include "core/LineTestText.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {
enum Filter { UnwantedText, WantedText, UnwantedChars, WantedChars, MoreThan, NoMoreThan };

// Maps each enum value to its filter so one table can drive all six; a value outside the enum
// falls through to an empty CommandResult.
CommandResult run(Filter f, const QString& document, const QString& value)
{
    switch (f) {
    case UnwantedText: return FilterUnwantedText(document, value);
    case WantedText: return FilterWantedText(document, value);
    case UnwantedChars: return FilterUnwantedCharacters(document, value);
    case WantedChars: return FilterWantedCharacters(document, value);
    case MoreThan: return FilterMoreThan(document, value);
    case NoMoreThan: return FilterNoMoreThan(document, value);
    }
    return {};
}
} // namespace

TEST(LineFilters, PassRules)
{
    // Character rules look at single code units: "xy" keeps "ax" for its x, while "yxx" empties
    // "ax" and "yy" but not "b". Length rules compare with the parsed integer: "more than 3" keeps
    // "abcd", and -1 lets every line pass "more than" and none pass "no more than".
    const struct {
        const char* name;
        Filter filter;
        QString document;
        QString value;
        std::optional<QString> text;
    } cases[] = {
        {"unwanted text, case sensitive", UnwantedText, crlfLines({u"xaby", u"AB", u"b"}),
         QStringLiteral("ab"), crlfLines({u"", u"AB", u"b"})},
        {"unwanted text empty: all pass", UnwantedText, QStringLiteral("a\rb"), QString(), crlfLines({u"a", u"b"})},
        {"wanted text", WantedText, crlfLines({u"xaby", u"AB", u"b"}), QStringLiteral("ab"),
         crlfLines({u"xaby", u"", u""})},
        {"wanted text empty: all emptied", WantedText, QStringLiteral("a\r\nb\r\n\r\nc"), QString(),
         QStringLiteral("\r\n\r\n\r\n\r\n")},
        {"wanted characters", WantedChars, crlfLines({u"ax", u"b", u"yy"}), QStringLiteral("xy"),
         crlfLines({u"ax", u"", u"yy"})},
        {"wanted characters empty: all emptied", WantedChars, crlfLines({u"ax", u"b"}), QString(), crlfLines({u"", u""})},
        {"unwanted characters", UnwantedChars, crlfLines({u"ax", u"b", u"yy", u""}), QStringLiteral("yxx"),
         crlfLines({u"", u"b", u"", u""})},
        {"unwanted characters empty: all pass", UnwantedChars, crlfLines({u"ax"}), QString(), crlfLines({u"ax"})},
        {"characters are code units", WantedChars, crlfLines({u"\U0001F600", u"\U0001F601"}),
         QString(QChar(0xDE00)), crlfLines({u"\U0001F600", u""})},
        {"more than 3", MoreThan, crlfLines({u"abc", u"abcd"}), QStringLiteral("3"), crlfLines({u"", u"abcd"})},
        {"no more than 3", NoMoreThan, crlfLines({u"abc", u"abcd"}), QStringLiteral("3"), crlfLines({u"abc", u""})},
        {"more than -1: all pass", MoreThan, QStringLiteral("\r\nab\r\n\r\n"), QStringLiteral("-1"),
         crlfLines({u"", u"ab", u""})},
        {"more than 0 empties nothing but empty lines", MoreThan, QStringLiteral("a\r\n\r\nb"), QStringLiteral("0"),
         crlfLines({u"a", u"", u"b"})},
        {"no more than -1: all emptied", NoMoreThan, crlfLines({u"a", u"bc"}), QStringLiteral("-1"), crlfLines({u"", u""})},
        {"empty document untouched", WantedText, QString(), QStringLiteral("a"), std::nullopt},
        {"empty document untouched, even with no integer", MoreThan, QString(), QStringLiteral("x"), std::nullopt},
        {"result always ends with a break", UnwantedText, QStringLiteral("a"), QStringLiteral("z"), crlfLines({u"a"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult r = run(c.filter, c.document, c.value);
        // An empty document gives nullopt before the value is parsed, so a value of "x" raises no
        // error there.
        EXPECT_EQ(r.text, c.text);
        EXPECT_TRUE(r.message.isEmpty());
        EXPECT_FALSE(r.refused);
    }
}

TEST(LineFilters, LengthFilterRejectsNoInteger)
{
    for (Filter f : {MoreThan, NoMoreThan}) {
        for (const char* text : {"", "ten", "1 0"}) {
            SCOPED_TRACE(text);
            try {
                run(f, QStringLiteral("abc"), QString::fromLatin1(text));
                ADD_FAILURE() << "no error";
            } catch (const Error& e) {
                // The message quotes the value between doubled apostrophes, and both an empty
                // value and one with an inner space count as no integer.
                EXPECT_EQ(e.text(), QStringLiteral("''%1'' is not a valid integer value").arg(QString::fromLatin1(text)));
            }
        }
    }
}
