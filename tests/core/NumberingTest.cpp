/*
 * Tests the numbering commands: numbering every line, appending a run of numbers, reading the
 * number-arrow position from typed text, and clipping characters from both ends of each line. Each
 * test walks a small table with SCOPED_TRACE naming the case. Results are built with crlfLines
 * because these commands end every line with CR LF. The last test checks the error text for head
 * or tail values that are not integers.
 */
#include "core/Error.h"
#include "core/LineTestText.h"
#include "core/Numbering.h"

#include <gtest/gtest.h>

using namespace ql;

TEST(Numbering, NumberExistingLines)
{
    const struct {
        const char* name;
        QString document;
        std::optional<QString> text;
    } cases[] = {
        {"empty lines numbered too", QStringLiteral("a\r\n\r\nb"), crlfLines({u"1. a", u"2. ", u"3. b"})},
        {"empty document untouched", QString(), std::nullopt},
        {"lone breaks", QStringLiteral("x\ry\n"), crlfLines({u"1. x", u"2. y"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A lone CR and an LF both end a line, and a trailing break adds no extra numbered line;
        // an empty document gives no text.
        EXPECT_EQ(NumberLines(c.document).text, c.text);
    }
    // Ten lines: the numbers grow a digit, nothing is padded.
    const CommandResult ten = NumberLines(QStringLiteral("a\na\na\na\na\na\na\na\na\na"));
    ASSERT_TRUE(ten.text);
    EXPECT_TRUE(ten.text->startsWith(QStringLiteral("1. a\r\n2. a")));
    EXPECT_TRUE(ten.text->endsWith(QStringLiteral("\r\n9. a\r\n10. a\r\n")));
}

TEST(Numbering, AppendNumbers)
{
    const struct {
        const char* name;
        QString document;
        int start;
        int stop;
        QString text;
    } cases[] = {
        {"up", QString(), 1, 3, crlfLines({u"1", u"2", u"3"})},
        {"down", QString(), 3, 1, crlfLines({u"3", u"2", u"1"})},
        {"equal: nothing appended", QString(), 5, 5, QString()},
        {"equal: document still rewritten", QStringLiteral("x"), 5, 5, crlfLines({u"x"})},
        {"after the last line", QStringLiteral("x"), 1, 2, crlfLines({u"x", u"1", u"2"})},
        {"through zero", crlfLines({u"a"}), 1, -1, crlfLines({u"a", u"1", u"0", u"-1"})},
        {"clamped to the arrows' range", QString(), 40000, 32766, crlfLines({u"32767", u"32766"})},
        {"clamped below", QString(), -32766, -100000, crlfLines({u"-32766", u"-32767"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Start and stop are included and the direction follows their order. Both are clamped to
        // plus or minus 32767 first, so 40000 down to 32766 gives only 32767 and 32766. When start
        // equals stop nothing is appended, but an existing document still gets its CR LF ending.
        EXPECT_EQ(AppendNumbers(c.document, c.start, c.stop).text, std::optional<QString>(c.text));
    }
}

TEST(Numbering, ArrowPositionOfAnEdit)
{
    const struct {
        const char* text;
        int position;
    } cases[] = {{"1", 1}, {"100", 100}, {"", 0}, {"abc", 0}, {"40000", 32767},
                 {"-40000", -32767}, {"99999999999", 0}, {" 12", 12}, {"$10", 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Non-numeric text gives 0 and a leading space is skipped. Values past the arrows' range
        // clamp to plus or minus 32767, but the eleven-digit value gives 0 instead of clamping.
        EXPECT_EQ(numberArrowPosition(QString::fromLatin1(c.text)), c.position);
    }
}

TEST(Numbering, ClipLines)
{
    const struct {
        const char* name;
        QString document;
        const char* head;
        const char* tail;
        std::optional<QString> text;
    } cases[] = {
        {"2 and 1", crlfLines({u"abcdef", u"ab", u"abc"}), "2", "1", crlfLines({u"cde", u"", u""})},
        {"zero clips nothing", QStringLiteral("abc"), "0", "0", crlfLines({u"abc"})},
        {"negative clips nothing at that end", QStringLiteral("abc"), "-3", "1", crlfLines({u"ab"})},
        {"longer than the line empties it", QStringLiteral("abc\r\nabcd"), "4", "0", crlfLines({u"", u""})},
        {"exactly the line's length", QStringLiteral("abc"), "0", "3", crlfLines({u""})},
        {"code units", QStringLiteral("\U0001F600x"), "1", "0", QString::fromUtf16(u"\xDE00x\r\n")},
        {"empty document: nothing, even with no integer", QString(), "x", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Head and tail count UTF-16 code units, so clipping one from a surrogate pair leaves its
        // low half. For example, head 2 and tail 1 turn abcdef into cde and empty both ab and abc.
        // A negative count clips nothing at its end, and a count at or past the length empties the
        // line.
        EXPECT_EQ(ClipLines(c.document, QString::fromLatin1(c.head), QString::fromLatin1(c.tail)).text, c.text);
    }
}

TEST(Numbering, ClipLinesRejectsNoInteger)
{
    const struct {
        const char* head;
        const char* tail;
        const char* message;
    } cases[] = {
        {"", "1", "'''' is not a valid integer value"},
        {"a", "b", "''a'' is not a valid integer value"},
        {"1", " ", "'' '' is not a valid integer value"},
        {"1", "2x", "''2x'' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // An empty or blank value is rejected like any other non-integer, and the expected text
        // wraps the value in doubled single quotes.
        try {
            ClipLines(QStringLiteral("abc"), QString::fromLatin1(c.head), QString::fromLatin1(c.tail));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(c.message));
        }
    }
}
