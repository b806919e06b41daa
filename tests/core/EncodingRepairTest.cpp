/*
 * Checks two text repairs on raw UTF-16 units built with units(). RepairErroneousUtf8 turns known
 * two-unit sequences, and every question mark, into single letters, and HTTPEncode escapes text
 * for a URL query. The Document wrappers return no text for an empty document, which leaves the
 * editor unchanged.
 */
#include "support/Units.h"
#include "core/EncodingRepair.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

// A named case; the name feeds SCOPED_TRACE because the inputs do not print as readable text.
struct RepairCase {
    const char* name;
    QString input;
    QString expected;
};

TEST(RepairErroneousUtf8, ReplacesTheSequencesInTheirOrder)
{
    // The last three cases show the scan works left to right: a lead with no partner stays, a lead
    // before a full pair stays while the pair is repaired, and a question mark is replaced even
    // right after a lead.
    const RepairCase cases[] = {
        {"o then c", units({0xC3, 0xB6, 0xC3, 0xA7}), units({0xF6, 0xE7})},
        {"g from Windows-1252", units({0xC4, 0x178}), units({0x11F})},
        {"lost second byte is one letter", units({0xC4, '?'}), units({0x11F})},
        {"dotless i", units({0xC4, 0xB1}), units({0x131})},
        {"u", units({0xC3, 0xBC}), units({0xFC})},
        {"s", units({0xC5, 0x178}), units({0x15F})},
        {"O", units({0xC3, 0x2013}), units({0xD6})},
        {"S from Latin-1", units({0xC5, 0x9E}), units({0x15E})},
        {"dotted I", units({0xC4, 0xB0}), units({0x130})},
        {"C", units({0xC3, 0x2021}), units({0xC7})},
        {"U", units({0xC3, 0x153}), units({0xDC})},
        {"G from Latin-1", units({0xC4, 0x9E}), units({0x11E})},
        {"every question mark", QStringLiteral("Why? Really?"), QString::fromUtf8("Whyğ Reallyğ")},
        {"whole word", QString::fromUtf8("Ã‡iÃ§ek aÄŸacÄ± ÅŸiÅŸli"), QString::fromUtf8("Çiçek ağacı şişli")},
        {"correct letters stay", QString::fromUtf8("çğıöşü ÇĞİÖŞÜ é\r\nx"), QString::fromUtf8("çğıöşü ÇĞİÖŞÜ é\r\nx")},
        {"lone lead characters stay", units({0xC3, ' ', 0xC4, 0xC5}), units({0xC3, ' ', 0xC4, 0xC5})},
        {"lead before a sequence", units({0xC4, 0xC4, 0xB1}), units({0xC4, 0x131})},
        {"question mark after a lead", units({0xC3, '?'}), units({0xC3, 0x11F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RepairErroneousUtf8(c.input), c.expected);
    }
}

TEST(RepairErroneousUtf8, LeavesAnEmptyDocumentAlone)
{
    EXPECT_FALSE(ConvertErroneousUtf8ToAnsi(QString()).text.has_value());
    const CommandResult r = ConvertErroneousUtf8ToAnsi(QStringLiteral("ok?"));
    ASSERT_TRUE(r.text.has_value());
    EXPECT_EQ(*r.text, QString::fromUtf8("okğ"));
    EXPECT_TRUE(r.message.isEmpty());
}

TEST(HTTPEncode, KeepsLettersAndFiveMarksAndEscapesTheRest)
{
    // Letters and the five marks pass and a space becomes '+'. Every other unit, digits included,
    // becomes %XX in upper-case hex. Above U+00FF the UTF-8 bytes are escaped, and either lone
    // surrogate half gives the same three bytes.
    const std::pair<QString, const char*> cases[] = {
        {QStringLiteral("a b"), "a+b"},
        {QStringLiteral("x=1&y=2"), "x%3D%31%26y%3D%32"},
        {QStringLiteral("a\r\nb"), "a%0D%0Ab"},
        {QStringLiteral("AZaz*-.@_"), "AZaz*-.@_"},
        {QStringLiteral("0 9~+/?%"), "%30+%39%7E%2B%2F%3F%25"},
        {units({0xE9, 0xFF, 0x80, 0x00, 0x7F}), "%E9%FF%80%00%7F"},
        // Above U+00FF: the UTF-8 bytes, escaped.
        {units({0x11F, 0x131}), "%C4%9F%C4%B1"},
        {units({0x20AC}), "%E2%82%AC"},
        {units({0xD83D, 0xDE00}), "%F0%9F%98%80"},
        {units({'a', 0xDC00, 'b'}), "a%EF%BF%BDb"},
        {units({0xD800}), "%EF%BF%BD"},
        {QString(), ""},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(out);
        EXPECT_EQ(HTTPEncode(in), QString::fromLatin1(out));
    }
}

TEST(HTTPEncode, AnEmptyDocumentIsLeftAlone)
{
    EXPECT_FALSE(HTTPEncodeDocument(QString()).text.has_value());
    EXPECT_EQ(HTTPEncodeDocument(QStringLiteral("a b")).text.value_or(QString()), QStringLiteral("a+b"));
}

} // namespace
