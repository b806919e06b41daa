#include "platform/TextPrinter.h"

#include <QFile>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// Every character 10 pixels wide, lines 20 pixels high, a page of 100 x 200 pixels: 10
// characters to a line; a line break starts a new page when the next line's top would stand
// less than 40 pixels above the bottom, so 9 lines fit on a page (tops 0 to 160).
TextDeviceMetrics fixedMetrics()
{
    TextDeviceMetrics m;
    m.lineHeight = 20;
    m.averageCharWidth = 3;
    m.pageWidth = 100;
    m.pageHeight = 200;
    m.advance = [](QStringView c) { return c.size() == 2 ? 15.0 : 10.0; };
    return m;
}

QString describe(const PrintLayout& layout)
{
    QStringList parts{QStringLiteral("pages=%1").arg(layout.pageCount)};
    for (const PrintedRun& r : layout.runs)
        parts << QStringLiteral("%1@%2,%3:%4").arg(r.page).arg(r.x).arg(r.y).arg(r.text);
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(PrintLayout, Rules)
{
    struct Case {
        const char* name;
        QStringList lines;
        QString expected;
    };
    const QString twelve = QStringLiteral("abcdefghijkl");
    const Case cases[] = {
        {"no lines: one empty page", {}, "pages=1"},
        {"lines go down by the line height; empty lines take their height", {"a", "", "b"},
         "pages=1 0@0,0:a 0@0,40:b"},
        {"a wide line breaks before the first character that does not fit", {twelve},
         "pages=1 0@0,0:abcdefghij 0@0,20:kl"},
        {"exactly the page's width still fits", {"abcdefghij", "z"}, "pages=1 0@0,0:abcdefghij 0@0,20:z"},
        {"tabs stop every 8 average character widths", {"a\tb\t\tc"},
         "pages=1 0@0,0:a 0@24,0:b 0@72,0:c"},
        {"a tab right on a stop moves to the next one", {QStringLiteral("\t\tx")}, "pages=1 0@48,0:x"},
        {"a form feed starts a new page at the top-left corner", {"ab\fcd", "e"},
         "pages=2 0@0,0:ab 1@0,0:cd 1@0,20:e"},
        {"a surrogate pair is one character", {QString::fromUtf8("\xF0\x9F\x98\x80x")}, "pages=1 0@0,0:\xF0\x9F\x98\x80x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(layoutPlainText(c.lines, fixedMetrics())), QString::fromUtf8(c.expected.toUtf8()));
    }
}

TEST(PrintLayout, PageRuleAndNoEmptyLastPage)
{
    QStringList lines;
    for (int i = 1; i <= 19; ++i)
        lines << QString::number(i);
    const PrintLayout l = layoutPlainText(lines, fixedMetrics());
    ASSERT_EQ(l.runs.size(), 19u);
    EXPECT_EQ(l.pageCount, 3);
    for (size_t i = 0; i < l.runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.runs[i].page, int(i / 9));
        EXPECT_EQ(l.runs[i].y, double(i % 9) * 20);
    }
    // Eighteen lines fill two pages exactly; the break after the last starts no third page.
    lines.removeLast();
    EXPECT_EQ(layoutPlainText(lines, fixedMetrics()).pageCount, 2);
    EXPECT_EQ(layoutPlainText({QStringLiteral("x\f")}, fixedMetrics()).pageCount, 1);
}

TEST(PrintLayout, PixelSizedFontKeepsItsScreenSizeOnPaper)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(16);
    EXPECT_DOUBLE_EQ(printerFont(f).pointSizeF(), 12.0);
    f.setPointSizeF(10.5);
    EXPECT_DOUBLE_EQ(printerFont(f).pointSizeF(), 10.5);
}

// Prints to a PDF and reads the words back with their boxes (pdftotext -bbox, in points).
class PrintToPdf : public ::testing::Test {
protected:
    struct Word {
        int page;
        double xMin, yMin;
        QString text;
    };

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdfPath = dir.filePath(QStringLiteral("out.pdf"));
        font = QFont(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(12);
    }

    void print(const QStringList& lines)
    {
        QPdfWriter writer(pdfPath);
        writer.setPageSize(QPageSize(QPageSize::A5));
        writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        metrics = textDeviceMetrics(printerFont(font), writer);
        resolution = writer.resolution();
        ASSERT_TRUE(printPlainText(writer, lines, font, Qt::black));
    }

    std::vector<Word> words()
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        std::vector<Word> out;
        int page = -1;
        static const QRegularExpression tag(
            QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            if (m.captured(0).startsWith(QLatin1String("<page")))
                ++page;
            else
                out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3)});
        }
        pages = page + 1;
        return out;
    }

    double toPoints(double devicePixels) const { return devicePixels * 72.0 / resolution; }

    QTemporaryDir dir;
    QString pdfPath;
    QFont font;
    TextDeviceMetrics metrics;
    int resolution = 0;
    int pages = 0;
};

TEST_F(PrintToPdf, EmptyDocumentIsOneBlankPage)
{
    print({});
    EXPECT_TRUE(words().empty());
    EXPECT_EQ(pages, 1);
}

TEST_F(PrintToPdf, LinesFillPagesByThePageRule)
{
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("line%1").arg(i);
    print(lines);
    // The number of lines a page takes, straight from the rule: a break that leaves the next
    // line within two line heights of the bottom starts a new page.
    int perPage = 0;
    for (double y = 0;;) {
        ++perPage;
        y += metrics.lineHeight;
        if (y + 2 * metrics.lineHeight > metrics.pageHeight)
            break;
    }
    ASSERT_GT(perPage, 5);
    ASSERT_LT(perPage, 60);
    const auto w = words();
    ASSERT_EQ(w.size(), 60u);
    EXPECT_EQ(pages, (60 + perPage - 1) / perPage);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i].text, QStringLiteral("line%1").arg(i));
        EXPECT_EQ(w[i].page, i / perPage);
    }
    // Successive lines stand one line height (font height + 2 pixels) apart.
    EXPECT_NEAR(w[1].yMin - w[0].yMin, toPoints(metrics.lineHeight), 0.05);
    EXPECT_NEAR(w[perPage].yMin, w[0].yMin, 0.05); // the next page starts at the top again
}

TEST_F(PrintToPdf, WideLinesBreakAndTabsAndFormFeeds)
{
    QString wide;
    for (int i = 0; i < 200; ++i)
        wide += QChar(u'a' + i % 26);
    print({wide, QStringLiteral("x\ty\tz"), QStringLiteral("before\fafter")});
    const auto w = words();
    // The wide line comes back whole, cut into printed lines no wider than the page.
    const double perChar = metrics.advance(u"a");
    const int fit = int(metrics.pageWidth / perChar);
    QString joined;
    size_t i = 0;
    for (; i < w.size() && !w[i].text.startsWith(QLatin1Char('x')); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w[i].text.size(), std::min<qsizetype>(fit, 200 - joined.size()));
        joined += w[i].text;
    }
    EXPECT_EQ(joined, wide);
    ASSERT_EQ(w.size() - i, 5u); // x y z before after
    const double stop = toPoints(8 * metrics.averageCharWidth);
    EXPECT_NEAR(w[i + 1].xMin - w[i].xMin, stop, 0.1);
    EXPECT_NEAR(w[i + 2].xMin - w[i].xMin, 2 * stop, 0.1);
    EXPECT_EQ(w[i + 3].text, QStringLiteral("before"));
    EXPECT_EQ(w[i + 4].text, QStringLiteral("after"));
    EXPECT_EQ(w[i + 4].page, w[i + 3].page + 1);
    EXPECT_NEAR(w[i + 4].yMin, w[0].yMin, 0.05);
    EXPECT_NEAR(w[i + 4].xMin, w[0].xMin, 0.05);
}
