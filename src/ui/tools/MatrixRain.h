#pragma once
// The digit rain of the about window as plain state: drops on a grid of 8 x 12 pixel cells,
// moved tick by tick. Drawing goes through MatrixCanvas, so the movement and the colours can
// be checked without a window or a timer.
#include "core/Random.h"

#include <QChar>
#include <QColor>
#include <QString>
#include <vector>

namespace ql {

struct MatrixDrop {
    int column = 0;     // 0 to matrixWidth - 1
    int row = 0;        // 0 to matrixHeight + 1
    int speed = 1;      // moves one row every speed ticks, 1 to 3
    int brightness = 0; // 0 to 99
};

class MatrixCanvas {
public:
    virtual ~MatrixCanvas() = default;
    // Fills the width x height pixels at (x, y) black.
    virtual void fillBlack(int x, int y, int width, int height) = 0;
    // Draws c with its top-left corner at (x, y) on an opaque black cell.
    virtual void drawChar(int x, int y, QChar c, const QColor& colour) = 0;
};

class MatrixRain {
public:
    static constexpr int MaxDrops = 5000;
    static constexpr int charWidth = 8;
    static constexpr int charHeight = 12;

    explicit MatrixRain(RandomGenerator& random) : m_random(random) {}

    QString matrixChars = QStringLiteral("010");

    // The animation starts for a window of this outer size (border and caption included).
    void StartMatrix(int outerWidth, int outerHeight);
    // The grid from the size stored at start, and a fresh set of drops.
    void ResetMatrix();
    void AddDrop();
    // Draws every drop, moves those whose turn it is, then counts the tick.
    void MatrixTick(MatrixCanvas& canvas);
    void DrawDropChar(const MatrixDrop& drop, MatrixCanvas& canvas);

    int matrixWidth() const { return m_matrixWidth; }
    int matrixHeight() const { return m_matrixHeight; }
    int tickCount() const { return m_tickCount; }
    const std::vector<MatrixDrop>& drops() const { return m_drops; }
    // For tests: a drop in a known state.
    MatrixDrop& drop(size_t i) { return m_drops[i]; }

    // The colours of a drop: its bright head and the dim cell above it.
    static QColor brightColour(int brightness);
    static QColor dimColour(int brightness);

private:
    static QColor rainColour(int c);

    RandomGenerator& m_random;
    int m_tickCount = 0;
    int m_bitmapWidth = 0;
    int m_bitmapHeight = 0;
    int m_matrixWidth = 0;
    int m_matrixHeight = 0;
    std::vector<MatrixDrop> m_drops; // the drops in use: dropCount is their number
};

} // namespace ql
