// Lines longer than one piece: laid out a piece at a time, they must look as the whole line laid
// out as one paragraph does, wherever the buffer's chunks meet.
#include "TextViewFixture.h"
#include "ui/editor/LineLayouts.h"
#include "ui/editor/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ql;

namespace {

// Words of irregular lengths, so that no row lines up with a chunk by chance.
QString irregularWords(int units)
{
    QString s;
    for (int i = 0; s.size() < units; ++i)
        s += QStringLiteral("w%1%2 ").arg(i).arg(QString((i * 7) % 11, QLatin1Char('x')));
    s.truncate(units);
    return s;
}

// Latin and Arabic words and numbers in turn. A piece ends between two words of the line's
// direction, so each has some (two Latin words, two Arabic words).
QString mixedWords(int units)
{
    const QStringList words{QStringLiteral("hello"), QString::fromUtf8("\u0645\u0631\u062D\u0628\u0627"),
                            QStringLiteral("world"), QString::fromUtf8("\u0628\u0627\u0644\u0639\u0627\u0644\u0645"),
                            QStringLiteral("2024"), QString::fromUtf8("\u0643\u062A\u0627\u0628 \u062C\u062F\u064A\u062F"),
                            QStringLiteral("(text) and more")};
    QString s;
    for (int i = 0; s.size() < units; ++i)
        s += words.at(i % words.size()) + QLatin1Char(' ');
    s.truncate(units);
    return s;
}

struct WholeLine {
    QTextLayout layout;
    WholeLine(const QString& text, const LayoutStyle& style) : layout(text, style.font)
    {
        layout.setTextOption(style.option());
        layout.beginLayout();
        for (;;) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(std::max<qreal>(style.width, 1));
        }
        layout.endLayout();
    }
    std::vector<int> rowStarts() const
    {
        std::vector<int> out;
        for (int i = 0; i < layout.lineCount(); ++i)
            out.push_back(layout.lineAt(i).textStart());
        return out;
    }
};

LayoutStyle styleAt(qreal width, bool wrap)
{
    LayoutStyle s;
    s.font = testFont();
    s.wrap = wrap;
    s.width = width;
    s.advances = std::make_shared<const AdvanceBounds>(makeAdvanceBounds(s.font, s.option()));
    return s;
}

struct WrapCase {
    const char* name;
    int units;
    qreal width;
    bool mixed;
};

} // namespace

class LongLineRows : public ::testing::TestWithParam<WrapCase> {};

// With word wrap, the counted pieces start where rows of the whole line start, and each piece
// laid out on its own has exactly the whole line's rows: no word is cut at a chunk seam and no
// row ends early before one.
TEST_P(LongLineRows, PiecesBreakRowsWhereTheWholeLineDoes)
{
    const WrapCase& c = GetParam();
    const QString line = c.mixed ? mixedWords(c.units) : irregularWords(c.units);
    const TextSnapshot text(line);
    const LayoutStyle style = styleAt(c.width, true);
    const WholeLine whole(line, style);
    const std::vector<int> expected = whole.rowStarts();

    const LineRows counted = countLineRows(text, 0, style);
    ASSERT_EQ(qsizetype(counted.starts.size()), pieceCount(line.size()));
    ASSERT_EQ(counted.rows.size(), counted.starts.size());
    EXPECT_EQ(counted.total(), qint64(expected.size()));
    std::vector<int> got;
    LayoutStyle pieceStyle = style;
    pieceStyle.direction = lineDirection(text, 0, line.size());
    for (std::size_t k = 0; k < counted.starts.size(); ++k) {
        const qsizetype a = counted.starts[k];
        const qsizetype b = k + 1 < counted.starts.size() ? counted.starts[k + 1] : line.size();
        const auto piece = layOutText(line.mid(a, b - a), pieceStyle);
        EXPECT_EQ(piece->lineCount(), counted.rows[k]) << k;
        for (int i = 0; i < piece->lineCount(); ++i)
            got.push_back(int(a) + piece->lineAt(i).textStart());
    }
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, LongLineRows,
                         ::testing::Values(WrapCase{"Words420", 30000, 412, false},
                                           WrapCase{"Words137", 20000, 137.5, false},
                                           WrapCase{"Words1500", 20000, 1500, false},
                                           WrapCase{"Mixed412", 20000, 412, true},
                                           WrapCase{"Mixed90", 12000, 90, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without word wrap, each piece of a line mixing Arabic and Latin shows its characters where
// the whole line does, relative to one another: letters keep joining, runs keep their order.
TEST(LongLineLayout, PiecesShowTheWholeLinesVisualOrder)
{
    for (const QString& line : {mixedWords(13000), QString::fromUtf8("\u0627\u0644\u0646\u0635 ") + mixedWords(13000)}) {
        const TextSnapshot text(line);
        const LayoutStyle style = styleAt(400, false);
        const WholeLine whole(line, style);
        const QTextLine wl = whole.layout.lineAt(0);
        LayoutStyle pieceStyle = style;
        pieceStyle.direction = lineDirection(text, 0, line.size());
        EXPECT_EQ(pieceStyle.direction, line.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        const qsizetype n = pieceCount(line.size());
        ASSERT_GT(n, 3);
        for (qsizetype k = 0; k < n; ++k) {
            const qsizetype a = pieceStart(text, 0, line.size(), k);
            const qsizetype b = pieceStart(text, 0, line.size(), k + 1);
            ASSERT_LT(a, b);
            const auto piece = layOutText(line.mid(a, b - a), pieceStyle);
            const QTextLine pl = piece->lineAt(0);
            // Where the characters near both ends of the piece are drawn, from the first one,
            // in the piece and in the whole line (the middle of each character, which, unlike
            // a caret place between runs, is one point).
            const auto middle = [](const QTextLine& l, qsizetype i) {
                return (l.cursorToX(int(i), QTextLine::Leading) + l.cursorToX(int(i), QTextLine::Trailing)) / 2;
            };
            const qreal p0 = middle(pl, 0);
            const qreal w0 = middle(wl, a);
            for (qsizetype i = 0; i < b - a; i = i == 300 ? std::max(i + 1, b - a - 300) : i + 1) {
                ASSERT_NEAR(middle(pl, i) - p0, middle(wl, a + i) - w0, 0.01)
                    << "piece " << k << " unit " << i << " of " << (b - a) << " rtl " << line.isRightToLeft()
                    << " around " << line.mid(a - 20, 40).toStdString();
            }
        }
    }
}

// The view paints and counts the same rows: once the workers have counted a long wrapped line,
// painting any part of it changes no row count, and every row starts where QPlainTextEdit's
// single layout of the same line starts one.
TEST(LongLineLayout, ViewRowsOfALongLineAreTheWholeLinesRows)
{
    const QString line = irregularWords(40000);
    View v(QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast"), true);
    waitSettled(v.view);
    const qsizetype rows = v.view.rowCount();

    QPlainTextEdit e;
    e.setFont(testFont());
    e.resize(v.view.size());
    e.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    e.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setPlainText(QStringLiteral("first\n") + line + QStringLiteral("\nlast"));
    e.show();
    const QTextBlock b = e.document()->findBlockByNumber(1);
    e.document()->documentLayout()->blockBoundingRect(b);
    const QTextLayout* wl = b.layout();
    ASSERT_GT(wl->lineCount(), 100);
    EXPECT_EQ(rows, wl->lineCount() + 2);

    for (int step = 0; step < 8; ++step) {
        v.view.verticalScrollBar()->setValue(int(rows * step / 8));
        v.view.grab();
    }
    EXPECT_EQ(v.view.rowCount(), rows);
    for (int i = 0; i < wl->lineCount(); ++i) {
        const auto r = v.view.rowRange(1 + i);
        ASSERT_EQ(r.rowStart, 7 + wl->lineAt(i).textStart()) << "row " << i;
        ASSERT_EQ(r.rowLength, wl->lineAt(i).textLength()) << "row " << i;
    }
}

// Without word wrap the pieces of a long line in a proportional font sit side by side as the
// whole line's characters do: across each seam the caret places keep the whole line's
// distances (nothing overlaps, no gap opens).
TEST(LongLineLayout, ViewPiecesWithoutWrapMeetAsTheWholeLine)
{
    const QString line = mixedWords(20000);
    View v(line, false);
    QFont proportional(QStringLiteral("DejaVu Sans"));
    proportional.setPixelSize(12);
    v.view.setFont(proportional);
    LayoutStyle style = styleAt(400, false);
    style.font = proportional;
    const WholeLine whole(line, style);
    const QTextLine wl = whole.layout.lineAt(0);
    const TextSnapshot text(line);
    for (qsizetype k = 1; k < pieceCount(line.size()); ++k) {
        const qsizetype seam = pieceStart(text, 0, line.size(), k);
        v.view.setCursorPosition(seam);
        v.view.grab();
        const int x0 = v.view.cursorRect(seam).left();
        ASSERT_TRUE(v.view.viewport()->rect().contains(v.view.cursorRect(seam).center()));
        for (qsizetype p = seam - 40; p <= seam + 40; ++p) {
            const qreal expected = wl.cursorToX(int(p)) - wl.cursorToX(int(seam));
            EXPECT_NEAR(v.view.cursorRect(p).left() - x0, expected, 1.0) << "seam " << k << " at " << p - seam;
        }
    }
}
