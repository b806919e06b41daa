#pragma once
// A picture as text: the picture is made grey, every grey level met is given its own symbol
// character in the order the levels are first met, and each pixel of every second row
// becomes its level's symbol. No brightness ramp: the symbols only tell greys apart.
#include "core/Progress.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ql {

// A colour: red in the low byte, green in the middle byte, blue in the high byte.
using Colour = quint32;
constexpr Colour rgbColour(quint8 r, quint8 g, quint8 b) { return Colour(r) | Colour(g) << 8 | Colour(b) << 16; }

// Pixels row by row from the top, each row from the left.
struct PixelGrid {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;

    PixelGrid() = default;
    PixelGrid(int w, int h, Colour fill = 0) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    Colour pixel(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void setPixel(int x, int y, Colour c) { pixels[size_t(y) * size_t(width) + size_t(x)] = c; }
};

// The grey of a colour: the integer nearest to R x 0.3 + G x 0.6 + B x 0.1 computed in the
// x87 extended format (64-bit significand), ties to even. At exact halves the precision
// decides: pure red gives 76, pure blue 26, (0, 1, 99) gives 11.
quint8 grayLevel(quint8 red, quint8 green, quint8 blue);
// Every pixel becomes its grey (red = green = blue); returns the same picture.
PixelGrid& ToGrayScale(PixelGrid& picture);

// The colours met so far in one conversion and their symbols: "0" (48) for the first, then
// on in code order up to "~" (126), after which the symbols start again at "0".
class PicturePalette {
public:
    // Empties both lists and starts the symbols again at "0".
    void clear();
    // The symbol of the colour; a new colour gets NextPaletteSymbol.
    QChar SymbolForColor(Colour colour);

    const QStringList& PaletteColors() const { return m_colors; }
    const QStringList& PaletteSymbols() const { return m_symbols; }
    qint64 NextPaletteSymbol() const { return m_next; }

private:
    QStringList m_colors;  // each colour in text form, one text per colour value
    QStringList m_symbols; // item i is the symbol of colour i
    qint64 m_next = 48;
    QHash<Colour, qsizetype> m_index; // colour -> its item, the first and only one
};

// The text of the picture: it is greyed in place, the palette cleared and filled; rows 0, 2,
// 4, ... become lines of width symbols, each followed by CR LF. No rows or no columns give the
// empty text. progress is told y of height before row y is looked at (every row: the caption
// shows each), and height of height at the end.
QString PictureAsText(PixelGrid& picture, PicturePalette& palette, const Progress* progress = nullptr);

// The caption shown while row y of height is converted: (y x 100) div height followed by "%".
QString pictureProgressCaption(int y, int height);

} // namespace ql
