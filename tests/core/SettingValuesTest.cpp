/*
 * Checks the conversions between setting texts and values. Colour names or numbers become 32-bit
 * colour values and go back to text, style codes become bold, italic and underline flags and go
 * back to codes, and two word tests decide on/off settings. Each test runs a table of cases
 * through one function and names the failing input in its message.
 */
#include "core/Error.h"
#include "core/SettingValues.h"

#include <gtest/gtest.h>

using namespace ql;

TEST(SettingValues, ColourTextsRead)
{
    struct Case {
        const char* text;
        quint32 value;
    };
    // Names match without regard to case. Numbers may be decimal, signed, $ hex or 0x hex, and may
    // have leading spaces; "-1" wraps round to all 32 bits set.
    const Case cases[] = {
        {"clred", 0x0000FF},        {"CLRED", 0x0000FF},         {"255", 0x0000FF},
        {"$00C08040", 0xC08040},    {"0x10", 0x10},              {"-1", 0xFFFFFFFF},
        {"clWindowText", 0xFF000008}, {"clwindow", 0xFF000005},  {"clNone", 0x1FFFFFFF},
        {"clDefault", 0x20000000},  {"clMenuBar", 0xFF00001E},   {"clSkyBlue", 0xF0CAA6},
        {"$FF000008", 0xFF000008},  {"  12", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourFromText(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(SettingValues, AColourTextThatIsNeitherNameNorNumber)
{
    // "4294967296" is one past the largest 32-bit unsigned value, so it overflows, and "clRedd"
    // shows that a name must match whole. Each rejection throws Error, with the input between
    // doubled single quotes.
    for (const char* bad : {"red", "", "$", "12x", "clRedd", "4294967296"}) {
        try {
            colourFromText(QString::fromLatin1(bad));
            ADD_FAILURE() << bad << " was accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QStringLiteral("''%1'' is not a valid integer value").arg(QLatin1String(bad)));
        }
    }
}

TEST(SettingValues, ColourTextsWritten)
{
    struct Case {
        quint32 value;
        const char* text;
    };
    // A value that has a name is written as that name; any other is written as $ and eight hex
    // digits, as 0xFF000019 shows.
    const Case cases[] = {
        {0x0000FF, "clRed"},          {0xFF0000, "clBlue"},           {0xFFFFFF, "clWhite"},
        {0xC08040, "$00C08040"},      {0xFF000008, "clWindowText"},   {0xFF000005, "clWindow"},
        {0x1FFFFFFF, "clNone"},       {0x00ABCDEF, "$00ABCDEF"},      {0xFF000019, "$FF000019"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourToText(c.value), QString::fromLatin1(c.text));
}

TEST(SettingValues, FontStyleCodes)
{
    struct Case {
        int code;
        bool bold, italic, underline;
    };
    const Case cases[] = {
        {0, false, false, false}, {1, true, false, false}, {2, false, false, true},
        {3, true, false, true},   {4, false, true, false}, {5, true, true, false},
        {6, false, true, true},   {7, true, true, true},   {8, false, true, false},
        {9, true, true, false},   {-1, true, false, false}, {-2, false, false, false},
        {-7, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const FontStyle s = fontStyleFromCode(c.code);
        EXPECT_EQ(s.bold, c.bold);
        EXPECT_EQ(s.italic, c.italic);
        EXPECT_EQ(s.underline, c.underline);
        // Codes below 0 or above 7 still give a style, but two codes can give the same style (8
        // and 4 both give italic only), so the reverse mapping is checked only for 0 to 7.
        if (c.code >= 0 && c.code <= 7) {
            EXPECT_EQ(fontStyleCode(s), c.code);
        }
    }
}

TEST(SettingValues, TheTwoOnOffTests)
{
    // onUnlessFalse is on for anything but the exact word false in any case, so " false" with a
    // leading space stays on. isWord needs the whole word, matched without regard to case.
    for (const char* v : {"", "True", "0", "no", "falsey", " false"})
        EXPECT_TRUE(onUnlessFalse(QString::fromLatin1(v))) << v;
    for (const char* v : {"false", "FALSE", "False"})
        EXPECT_FALSE(onUnlessFalse(QString::fromLatin1(v))) << v;
    for (const char* v : {"true", "TRUE", "True"})
        EXPECT_TRUE(isWord(QString::fromLatin1(v), "true")) << v;
    for (const char* v : {"", "yes", "1", "truee"})
        EXPECT_FALSE(isWord(QString::fromLatin1(v), "true")) << v;
}
