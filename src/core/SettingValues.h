#pragma once
// The value formats of the settings file: colour texts, the font style code and the two
// ways an on/off value is read.
#include <QString>
#include <QtGlobal>

namespace ql {

// A colour is 32 bits: 00BBGGRR for an ordinary colour (red in the lowest byte),
// FF0000nn for system colour number nn, and the two special values below.
namespace colour {
constexpr quint32 systemBase = 0xFF000000u;
constexpr quint32 clWindow = systemBase + 5;
constexpr quint32 clWindowText = systemBase + 8;
constexpr quint32 clNone = 0x1FFFFFFFu;
constexpr quint32 clDefault = 0x20000000u;
inline bool isSystem(quint32 value) { return (value & 0xFF000000u) == systemBase; }
} // namespace colour

// The colour's name when it is one of the 52 named colours, else "$" and eight upper-case
// hexadecimal digits.
QString colourToText(quint32 value);
// A name (any case) or a 32-bit integer (decimal, or hexadecimal after "$" or "0x", with an
// optional sign). Throws ql::Error("''text'' is not a valid integer value") otherwise.
quint32 colourFromText(const QString& text);

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};
// bold 1 + underline 2 + italic 4.
int fontStyleCode(const FontStyle& style);
// Bold when odd, underline for 2, 3, 6 and 7, italic above 3: codes 0 to 7 give back what
// was written.
FontStyle fontStyleFromCode(int code);

// A Fontsize value: points when positive, a height in pixels when negative, 0 for none. Its
// magnitude is held to 1..512, the sizes a font dialog lets the user type: a larger one
// shows no text at all.
int fontSizeInRange(int size);

// WordWrap and StatusBar are off only for the word "false" (any case of A-Z).
bool onUnlessFalse(const QString& value);
// AlwaysOnTop is on only for "true"; Alphabet is Turkish only for "turkish".
bool isWord(const QString& value, const char* lowerCaseWord);

} // namespace ql
