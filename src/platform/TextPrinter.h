#pragma once
// Plain-text printing: lines go down the page from the top-left corner of the printable
// area; a line is the font's height plus 2 device pixels high; a line wider than the page
// breaks before the first character that no longer fits; a tab moves to the next stop (every
// 8 average character widths); a form feed starts a new page; a new page starts when a line
// break would bring the next line within two line heights of the bottom.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace ql {

QString printerNotFoundMessage(); // "Printer not found!"

struct TextDeviceMetrics {
    double lineHeight = 0;       // the font's full height plus 2 device pixels
    double averageCharWidth = 0;
    double pageWidth = 0;        // the printable area, in device pixels
    double pageHeight = 0;
    std::function<double(QStringView)> advance; // width of one character
};

// A piece of one printed line between tabs, placed at its top-left corner.
struct PrintedRun {
    int page = 0;
    double x = 0;
    double y = 0;
    QString text;
};

struct PrintLayout {
    int pageCount = 1;
    std::vector<PrintedRun> runs;
};

PrintLayout layoutPlainText(const QStringList& lines, const TextDeviceMetrics& metrics);

// The metrics of font on device. A font sized in pixels keeps its size on paper as it looks
// on a 96 dpi screen.
QFont printerFont(const QFont& editorFont);
TextDeviceMetrics textDeviceMetrics(const QFont& font, QPagedPaintDevice& device);

// Prints lines on device, which must be ready to paint (its job starts here and ends on
// return). False when the device cannot be painted on.
bool printPlainText(QPagedPaintDevice& device, const QStringList& lines, const QFont& editorFont,
                    const QColor& textColor);

} // namespace ql
