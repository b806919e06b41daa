#pragma once
// Bitmap pictures ("*.bmp") as plain pixel grids for core.
#include "core/PictureText.h"

#include <QString>

class QImage;

namespace ql {

QString bitmapNotValidMessage(); // "Bitmap image is not valid"

// Throws ql::Error: the file error ("Cannot open file ...") when it cannot be read, "Bitmap
// image is not valid" when its bytes are no BMP picture.
PixelGrid readBitmapFile(const QString& path);
// The same on the bytes of a file. Headers, colour table and pixels must all be there.
PixelGrid pictureFromBitmapBytes(QByteArray bytes);
PixelGrid pixelGridFromImage(const QImage& image);

} // namespace ql
