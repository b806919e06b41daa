/*
 * Checks the falling-digit animation of MatrixRain against a canvas that only records what it is
 * asked to paint. StartMatrix sizes a grid of 8-by-12 pixel cells from the outer size and seeds
 * two drops per column from the random generator. DrawDropChar paints one drop's cells, and
 * MatrixTick moves and paints every drop and counts the tick. The tests overwrite drops through
 * drop() after StartMatrix, so the traced rows do not depend on the generator's seed.
 */
#include "ui/tools/MatrixRain.h"

#include <gtest/gtest.h>
#include <vector>

using namespace ql;

namespace {

// One recorded canvas call; for a fill, which is an erase, c and colour stay empty.
struct Op {
    bool fill;
    int x, y;
    QChar c;
    QColor colour;
};

// Any erase that is not exactly one 8-by-12 cell fails the test, so each fill also checks the cell
// size.
class RecordingCanvas : public MatrixCanvas {
public:
    std::vector<Op> ops;
    void fillBlack(int x, int y, int w, int h) override
    {
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 12);
        ops.push_back({true, x, y, QChar(), QColor()});
    }
    void drawChar(int x, int y, QChar c, const QColor& colour) override { ops.push_back({false, x, y, c, colour}); }
};

} // namespace

TEST(MatrixRain, GridAndDropsFromTheOuterSize)
{
    RandomGenerator random(1234);
    MatrixRain rain(random);
    rain.StartMatrix(345, 249);
    // 345 / 8 = 43.1 and 249 / 12 = 20.75, both rounded down; drop i lands in column i mod 43, so
    // each column gets one drop in each half of the 86.
    EXPECT_EQ(rain.matrixWidth(), 43);
    EXPECT_EQ(rain.matrixHeight(), 20);
    EXPECT_EQ(rain.tickCount(), 0);
    ASSERT_EQ(rain.drops().size(), 86u);
    for (size_t i = 0; i < rain.drops().size(); ++i) {
        const MatrixDrop& d = rain.drops()[i];
        EXPECT_EQ(d.column, int(i % 43));
        EXPECT_GE(d.row, 0);
        EXPECT_LT(d.row, 20);
        EXPECT_GE(d.speed, 1);
        EXPECT_LE(d.speed, 3);
        EXPECT_GE(d.brightness, 0);
        EXPECT_LE(d.brightness, 99);
    }
    // No more than 5000 drops, whatever the width.
    rain.StartMatrix(8 * 3000, 120);
    // 3000 columns would give 6000 drops, so the list stops at MaxDrops, and AddDrop at that size
    // adds nothing.
    EXPECT_EQ(rain.drops().size(), size_t(MatrixRain::MaxDrops));
    rain.AddDrop();
    EXPECT_EQ(rain.drops().size(), size_t(MatrixRain::MaxDrops));
}

TEST(MatrixRain, Colours)
{
    // Both colours come from brightness alone, with no generator involved; brightness 0 gives
    // black for both.
    const struct {
        int brightness;
        QColor bright, dim;
    } cases[] = {
        {99, QColor(148, 252, 98), QColor(49, 84, 32)},
        {0, QColor(0, 0, 0), QColor(0, 0, 0)},
        {50, QColor(74, 127, 49), QColor(24, 42, 16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brightness);
        EXPECT_EQ(MatrixRain::brightColour(c.brightness), c.bright);
        EXPECT_EQ(MatrixRain::dimColour(c.brightness), c.dim);
    }
}

TEST(MatrixRain, ADropDrawsEraserDimAndBrightCells)
{
    RandomGenerator random(7);
    MatrixRain rain(random);
    rain.StartMatrix(345, 249); // 20 rows
    // Column 3 puts every cell at x 3 * 8 = 24; the calls are an eraser fill well above the drop,
    // then the dim cell one row up, then the bright cell on the drop's own row, both showing the
    // same digit.
    const MatrixDrop d{3, 5, 1, 99};
    RecordingCanvas canvas;
    rain.DrawDropChar(d, canvas);
    ASSERT_EQ(canvas.ops.size(), 3u);
    // Row 5 - 40 = -35, raised by 21 twice: row 7.
    EXPECT_TRUE(canvas.ops[0].fill);
    EXPECT_EQ(canvas.ops[0].x, 24);
    EXPECT_EQ(canvas.ops[0].y, 7 * 12);
    EXPECT_FALSE(canvas.ops[1].fill);
    EXPECT_EQ(canvas.ops[1].y, 4 * 12);
    EXPECT_EQ(canvas.ops[1].colour, QColor(49, 84, 32));
    EXPECT_EQ(canvas.ops[2].y, 5 * 12);
    EXPECT_EQ(canvas.ops[2].colour, QColor(148, 252, 98));
    EXPECT_EQ(canvas.ops[1].c, canvas.ops[2].c);
    EXPECT_TRUE(canvas.ops[2].c == QLatin1Char('0') || canvas.ops[2].c == QLatin1Char('1'));

    // At row 0 there is no dim cell above.
    canvas.ops.clear();
    // At row 0 the eraser lands at -40 + 42 = 2, so y is 24, and only the bright cell follows it.
    rain.DrawDropChar(MatrixDrop{0, 0, 1, 10}, canvas);
    ASSERT_EQ(canvas.ops.size(), 2u);
    EXPECT_EQ(canvas.ops[0].y, (0 - 40 + 2 * 21) * 12);
    EXPECT_EQ(canvas.ops[1].y, 0);
}

TEST(MatrixRain, SlowDropMovesEveryThirdTickButDrawsOnEvery)
{
    RandomGenerator random(99);
    MatrixRain rain(random);
    // An 8-pixel width is a single column, so both drops share column 0 and each tick paints both.
    rain.StartMatrix(8, 249); // one column, two drops
    ASSERT_EQ(rain.drops().size(), 2u);
    // Speed 3 moves a drop only on ticks 0, 3 and 6, while speed 1 moves it on each tick: row 10
    // plus seven ticks is 17. Neither drop is at row 0, so each paints all three cells every tick.
    rain.drop(0) = MatrixDrop{0, 2, 3, 60};
    rain.drop(1) = MatrixDrop{0, 10, 1, 60};
    std::vector<int> rows;
    for (int t = 0; t < 7; ++t) {
        RecordingCanvas canvas;
        rain.MatrixTick(canvas);
        EXPECT_EQ(canvas.ops.size(), 6u); // both drops, three cells each, every tick
        rows.push_back(rain.drops()[0].row);
    }
    EXPECT_EQ(rows, (std::vector<int>{3, 3, 3, 4, 4, 4, 5})); // moves at ticks 0, 3 and 6
    EXPECT_EQ(rain.drops()[1].row, 17);
    EXPECT_EQ(rain.tickCount(), 7);
}

TEST(MatrixRain, ADropPastTheBottomStartsAgainAtTheTop)
{
    RandomGenerator random(5);
    MatrixRain rain(random);
    rain.StartMatrix(8, 249); // 20 rows: a drop may reach row 21
    // Row 21 is past the 20-row grid, so this drop restarts at row 0 with a fresh speed of 1 to 3;
    // row 20 is still in range and only advances to 21, keeping its brightness.
    rain.drop(0) = MatrixDrop{0, 21, 1, 0};
    rain.drop(1) = MatrixDrop{0, 20, 1, 0};
    RecordingCanvas canvas;
    rain.MatrixTick(canvas);
    EXPECT_EQ(rain.drops()[0].row, 0);
    EXPECT_GE(rain.drops()[0].speed, 1);
    EXPECT_LE(rain.drops()[0].speed, 3);
    EXPECT_EQ(rain.drops()[1].row, 21);
    EXPECT_EQ(rain.drops()[1].brightness, 0); // not restarted: keeps its brightness
    // The restarted drop got a new brightness from the generator; over many restarts some differ.
    bool changed = false;
    // One restart may draw brightness 0 again, so drop 0 is put back past the bottom up to 20
    // times until a restart gives another value.
    for (int i = 0; i < 20 && !changed; ++i) {
        rain.drop(0) = MatrixDrop{0, 21, 1, 0};
        rain.MatrixTick(canvas);
        changed = rain.drops()[0].brightness != 0;
    }
    EXPECT_TRUE(changed);
}
