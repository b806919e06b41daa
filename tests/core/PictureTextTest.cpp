/*
 * Checks how a picture becomes text. Each pixel's colour is turned into a grey level. Each grey
 * gets a printable symbol from a palette, in the order the greys are first met. Every second row
 * of pixels becomes one CRLF-ended line. The palette keeps its greys and symbols between lookups,
 * but each PictureAsText run starts it afresh. An optional Progress gets one report per row and a
 * final report where the row equals the height.
 */
#include "core/PictureText.h"

#include <gtest/gtest.h>

using namespace ql;

namespace {

constexpr Colour kBlack = rgbColour(0, 0, 0);
constexpr Colour kWhite = rgbColour(255, 255, 255);

// A picture from rows of colours.
PixelGrid picture(std::initializer_list<std::initializer_list<Colour>> rows)
{
    // The width is taken from the first row, and an empty list gives a 0 by 0 grid.
    PixelGrid p(rows.size() ? int(rows.begin()->size()) : 0, int(rows.size()));
    int y = 0;
    for (const auto& row : rows) {
        int x = 0;
        for (Colour c : row)
            p.setPixel(x++, y, c);
        ++y;
    }
    return p;
}

} // namespace

TEST(PictureText, GrayLevels)
{
    // The expected greys match weights 0.3, 0.6 and 0.1 rounded to nearest: (10, 20, 30) gives 3 +
    // 12 + 3 = 18, and (0, 1, 0) gives 0.6, which rounds to 1.
    const struct {
        quint8 r, g, b, grey;
    } cases[] = {
        {255, 0, 0, 76},   // 76.5: the extended value lies at or below the half
        {0, 255, 0, 153},
        {0, 0, 255, 26},   // 25.5: the extended value lies above the half
        {0, 1, 99, 11},    // 10.5 in decimal, just above the half in extended precision
        {255, 255, 255, 255},
        {0, 0, 0, 0},
        {10, 20, 30, 18},  // 3 + 12 + 3
        {1, 0, 0, 0},      // 0.3
        {0, 1, 0, 1},      // 0.6
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.r) << "," << int(c.g) << "," << int(c.b));
        EXPECT_EQ(grayLevel(c.r, c.g, c.b), c.grey);
    }
}

TEST(PictureText, ToGrayScaleWritesTheGreyIntoEveryChannel)
{
    PixelGrid p = picture({{rgbColour(255, 0, 0), rgbColour(0, 255, 0)}, {rgbColour(0, 0, 255), rgbColour(0, 1, 99)}});
    // ToGrayScale changes the grid in place and returns a reference to the same object.
    EXPECT_EQ(&ToGrayScale(p), &p);
    EXPECT_EQ(p.pixel(0, 0), rgbColour(76, 76, 76));
    EXPECT_EQ(p.pixel(1, 0), rgbColour(153, 153, 153));
    EXPECT_EQ(p.pixel(0, 1), rgbColour(26, 26, 26));
    EXPECT_EQ(p.pixel(1, 1), rgbColour(11, 11, 11));
}

TEST(PictureText, EverySecondRowBecomesALine)
{
    const struct {
        const char* name;
        int width, height;
        QString text;
    } cases[] = {
        {"one row", 3, 1, QStringLiteral("000\r\n")},
        {"two rows give one line", 3, 2, QStringLiteral("000\r\n")},
        {"three rows give two lines", 2, 3, QStringLiteral("00\r\n00\r\n")},
        {"no rows", 3, 0, QString()},
        {"no columns", 0, 3, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every pixel has the same colour, so every line is symbol '0' repeated. The cases check
        // only which rows give lines: rows 0, 2, 4 and so on do, and a grid with no rows or no
        // columns gives an empty string.
        PixelGrid p(c.width, c.height, rgbColour(12, 200, 7));
        PicturePalette palette;
        EXPECT_EQ(PictureAsText(p, palette), c.text);
    }
}

TEST(PictureText, SymbolsFollowTheOrderGreysAreMet)
{
    PicturePalette palette;
    // Row 1 is skipped: its grey is never looked up and takes no symbol.
    PixelGrid p = picture({{kBlack, kWhite, kBlack, rgbColour(0, 0, 255)},
                           {rgbColour(9, 9, 9), kWhite, kWhite, kWhite},
                           {kWhite, rgbColour(255, 0, 0), rgbColour(0, 0, 0), rgbColour(0, 0, 255)}});
    // Row 0 meets black, white, black, then blue (grey 26), and row 2 adds red (grey 76) as the
    // fourth grey, so the symbols run 0, 1, 2, 3.
    EXPECT_EQ(PictureAsText(p, palette), QStringLiteral("0102\r\n1302\r\n"));
    // Each colour is listed as the decimal value of its grey written into all three channels: 26 ×
    // 65793 = 1710618 and 76 × 65793 = 5000268.
    EXPECT_EQ(palette.PaletteColors(), (QStringList{QStringLiteral("0"), QStringLiteral("16777215"),
                                                    QStringLiteral("1710618"), QStringLiteral("5000268")}));
    EXPECT_EQ(palette.PaletteSymbols(), (QStringList{QStringLiteral("0"), QStringLiteral("1"),
                                                     QStringLiteral("2"), QStringLiteral("3")}));
    // Symbols count up from character '0' (code 48), so after four symbols the next is 52.
    EXPECT_EQ(palette.NextPaletteSymbol(), 52);

    // Starting with white gives white the "0"; the palette of the last run is forgotten.
    PixelGrid q = picture({{kWhite, kBlack}});
    EXPECT_EQ(PictureAsText(q, palette), QStringLiteral("01\r\n"));
    EXPECT_EQ(palette.PaletteColors(), (QStringList{QStringLiteral("16777215"), QStringLiteral("0")}));
}

TEST(PictureText, DifferentColoursOfOneGreyShareASymbol)
{
    // (255, 0, 0) and (0, 127, 0) are both 76; (0, 0, 0) is 0.
    PixelGrid p = picture({{rgbColour(255, 0, 0), kBlack, rgbColour(0, 127, 0)}});
    PicturePalette palette;
    EXPECT_EQ(PictureAsText(p, palette), QStringLiteral("010\r\n"));
}

TEST(PictureText, SymbolsWrapAfterTilde)
{
    // 81 greys in one row: the 80th gets "0" again, the 81st "1".
    PixelGrid p(81, 1);
    for (int x = 0; x < 81; ++x)
        p.setPixel(x, 0, rgbColour(quint8(x), quint8(x), quint8(x)));
    PicturePalette palette;
    QString expected;
    // Symbols run from '0' to '~', which is 79 characters, so the first 79 greys fill the line
    // before the wrap.
    for (int x = 0; x < 79; ++x)
        expected.append(QChar(char16_t('0' + x)));
    expected += QStringLiteral("01\r\n");
    EXPECT_EQ(PictureAsText(p, palette), expected);
    EXPECT_EQ(palette.PaletteSymbols().size(), 81);
    EXPECT_EQ(palette.PaletteSymbols()[78], QStringLiteral("~"));
    // 81 symbols were handed out: 79 up to '~', then '0' and '1', which leaves '2' (code 50) as
    // the next.
    EXPECT_EQ(palette.NextPaletteSymbol(), 50);
    // A grey keeps the symbol it got first.
    EXPECT_EQ(palette.SymbolForColor(rgbColour(0, 0, 0)), QLatin1Char('0'));
    EXPECT_EQ(palette.SymbolForColor(rgbColour(79, 79, 79)), QLatin1Char('0'));
    // Grey 200 has not been met, so looking it up hands out the next symbol, '2'.
    EXPECT_EQ(palette.SymbolForColor(rgbColour(200, 200, 200)), QLatin1Char('2'));
}

TEST(PictureText, ProgressRunsOverEveryRow)
{
    PixelGrid p(2, 4, kWhite);
    PicturePalette palette;
    QStringList captions;
    // Reports with y below the height come once per row, skipped rows included. The report with y
    // equal to the height marks the end.
    const Progress progress([&](qint64 y, qint64 height) {
        if (y < height)
            captions << pictureProgressCaption(int(y), int(height));
        else
            captions << QStringLiteral("end");
    });
    PictureAsText(p, palette, &progress);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("0%"), QStringLiteral("25%"), QStringLiteral("50%"),
                                     QStringLiteral("75%"), QStringLiteral("end")}));
    // The percentage is truncated: 2 of 3 gives 66, not 67.
    EXPECT_EQ(pictureProgressCaption(2, 3), QStringLiteral("66%"));
}
