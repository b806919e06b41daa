/*
 * Tests Wtf8Encoder, which appends UTF-8 style bytes for UTF-16 text that may hold lone
 * surrogates, and its readers: wtf8Units counts the units that the bytes stand for, and wtf8Decode
 * rebuilds the text from a given unit count, or gives no value for malformed input. Fixed cases
 * pin exact bytes. A random test checks that feeding the encoder in pieces gives the same bytes as
 * feeding it the whole text. Refused cases list inputs that must not decode.
 */
#include "core/Wtf8.h"

#include <gtest/gtest.h>

#include <random>

using namespace ql;

namespace {

// Builds a QString unit by unit, so that lone surrogates can be given as plain numbers.
QString units(std::initializer_list<char16_t> list)
{
    QString s;
    for (char16_t c : list)
        s.append(QChar(c));
    return s;
}

// encode may receive a surrogate pair split across two calls, as the pieced test shows. finish is
// called once, after the last piece, to complete the output.
QByteArray encoded(QStringView text)
{
    Wtf8Encoder encoder;
    QByteArray out;
    encoder.encode(text, out);
    encoder.finish(out);
    return out;
}

struct Coded {
    const char* name;
    QString text;
    QByteArray bytes;
};

class Wtf8Form : public ::testing::TestWithParam<Coded> {};

TEST_P(Wtf8Form, WritesTheseBytesAndReadsThemBack)
{
    const Coded& c = GetParam();
    // toHex with spaces makes a mismatch readable byte by byte. The unit count and the round trip
    // are then checked against the same case.
    EXPECT_EQ(encoded(c.text).toHex(' '), c.bytes.toHex(' '));
    EXPECT_EQ(wtf8Units(c.bytes), c.text.size());
    const std::optional<QString> back = wtf8Decode(c.bytes, c.text.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == c.text);
}

// A paired surrogate becomes one four-byte sequence and each lone surrogate its own three-byte
// sequence. A low before a high is not a pair, and of two highs only the second pairs with the low
// that follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wtf8Form,
    ::testing::Values(
        Coded{"Empty", {}, {}},
        Coded{"AsciiWithBreaksAndNul", QString::fromUtf16(u"a\r\nb\rc\n\0d", 9), QByteArray("a\r\nb\rc\n\0d", 9)},
        Coded{"TwoBytes", QStringLiteral("\u0131\u00e9\u07ff"), QByteArray("\xc4\xb1\xc3\xa9\xdf\xbf")},
        Coded{"ThreeBytes", QStringLiteral("\u0800\u20ac\uffff"), QByteArray("\xe0\xa0\x80\xe2\x82\xac\xef\xbf\xbf")},
        Coded{"PairedSurrogates", units({0xD83D, 0xDE00, 0xDBFF, 0xDFFF}), QByteArray("\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf")},
        Coded{"LoneHighThenText", units({0xD800, u'x'}), QByteArray("\xed\xa0\x80x")},
        Coded{"LoneLow", units({u'x', 0xDC00}), QByteArray("x\xed\xb0\x80")},
        Coded{"HighAtTheEnd", units({u'x', 0xDBFF}), QByteArray("x\xed\xaf\xbf")},
        Coded{"LowBeforeHighIsTwoLoneOnes", units({0xDC00, 0xD800}), QByteArray("\xed\xb0\x80\xed\xa0\x80")},
        Coded{"TwoHighsThenALow", units({0xD800, 0xD83D, 0xDE00}), QByteArray("\xed\xa0\x80\xf0\x9f\x98\x80")}),
    [](const ::testing::TestParamInfo<Coded>& info) { return std::string(info.param.name); });

// A text of random units, surrogates paired and lone among them, cut into random pieces.
TEST(Wtf8, PiecesOfAnyLengthGiveTheBytesOfTheWholeText)
{
    // A fixed seed makes every round repeatable, so a failing round number can be run again.
    std::mt19937 random(20261217);
    // The pool mixes ASCII, NUL, the edges of the one-, two- and three-byte ranges and both
    // surrogate ranges, so random texts hold both pairs and lone surrogates.
    const char16_t pool[] = {u'a', u' ', u'\r', u'\n', 0, 0x7F, 0x80, 0x131, 0x7FF, 0x800, 0xD7FF,
                             0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    for (int round = 0; round < 200; ++round) {
        QString text;
        const int length = int(random() % 60);
        for (int i = 0; i < length; ++i)
            text.append(QChar(pool[random() % std::size(pool)]));
        const QByteArray whole = encoded(text);
        Wtf8Encoder encoder;
        QByteArray pieced;
        for (qsizetype at = 0; at < text.size();) {
            // Pieces of 0 to 4 units, empty ones included, often split a surrogate pair between
            // two encode calls.
            const qsizetype n = std::min<qsizetype>(text.size() - at, qsizetype(random() % 5));
            encoder.encode(QStringView(text).mid(at, n), pieced);
            at += n;
        }
        encoder.finish(pieced);
        ASSERT_EQ(pieced.toHex(' '), whole.toHex(' ')) << "round " << round;
        ASSERT_EQ(wtf8Units(whole), text.size()) << "round " << round;
        const std::optional<QString> back = wtf8Decode(whole, text.size());
        ASSERT_TRUE(back.has_value()) << "round " << round;
        ASSERT_TRUE(*back == text) << "round " << round;
    }
}

TEST(Wtf8, LongAsciiRunsAroundOtherUnitsComeBack)
{
    // Runs long enough for the eight-at-a-time paths, ended at every offset by another unit.
    for (int run = 0; run < 20; ++run) {
        const QString text = QString(run, u'q') + QChar(0xD800) + QString(run + 3, u'z') + QChar(0x131);
        const QByteArray bytes = encoded(text);
        // Each q and z is one byte, the lone surrogate three and U+0131 two, which gives run + run
        // + 3 + 3 + 2.
        EXPECT_EQ(bytes.size(), 2 * run + 3 + 3 + 2);
        const std::optional<QString> back = wtf8Decode(bytes, text.size());
        ASSERT_TRUE(back.has_value()) << run;
        EXPECT_TRUE(*back == text) << run;
    }
}

// units is the count passed to wtf8Decode, which must agree with what the bytes hold.
struct Bad {
    const char* name;
    QByteArray bytes;
    qsizetype units;
};

class Wtf8Refused : public ::testing::TestWithParam<Bad> {};

TEST_P(Wtf8Refused, IsNotDecoded)
{
    EXPECT_FALSE(wtf8Decode(GetParam().bytes, GetParam().units).has_value());
}

// Every case must give no value, including well-formed bytes whose count disagrees: ten ASCII
// bytes are ten units, so 11 fails, as does 10 for eleven bytes. "a" plus a four-byte pair is
// three units, so 2 fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wtf8Refused,
    ::testing::Values(Bad{"CutTwoByteSequence", QByteArray("ab\xc4"), 3}, Bad{"CutFourByteSequence", QByteArray("\xf0\x9f\x98"), 2},
                      Bad{"StrayFollower", QByteArray("a\x80"), 2}, Bad{"OverlongTwo", QByteArray("\xc0\x80"), 1},
                      Bad{"OverlongThree", QByteArray("\xe0\x80\x80"), 1}, Bad{"PastTheLastCodePoint", QByteArray("\xf4\x90\x80\x80"), 2},
                      Bad{"NoSuchLead", QByteArray("\xf8\x80\x80\x80\x80"), 1}, Bad{"FewerUnitsThanSaid", QByteArray("abcdefghij"), 11},
                      Bad{"MoreUnitsThanSaid", QByteArray("abcdefghijk"), 10}, Bad{"PairWhereOneUnitIsLeft", QByteArray("a\xf0\x9f\x98\x80"), 2},
                      Bad{"NegativeCount", QByteArray(), -1}),
    [](const ::testing::TestParamInfo<Bad>& info) { return std::string(info.param.name); });

} // namespace
