/*
 * Converts settings values between text and numbers. Colours go through a name table first, then
 * "$"-hexadecimal or integer text. Font styles use a three-bit code, font sizes are clamped, and
 * on/off words are compared after ASCII lower-casing.
 */
#include "core/SettingValues.h"

#include <algorithm>
#include <cstdlib>

#include "core/Strings.h"

namespace ql {

namespace {

struct NamedColour {
    const char* name;
    quint32 value;
};

// System colour n is systemBase plus n; the table names numbers 0 to 24 and 26 to 30, with no name
// for 25.
constexpr quint32 sys(quint32 n) { return colour::systemBase + n; }

const NamedColour namedColours[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
    {"clScrollBar", sys(0)}, {"clBackground", sys(1)}, {"clActiveCaption", sys(2)},
    {"clInactiveCaption", sys(3)}, {"clMenu", sys(4)}, {"clWindow", sys(5)},
    {"clWindowFrame", sys(6)}, {"clMenuText", sys(7)}, {"clWindowText", sys(8)},
    {"clCaptionText", sys(9)}, {"clActiveBorder", sys(10)}, {"clInactiveBorder", sys(11)},
    {"clAppWorkSpace", sys(12)}, {"clHighlight", sys(13)}, {"clHighlightText", sys(14)},
    {"clBtnFace", sys(15)}, {"clBtnShadow", sys(16)}, {"clGrayText", sys(17)},
    {"clBtnText", sys(18)}, {"clInactiveCaptionText", sys(19)}, {"clBtnHighlight", sys(20)},
    {"cl3DDkShadow", sys(21)}, {"cl3DLight", sys(22)}, {"clInfoText", sys(23)},
    {"clInfoBk", sys(24)}, {"clHotLight", sys(26)}, {"clGradientActiveCaption", sys(27)},
    {"clGradientInactiveCaption", sys(28)}, {"clMenuHighlight", sys(29)}, {"clMenuBar", sys(30)},
    {"clNone", colour::clNone}, {"clDefault", colour::clDefault},
};

} // namespace

QString colourToText(quint32 value)
{
    // A linear scan in which the first entry with an equal value gives the name.
    for (const NamedColour& c : namedColours)
        if (c.value == value)
            return QString::fromLatin1(c.name);
    // Any other value becomes eight zero-padded digits; toUpper touches only the hex letters, so
    // 0x123abc gives "$00123ABC".
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

quint32 colourFromText(const QString& text)
{
    // Names match with ASCII case ignored, so "CLRED" finds clRed. Any other text goes to
    // StrToInt, whose signed result is taken as 32 unsigned bits: "-1" gives 0xFFFFFFFF.
    for (const NamedColour& c : namedColours)
        if (CompareText(text, QString::fromLatin1(c.name)) == 0)
            return c.value;
    return quint32(StrToInt(text));
}

int fontStyleCode(const FontStyle& style)
{
    return (style.bold ? 1 : 0) + (style.underline ? 2 : 0) + (style.italic ? 4 : 0);
}

FontStyle fontStyleFromCode(int code)
{
    FontStyle s;
    // Decoding is arithmetic, not masking: 5 gives bold and italic, and any code above 3, even 8
    // or more, sets italic, while underline comes only from 2, 3, 6 and 7.
    s.bold = code % 2 != 0;
    s.underline = code == 2 || code == 3 || code == 6 || code == 7;
    s.italic = code > 3;
    return s;
}

bool onUnlessFalse(const QString& value) { return LowerCase(value) != QLatin1String("false"); }

bool isWord(const QString& value, const char* lowerCaseWord)
{
    return LowerCase(value) == QLatin1String(lowerCaseWord);
}

int fontSizeInRange(int size)
{
    constexpr qint64 kLargest = 512;
    // Zero stays zero; otherwise the magnitude is capped at 512 and the sign kept, so -900 gives
    // -512 and 7 stays 7.
    if (size == 0)
        return 0;
    // The absolute value is taken in 64 bits, so the most negative int does not overflow.
    const qint64 magnitude = std::min(kLargest, std::abs(qint64(size)));
    return int(size < 0 ? -magnitude : magnitude);
}

} // namespace ql
