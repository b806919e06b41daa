#include "platform/BitmapFile.h"
#include "core/Error.h"
#include "platform/FileAccess.h"

#include <QImage>

namespace ql {

QString bitmapNotValidMessage() { return QStringLiteral("Bitmap image is not valid"); }

PixelGrid readBitmapFile(const QString& path)
{
    const QByteArray bytes = readRegularFile(path);
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        throw Error(bitmapNotValidMessage());
    return pixelGridFromImage(image);
}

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
