// The picture reader on BMP files written byte by byte: whole files in every depth and row
// order are read, files that lack part of what their headers announce are refused.
#include "core/Error.h"
#include "core/PictureText.h"
#include "platform/BitmapFile.h"
#include "support/BitmapBytes.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void expectPicture(const ql::PixelGrid& grid, const RgbRows& picture)
{
    ASSERT_EQ(grid.height, int(picture.size()));
    ASSERT_EQ(grid.width, int(picture[0].size()));
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x) {
            const Rgb& p = picture[size_t(y)][size_t(x)];
            EXPECT_EQ(grid.pixel(x, y), ql::rgbColour(p.r, p.g, p.b)) << x << "," << y;
        }
}

} // namespace

TEST(BitmapFile, ReadsWholeFilesAndRefusesCutOnes)
{
    QTemporaryDir dir;
    for (const BitmapCase& c : bitmapCases()) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = writeBytes(dir, "p.bmp", c.bytes);
        if (c.text.isEmpty()) {
            try {
                ql::readBitmapFile(path);
                ADD_FAILURE() << "accepted";
            } catch (const ql::Error& e) {
                EXPECT_EQ(e.text(), QStringLiteral("Bitmap image is not valid"));
            }
            continue;
        }
        ql::PixelGrid grid;
        ASSERT_NO_THROW(grid = ql::readBitmapFile(path));
        EXPECT_EQ(grid.width, 5);
        EXPECT_EQ(grid.height, 3);
        ql::PicturePalette palette;
        EXPECT_EQ(ql::PictureAsText(grid, palette), QString::fromLatin1(c.text));
    }
}

TEST(BitmapFile, KeepsTheColoursOfEveryDepth)
{
    const Rgb red{255, 0, 0}, teal{0, 128, 128}, white{255, 255, 255};
    const RgbRows picture = {{red, teal, white}, {white, red, teal}};
    QTemporaryDir dir;
    for (int bpp : {4, 8, 24, 32}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::to_string(bpp) + (topDown ? " top-down" : " bottom-up"));
            const QString path = writeBytes(dir, "c.bmp", bmpFile(picture, {bpp, topDown}).bytes);
            expectPicture(ql::readBitmapFile(path), picture);
        }
    }
}

TEST(BitmapFile, RunLengthCodes)
{
    const Rgb B{0, 0, 0}, W{255, 255, 255}, G{128, 128, 128};
    const std::vector<Rgb> palette = {B, W, G};
    // The bottom row: three pixels given one by one (W G W), then a run of one G, end of
    // line. The top row: one pixel skipped, a run of two W, end of picture; what no code
    // reaches stays black.
    const RgbRows picture = {{B, W, W, B}, {W, G, W, G}};
    const QByteArray eight("\x00\x03\x01\x02\x01\x00" "\x01\x02" "\x00\x00" "\x00\x02\x01\x00" "\x02\x01" "\x00\x01", 18);
    const QByteArray four("\x00\x03\x12\x10" "\x01\x20" "\x00\x00" "\x00\x02\x01\x00" "\x02\x11" "\x00\x01", 16);
    const struct {
        const char* name;
        int bpp;
        QByteArray codes;
        bool valid;
    } cases[] = {
        {"8 bits", 8, eight, true},
        {"4 bits", 4, four, true},
        {"8 bits, cut among pixels given one by one", 8, eight.left(4), false},
        {"8 bits, cut in a move", 8, eight.left(13), false},
        {"8 bits, cut before the top row is done", 8, eight.left(16), false},
        {"4 bits, cut among pixels given one by one", 4, four.left(3), false},
        {"8 bits, a colour beyond the palette", 8, QByteArray("\x04\x05\x00\x01", 4), false},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(dir, "r.bmp", runLengthFile(c.bpp, 4, 2, palette, c.codes).bytes);
        if (!c.valid) {
            EXPECT_THROW(ql::readBitmapFile(path), ql::Error);
            continue;
        }
        ql::PixelGrid grid;
        ASSERT_NO_THROW(grid = ql::readBitmapFile(path));
        expectPicture(grid, picture);
    }
}
