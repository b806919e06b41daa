#pragma once
// Bitmap files written byte by byte, and a table of whole and cut-short ones shared by the
// picture reader's tests and the command line's.
#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <vector>

struct Rgb {
    quint8 r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
using RgbRows = std::vector<std::vector<Rgb>>; // top row first

inline void putLe32(QByteArray& b, quint32 v)
{
    char le[4];
    qToLittleEndian(v, le);
    b.append(le, 4);
}

inline void putLe16(QByteArray& b, quint16 v)
{
    char le[2];
    qToLittleEndian(v, le);
    b.append(le, 2);
}

// The file header and a 40-byte picture header.
inline QByteArray bmpHeaders(int width, int height, int bpp, quint32 compression, qsizetype pixelStart,
                             qsizetype dataSize, quint32 colorsUsed)
{
    QByteArray b("BM");
    putLe32(b, quint32(pixelStart + dataSize));
    putLe32(b, 0);
    putLe32(b, quint32(pixelStart));
    putLe32(b, 40);
    putLe32(b, quint32(width));
    putLe32(b, quint32(height));
    putLe16(b, 1);
    putLe16(b, quint16(bpp));
    putLe32(b, compression);
    putLe32(b, quint32(dataSize));
    putLe32(b, 2835);
    putLe32(b, 2835);
    putLe32(b, colorsUsed);
    putLe32(b, 0);
    return b;
}

struct BmpOptions {
    int bitsPerPixel = 24; // 1, 4, 8, 24 or 32
    bool topDown = false;
    bool shortPalette = false; // only the colours used, with their count in the header
};

// A BMP file and where its parts start.
struct BmpBytes {
    QByteArray bytes;
    qsizetype paletteStart = 0;
    qsizetype pixelStart = 0;
    qsizetype stride = 0;
};

// Up to 8 bits per pixel the palette holds the picture's colours in order of first
// appearance (rows from the top), padded with black to the full size unless shortPalette.
inline BmpBytes bmpFile(const RgbRows& rows, BmpOptions o = {})
{
    const int height = int(rows.size());
    const int width = height ? int(rows[0].size()) : 0;
    const int bpp = o.bitsPerPixel;
    std::vector<Rgb> palette;
    if (bpp <= 8) {
        for (const auto& row : rows)
            for (const Rgb& p : row)
                if (std::find(palette.begin(), palette.end(), p) == palette.end())
                    palette.push_back(p);
        if (!o.shortPalette)
            palette.resize(size_t(1) << bpp, Rgb{0, 0, 0});
    }
    BmpBytes out;
    out.stride = (qsizetype(width) * bpp + 31) / 32 * 4;
    out.paletteStart = 54;
    out.pixelStart = 54 + qsizetype(palette.size()) * 4;
    QByteArray& b = out.bytes;
    b = bmpHeaders(width, o.topDown ? -height : height, bpp, 0, out.pixelStart, out.stride * height,
                   o.shortPalette ? quint32(palette.size()) : 0);
    for (const Rgb& p : palette)
        b.append(char(p.b)).append(char(p.g)).append(char(p.r)).append('\0');
    for (int i = 0; i < height; ++i) {
        const auto& row = rows[size_t(o.topDown ? i : height - 1 - i)];
        QByteArray stored(out.stride, '\0');
        for (int x = 0; x < width; ++x) {
            const Rgb& p = row[size_t(x)];
            if (bpp <= 8) {
                const int index = int(std::find(palette.begin(), palette.end(), p) - palette.begin());
                const int bit = x * bpp;
                stored[bit / 8] = char(quint8(stored[bit / 8]) | index << (8 - bpp - bit % 8));
            } else {
                const int at = x * bpp / 8;
                stored[at] = char(p.b);
                stored[at + 1] = char(p.g);
                stored[at + 2] = char(p.r);
            }
        }
        b.append(stored);
    }
    return out;
}

// A run-length coded picture (compression 1 for 8 bits, 2 for 4) with the given colours and codes.
inline BmpBytes runLengthFile(int bpp, int width, int height, const std::vector<Rgb>& palette,
                              const QByteArray& codes)
{
    BmpBytes out;
    out.paletteStart = 54;
    out.pixelStart = 54 + qsizetype(palette.size()) * 4;
    out.bytes = bmpHeaders(width, height, bpp, bpp == 8 ? 1 : 2, out.pixelStart, codes.size(),
                           quint32(palette.size()));
    for (const Rgb& p : palette)
        out.bytes.append(char(p.b)).append(char(p.g)).append(char(p.r)).append('\0');
    out.bytes.append(codes);
    return out;
}

// A run-length coded 8-bit picture (index 0 is black, 1 the grey): the lowest codedRows rows
// are each one run of the grey and an end of line, then the end of the picture; the rows
// above are skipped, so they are black.
inline BmpBytes runLength8File(int width, int height, quint8 grey, int codedRows)
{
    QByteArray codes;
    for (int y = 0; y < codedRows; ++y)
        codes.append(char(width)).append(char(1)).append('\0').append('\0');
    codes.append('\0').append('\1');
    return runLengthFile(8, width, height, {{0, 0, 0}, {grey, grey, grey}}, codes);
}

struct BitmapCase {
    QString name;
    QByteArray bytes;
    QByteArray text; // what picture-as-text writes; empty: "Bitmap image is not valid"
};

// The picture every whole case shows: white (W) and black (B), 5 wide and 3 high.
inline RgbRows bitmapCasePicture()
{
    const Rgb W{255, 255, 255}, B{0, 0, 0};
    return {{W, B, B, W, B}, {B, B, B, B, B}, {B, W, B, W, W}};
}

// Its text: white meets "0" first, black "1"; rows 0 and 2.
inline QByteArray bitmapCaseText() { return "01101\r\n10100\r\n"; }

inline std::vector<BitmapCase> bitmapCases()
{
    std::vector<BitmapCase> cases;
    for (int bpp : {1, 4, 8, 24, 32}) {
        for (bool topDown : {false, true}) {
            const BmpBytes f = bmpFile(bitmapCasePicture(), {bpp, topDown});
            const QString name = QStringLiteral("%1 bits %2").arg(bpp).arg(topDown ? "top-down" : "bottom-up");
            const qsizetype lastRowBytes = (5 * bpp + 7) / 8;
            const qsizetype pixelsEnd = f.pixelStart + f.stride * 2 + lastRowBytes;
            cases.push_back({name, f.bytes, bitmapCaseText()});
            cases.push_back({name + QStringLiteral(", cut in the file header"), f.bytes.left(10), {}});
            cases.push_back({name + QStringLiteral(", cut in the picture header"), f.bytes.left(30), {}});
            if (bpp <= 8)
                cases.push_back({name + QStringLiteral(", cut in the palette"), f.bytes.left(f.paletteStart + 6), {}});
            cases.push_back({name + QStringLiteral(", no pixels"), f.bytes.left(f.pixelStart), {}});
            cases.push_back({name + QStringLiteral(", cut after the first row"), f.bytes.left(f.pixelStart + f.stride), {}});
            cases.push_back({name + QStringLiteral(", last pixel byte missing"), f.bytes.left(pixelsEnd - 1), {}});
            // The stored rows end with padding; a file that lacks only the last row's still
            // holds every pixel.
            if (pixelsEnd < f.bytes.size())
                cases.push_back({name + QStringLiteral(", last row's padding missing"), f.bytes.left(pixelsEnd), bitmapCaseText()});
        }
    }
    const BmpBytes shortPalette = bmpFile(bitmapCasePicture(), {8, false, true});
    cases.push_back({QStringLiteral("8 bits, two colours listed"), shortPalette.bytes, bitmapCaseText()});
    cases.push_back({QStringLiteral("8 bits, two colours listed, one there"),
                     shortPalette.bytes.left(shortPalette.paletteStart + 4), {}});

    // A 10 x 10 24-bit picture holding 26 of its 320 pixel bytes, and a 4 x 4 one cut to 70 bytes.
    const RgbRows ten(10, std::vector<Rgb>(10, Rgb{10, 200, 30}));
    cases.push_back({QStringLiteral("10 x 10, 26 pixel bytes"), bmpFile(ten).bytes.left(54 + 26), {}});
    const RgbRows four(4, std::vector<Rgb>(4, Rgb{90, 20, 250}));
    cases.push_back({QStringLiteral("4 x 4 cut to 70 bytes"), bmpFile(four).bytes.left(70), {}});

    const BmpBytes coded = runLength8File(5, 3, 128, 3);
    cases.push_back({QStringLiteral("run-length coded"), coded.bytes, "00000\r\n00000\r\n"});
    cases.push_back({QStringLiteral("run-length coded, cut in the codes"), coded.bytes.left(coded.pixelStart + 6), {}});
    cases.push_back({QStringLiteral("run-length coded, cut in the palette"), coded.bytes.left(coded.paletteStart + 5), {}});
    // Ends after the bottom row: the two rows above are black.
    cases.push_back({QStringLiteral("run-length coded, ends early"), runLength8File(5, 3, 128, 1).bytes,
                     "00000\r\n11111\r\n"});
    return cases;
}
