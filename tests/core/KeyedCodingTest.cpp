/*
 * Tests CodeText and DecodeText, which add or subtract the key's code units to or from the text's
 * units. The key cycles from its first unit and sums wrap modulo 65536, so the coded text keeps
 * the text's length and decoding with the same key restores it. Further tests cover wrapping below
 * zero, sensitivity to the key, the Error for an empty key, the KeyedCoding command's results, and
 * a round trip over every 16-bit unit.
 */
#include "core/Error.h"
#include "core/KeyedCoding.h"

#include "support/Units.h"

#include <gtest/gtest.h>
#include <vector>

using namespace ql;

namespace {


struct CodingCase {
    const char* name;
    QString text;
    QString key;
    QString coded;
};

std::vector<CodingCase> codingCases()
{
    // Worked example from the first row: 'a' 0x61 plus key 0x01 gives 'b', CR 0x0D gives 0x0E and
    // LF 0x0A gives 0x0B. In the wrap row, 0xFFFF + 0x0002 = 0x10001 keeps only 0x0001.
    return {
        {"one-unit key shifts every unit", QStringLiteral("abc\r\n"), QStringLiteral("\x01"),
         units({u'b', u'c', u'd', 0x0E, 0x0B})},
        {"key cycles from its first unit", QStringLiteral("AAAAA"), QStringLiteral("\x01\x02"),
         units({0x42, 0x43, 0x42, 0x43, 0x42})},
        {"key longer than the text: only its start counts", QStringLiteral("ab"),
         QStringLiteral("\x01\x02\x03\x04"), units({0x62, 0x64})},
        {"key as long as the text", QStringLiteral("abc"), QStringLiteral("\x01\x01\x02"),
         units({0x62, 0x63, 0x65})},
        {"sum above 65535 wraps", units({0xFFFF, 0x8000, 0x0001}), units({0x0002, 0x8000, 0xFFFF}),
         units({0x0001, 0x0000, 0x0000})},
        {"multi-line key counts its CR LF", QStringLiteral("\x10\x10\x10\x10\x10\x10"),
         QStringLiteral("a\r\nb"), units({0x71, 0x1D, 0x1A, 0x72, 0x71, 0x1D})},
        {"final line break of the key is part of it", QStringLiteral("\x10\x10\x10\x10\x10\x10"),
         QStringLiteral("a\r\nb\r\n"), units({0x71, 0x1D, 0x1A, 0x72, 0x1D, 0x1A})},
        {"surrogate pair units shift one by one", units({0xD83D, 0xDE00}), QStringLiteral("\x01"),
         units({0xD83E, 0xDE01})},
        {"empty text", QString(), QStringLiteral("k"), QString()},
    };
}

} // namespace

TEST(KeyedCoding, CodesAndDecodesUnitByUnit)
{
    for (const auto& c : codingCases()) {
        SCOPED_TRACE(c.name);
        const QString coded = CodeText(c.text, c.key);
        EXPECT_EQ(coded, c.coded);
        // Coding never adds or drops units, even in the surrogate pair row, where each half is
        // shifted on its own.
        EXPECT_EQ(coded.size(), c.text.size());
        EXPECT_EQ(DecodeText(coded, c.key), c.text);
    }
}

TEST(KeyedCoding, DecodingWrapsBelowZero)
{
    // Decoding a text that was never coded still succeeds: the differences wrap around.
    EXPECT_EQ(DecodeText(units({0x0000, 0x0001, 0x7FFF}), units({0x0001, 0x0003, 0x8000})),
              units({0xFFFF, 0xFFFE, 0xFFFF}));
    // A unit equal to its key unit decodes to NUL.
    EXPECT_EQ(DecodeText(QStringLiteral("abc"), QStringLiteral("xbz")).at(1), QChar(0));
}

TEST(KeyedCoding, DifferentKeysGiveDifferentTexts)
{
    // "key" and "key\r\n" differ only past the third unit.
    const QString text = QStringLiteral("some text to code");
    const QString a = CodeText(text, QStringLiteral("key"));
    const QString b = CodeText(text, QStringLiteral("key\r\n"));
    EXPECT_EQ(a.left(3), b.left(3));
    EXPECT_NE(a, b);
    // Changing a single key unit, 'y' to 'z', is enough for decoding not to give back the text.
    EXPECT_NE(DecodeText(a, QStringLiteral("kez")), text);
}

TEST(KeyedCoding, EmptyKeyIsAnError)
{
    try {
        CodeText(QStringLiteral("abc"), QString());
        FAIL() << "no error for an empty key";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Key cannot be empty!"));
    }
    EXPECT_THROW(DecodeText(QString(), QString()), Error);
}

TEST(KeyedCoding, CommandOnADocument)
{
    const QString doc = QStringLiteral("line 1\r\nline 2\r\n");
    const QString key = QStringLiteral("secret");

    // An empty key refuses the command and leaves no text, while an empty document with a key
    // gives only a message and no refusal.
    const CommandResult noKey = KeyedCoding(CodingDirection::Code, doc, QString());
    EXPECT_TRUE(noKey.refused);
    EXPECT_FALSE(noKey.text.has_value());
    EXPECT_EQ(noKey.message, QStringLiteral("Key cannot be empty!"));

    const CommandResult noText = KeyedCoding(CodingDirection::Decode, QString(), key);
    EXPECT_FALSE(noText.refused);
    EXPECT_FALSE(noText.text.has_value());
    EXPECT_EQ(noText.message, QStringLiteral("Write something first!"));

    // On success the message is empty and the text equals a direct CodeText call, so the command
    // codes the whole document, line breaks included, as one text.
    const CommandResult coded = KeyedCoding(CodingDirection::Code, doc, key);
    ASSERT_TRUE(coded.text.has_value());
    EXPECT_TRUE(coded.message.isEmpty());
    EXPECT_EQ(*coded.text, CodeText(doc, key));
    const CommandResult decoded = KeyedCoding(CodingDirection::Decode, *coded.text, key);
    ASSERT_TRUE(decoded.text.has_value());
    EXPECT_EQ(*decoded.text, doc);

    EXPECT_EQ(codingCaption(CodingDirection::Code), QStringLiteral("Code"));
    EXPECT_EQ(codingCaption(CodingDirection::Decode), QStringLiteral("Decode"));
}

TEST(KeyedCoding, EveryUnitRoundTrips)
{
    // All 65536 units against a key that walks through every value.
    QString text(65536, Qt::Uninitialized);
    // With 257 key units, key[i % 257] takes the values i * 255 + 7; the largest is 256 * 255 + 7
    // = 65287, still below 65536. The assertion then checks the wrapped sum for every unit.
    QString key(257, Qt::Uninitialized);
    for (int i = 0; i < 65536; ++i)
        text[i] = QChar(char16_t(i));
    for (int i = 0; i < 257; ++i)
        key[i] = QChar(char16_t(i * 255 + 7));
    const QString coded = CodeText(text, key);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(coded[i].unicode(), char16_t(i + key[i % 257].unicode())) << i;
    EXPECT_EQ(DecodeText(coded, key), text);
}
