/*
 * Lays plain text out as page-numbered runs, then paints those runs on a paged device.
 * layoutPlainText feeds each line to a Layouter one character at a time, keeping a surrogate pair
 * together, and ends every line with a break. The Layouter adds characters to the current run
 * until a tab, form feed, line break or page change flushes it with its page and position.
 * printPlainText measures the printer font on the device, lays the text out, then draws the runs
 * in order, starting each new page just before the first run that is on it.
 */
#include "platform/TextPrinter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

namespace ql {

QString printerNotFoundMessage() { return QStringLiteral("Printer not found!"); }

namespace {

class Layouter {
public:
    explicit Layouter(const TextDeviceMetrics& m) : m_m(m) {}

    void character(QStringView c)
    {
        if (c == u"\t") {
            flush();
            // Example: with an average width of 10, stops fall every 80 pixels; at x 95,
            // floor(95/80)+1 = 2, so x moves to 160. A width of zero leaves x where it was.
            const double stop = 8 * m_m.averageCharWidth;
            if (stop > 0)
                m_x = (std::floor(m_x / stop) + 1) * stop;
            return;
        }
        if (c == u"\f") {
            newPage();
            return;
        }
        const double w = m_m.advance(c);
        // A character wider than the whole page still goes on a line of its own.
        if (m_x > 0 && m_x + w > m_m.pageWidth)
            lineBreak();
        if (m_run.isEmpty())
            m_runX = m_x;
        m_run += c;
        m_x += w;
    }

    void lineBreak()
    {
        flush();
        m_x = 0;
        m_y += m_m.lineHeight;
        // Example: with lineHeight 20 and pageHeight 100, y 60 stays on the page because 60+40 is
        // not above 100, while y 80 gives 120 and starts a new page.
        if (m_y + 2 * m_m.lineHeight > m_m.pageHeight)
            newPage();
    }

    PrintLayout finish()
    {
        flush();
        // A page that a final break or form feed started but nothing was printed on is not
        // ejected; an empty job still has its one page.
        if (m_layout.pageCount > 1
            && (m_layout.runs.empty() || m_layout.runs.back().page < m_layout.pageCount - 1))
            m_layout.pageCount = m_layout.runs.empty() ? 1 : m_layout.runs.back().page + 1;
        return std::move(m_layout);
    }

private:
    void flush()
    {
        // pageCount already includes the page being filled, so pageCount - 1 is that page's index.
        if (!m_run.isEmpty())
            m_layout.runs.push_back({m_layout.pageCount - 1, m_runX, m_y, std::move(m_run)});
        m_run.clear();
    }

    void newPage()
    {
        flush();
        ++m_layout.pageCount;
        m_x = 0;
        m_y = 0;
    }

    const TextDeviceMetrics& m_m;
    PrintLayout m_layout;
    QString m_run;
    double m_runX = 0;
    double m_x = 0;
    double m_y = 0;
};

} // namespace

PrintLayout layoutPlainText(const QStringList& lines, const TextDeviceMetrics& metrics)
{
    Layouter layouter(metrics);
    for (const QString& line : lines) {
        const qsizetype n = line.size();
        for (qsizetype i = 0; i < n; ++i) {
            const bool pair = line[i].isHighSurrogate() && i + 1 < n && line[i + 1].isLowSurrogate();
            layouter.character(QStringView(line).mid(i, pair ? 2 : 1));
            if (pair)
                ++i;
        }
        layouter.lineBreak();
    }
    return layouter.finish();
}

QFont printerFont(const QFont& editorFont)
{
    QFont f(editorFont);
    // Example: a 16 px font becomes 16 * 72 / 96 = 12 pt. A font that already has a point size is
    // left as it is.
    if (f.pointSizeF() <= 0 && f.pixelSize() > 0)
        f.setPointSizeF(f.pixelSize() * 72.0 / 96.0);
    return f;
}

TextDeviceMetrics textDeviceMetrics(const QFont& font, QPagedPaintDevice& device)
{
    auto fm = std::make_shared<QFontMetricsF>(font, &device);
    TextDeviceMetrics m;
    m.lineHeight = std::ceil(fm->height()) + 2;
    m.averageCharWidth = fm->averageCharWidth();
    m.pageWidth = device.width();
    m.pageHeight = device.height();
    m.advance = [fm](QStringView c) {
        // A surrogate pair cannot be passed as a single QChar, so it is measured as a string.
        return c.size() == 1 ? fm->horizontalAdvance(c.front()) : fm->horizontalAdvance(c.toString());
    };
    return m;
}

bool printPlainText(QPagedPaintDevice& device, const QStringList& lines, const QFont& editorFont,
                    const QColor& textColor)
{
    const QFont font = printerFont(editorFont);
    const PrintLayout layout = layoutPlainText(lines, textDeviceMetrics(font, device));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setFont(font);
    painter.setPen(textColor);
    const double ascent = QFontMetricsF(font, &device).ascent();
    int page = 0;
    for (const PrintedRun& run : layout.runs) {
        // Runs are in page order, so the pages are ejected only as they are reached. The loop
        // after this one adds the empty pages that finish kept at the end.
        for (; page < run.page; ++page)
            device.newPage();
        // A run's y is the top of its line, but drawText expects the baseline, so the ascent is
        // added.
        painter.drawText(QPointF(run.x, run.y + ascent), run.text);
    }
    for (; page < layout.pageCount - 1; ++page)
        device.newPage();
    return painter.end();
}

} // namespace ql
