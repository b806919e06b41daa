/*
 * Tests EditorAdapter over a real QPlainTextEdit: text set and read back keeps every UTF-16 unit,
 * setLinesText turns each CR, LF or CRLF into CRLF as one undoable step, and rows follow lines or
 * wrapped display rows. Further tests cover the caret's row and column, selection offsets that
 * count a CRLF as two units, change signals and undo history. Editor pairs a widget and an adapter
 * with a fixed font and size so that wrapping can be repeated, and changes counts the changed
 * signals fired while a callable runs. The last tests edit through the widget itself, including
 * random edits from a fixed seed, and check that the adapter's whole text keeps up.
 */
#include "support/Units.h"
#include "support/QtPrinters.h"
#include "core/Random.h"
#include "ui/EditorAdapter.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using ql::EditorAdapter;

namespace {

// edit is declared before memo, so the adapter is built on a widget that already exists and is
// destroyed before it; the 12-pixel monospace font and the 300x200 size set where long lines wrap.
struct Editor {
    QPlainTextEdit edit;
    EditorAdapter memo{&edit};
    Editor()
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        edit.setFont(f);
        edit.resize(300, 200);
    }
};

int changes(EditorAdapter& memo, const std::function<void()>& fn)
{
    int n = 0;
    // The lambda captures the local n by reference, so it is disconnected before the function
    // returns.
    auto c = QObject::connect(&memo, &EditorAdapter::changed, [&] { ++n; });
    fn();
    QObject::disconnect(c);
    return n;
}

} // namespace

TEST(EditorAdapter, PlainReplacementGivesBackEveryUnit)
{
    // Lone CR, LF before CR, NUL, unpaired surrogates, noncharacters and U+2028/U+2029 must all
    // come back unchanged through setText, with length counted in UTF-16 units.
    const QString cases[] = {
        QString(),
        QStringLiteral("abc"),
        units({'a', 0x00A0, 'b'}),
        units({'a', 0x2028, 'b'}),
        units({'a', '\r', 'b'}),
        units({'a', '\n', 'b'}),
        units({'a', '\n', '\r', 'b'}),
        units({'a', '\r', '\r', '\n', 'b'}),
        units({'a', 0, 'b', 0}),
        units({'a', 0xD800, 'b', 0xDC00}),
        units({0x2029, 'x', 0xFDD0, 'y', 0xFDD1}),
        units({'\r', '\n', '\r', '\n'}),
        units({'\n'}),
        units({'\r'}),
        units({'x', '\r', '\n', 'y', '\n', 'z', '\r'}),
    };
    for (const QString& t : cases) {
        // Many cases cannot be printed, so each failure is labelled with the case's UTF-8 bytes in
        // hex.
        SCOPED_TRACE(t.toUtf8().toHex().toStdString());
        Editor e;
        e.memo.setText(t);
        EXPECT_EQ(e.memo.text(), t);
        EXPECT_EQ(e.memo.length(), t.size());
    }
}

TEST(EditorAdapter, EveryUtf16UnitSurvivesAWholeTextAssignment)
{
    QString all;
    // The string holds each of the 65536 UTF-16 units once, in order, including NUL and both
    // halves of surrogate pairs.
    for (int u = 0; u < 0x10000; ++u)
        all.append(QChar(char16_t(u)));
    Editor e;
    e.memo.setText(all);
    const QString back = e.memo.text();
    ASSERT_EQ(back.size(), all.size());
    EXPECT_TRUE(back == all);
    EXPECT_EQ(e.memo.length(), all.size());
}

TEST(EditorAdapter, NormalisingReplacementMakesEveryBreakCrLf)
{
    Editor e;
    // Traced: CR after a, LF after b, CRLF after c, then LF and CR each become one CRLF, giving
    // five breaks; a CRLF counts as a single break.
    e.memo.setLinesText(units({'a', '\r', 'b', '\n', 'c', '\r', '\n', '\n', '\r'}));
    EXPECT_EQ(e.memo.text(), QStringLiteral("a\r\nb\r\nc\r\n\r\n\r\n"));
    // Only CR and LF are line breaks: other separators are text and stay as they are.
    e.memo.setLinesText(units({'a', 0x2029, 'b', 0x2028, 0x00A0}));
    EXPECT_EQ(e.memo.text(), units({'a', 0x2029, 'b', 0x2028, 0x00A0}));
}

TEST(EditorAdapter, ReplacingWithTheSameTextChangesNothing)
{
    Editor e;
    e.memo.setLinesText(QStringLiteral("one\r\ntwo\r\n"));
    e.memo.setSelection(1, 5);
    // Five units from offset 1, "ne\r\nt", are replaced by X.
    e.memo.replaceSelection(QStringLiteral("X"));
    ASSERT_EQ(e.memo.text(), QStringLiteral("oXwo\r\n"));
    e.memo.setSelection(1, 1);
    // "oXwo\n" normalises to the text already held, so no change signal fires, the selection stays
    // 1+1 and the undo history keeps the earlier replacement.
    const int n = changes(e.memo, [&] { e.memo.setLinesText(QStringLiteral("oXwo\n")); });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(e.memo.selStart(), 1);
    EXPECT_EQ(e.memo.selLength(), 1);
    ASSERT_TRUE(e.memo.canUndo());
    e.memo.undo();
    EXPECT_EQ(e.memo.text(), QStringLiteral("one\r\ntwo\r\n"));
}

TEST(EditorAdapter, AReplacementIsOneUndoableStepAndMovesTheCaretToTheStart)
{
    Editor e;
    const QString before = units({'a', '\n', 'b', '\r', 'c', 0x2029, 'd'});
    e.memo.setText(before);
    e.memo.setSelection(3, 0);
    // The old text mixes LF, CR and U+2029; one change signal fires, the caret goes to 0+0, and a
    // single undo brings back the exact mix.
    int n = changes(e.memo, [&] { e.memo.setLinesText(QStringLiteral("x\ry\r\nz")); });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.memo.text(), QStringLiteral("x\r\ny\r\nz"));
    EXPECT_EQ(e.memo.selStart(), 0);
    EXPECT_EQ(e.memo.selLength(), 0);
    e.memo.undo();
    EXPECT_EQ(e.memo.text(), before);
}

TEST(EditorAdapter, RowsWithoutWordWrapAreTheLines)
{
    struct Case {
        QString text;
        QStringList rows;
    };
    // Without wrap, rows are lines split at CRLF, LF or CR, and a final break adds no empty row:
    // "abc\r\n\r\n" gives "abc" and "", and empty text gives none.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("abc"), {QStringLiteral("abc")}},
        {QStringLiteral("abc\r\n"), {QStringLiteral("abc")}},
        {QStringLiteral("abc\r\n\r\n"), {QStringLiteral("abc"), QString()}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\nb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Editor e;
        e.memo.setText(c.text);
        EXPECT_EQ(e.memo.rowCount(), c.rows.size());
        EXPECT_EQ(e.memo.rows(), c.rows);
        for (qsizetype i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(e.memo.row(i), c.rows[i]);
    }
}

TEST(EditorAdapter, RowsWithWordWrapAreDisplayRows)
{
    Editor e;
    // The widget is shown so the layout has a real viewport width to wrap against.
    e.edit.show();
    e.memo.setWordWrap(true);
    QString line;
    for (int i = 0; i < 40; ++i)
        line += QStringLiteral("word%1 ").arg(i);
    e.memo.setLinesText(line + QStringLiteral("\r\nshort\r\n"));
    const QStringList rows = e.memo.rows();
    ASSERT_GT(rows.size(), 3);
    EXPECT_EQ(e.memo.rowCount(), rows.size());
    EXPECT_EQ(rows.back(), QStringLiteral("short"));
    // The display rows of the long line put together give the line back, and each is
    // narrower than the editor.
    QStringList wrapped = rows;
    wrapped.removeLast();
    // The joined rows rebuild the line, so trailing spaces stay on their rows; the width check
    // trims them first.
    EXPECT_EQ(wrapped.join(QString()), line);
    const QFontMetricsF fm(e.edit.font());
    for (const QString& r : wrapped)
        EXPECT_LE(fm.horizontalAdvance(r.trimmed()), e.edit.viewport()->width());
    // The caret on the last row of the long line.
    const qsizetype lastWrapped = wrapped.size() - 1;
    // Offset line.size() - 1 is the trailing space of the long line, so the caret sits on its last
    // display row, one column before that row's end.
    e.memo.setSelection(line.size() - 1, 0);
    const EditorAdapter::Caret c = e.memo.caret();
    EXPECT_EQ(c.row, lastWrapped);
    EXPECT_EQ(c.rowLength, wrapped.back().size());
    EXPECT_EQ(c.column, wrapped.back().size() - 1);
    EXPECT_EQ(c.rowCount, rows.size());
    EXPECT_EQ(e.memo.row(lastWrapped), wrapped.back());

    // Breaks of one unit before and between wrapped lines: the same rows, one by one.
    e.memo.setText(QStringLiteral("x\ny\r") + line + QChar(0x2029) + line + QStringLiteral("\nshort"));
    QStringList expected = {QStringLiteral("x"), QStringLiteral("y")};
    expected += wrapped;
    expected += wrapped;
    expected += QStringLiteral("short");
    EXPECT_EQ(e.memo.rows(), expected);
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(e.memo.row(i), expected[i]);
}

TEST(EditorAdapter, AddLine)
{
    struct Case {
        QString before, after;
    };
    // A text without a final break gets a CRLF and then the new line with no break of its own; a
    // text that ends in a break, or an empty one, gets the line followed by CRLF. The caret ends
    // at the end of the text.
    const Case cases[] = {
        {QStringLiteral("a"), QStringLiteral("a\r\nx")},
        {QStringLiteral("a\r\n"), QStringLiteral("a\r\nx\r\n")},
        {QString(), QStringLiteral("x\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        Editor e;
        e.memo.setText(c.before);
        EXPECT_EQ(changes(e.memo, [&] { e.memo.addLine(QStringLiteral("x")); }), 1);
        EXPECT_EQ(e.memo.text(), c.after);
        EXPECT_EQ(e.memo.selStart(), c.after.size());
    }
}

TEST(EditorAdapter, SelectionCountsEveryBreakAsHeld)
{
    Editor e;
    e.memo.setText(units({'a', 'b', 'c', '\r', '\n', 'd', 'e', '\n', 'f'}));
    // Offset 5 is just after "abc\r\n", because the CRLF counts as two units, and four units cover
    // "de\nf".
    e.memo.setSelection(5, 4);
    EXPECT_EQ(e.memo.selStart(), 5);
    EXPECT_EQ(e.memo.selLength(), 4);
    EXPECT_EQ(e.memo.selText(), units({'d', 'e', '\n', 'f'}));
    // The replacement is inserted as given, lone CR included, and the caret lands after it at 5 +
    // 3 = 8.
    e.memo.replaceSelection(units({'Q', '\r', 'R'}));
    EXPECT_EQ(e.memo.text(), units({'a', 'b', 'c', '\r', '\n', 'Q', '\r', 'R'}));
    EXPECT_EQ(e.memo.selStart(), 8);
    e.memo.undo();
    EXPECT_EQ(e.memo.text(), units({'a', 'b', 'c', '\r', '\n', 'd', 'e', '\n', 'f'}));
}

TEST(EditorAdapter, CaretRowAndColumn)
{
    struct Case {
        QString text;
        qsizetype pos, length;
        EditorAdapter::Caret expected;
    };
    // The braces follow Caret's member order; the selection 1+2 on "abc" checks that the caret is
    // taken at the selection's end, and "a\tb" checks that a tab counts as one unit.
    const Case cases[] = {
        {QString(), 0, 0, {0, 0, 0, 0}},
        {QStringLiteral("abc\r\ndef"), 7, 0, {1, 2, 3, 2}},
        {QStringLiteral("abc\r\n"), 5, 0, {1, 0, 0, 1}},
        {QStringLiteral("abc"), 1, 2, {0, 3, 3, 1}},
        {QStringLiteral("a\tb"), 2, 0, {0, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Editor e;
        e.memo.setText(c.text);
        e.memo.setSelection(c.pos, c.length);
        const EditorAdapter::Caret got = e.memo.caret();
        EXPECT_EQ(got.row, c.expected.row);
        EXPECT_EQ(got.column, c.expected.column);
        EXPECT_EQ(got.rowLength, c.expected.rowLength);
        EXPECT_EQ(got.rowCount, c.expected.rowCount);
    }
}

TEST(EditorAdapter, ClearWithoutNotification)
{
    Editor e;
    e.memo.setText(QStringLiteral("abc"));
    // Notify::No clears the text without a change signal, while the default clear fires exactly
    // one.
    EXPECT_EQ(changes(e.memo, [&] { e.memo.clear(EditorAdapter::Notify::No); }), 0);
    EXPECT_TRUE(e.memo.isEmpty());
    e.memo.setText(QStringLiteral("abc"));
    EXPECT_EQ(changes(e.memo, [&] { e.memo.clear(); }), 1);
    EXPECT_EQ(e.memo.text(), QString());
}

TEST(EditorAdapter, LoadForgetsTheUndoHistory)
{
    Editor e;
    e.memo.setLinesText(QStringLiteral("abc"));
    ASSERT_TRUE(e.memo.canUndo());
    // After loadText nothing can be undone, and the lone LF is read back as it was given.
    e.memo.loadText(units({'x', '\n', 'y'}));
    EXPECT_FALSE(e.memo.canUndo());
    EXPECT_EQ(e.memo.text(), units({'x', '\n', 'y'}));
}

TEST(EditorAdapter, TheWholeTextFollowsEveryKindOfChangeAfterALoad)
{
    Editor e;
    e.memo.loadText(QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(e.memo.text(), u"one\r\ntwo\r\n");
    // Typed through the widget, not the adapter.
    QTextCursor c = e.edit.textCursor();
    c.setPosition(3);
    c.insertText(QStringLiteral("!"));
    EXPECT_EQ(e.memo.text(), u"one!\r\ntwo\r\n");
    e.edit.undo();
    EXPECT_EQ(e.memo.text(), u"one\r\ntwo\r\n");
    e.memo.setLinesText(QStringLiteral("a\nb"));
    EXPECT_EQ(e.memo.text(), u"a\r\nb");
    e.memo.addLine(QStringLiteral("c"));
    EXPECT_EQ(e.memo.text(), u"a\r\nb\r\nc");
    e.edit.undo();
    EXPECT_EQ(e.memo.text(), u"a\r\nb");
    e.memo.clear();
    EXPECT_EQ(e.memo.text(), u"");
}

TEST(EditorAdapter, AReadAfterAReplacementGivesWhatTheDocumentHolds)
{
    Editor e;
    // The text mixes CR, LF, U+2029 and a trailing NUL; it must read back exactly after setText,
    // after a widget insert, and after undoing a setLinesText.
    const QString odd = QStringLiteral("a\rb\nc") + QChar(0x2029) + QStringLiteral("d") + QChar(0);
    e.memo.setText(odd);
    EXPECT_EQ(e.memo.text(), odd);
    QTextCursor c = e.edit.textCursor();
    c.setPosition(0);
    c.insertText(QStringLiteral("x"));
    EXPECT_EQ(e.memo.text(), QStringLiteral("x") + odd);
    e.memo.setLinesText(QStringLiteral("p\rq"));
    EXPECT_EQ(e.memo.text(), u"p\r\nq");
    e.edit.undo();
    EXPECT_EQ(e.memo.text(), QStringLiteral("x") + odd);
}

// After an edit the adapter patches the text it last held instead of reading the whole
// document again; any mix of edits made through the widget must still read back exactly.
TEST(EditorAdapter, TheWholeTextFollowsRandomEditsBetweenReads)
{
    Editor e;
    QString start;
    for (int i = 0; i < 40; ++i)
        start += QStringLiteral("line %1 of the text\r\n").arg(i);
    e.memo.loadText(start);
    // The fixed seed gives the same edit sequence on every run, so a failing round can be
    // repeated.
    ql::RandomGenerator random(2026);
    const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\r\n"), QStringLiteral("ab\ncd"),
                              QStringLiteral("Ğü\r\nşi\r\n"), QString()};
    QTextDocument* doc = e.edit.document();
    for (int round = 0; round < 300; ++round) {
        const int edits = 1 + int(random.Random(3));
        for (int k = 0; k < edits; ++k) {
            // characterCount() includes the document's final paragraph separator, so end is the
            // last valid cursor position and each draw picks a position from 0 to end.
            const int end = doc->characterCount() - 1;
            QTextCursor c(doc);
            c.setPosition(int(random.Random(quint32(end + 1))));
            switch (random.Random(5)) {
            case 0: // insert, maybe over a selection
                c.setPosition(int(random.Random(quint32(end + 1))), QTextCursor::KeepAnchor);
                c.insertText(pieces[random.Random(5)]);
                break;
            case 1: // delete a range
                c.setPosition(int(random.Random(quint32(end + 1))), QTextCursor::KeepAnchor);
                c.removeSelectedText();
                break;
            case 2:
                e.edit.undo();
                break;
            case 3:
                e.edit.redo();
                break;
            default:
                e.memo.addLine(QStringLiteral("added"));
                break;
            }
        }
        // Each round compares with the document's plain text, every LF written as CRLF, after one
        // or more mixed edits of inserts, deletions, undo, redo and addLine.
        const QString expected = doc->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        ASSERT_EQ(e.memo.text(), expected) << "round " << round;
        ASSERT_EQ(e.memo.length(), expected.size());
    }
}
