/*
 * Checks the string helpers: 1-based find, copy and delete, trimming and case changes that touch
 * only certain characters, ordinal and locale-aware comparison, integer parsing and printing,
 * replacing, word capitals, error-box punctuation and locale lookup by name. Failures are checked
 * through the text of the Error that each rejected call throws.
 */
#include "core/Error.h"
#include "core/Strings.h"

#include <QCollator>
#include <QLocale>
#include <gtest/gtest.h>

using namespace ql;

TEST(Strings, PosCopyDelete)
{
    // Positions count from 1 and 0 means not found. An empty needle also gives 0, and matching is
    // case-sensitive.
    EXPECT_EQ(Pos(u"b", u"abcb"), 2);
    EXPECT_EQ(Pos(u"B", u"abc"), 0);
    EXPECT_EQ(Pos(u"", u"abc"), 0);
    EXPECT_EQ(Copy(u"abcdef", 2, 3), u"bcd");
    // A start below 1 is raised to 1 and a length past the end is cut to what remains, so (-5,
    // 100) gives the whole string. A start past the end gives an empty string.
    EXPECT_EQ(Copy(u"abcdef", 0, 2), u"ab");
    EXPECT_EQ(Copy(u"abcdef", -5, 100), u"abcdef");
    EXPECT_EQ(Copy(u"abc", 4, 1), u"");
    QString s = QStringLiteral("abcdef");
    Delete(s, 2, 2);
    EXPECT_EQ(s, u"adef");
    // A start of 0 or past the end leaves the string alone, while a count running past the end is
    // cut: (3, 99) on "adef" keeps "ad".
    Delete(s, 0, 2);
    EXPECT_EQ(s, u"adef");
    Delete(s, 5, 1);
    EXPECT_EQ(s, u"adef");
    Delete(s, 3, 99);
    EXPECT_EQ(s, u"ad");
}

TEST(Strings, TrimRemovesOnlyCharactersUpToSpace)
{
    // Each character up to and including space is trimmed, such as NUL, tab and control codes, but
    // Unicode spaces like U+00A0 and U+2003 are kept.
    const QString nul(QChar(0));
    EXPECT_EQ(Trim(QStringLiteral("\t a") + nul), u"a");
    EXPECT_EQ(Trim(QStringLiteral("\u00A0")), u"\u00A0");
    EXPECT_EQ(TrimRight(QStringLiteral("x\u00A0")), u"x\u00A0");
    EXPECT_EQ(TrimLeft(QStringLiteral("\r\n\x01 a ")), u"a ");
    EXPECT_EQ(TrimRight(QStringLiteral(" a \x1f")), u" a");
    EXPECT_EQ(Trim(QStringLiteral(" \t\x0b ")), u"");
    EXPECT_EQ(Trim(QStringLiteral("\u2003a\u2003")), u"\u2003a\u2003");
}

TEST(Strings, CaseFunctionsChangeOnlyAsciiLetters)
{
    // The plain functions change only a to z, so ç and İ stay as they are. The Turkish ones also
    // map i to İ and ı to I, and change the other Turkish letters.
    EXPECT_EQ(UpperCase(u"çi"), u"çI");
    EXPECT_EQ(LowerCase(u"ÇIİ"), u"Çiİ");
    EXPECT_EQ(TurkishUpperCase(QStringLiteral("çi")), u"Çİ");
    EXPECT_EQ(TurkishLowerCase(QStringLiteral("DIŞ")), u"dış");
    EXPECT_EQ(TurkishUpperCase(QStringLiteral("ığüşöç iI")), u"IĞÜŞÖÇ İI");
    EXPECT_EQ(TurkishLowerCase(QStringLiteral("İIĞÜŞÖÇ")), u"iığüşöç");
}

TEST(Strings, CompareText)
{
    EXPECT_LT(CompareText(u"abc", u"ABD"), 0);
    EXPECT_LT(CompareText(u"ab", u"abc"), 0);
    // Letters are compared in upper case, so "a" counts as 'A', which lies below '[' and makes "["
    // the greater. Letters outside ASCII are not folded.
    EXPECT_GT(CompareText(u"[", u"a"), 0);
    EXPECT_EQ(CompareText(u"HeLLo", u"hello"), 0);
    EXPECT_NE(CompareText(u"ç", u"Ç"), 0);
}

TEST(Strings, AnsiCompareTextIsCaseInsensitiveAndLocaleAware)
{
    // With en_US, comparing ignores case and orders é with e, so "éclair" comes before "f".
    const QCollator en = makeCollator(QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(AnsiCompareText(u"apple", u"APPLE", en), 0);
    EXPECT_LT(AnsiCompareText(u"apple", u"Banana", en), 0);
    EXPECT_LT(AnsiCompareText(u"éclair", u"f", en), 0);
    const QCollator tr = makeCollator(QLocale(QStringLiteral("tr_TR")));
    // Turkish orders ç after c and before d, ı before i.
    EXPECT_LT(AnsiCompareText(u"çay", u"dal", tr), 0);
    EXPECT_GT(AnsiCompareText(u"çay", u"cz", tr), 0);
    EXPECT_LT(AnsiCompareText(u"ılık", u"iz", tr), 0);
}

TEST(Strings, IntToStr)
{
    EXPECT_EQ(IntToStr(0), u"0");
    EXPECT_EQ(IntToStr(-42), u"-42");
    EXPECT_EQ(IntToStr(2147483647), u"2147483647");
}

// Accepted: leading spaces, one sign, and hex after $, x, X, 0x or 0X. Leading zeros still mean
// decimal, and hex that fills 32 bits wraps, so $FFFFFFFF gives -1.
TEST(Strings, StrToIntAcceptsDecimalAndHex)
{
    const struct {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"0", 0},           {u"42", 42},        {u"  7", 7},          {u"-15", -15},
        {u"+3", 3},          {u"$1F", 31},       {u"x10", 16},         {u"X10", 16},
        {u"0x1a", 26},       {u"0XFF", 255},     {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},       {u"$FFFFFFFF", -1},   {u"007", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(StrToInt(QString::fromUtf16(c.text)), c.value);
    }
}

TEST(Strings, StrToIntRejectsEverythingElseWithTheErrorText)
{
    // Rejected: a trailing space, a leading tab, a prefix with no digits, a second sign, decimal
    // outside the 32-bit signed range and hex longer than eight digits.
    const char16_t* bad[] = {u"",     u" ",         u"1 ",          u"\t1",        u"1.5",
                             u"abc",  u"2147483648", u"-2147483649", u"$100000000", u"$",
                             u"0x",   u"--1",        u"1e3",         u"[2",         u"$G"};
    for (const char16_t* b : bad) {
        const QString text = QString::fromUtf16(b);
        SCOPED_TRACE(text.toStdString());
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QStringLiteral("''") + text + QStringLiteral("'' is not a valid integer value"));
        }
    }
}

TEST(Strings, ReplaceAllIsLeftToRightAndNeverRescansReplacements)
{
    const auto R = [](const char16_t* s, const char16_t* f, const char16_t* r) {
        return ReplaceAll(QString::fromUtf16(s), QString::fromUtf16(f), QString::fromUtf16(r));
    };
    // Matches are found left to right, case-sensitive and without overlap, and the scan goes on
    // after each inserted replacement. So "aaa" with "aa" gives "ba", and replacing "ab" by "abab"
    // doubles the text without looping. An empty search text changes nothing.
    EXPECT_EQ(R(u"aaa", u"aa", u"b"), u"ba");
    EXPECT_EQ(R(u"", u"a", u"b"), u"");
    EXPECT_EQ(R(u"abc", u"", u"x"), u"abc");
    EXPECT_EQ(R(u"abab", u"ab", u"abab"), u"abababab");
    EXPECT_EQ(R(u"xAx", u"a", u"b"), u"xAx");
    EXPECT_EQ(R(u"a-a-a", u"a", u"bb"), u"bb-bb-bb");
}

TEST(Strings, CapitalizeWords)
{
    // Only ASCII letters carry a word on. A digit, an apostrophe or a letter like é ends the word,
    // so the next letter starts a new one: "3rd" gives "3Rd".
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"a", u"A"},
        {u"", u""},
        {u"hELLO wORLD", u"Hello World"},
        {u"x1y", u"X1Y"},
        {u"3rd", u"3Rd"},
        {u"o'neil", u"O'Neil"},
        {u"cafés", u"CaféS"},
        {u"ışık", u"ışıK"}, // Turkish letters are no word letters here: each breaks a word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(CapitalizeWords(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

TEST(Strings, TurkishCapitalizeWords)
{
    // Turkish letters count as word letters here. The first letter is raised Turkish-style (i to
    // İ, ı to I) and the rest of the word is lowered; é still ends a word.
    EXPECT_EQ(TurkishCapitalizeWords(QStringLiteral("ışık ılık")), u"Işık Ilık");
    EXPECT_EQ(TurkishCapitalizeWords(QStringLiteral("iSTANBUL çARŞI")), u"İstanbul Çarşı");
    EXPECT_EQ(TurkishCapitalizeWords(QStringLiteral("i")), u"İ");
    EXPECT_EQ(TurkishCapitalizeWords(QStringLiteral("cafés")), u"CaféS");
}

TEST(Strings, ErrorBoxTextAddsAFullStopAfterCharactersAboveDot)
{
    // A full stop is added only when the last character's code lies above '.'. '!' lies below it
    // and '.' itself is not above it, so both texts stay as they are.
    EXPECT_EQ(errorBoxText(QStringLiteral("abc")), u"abc.");
    EXPECT_EQ(errorBoxText(QStringLiteral("abc.")), u"abc.");
    EXPECT_EQ(errorBoxText(QStringLiteral("done!")), u"done!");
    EXPECT_EQ(errorBoxText(QStringLiteral("''x'' is not a valid integer value")),
              u"''x'' is not a valid integer value.");
    EXPECT_EQ(errorBoxText(QString()), u"");
}

TEST(Strings, LocaleFromName)
{
    // A name may use _ or -, and may carry a codeset after a dot, a modifier after @ and a script;
    // C and POSIX both give the C locale.
    const struct {
        const char* name;
        QLocale::Language language;
        QLocale::Territory territory;
    } known[] = {
        {"tr_TR", QLocale::Turkish, QLocale::Turkey},
        {"de_DE.UTF-8", QLocale::German, QLocale::Germany},
        {"de_DE.UTF-8@euro", QLocale::German, QLocale::Germany},
        {"en-GB", QLocale::English, QLocale::UnitedKingdom},
        {"sr_Latn_RS", QLocale::Serbian, QLocale::Serbia},
        {"C", QLocale::C, QLocale::AnyTerritory},
        {"POSIX", QLocale::C, QLocale::AnyTerritory},
    };
    for (const auto& c : known) {
        SCOPED_TRACE(c.name);
        const QLocale l = localeFromName(QString::fromLatin1(c.name));
        EXPECT_EQ(l.language(), c.language);
        EXPECT_EQ(l.territory(), c.territory);
    }
    EXPECT_EQ(localeFromName(QStringLiteral("sr_Latn_RS")).script(), QLocale::LatinScript);
    EXPECT_EQ(localeFromName(QStringLiteral("fr")).language(), QLocale::French);

    // A name fails when its language or territory is unknown, when it has extra parts, or when it
    // is lower-case "c"; the Error text then quotes it.
    for (const char* name : {"nonsense_XX", "tr_XX", "xx", "", "english", "fr_FR_FR_FR", "c", "de_DE_junk"}) {
        SCOPED_TRACE(name);
        try {
            localeFromName(QString::fromLatin1(name));
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Unknown locale: %1").arg(QString::fromLatin1(name)));
        }
    }
}
