// What is written in a lossless encoding is read back unit for unit.
#include "core/CodePage.h"

#include "support/Units.h"

#include <gtest/gtest.h>

using namespace ql;

TEST(TextEncodingFidelity, Utf16WithMarkKeepsEveryUnit)
{
    const CodePage ansi = CodePage::byNumber(1252);
    const QString texts[] = {
        units({0xFEFF, u'a'}),                         // a text that starts with U+FEFF
        units({0xD800, u'\r', 0xDC00, u'\n', 0x0000}), // lone surrogates, lone breaks, NUL
        units({0xFFFE, 0x2028, 0x2029}),
        QString(),
    };
    for (const QString& t : texts) {
        SCOPED_TRACE(t.size());
        const QByteArray bytes = encodeText(t, TextEncoding::Utf16LeBom, ansi);
        ASSERT_EQ(bytes.size(), 2 + 2 * t.size());
        EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE"));
        EXPECT_EQ(decodeText(bytes, ansi), t);
    }
    EXPECT_EQ(encodeText(QStringLiteral("A"), TextEncoding::Utf16LeBom, ansi),
              QByteArray("\xFF\xFE\x41\x00", 4));
}

TEST(TextEncodingFidelity, CharacterAfterTheMarkIsKept)
{
    const CodePage ansi = CodePage::byNumber(1252);
    EXPECT_EQ(decodeText(QByteArray("\xFE\xFF\xFE\xFF\x00\x41", 6), ansi), units({0xFEFF, u'A'}));
    EXPECT_EQ(decodeText(QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\x41"), ansi), units({0xFEFF, u'A'}));
}
