/*
 * Animates falling characters on a grid of charWidth x charHeight pixel cells. StartMatrix stores
 * the pixel size, ResetMatrix derives the grid and seeds the drops, and each MatrixTick then draws
 * every drop through the canvas before moving it; all randomness comes from the given generator.
 */
#include "ui/tools/MatrixRain.h"

namespace ql {

void MatrixRain::StartMatrix(int outerWidth, int outerHeight)
{
    m_tickCount = 0;
    m_bitmapWidth = outerWidth;
    m_bitmapHeight = outerHeight;
    ResetMatrix();
}

void MatrixRain::ResetMatrix()
{
    m_matrixWidth = m_bitmapWidth / charWidth;
    m_matrixHeight = m_bitmapHeight / charHeight;
    m_drops.clear();
    // There are two drops per column: a 400 x 300 window gives 50 x 25 cells and 100 drops, and
    // drop i lands in column i % 50.
    for (int i = 0; i < 2 * m_matrixWidth; ++i)
        AddDrop();
}

void MatrixRain::AddDrop()
{
    // A window narrower than one cell gives no columns, and the modulo below would then divide by
    // zero.
    if (m_drops.size() >= size_t(MaxDrops) || m_matrixWidth <= 0)
        return;
    MatrixDrop d;
    d.column = int(m_drops.size()) % m_matrixWidth;
    d.row = int(m_random.Random(quint32(m_matrixHeight)));
    d.speed = int(m_random.Random(3)) + 1;
    d.brightness = int(m_random.Random(100));
    m_drops.push_back(d);
}

void MatrixRain::MatrixTick(MatrixCanvas& canvas)
{
    for (MatrixDrop& d : m_drops) {
        DrawDropChar(d, canvas);
        // A drop of speed 2 advances on ticks 0, 2, 4 and so on; once it passes matrixHeight + 1
        // it wraps to row 0 with a fresh speed and brightness.
        if (m_tickCount % d.speed == 0) {
            ++d.row;
            if (d.row > m_matrixHeight + 1) {
                d.row = 0;
                d.speed = int(m_random.Random(3)) + 1;
                d.brightness = int(m_random.Random(100));
            }
        }
    }
    ++m_tickCount;
}

void MatrixRain::DrawDropChar(const MatrixDrop& drop, MatrixCanvas& canvas)
{
    const QChar c = matrixChars.isEmpty() ? QChar(u' ')
                                          : matrixChars[int(m_random.Random(quint32(matrixChars.size())))];
    const int x = charWidth * drop.column;
    // The eraser runs 40 rows behind the drop, wrapping round the grid.
    int e = drop.row - 40;
    while (e < 0)
        e += m_matrixHeight + 1;
    canvas.fillBlack(x, e * charHeight, charWidth, charHeight);
    if (drop.row > 0)
        canvas.drawChar(x, (drop.row - 1) * charHeight, c, dimColour(drop.brightness));
    canvas.drawChar(x, drop.row * charHeight, c, brightColour(drop.brightness));
}

QColor MatrixRain::rainColour(int c) { return QColor(c * 150 / 255, c, c * 100 / 255); }
QColor MatrixRain::brightColour(int brightness) { return rainColour(brightness * 255 / 100); }
QColor MatrixRain::dimColour(int brightness) { return rainColour(brightness * 255 / 100 / 3); }

} // namespace ql
