#include "TextViewFixture.h"
#include "ui/editor/TextView.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using ql::TextView;

namespace {

// Short, empty and long wrapping lines mixed.
QString mixedDocument(int lines)
{
    QStringList l;
    for (int i = 0; i < lines; ++i)
        l << (i % 5 == 0 ? QString() : longWords((i * 37) % 61));
    return l.join(QStringLiteral("\r\n"));
}

// Paints the window and lets the work queued by painting run, as showing it on screen would.
void showOnScreen(TextView& view)
{
    view.grab();
    QCoreApplication::processEvents();
}

// The line whose first row is at the top of the window, or -1 when the top row is not the
// start of a line.
qsizetype lineStartingAtTop(TextView& view)
{
    const qsizetype start = view.rowRange(view.verticalScrollBar()->value()).rowStart;
    const qsizetype line = view.buffer().lineAt(start);
    return view.buffer().lineStart(line) == start ? line : -1;
}

struct WrapToggleCase {
    bool wrapFirst;
    bool caretOnScreen;
};

} // namespace

class TextViewWrapToggle : public ::testing::TestWithParam<WrapToggleCase> {};

// Word wrap switched off and on again: the caret's row stays at its height on screen, or, when
// the caret is off screen, the first line shown stays first.
TEST_P(TextViewWrapToggle, KeepsThePlace)
{
    const WrapToggleCase& c = GetParam();
    View v(mixedDocument(600), c.wrapFirst);
    waitSettled(v.view);
    // At the end of a long line: on its last row with word wrap, far right without.
    const qsizetype caret = v.view.buffer().lineStart(163) + v.view.buffer().lineLength(163);
    ASSERT_GT(v.view.buffer().lineLength(163), 200);
    v.view.setCursorPosition(caret);
    QScrollBar* bar = v.view.verticalScrollBar();
    const qsizetype caretRow = v.view.rowOfPosition(caret).row;
    if (c.caretOnScreen) {
        bar->setValue(int(caretRow - 7));
    } else {
        // A line well below the caret starts at the top.
        bar->setValue(int(v.view.firstRowOfLine(300)));
    }
    showOnScreen(v.view);
    const int caretY = v.view.cursorRect().y();
    ASSERT_EQ(v.view.viewport()->rect().contains(v.view.cursorRect().center()), c.caretOnScreen);
    for (bool wrap : {!c.wrapFirst, c.wrapFirst}) {
        SCOPED_TRACE(wrap ? "wrap on" : "wrap off");
        v.view.setWordWrap(wrap);
        for (int pass = 0; pass < 2; ++pass) {
            if (c.caretOnScreen) {
                EXPECT_EQ(v.view.cursorRect().y(), caretY);
                EXPECT_TRUE(v.view.viewport()->rect().contains(v.view.cursorRect().center()));
            } else
                EXPECT_EQ(lineStartingAtTop(v.view), 300);
            // And still once the rows are counted and the window painted.
            waitSettled(v.view);
            showOnScreen(v.view);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextViewWrapToggle,
                         ::testing::Values(WrapToggleCase{true, true}, WrapToggleCase{false, true},
                                           WrapToggleCase{true, false}, WrapToggleCase{false, false}),
                         [](const auto& info) {
                             return std::string(info.param.wrapFirst ? "WrapFirst" : "NoWrapFirst")
                                 + (info.param.caretOnScreen ? "CaretOnScreen" : "CaretOffScreen");
                         });

// A move of the caret made while the rows are still being counted (the window was just made
// narrower) is honoured once they are: Ctrl+End shows the last line with the caret on it.
TEST(TextViewScrolling, CtrlEndRightAfterNarrowingShowsTheEnd)
{
    View v(mixedDocument(20000), true);
    waitSettled(v.view);
    showOnScreen(v.view);
    v.view.resize(260, 300);
    ASSERT_FALSE(v.view.rowsCounted());
    QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
    showOnScreen(v.view);
    waitSettled(v.view);
    showOnScreen(v.view);
    QScrollBar* bar = v.view.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(v.view.rowOfPosition(v.view.cursorPosition()).row, v.view.rowCount() - 1);
    EXPECT_TRUE(v.view.viewport()->rect().contains(v.view.cursorRect().center()))
        << v.view.cursorRect().y() << " of " << v.view.viewport()->height();
}

// Scrolling away while the rows are counted is the user's choice: the caret does not pull the
// window back.
TEST(TextViewScrolling, TheUserScrollingAwayLetsTheCaretGo)
{
    View v(mixedDocument(20000), true);
    waitSettled(v.view);
    v.view.resize(260, 300);
    QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
    QScrollBar* bar = v.view.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    waitSettled(v.view);
    showOnScreen(v.view);
    EXPECT_EQ(bar->value(), 0);
}

class TextViewTabStops : public ::testing::TestWithParam<std::tuple<int, bool>> {};

// A tab ends eight average characters of the font further (at the next such stop), at every
// size of the font and with or without word wrap.
TEST_P(TextViewTabStops, AreEightCharactersApart)
{
    const auto [points, wrap] = GetParam();
    View v(QStringLiteral("\tx\r\nab\tx"), wrap);
    QFont f = testFont();
    f.setPointSize(points);
    v.view.setFont(f);
    const qreal stop = 8 * QFontMetricsF(f).averageCharWidth();
    EXPECT_NEAR(v.view.cursorRect(1).x() - v.view.cursorRect(0).x(), stop, 1.0);
    EXPECT_NEAR(v.view.cursorRect(7).x() - v.view.cursorRect(4).x(), stop, 1.0);
    EXPECT_NEAR(v.view.cursorRect(8).x() - v.view.cursorRect(7).x(), QFontMetricsF(f).horizontalAdvance(u'x'), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextViewTabStops,
                         ::testing::Combine(::testing::Values(4, 10, 36), ::testing::Bool()));
