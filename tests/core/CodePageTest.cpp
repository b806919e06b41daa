#include "core/CodePage.h"
#include "core/LineList.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <gtest/gtest.h>

using namespace ql;

TEST(CodePage, ChosenFromTheLocaleLanguage)
{
    const struct {
        const char* locale;
        int page;
    } cases[] = {{"tr_TR", 1254}, {"pl_PL", 1250}, {"ru_RU", 1251}, {"el_GR", 1253},
                 {"he_IL", 1255}, {"ar_EG", 1256}, {"lt_LT", 1257}, {"vi_VN", 1258},
                 {"th_TH", 874},  {"en_US", 1252}, {"de_DE", 1252}, {"C", 1252}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(CodePage::forLocale(QLocale(QString::fromLatin1(c.locale))).number(), c.page);
    }
}

TEST(CodePage, DecodeAndEncodeTurkish)
{
    const CodePage tr = CodePage::byNumber(1254);
    const QByteArray bytes("\xD0\xFD\xDE\xE7\x80", 5);
    EXPECT_EQ(tr.decode(bytes), u"ĞıŞç€");
    bool lost = true;
    EXPECT_EQ(tr.encode(u"ĞıŞç€", &lost), bytes);
    EXPECT_FALSE(lost);
    EXPECT_EQ(tr.encode(u"aЖb\U0001F600c", &lost), QByteArray("a?b?c"));
    EXPECT_TRUE(lost);
    EXPECT_FALSE(tr.canEncode(u"Ж"));
    EXPECT_TRUE(tr.canEncode(u"ğüşiöçĞÜŞİÖÇ"));
}

TEST(CodePage, EveryByteSurvivesARoundTrip)
{
    for (int page : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
        SCOPED_TRACE(page);
        const CodePage cp = CodePage::byNumber(page);
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        bool lost = true;
        EXPECT_EQ(cp.encode(cp.decode(all), &lost), all);
        EXPECT_FALSE(lost);
    }
}

// Each file is read in one encoding, told to the caller; writing the text back in it gives
// the file's bytes again.
TEST(CodePage, DecodeTextByByteOrderMark)
{
    const CodePage ansi = CodePage::byNumber(1254);
    const struct {
        QByteArray bytes;
        QString text;
        TextEncoding found;
    } cases[] = {
        {QByteArray("\xFF\xFE" "a\0\x1F\x01", 6), QStringLiteral("a\u011F"), TextEncoding::Utf16LeBom},
        {QByteArray("\xFE\xFF\0a\x01\x1F", 6), QStringLiteral("a\u011F"), TextEncoding::Utf16BeBom},
        {QByteArray("\xEF\xBB\xBF" "\xC4\x9F", 5), QStringLiteral("\u011F"), TextEncoding::Utf8Bom},
        // No mark: valid UTF-8 with a multi-byte sequence is UTF-8 ...
        {QByteArray("x\xC4\x9F"), QStringLiteral("x\u011F"), TextEncoding::Utf8},
        // ... anything else is the ANSI code page.
        {QByteArray("x\xF0y"), QStringLiteral("x\u011Fy"), TextEncoding::Ansi},
        {QByteArray("plain"), QStringLiteral("plain"), TextEncoding::Ansi},
        {QByteArray("\xC4"), QStringLiteral("\u00C4"), TextEncoding::Ansi},
        {QByteArray(), QString(), TextEncoding::Ansi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(decodeText(c.bytes, ansi), c.text);
        TextEncoding found = TextEncoding::Utf8Bom;
        EXPECT_EQ(decodeText(c.bytes, ansi, &found), c.text);
        EXPECT_EQ(int(found), int(c.found));
        EXPECT_EQ(encodeText(c.text, found, ansi).toHex(), c.bytes.toHex());
    }
    const QByteArray withNul("a\0b\r\nc\rd\ne", 10);
    EXPECT_EQ(decodeDocument(withNul, ansi), QString::fromUtf16(u"a\0b\r\nc\r\nd\r\ne", 12));
}

TEST(CodePage, OwnFilesAreAnsiWhenEverythingFitsElseUtf8WithMark)
{
    const CodePage ansi = CodePage::byNumber(1252);
    EXPECT_EQ(encodeOwnFile(u"café", ansi), QByteArray("caf\xE9"));
    const QByteArray utf8 = encodeOwnFile(u"ğ", ansi);
    EXPECT_EQ(utf8, QByteArray("\xEF\xBB\xBF\xC4\x9F"));
    EXPECT_EQ(decodeText(utf8, ansi), u"ğ");
    EXPECT_EQ(encodeText(u"ğ", TextEncoding::Utf8, ansi), QByteArray("\xC4\x9F"));
}

// Written in pieces, a text gives the very bytes it gives in one go: the mark once, no
// surrogate pair torn apart where a piece ends, every lone surrogate as it would be.
// An empty text, even one with no storage at all, is the mark alone.
TEST(CodePage, EmptyTextAsUtf16IsTheMarkAlone)
{
    const CodePage ansi = CodePage::byNumber(1252);
    EXPECT_EQ(encodeText(QStringView(), TextEncoding::Utf16LeBom, ansi), QByteArray("\xFF\xFE"));
    EXPECT_EQ(encodeText(QString(), TextEncoding::Utf16LeBom, ansi), QByteArray("\xFF\xFE"));
    EXPECT_EQ(encodeText(QStringView(), TextEncoding::Utf16BeBom, ansi), QByteArray("\xFE\xFF"));
}

TEST(CodePage, PiecesGiveTheBytesOfTheWholeText)
{
    const CodePage ansi = CodePage::byNumber(1254);
    const QString pair = QString::fromUtf16(u"\U0001F600");
    QString around;
    around.fill(QLatin1Char('a'), 65535);
    const QString texts[] = {
        QString(),
        QStringLiteral("ğüşıöç abc"),
        around + pair + QStringLiteral("ğ"),              // a pair across the first piece's end
        around + QLatin1Char('b') + pair + around,       // and one just after it
        QString(3 * 65536 + 7, QChar(0x011F)) + QChar(0xD83D), // a lone high surrogate at the end
        QChar(0xDE00) + around + QChar(0xD83D) + QLatin1Char('x'),
    };
    for (const QString& text : texts) {
        for (TextEncoding e : {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf8Bom,
                               TextEncoding::Utf16LeBom, TextEncoding::Utf16BeBom}) {
            SCOPED_TRACE(std::to_string(text.size()) + " units, encoding " + std::to_string(int(e)));
            QByteArray joined;
            int pieces = 0;
            EXPECT_TRUE(encodeTextInPieces(text, e, ansi, [&](const QByteArray& b) {
                joined += b;
                ++pieces;
                return true;
            }));
            EXPECT_EQ(joined, encodeText(text, e, ansi));
            EXPECT_EQ(pieces, std::max<qsizetype>(1, (text.size() + 65535) / 65536));
        }
    }
    // A refused piece ends the writing.
    int calls = 0;
    EXPECT_FALSE(encodeTextInPieces(texts[4], TextEncoding::Utf8, ansi, [&](const QByteArray&) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

// The check fed in blocks of any size says what decodeText decides on the whole: UTF-8 when
// Qt's decoder finds no error and some byte is above 0x7F.
TEST(CodePage, Utf8CheckAgreesWithTheDecoderInEveryBlockSize)
{
    const QByteArray cases[] = {
        "plain", "\xC3\xA7", "a\xC3", "\xC3\x28", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\xA0\x80",
        "\xED\x9F\xBF", "\xED\xA0\x80", "\xEF\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF0\x90\x80\x80",
        "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "\xE2\x82",
        "\xE2\x82\xAC\xE2", "x\xF0\x9F\x98\x80y", "\xC3\xA7\xFDz", "\xEF\xBB\xBF",
        // Past runs of ASCII longer than a word.
        "0123456789abcdef\xC3\xA7", "0123456789abcdefg\xC3\xA7", "0123456789abcdefgh\xFF", "\xC3\xA7" "0123456789abcdef"};
    for (const QByteArray& bytes : cases) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = decoder(bytes);
        const bool expected = !decoder.hasError() &&
                              std::any_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) >= 0x80; });
        for (qsizetype block = 1; block <= bytes.size(); ++block) {
            SCOPED_TRACE(bytes.toHex().toStdString() + " in blocks of " + std::to_string(block));
            Utf8Check check;
            for (qsizetype at = 0; at < bytes.size(); at += block)
                check.feed(QByteArrayView(bytes).sliced(at, std::min(block, bytes.size() - at)));
            EXPECT_EQ(check.isUtf8(), expected);
        }
    }
}

// Decoding piece by piece, each piece up to the end of its whole lines, gives the document of
// the whole input: a cut never falls inside CR LF, a multi-byte character or a surrogate pair.
TEST(CodePage, PiecesOfWholeLinesDecodeAsTheWhole)
{
    const CodePage ansi = CodePage::byNumber(1254);
    const QString text = QStringLiteral("a\r\n\u00E7\u011F\r\rx\U0001F600\n\uFEFFb\r\n\r");
    const struct {
        ByteCoding coding;
        QByteArray bytes;
    } cases[] = {
        {ByteCoding::Utf8, text.toUtf8()},
        {ByteCoding::Utf16Le, QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
        {ByteCoding::Utf16Be, QStringEncoder(QStringConverter::Utf16BE)(text)},
        {ByteCoding::Ansi, QByteArray("a\r\n\xE7\xF0\r\rx\n\xFE" "b\r\n\r")},
        {ByteCoding::Utf8, QByteArray("\xC3\r\n\xA7\xE2\x82\n")}, // broken sequences stay broken alike
    };
    for (const auto& c : cases) {
        const QString whole = normalizeLineBreaks(decodeAs(c.bytes, c.coding, ansi));
        for (qsizetype block = 1; block <= 5; ++block) {
            SCOPED_TRACE(c.bytes.toHex().toStdString() + " in blocks of " + std::to_string(block));
            QString pieces;
            QByteArray pending;
            for (qsizetype at = 0; at < c.bytes.size() || !pending.isEmpty();) {
                const bool atEnd = at >= c.bytes.size();
                if (!atEnd) {
                    pending += c.bytes.mid(at, block);
                    at += block;
                }
                const qsizetype cut = at >= c.bytes.size() ? pending.size() : endOfWholeLines(pending, c.coding, false);
                if (cut == 0)
                    continue;
                const QString piece = normalizeLineBreaks(decodeAs(QByteArrayView(pending).first(cut), c.coding, ansi));
                if (at < c.bytes.size()) {
                    EXPECT_TRUE(piece.endsWith(QLatin1Char('\n'))) << piece.toStdString();
                }
                pieces += piece;
                pending.remove(0, cut);
            }
            EXPECT_EQ(pieces, whole);
        }
    }
}
