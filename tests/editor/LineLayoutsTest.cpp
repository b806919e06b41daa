#include "ui/editor/LineLayouts.h"

#include <QTextLayout>
#include <gtest/gtest.h>

#include <vector>

using namespace ql;

namespace {

// Rows of one line as QTextLayout breaks it at `width`, laid out here without the view's code.
int rowsByLayout(const QString& text, const QFont& font, qreal width)
{
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    o.setTextDirection(Qt::LayoutDirectionAuto);
    QTextLayout layout(text, font);
    layout.setTextOption(o);
    layout.beginLayout();
    int rows = 0;
    for (;;) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(width);
        ++rows;
    }
    layout.endLayout();
    return std::max(rows, 1);
}

LayoutStyle wrapStyle(const QFont& font, qreal width)
{
    LayoutStyle s;
    s.font = font;
    s.wrap = true;
    s.width = width;
    s.advances = std::make_shared<const AdvanceBounds>(makeAdvanceBounds(font, s.option()));
    return s;
}

QFont fontNamed(const char* family)
{
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(13);
    return f;
}

// Lines that need no shaping across characters: the bounds must spare their layout.
const std::vector<QString>& ordinaryLines()
{
    static const std::vector<QString> lines = {
        QStringLiteral("the quick brown fox jumps over the lazy dog"),
        QStringLiteral("\t \t"),
        QStringLiteral("  göz şehir üzüm \t"),
        QStringLiteral("a\tb\t\tc\td ılık İzmir ĞÜŞİÖÇ"),
        QStringLiteral("\t\t\t\t\t\t\t\tx"),
        QStringLiteral("Éclair naïve café"),
        QString::fromUtf8("e\u0301 a\u0308\u0304 o\u0323\u0302 combining"),
        QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),
        QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD abc \u05E2\u05D5\u05DC\u05DD 123"),
        QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD\t\u05E2\u05D5\t\tabc \t"),
        QString::fromUtf8("\u05E9\u05C1\u05B8\u05DC\u05D5\u05B9\u05DD \u05D1\u05BC\u05B0"),
        QString::fromUtf8("\u4E2D\u6587\u5B57\u7B26 \u65E5\u672C\u8A9E \u3072\u3089\u304C\u306A \uD55C\uAD6D\uC5B4"),
        QString::fromUtf8("\u0391\u03B8\u03AE\u03BD\u03B1 \u041C\u043E\u0441\u043A\u0432\u0430 \u0535\u0580\u0587\u0561\u0576"),
        QStringLiteral("soft\u00ADhyphen and nbsp\u00A0here"),
        QString(200, u'm'),
    };
    return lines;
}

// Lines the bounds must leave to the layout.
const std::vector<QString>& unboundedLines()
{
    static const std::vector<QString> lines = {
        QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645"),   // Arabic joins letters
        QStringLiteral("one\u2028two"),                                          // a row break
        QStringLiteral("c1\u0085control"),
        QString::fromUtf8("emoji \U0001F600 pair"),
        QStringLiteral("bell\u0007"),
        QString::fromUtf8("\u0915\u094D\u0937 Devanagari"),
    };
    return lines;
}

} // namespace

class AdvanceBoundsAgainstLayout : public ::testing::TestWithParam<const char*> {};

// Whatever the width, the count from the bounds (or the layout they fall back to) is the
// layout's own count, for every line of both tables, with tabs, marks, right-to-left runs and
// characters from fallback fonts.
TEST_P(AdvanceBoundsAgainstLayout, CountsAreTheLayoutsAtEveryWidth)
{
    const QFont font = fontNamed(GetParam());
    std::vector<QString> lines = ordinaryLines();
    lines.insert(lines.end(), unboundedLines().begin(), unboundedLines().end());
    int spared = 0;
    LayoutStyle style = wrapStyle(font, 0);
    for (const QString& line : lines) {
        const TextSnapshot text(line);
        for (qreal width = 8; width < 1600; width += 3.5) {
            style.width = width;
            const int expected = rowsByLayout(line, font, width);
            const std::vector<qint32> got = countLineRows(text, 0, style).rows;
            ASSERT_EQ(got.size(), 1u);
            ASSERT_EQ(got[0], expected) << line.toStdString() << " at width " << width;
            if (provablyOneRow(text, 0, line.size(), style)) {
                ASSERT_EQ(expected, 1) << line.toStdString() << " at width " << width;
                ++spared;
            }
        }
    }
    EXPECT_GT(spared, 0);
}

// The ordinary lines are counted without a layout once the width is ample, tabs included;
// the others never are.
TEST_P(AdvanceBoundsAgainstLayout, OrdinaryLinesNeedNoLayoutWhenTheyFit)
{
    const QFont font = fontNamed(GetParam());
    const LayoutStyle style = wrapStyle(font, 4000);
    for (const QString& line : ordinaryLines())
        EXPECT_TRUE(provablyOneRow(TextSnapshot(line), 0, line.size(), style)) << line.toStdString();
    for (const QString& line : unboundedLines())
        EXPECT_FALSE(provablyOneRow(TextSnapshot(line), 0, line.size(), style)) << line.toStdString();
    // A line in the middle of a document: only its own units count.
    const QString doc = QStringLiteral("\u0645\u0631\r\n\ta\tb\r\n\u2028");
    const TextSnapshot text(doc);
    EXPECT_TRUE(provablyOneRow(text, text.lineStart(1), text.lineLength(1), style));
    EXPECT_FALSE(provablyOneRow(text, text.lineStart(0), text.lineLength(0), style));
}

INSTANTIATE_TEST_SUITE_P(Fonts, AdvanceBoundsAgainstLayout,
                         ::testing::Values("DejaVu Sans Mono", "DejaVu Sans", "DejaVu Serif"),
                         [](const auto& info) {
                             QString n = QString::fromLatin1(info.param);
                             return n.remove(u' ').toStdString();
                         });
