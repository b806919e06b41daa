#include "core/PictureText.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <cmath>
#include <limits>

namespace ql {

// The grey rule needs the 80-bit extended format: long double is that on x86-64 Linux.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 extended format");

quint8 grayLevel(quint8 red, quint8 green, quint8 blue)
{
    // volatile keeps the compiler from reassociating or fusing: each product and each sum is
    // rounded to extended precision on its own, in the order written.
    volatile long double r = (long double)red * 0.3L;
    volatile long double g = (long double)green * 0.6L;
    volatile long double b = (long double)blue * 0.1L;
    volatile long double sum = r + g;
    sum = sum + b;
    // Default rounding mode: to nearest, ties to even.
    return quint8(std::lrint((long double)sum));
}

PixelGrid& ToGrayScale(PixelGrid& picture)
{
    // A picture has few distinct colours compared with its pixels: remember the last one.
    Colour lastIn = 0;
    Colour lastOut = 0;
    bool haveLast = false;
    for (Colour& c : picture.pixels) {
        if (!haveLast || c != lastIn) {
            const quint8 g = grayLevel(quint8(c), quint8(c >> 8), quint8(c >> 16));
            lastIn = c;
            lastOut = rgbColour(g, g, g);
            haveLast = true;
        }
        c = lastOut;
    }
    return picture;
}

void PicturePalette::clear()
{
    m_colors.clear();
    m_symbols.clear();
    m_index.clear();
    m_next = 48;
}

QChar PicturePalette::SymbolForColor(Colour colour)
{
    const auto it = m_index.constFind(colour);
    if (it != m_index.constEnd())
        return m_symbols[*it][0];
    const QChar symbol{char16_t(m_next)};
    m_index.insert(colour, m_colors.size());
    m_colors.append(IntToStr(colour));
    m_symbols.append(QString(symbol));
    ++m_next;
    if (m_next == 127)
        m_next = 48;
    return symbol;
}

QString PictureAsText(PixelGrid& picture, PicturePalette& palette, const Progress* progress)
{
    const bool empty = picture.width <= 0 || picture.height <= 0;
    ProgressMeter meter(progress, empty ? 0 : picture.height, 1);
    palette.clear();
    ToGrayScale(picture);
    if (empty) {
        meter.finish();
        return QString();
    }
    std::vector<QString> lines;
    lines.reserve(size_t(picture.height / 2 + 1));
    for (int y = 0; y < picture.height; ++y) {
        meter.at(y);
        if (y % 2 != 0)
            continue; // every second row stays empty and is dropped
        QString line(picture.width, Qt::Uninitialized);
        for (int x = 0; x < picture.width; ++x)
            line[x] = palette.SymbolForColor(picture.pixel(x, y));
        lines.push_back(std::move(line));
    }
    meter.finish();
    return joinLines(lines);
}

QString pictureProgressCaption(int y, int height)
{
    return IntToStr(qint64(y) * 100 / height) + QLatin1Char('%');
}

} // namespace ql
