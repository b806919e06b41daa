#include "platform/BitmapFile.h"
#include "core/Error.h"
#include "platform/FileAccess.h"

#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <climits>
#include <optional>

namespace ql {

QString bitmapNotValidMessage() { return QStringLiteral("Bitmap image is not valid"); }

namespace {

// The fields of a BMP header that say how many bytes the file must hold.
struct BitmapLayout {
    qint64 width = 0;
    qint64 height = 0; // negative: the rows are stored from the top
    int bitsPerPixel = 0;
    quint32 compression = 0;
    qint64 paletteStart = 0;
    qint64 paletteBytes = 0;
    int paletteEntrySize = 4;
    qint64 pixelStart = 0;
};

constexpr quint32 kRunLength8 = 1;
constexpr quint32 kRunLength4 = 2;
constexpr quint32 kBitFields = 3;
constexpr quint32 kAlphaBitFields = 6;

quint16 u16At(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32At(const QByteArray& b, qint64 at) { return qFromLittleEndian<quint32>(b.constData() + at); }
qint32 i32At(const QByteArray& b, qint64 at) { return qFromLittleEndian<qint32>(b.constData() + at); }

// The layout the headers announce; nullopt when the headers themselves are cut short.
std::optional<BitmapLayout> readLayout(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    if (size < 18 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const qint64 headerSize = u32At(bytes, 14);
    BitmapLayout l;
    l.pixelStart = u32At(bytes, 10);
    qint64 headerEnd = 14 + headerSize;
    if (headerSize == 12) {
        if (size < headerEnd)
            return std::nullopt;
        l.width = u16At(bytes, 18);
        l.height = u16At(bytes, 20);
        l.bitsPerPixel = u16At(bytes, 24);
        l.paletteEntrySize = 3;
    } else if (headerSize >= 40) {
        if (size < headerEnd)
            return std::nullopt;
        l.width = i32At(bytes, 18);
        l.height = i32At(bytes, 22);
        l.bitsPerPixel = u16At(bytes, 28);
        l.compression = u32At(bytes, 30);
        // The colour masks follow the short header.
        if (headerSize == 40 && l.compression == kBitFields)
            headerEnd += 12;
        else if (headerSize == 40 && l.compression == kAlphaBitFields)
            headerEnd += 16;
        if (size < headerEnd)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    l.paletteStart = headerEnd;
    if (l.bitsPerPixel >= 1 && l.bitsPerPixel <= 8) {
        const qint64 colorsUsed = headerSize >= 40 ? u32At(bytes, 46) : 0;
        l.paletteBytes = (colorsUsed != 0 ? colorsUsed : qint64(1) << l.bitsPerPixel) * l.paletteEntrySize;
    }
    return l;
}

// Bytes of one stored row without and with its padding to four bytes.
qint64 rowBytes(const BitmapLayout& l) { return (l.width * l.bitsPerPixel + 7) / 8; }
qint64 rowStride(const BitmapLayout& l) { return (l.width * l.bitsPerPixel + 31) / 32 * 4; }

// A run-length coded picture decoded into colour indexes, rows from the top; nullopt when
// the codes run past the end of the file before the picture is finished. Pixels the codes
// skip keep index 0.
std::optional<std::vector<quint8>> decodeRunLength(const QByteArray& bytes, const BitmapLayout& l)
{
    const qint64 width = l.width;
    const qint64 height = l.height;
    const bool fourBits = l.compression == kRunLength4;
    std::vector<quint8> indexes(size_t(width * height), 0);
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    qint64 at = l.pixelStart;
    const qint64 end = bytes.size();
    qint64 x = 0;
    qint64 y = 0; // counted from the bottom row, as stored
    auto put = [&](quint8 index) {
        if (x < width && y < height)
            indexes[size_t((height - 1 - y) * width + x)] = index;
        ++x;
    };
    while (y < height) {
        if (end - at < 2)
            return y == height - 1 && x >= width ? std::optional(std::move(indexes)) : std::nullopt;
        const quint8 count = p[at];
        const quint8 value = p[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put(fourBits ? quint8(i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (end - at < 2)
                return std::nullopt;
            x += p[at];
            y += p[at + 1];
            at += 2;
        } else {
            // value pixels given one by one, padded to an even number of bytes.
            const qint64 stored = fourBits ? (value + 1) / 2 : value;
            const qint64 padded = (stored + 1) / 2 * 2;
            if (end - at < padded)
                return std::nullopt;
            for (int i = 0; i < value; ++i)
                put(fourBits ? quint8(i % 2 == 0 ? p[at + i / 2] >> 4 : p[at + i / 2] & 0x0F) : p[at + i]);
            at += padded;
        }
    }
    return indexes;
}

PixelGrid runLengthPicture(const QByteArray& bytes, const BitmapLayout& l)
{
    // Run-length pictures are stored from the bottom; the size bound is the image reader's.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    const bool fits = l.bitsPerPixel == (l.compression == kRunLength8 ? 8 : 4) && l.width > 0 && l.height > 0
                      && l.width <= INT_MAX && l.height <= INT_MAX
                      && (limit <= 0 || l.width * l.height <= limit / qint64(sizeof(Colour)));
    if (!fits || bytes.size() < l.paletteStart + l.paletteBytes || bytes.size() < l.pixelStart)
        throw Error(bitmapNotValidMessage());
    const std::optional<std::vector<quint8>> indexes = decodeRunLength(bytes, l);
    if (!indexes)
        throw Error(bitmapNotValidMessage());
    const qint64 colours = l.paletteBytes / l.paletteEntrySize;
    PixelGrid grid(int(l.width), int(l.height));
    for (size_t i = 0; i < indexes->size(); ++i) {
        const qint64 index = (*indexes)[i];
        if (index >= colours)
            throw Error(bitmapNotValidMessage());
        const qint64 entry = l.paletteStart + index * l.paletteEntrySize;
        grid.pixels[i] = rgbColour(quint8(bytes[entry + 2]), quint8(bytes[entry + 1]), quint8(bytes[entry]));
    }
    return grid;
}

} // namespace

PixelGrid pictureFromBitmapBytes(QByteArray bytes)
{
    // The image reader fills whatever the file lacks with memory that was never written, so
    // every byte the headers announce is checked here first.
    const std::optional<BitmapLayout> layout = readLayout(bytes);
    if (!layout)
        throw Error(bitmapNotValidMessage());
    const BitmapLayout& l = *layout;
    if (l.compression == kRunLength8 || l.compression == kRunLength4)
        return runLengthPicture(bytes, l);
    const qint64 rows = l.height < 0 ? -l.height : l.height;
    if (l.width > 0 && rows > 0 && l.bitsPerPixel > 0) {
        const qint64 stride = rowStride(l);
        if (rows - 1 > bytes.size() / stride)
            throw Error(bitmapNotValidMessage());
        const qint64 pixelEnd = l.pixelStart + stride * (rows - 1) + rowBytes(l);
        const qint64 paddedEnd = l.pixelStart + stride * rows;
        if (bytes.size() < l.paletteStart + l.paletteBytes || bytes.size() < pixelEnd)
            throw Error(bitmapNotValidMessage());
        // Only the padding of the last row is missing: no pixel is, so the picture is whole.
        if (bytes.size() < paddedEnd)
            bytes.append(QByteArray(paddedEnd - bytes.size(), '\0'));
    }
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        throw Error(bitmapNotValidMessage());
    return pixelGridFromImage(image);
}

PixelGrid readBitmapFile(const QString& path) { return pictureFromBitmapBytes(readRegularFile(path)); }

PixelGrid pixelGridFromImage(const QImage& image)
{
    // Every format (palette, 16 bits, alpha) read as 8-bit red, green and blue.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    PixelGrid grid(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            grid.setPixel(x, y, rgbColour(quint8(qRed(line[x])), quint8(qGreen(line[x])), quint8(qBlue(line[x]))));
    }
    return grid;
}

} // namespace ql
