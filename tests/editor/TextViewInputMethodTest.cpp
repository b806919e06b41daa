// An input method composing in the text view: the preedit is drawn inside its line at the
// caret, and the queries tell the method where the caret is and what text surrounds it.
#include "TextViewFixture.h"
#include "ui/editor/TextView.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QTest>
#include <QTextCharFormat>
#include <gtest/gtest.h>

using ql::TextView;

namespace {

// A preedit as an input method sends it: underlined, the caret at `cursor` (hidden when not
// `cursorShown`).
void sendPreedit(TextView& view, const QString& preedit, int cursor, bool cursorShown = true)
{
    QTextCharFormat f;
    f.setFontUnderline(true);
    f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    QList<QInputMethodEvent::Attribute> attrs{
        {QInputMethodEvent::TextFormat, 0, int(preedit.size()), f},
        {QInputMethodEvent::Cursor, cursor, cursorShown ? 1 : 0, QVariant()},
    };
    QInputMethodEvent e(preedit, attrs);
    QApplication::sendEvent(&view, &e);
}

void commit(TextView& view, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(&view, &e);
}

// The top `height` pixel rows of the first display row, where glyphs are drawn but not the
// preedit's underline.
QImage glyphBand(TextView& view)
{
    const QImage all = view.viewport()->grab().toImage();
    const QRect caret = view.cursorRect(0);
    return all.copy(0, caret.top(), all.width(), caret.height() * 2 / 3);
}

} // namespace

// The telex sequence "baa" as a Vietnamese input method composes it: "b", "ba", "bâ", then the
// commit. While composing, the line shows its text with the preedit in it, exactly as the
// same line would look with the preedit typed (the underline aside).
TEST(TextViewInputMethod, PreeditIsDrawnInsideItsLineAtTheCaret)
{
    const QStringList steps{QStringLiteral("b"), QStringLiteral("ba"), QStringLiteral("b\u00E2")};
    for (bool wrap : {false, true}) {
        View v(QStringLiteral("xy zt"), wrap);
        v.view.setCursorPosition(3);
        for (const QString& pre : steps) {
            SCOPED_TRACE(pre.toStdString());
            sendPreedit(v.view, pre, int(pre.size()));
            EXPECT_EQ(v.view.buffer().text(), QStringLiteral("xy zt"));
            View typed(QStringLiteral("xy ") + pre + QStringLiteral("zt"), wrap);
            EXPECT_EQ(glyphBand(v.view), glyphBand(typed.view)) << wrap;
            // The candidate window opens at the caret inside the preedit.
            const QRect r = v.view.inputMethodQuery(Qt::ImCursorRectangle).toRect();
            EXPECT_EQ(r.left(), typed.view.cursorRect(3 + pre.size()).left());
            EXPECT_EQ(r.top(), typed.view.cursorRect(0).top());
        }
        commit(v.view, steps.back());
        EXPECT_EQ(v.view.buffer().text(), QStringLiteral("xy b\u00E2zt"));
        EXPECT_EQ(v.view.cursorPosition(), 5);
        View typed(QStringLiteral("xy b\u00E2zt"), wrap);
        EXPECT_EQ(glyphBand(v.view), glyphBand(typed.view));
    }
}

// The caret goes where the method puts it inside the preedit, and the method may hide it.
TEST(TextViewInputMethod, CaretStandsWhereTheMethodPutsIt)
{
    View v(QStringLiteral("ab"));
    v.view.setCursorPosition(1);
    sendPreedit(v.view, QStringLiteral("xyz"), 1);
    View typed(QStringLiteral("axyzb"));
    EXPECT_EQ(v.view.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), typed.view.cursorRect(2).left());
    sendPreedit(v.view, QStringLiteral("xyz"), 3, false);
    EXPECT_EQ(v.view.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), typed.view.cursorRect(4).left());
    // Without a preedit the caret is the view's own.
    sendPreedit(v.view, QString(), 0);
    EXPECT_EQ(v.view.inputMethodQuery(Qt::ImCursorRectangle).toRect(), v.view.cursorRect());
}

struct QueryCase {
    const char* name;
    int lineLength;    // the caret's line: this many 'a', between two short lines
    qsizetype column;  // caret column in it
    qsizetype anchorColumn;
    int windowStart;   // expected start of the surrounding text within the line
    int windowLength;
};

class TextViewInputMethodQueries : public ::testing::TestWithParam<QueryCase> {};

// The surrounding text is the caret's line, or a window of a few thousand units of it; the
// positions count from its start; nothing else of the document goes to the method.
TEST_P(TextViewInputMethodQueries, AnswerFromABoundedWindowOfTheCaretsLine)
{
    const QueryCase& c = GetParam();
    QString line;
    for (int i = 0; i < c.lineLength; ++i)
        line += QChar(u'a' + i % 26);
    View v(QStringLiteral("first\r\n") + line + QStringLiteral("\r\nlast"));
    const qsizetype start = 7;
    v.view.setSelection(start + c.anchorColumn, start + c.column);
    const auto q = [&](Qt::InputMethodQuery what) { return v.view.inputMethodQuery(what); };
    EXPECT_EQ(q(Qt::ImSurroundingText).toString(), line.mid(c.windowStart, c.windowLength));
    EXPECT_EQ(q(Qt::ImCursorPosition).toInt(), c.column - c.windowStart);
    EXPECT_EQ(q(Qt::ImAnchorPosition).toInt(),
              std::clamp<qsizetype>(c.anchorColumn, c.windowStart, c.windowStart + c.windowLength) - c.windowStart);
    EXPECT_EQ(q(Qt::ImTextBeforeCursor).toString(), line.mid(c.windowStart, c.column - c.windowStart));
    EXPECT_EQ(q(Qt::ImTextAfterCursor).toString(),
              line.mid(c.column, c.windowStart + c.windowLength - c.column));
    EXPECT_EQ(q(Qt::ImAbsolutePosition).toLongLong(), start + c.column);
    EXPECT_TRUE(q(Qt::ImEnabled).toBool());
    EXPECT_EQ(q(Qt::ImFont).value<QFont>(), v.view.font());
    EXPECT_TRUE(q(Qt::ImHints).toInt() & Qt::ImhMultiLine);
    EXPECT_FALSE(q(Qt::ImMaximumTextLength).isValid());
    const qsizetype selLength = std::abs(c.column - c.anchorColumn);
    EXPECT_EQ(q(Qt::ImCurrentSelection).toString(),
              selLength <= 4096 ? line.mid(std::min(c.column, c.anchorColumn), selLength) : QString());
    EXPECT_EQ(q(Qt::ImCursorRectangle).toRect(), v.view.cursorRect());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TextViewInputMethodQueries,
    ::testing::Values(QueryCase{"ShortLine", 40, 10, 3, 0, 40},
                      QueryCase{"ShortLineSelectionForward", 40, 35, 12, 0, 40},
                      QueryCase{"HugeLineNearItsStart", 300000, 100, 100, 0, 4096},
                      QueryCase{"HugeLineInTheMiddle", 300000, 150000, 149990, 147952, 4096},
                      QueryCase{"HugeLineAnchorOutsideTheWindow", 300000, 150000, 10, 147952, 4096},
                      QueryCase{"HugeLineAtItsEnd", 300000, 300000, 300000, 297952, 2048}),
    [](const auto& info) { return std::string(info.param.name); });

// As in QPlainTextEdit: composing over a selection takes it away at the first preedit, an
// undo step of its own; the commit is another, which typing after it continues.
TEST(TextViewInputMethod, CompositionOverASelectionUndoesInSteps)
{
    View v(QStringLiteral("one two"));
    v.view.setCursorPosition(7);
    QTest::keyClicks(&v.view, QStringLiteral("x"));
    v.view.setSelection(0, 3);
    sendPreedit(v.view, QStringLiteral("b"), 1);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral(" twox"));
    EXPECT_FALSE(v.view.hasSelection());
    sendPreedit(v.view, QStringLiteral("b\u00E2"), 2);
    commit(v.view, QStringLiteral("b\u00E2"));
    QTest::keyClicks(&v.view, QStringLiteral("y"));
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("b\u00E2y twox"));
    v.view.undo();
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral(" twox"));
    v.view.undo();
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("one twox"));
    v.view.undo();
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("one two"));
}

// A read-only view takes no composition.
TEST(TextViewInputMethod, ReadOnlyViewIsNotAnInputTarget)
{
    View v(QStringLiteral("ab"));
    v.view.setReadOnly(true);
    EXPECT_FALSE(v.view.inputMethodQuery(Qt::ImEnabled).toBool());
    commit(v.view, QStringLiteral("x"));
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("ab"));
}
