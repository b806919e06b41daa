/*
 * Tests the EditorAdapter that wraps a TextView. Whole-text assignment must keep every UTF-16
 * unit, while the lines setter turns lone CR, lone LF and CR LF breaks into CR LF. Replacements
 * must be single undo steps that raise the changed signal once, or not at all when nothing
 * changes. Rows, the caret and the row views handed to workers must match the document, with and
 * without word wrap. Each test builds a fresh Editor, edits through the adapter or straight
 * through the widget, and reads back through the adapter; replacements can also be prepared from a
 * snapshot on a worker thread and applied afterwards.
 */
#include "support/Units.h"
#include "support/QtPrinters.h"
#include "core/LineList.h"
#include "core/Random.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>
#include <thread>

using ql::EditorAdapter;
using ql::TextView;

namespace {

struct Editor {
    TextView edit;
    // Members are constructed in declaration order, so edit exists before the adapter receives its
    // address; declaring memo first would hand it an unconstructed widget.
    EditorAdapter memo{&edit};
    Editor()
    {
        // A fixed family and pixel size, together with the fixed size below, set how wide wrapped
        // rows can be; the wrap test measures rows with this same font.
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        edit.setFont(f);
        edit.resize(300, 200);
    }
};

// The rows a worker gets, made on a thread of its own as the command runner would.
QStringList onWorker(const std::function<EditorAdapter::RowViews()>& rows)
{
    QStringList out;
    // The lambda writes out by reference; join() finishes that write before out is read, so no
    // further synchronisation is needed.
    std::thread worker([&] { out = rows().toList(); });
    worker.join();
    return out;
}

int changes(EditorAdapter& memo, const std::function<void()>& fn)
{
    int n = 0;
    // The handle is kept so that only this counter is disconnected again; the lambda refers to the
    // local n, so the connection must not outlive this call.
    auto c = QObject::connect(&memo, &EditorAdapter::changed, [&] { ++n; });
    fn();
    QObject::disconnect(c);
    return n;
}

} // namespace

TEST(EditorAdapter, PlainReplacementGivesBackEveryUnit)
{
    // The cases mix empty text, no-break and separator units, lone and mixed CR and LF, NUL,
    // surrogate halves that are not paired, and noncharacters; setText must give each back unit
    // for unit.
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
        // The trace uses the hex of the UTF-8 form because the text may hold NUL and control units
        // that would not print.
        SCOPED_TRACE(t.toUtf8().toHex().toStdString());
        Editor e;
        e.memo.setText(t);
        EXPECT_EQ(e.memo.text(), t);
        EXPECT_EQ(e.memo.length(), t.size());
    }
}

TEST(EditorAdapter, EveryUtf16UnitSurvivesAWholeTextAssignment)
{
    // Every one of the 65536 code unit values appears once, in order, including unpaired surrogate
    // halves.
    QString all;
    for (int u = 0; u < 0x10000; ++u)
        all.append(QChar(char16_t(u)));
    Editor e;
    e.memo.setText(all);
    const QString back = e.memo.text();
    ASSERT_EQ(back.size(), all.size());
    // A bool check keeps a failure from printing two strings of 65536 units each.
    EXPECT_TRUE(back == all);
    EXPECT_EQ(e.memo.length(), all.size());
}

TEST(EditorAdapter, NormalisingReplacementMakesEveryBreakCrLf)
{
    Editor e;
    // Trace: the breaks are CR, LF, CR LF, LF, CR, which are five breaks in all; the CR LF pair
    // stays one break, so the result has five CR LF pairs.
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
    // Units 1 to 5 of "one\r\ntwo\r\n" are "ne\r\nt", so replacing them with X leaves "oXwo\r\n".
    e.memo.setSelection(1, 5);
    e.memo.replaceSelection(QStringLiteral("X"));
    ASSERT_EQ(e.memo.text(), QStringLiteral("oXwo\r\n"));
    e.memo.setSelection(1, 1);
    // "oXwo\n" normalises to the current "oXwo\r\n", so the setter must emit nothing, keep the
    // selection and push no undo step.
    const int n = changes(e.memo, [&] { e.memo.setLinesText(QStringLiteral("oXwo\n")); });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(e.memo.selStart(), 1);
    EXPECT_EQ(e.memo.selLength(), 1);
    // The only undo step is the earlier replacement; undoing it gives the original text back,
    // which shows the equal assignment added none.
    ASSERT_TRUE(e.memo.canUndo());
    e.memo.undo();
    EXPECT_EQ(e.memo.text(), QStringLiteral("one\r\ntwo\r\n"));
}

TEST(EditorAdapter, AReplacementIsOneUndoableStepAndMovesTheCaretToTheStart)
{
    Editor e;
    // The text before mixes LF, a lone CR and U+2029, so undo must restore breaks the normalising
    // setter would have changed.
    const QString before = units({'a', '\n', 'b', '\r', 'c', 0x2029, 'd'});
    e.memo.setText(before);
    e.memo.setSelection(3, 0);
    // The lone CR becomes CR LF and the existing CR LF stays one pair.
    int n = changes(e.memo, [&] { e.memo.setLinesText(QStringLiteral("x\ry\r\nz")); });
    EXPECT_EQ(n, 1);
    EXPECT_EQ(e.memo.text(), QStringLiteral("x\r\ny\r\nz"));
    EXPECT_EQ(e.memo.selStart(), 0);
    EXPECT_EQ(e.memo.selLength(), 0);
    e.memo.undo();
    EXPECT_EQ(e.memo.text(), before);
}

TEST(EditorAdapter, AReplacementPreparedOnAnotherThreadActsAsTheSetterDoes)
{
    using Breaks = EditorAdapter::Breaks;
    using Caret = EditorAdapter::CaretAfter;
    // A changeSignals of 0 marks a text that, after its breaks are handled, equals the document:
    // prepare then leaves Prepared.text empty and apply neither signals nor adds an undo step.
    struct Case {
        const char* name;
        QString text;
        Breaks breaks;
        Caret caret;
        QString after;     // the document afterwards
        int changeSignals;
        qsizetype caretAt; // with nothing selected
    };
    const QString document = QStringLiteral("one\r\ntwo\r\n");
    // Trace: "one\ntwo\r" with MakeCrLf becomes "one\r\ntwo\r\n", which is the document, so
    // nothing changes and the caret stays at 2; with End and no change the caret still moves to
    // 10, the document's length, as it does for "one, two\r\n" (8 units plus the pair).
    const Case cases[] = {
        {"crlf", QStringLiteral("b\na\r"), Breaks::MakeCrLf, Caret::Start, QStringLiteral("b\r\na\r\n"), 1, 0},
        {"as given", QStringLiteral("b\na\r"), Breaks::AsGiven, Caret::Start, QStringLiteral("b\na\r"), 1, 0},
        {"sole line", QStringLiteral("one, two\r\n"), Breaks::AsGiven, Caret::End, QStringLiteral("one, two\r\n"), 1, 10},
        {"same after crlf", QStringLiteral("one\ntwo\r"), Breaks::MakeCrLf, Caret::Start, document, 0, 2},
        {"same, caret to end", document, Breaks::AsGiven, Caret::End, document, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.memo.loadText(document);
        e.memo.setSelection(2, 0);
        EditorAdapter::Prepared p;
        // Both the snapshot call and prepare run on the worker; only apply touches the widget, and
        // it runs on this thread after join.
        std::thread worker([&] { p = EditorAdapter::prepare(e.memo.snapshot(), c.text, c.breaks, c.caret); });
        worker.join();
        EXPECT_EQ(p.text.has_value(), c.changeSignals > 0);
        EXPECT_EQ(changes(e.memo, [&] { e.memo.apply(p); }), c.changeSignals);
        EXPECT_EQ(e.memo.text(), c.after);
        EXPECT_EQ(e.memo.selStart(), c.caretAt);
        EXPECT_EQ(e.memo.selLength(), 0);
        // This stops the case when undo availability differs, because the undo below depends on
        // it.
        ASSERT_EQ(e.memo.canUndo(), c.changeSignals > 0);
        if (e.memo.canUndo()) {
            e.memo.undo();
            EXPECT_EQ(e.memo.text(), document);
        }
    }
}

TEST(EditorAdapter, AReplacementPreparedBeforeAnEditIsComparedWithTheDocumentAgain)
{
    Editor e;
    e.memo.loadText(QStringLiteral("a\r\n"));
    // Prepared as no change of "a", applied after the document became "b".
    const EditorAdapter::Prepared same =
        EditorAdapter::prepare(e.memo.snapshot(), QStringLiteral("a\r\n"), EditorAdapter::Breaks::AsGiven);
    // The text matched the document at preparation, so nothing is due yet.
    ASSERT_FALSE(same.text.has_value());
    e.memo.setText(QStringLiteral("b\r\n"));
    e.memo.apply(same);
    // Applied after the document became "b\r\n", the empty result still writes "a\r\n": apply
    // compares with the document as it is now.
    EXPECT_EQ(e.memo.text(), QStringLiteral("a\r\n"));
    // Prepared as a change, applied when the document already is that text.
    const EditorAdapter::Prepared change =
        EditorAdapter::prepare(e.memo.snapshot(), QStringLiteral("c\r\n"), EditorAdapter::Breaks::AsGiven);
    e.memo.setText(QStringLiteral("c\r\n"));
    // The undo depth is read through the widget's buffer so that apply can be shown to push no
    // step.
    const int undoSteps = e.memo.widget()->buffer().undoStepCount();
    EXPECT_EQ(changes(e.memo, [&] { e.memo.apply(change); }), 0);
    EXPECT_EQ(e.memo.widget()->buffer().undoStepCount(), undoSteps);
}

TEST(EditorAdapter, PreparingSeesAStopAskedForMeanwhile)
{
    // A snapshot built straight from a string lets prepare run without any editor.
    ql::Progress progress;
    const ql::TextSnapshot document(QStringLiteral("a\r\n"));
    EXPECT_NO_THROW(EditorAdapter::prepare(document, QStringLiteral("b\n"), EditorAdapter::Breaks::MakeCrLf,
                                           EditorAdapter::CaretAfter::Start, &progress));
    // Before the stop request prepare completes; after it the same call throws ql::Cancelled.
    progress.requestStop();
    EXPECT_THROW(EditorAdapter::prepare(document, QStringLiteral("b\n"), EditorAdapter::Breaks::MakeCrLf,
                                        EditorAdapter::CaretAfter::Start, &progress),
                 ql::Cancelled);
}

TEST(EditorAdapter, RowsWithoutWordWrapAreTheLines)
{
    struct Case {
        QString text;
        QStringList rows;
    };
    // Without wrap a trailing break adds no row: "abc\r\n" is one row and "\r\n" one empty row,
    // while empty text has none. Trace: "a\r\n\nb\r\r" breaks after a, after an empty line, after
    // b, then once more, which gives four rows ending in an empty one.
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral("abc"), {QStringLiteral("abc")}},
        {QStringLiteral("abc\r\n"), {QStringLiteral("abc")}},
        {QStringLiteral("abc\r\n\r\n"), {QStringLiteral("abc"), QString()}},
        {QStringLiteral("\r\n"), {QString()}},
        {QStringLiteral("a\nb\rc"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {QStringLiteral("a\r\n\nb\r\r"), {QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}},
        // Only CR and LF break lines.
        {units({'a', 0x2029, 'b', 0x2028, 'c', 0x0085}), {units({'a', 0x2029, 'b', 0x2028, 'c', 0x0085})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Editor e;
        e.memo.setText(c.text);
        EXPECT_EQ(e.memo.rowCount(), c.rows.size());
        EXPECT_EQ(e.memo.rows(), c.rows);
        // Each case is checked three ways: the whole list, the rows built on a worker thread, and
        // each row by index.
        EXPECT_EQ(onWorker(e.memo.rowsForWorker()), c.rows);
        for (qsizetype i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(e.memo.row(i), c.rows[i]);
    }
}

TEST(EditorAdapter, RowsWithWordWrapAreDisplayRows)
{
    Editor e;
    e.edit.show();
    e.memo.setWordWrap(true);
    QString line;
    // Forty "wordN " pieces make one line far wider than the 300-pixel editor, so it must wrap;
    // with "short" as the last row, more than three rows means at least three wrapped rows.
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
    // The wrapped rows keep the spaces at their ends, so joining them with nothing between gives
    // the line back; the width check trims them, since trailing spaces may run past the edge.
    EXPECT_EQ(wrapped.join(QString()), line);
    const QFontMetricsF fm(e.edit.font());
    for (const QString& r : wrapped)
        EXPECT_LE(fm.horizontalAdvance(r.trimmed()), e.edit.viewport()->width());
    // The caret on the last row of the long line.
    const qsizetype lastWrapped = wrapped.size() - 1;
    // The last unit of the line is its final space, which lies on the last wrapped row at column
    // rowLength - 1.
    e.memo.setSelection(line.size() - 1, 0);
    const EditorAdapter::Caret c = e.memo.caret();
    EXPECT_EQ(c.row, lastWrapped);
    EXPECT_EQ(c.rowLength, wrapped.back().size());
    EXPECT_EQ(c.column, wrapped.back().size() - 1);
    EXPECT_EQ(c.rowCount, rows.size());
    EXPECT_EQ(e.memo.row(lastWrapped), wrapped.back());

    // Breaks of one unit before and between wrapped lines: the same rows, one by one.
    e.memo.setText(QStringLiteral("x\ny\r") + line + QStringLiteral("\r") + line + QStringLiteral("\nshort"));
    QStringList expected = {QStringLiteral("x"), QStringLiteral("y")};
    expected += wrapped;
    expected += wrapped;
    expected += QStringLiteral("short");
    EXPECT_EQ(e.memo.rows(), expected);
    EXPECT_EQ(onWorker(e.memo.rowsForWorker()), expected);
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(e.memo.row(i), expected[i]);
}

TEST(EditorAdapter, AddLine)
{
    struct Case {
        QString before, after;
    };
    // addLine puts a CR LF before the line when the text lacks a trailing break ("a" gives
    // "a\r\nx"), and after it otherwise, including on empty text.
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
        // One step; redoing it puts the caret after the line again.
        e.memo.undo();
        EXPECT_EQ(e.memo.text(), c.before);
        // The redo goes through the widget, not the adapter, and must still leave the caret after
        // the added line.
        e.edit.redo();
        EXPECT_EQ(e.memo.text(), c.after);
        EXPECT_EQ(e.memo.selStart(), c.after.size());
    }
}

TEST(EditorAdapter, SelectionCountsEveryBreakAsHeld)
{
    Editor e;
    // Offsets are raw units: a0 b1 c2 CR3 LF4 d5 e6 LF7 f8, so (5, 4) selects "de\nf" with its
    // lone LF counted as one unit.
    e.memo.setText(units({'a', 'b', 'c', '\r', '\n', 'd', 'e', '\n', 'f'}));
    e.memo.setSelection(5, 4);
    EXPECT_EQ(e.memo.selStart(), 5);
    EXPECT_EQ(e.memo.selLength(), 4);
    EXPECT_EQ(e.memo.selText(), units({'d', 'e', '\n', 'f'}));
    // The inserted text keeps its lone CR, and the caret lands at 5 + 3 = 8.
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
    // Fields are row, column, rowLength, rowCount. The caret sits at the selection's end (3 for
    // "abc" at 1 with length 2), a tab counts as one column, and after a trailing CR LF the caret
    // is on row 1 although rowCount is 1.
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
    // Notify::No suppresses the changed signal; the default clear emits it once.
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
    // loadText keeps the lone LF as given and drops the undo history.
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
    e.edit.setCursorPosition(3);
    e.edit.insertText(QStringLiteral("!"));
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
    // The text holds a lone CR, an LF, U+2029 and a trailing NUL, so the later widget undo has to
    // restore units that setLinesText would have normalised.
    const QString odd = QStringLiteral("a\rb\nc") + QChar(0x2029) + QStringLiteral("d") + QChar(0);
    e.memo.setText(odd);
    EXPECT_EQ(e.memo.text(), odd);
    e.edit.setCursorPosition(0);
    e.edit.insertText(QStringLiteral("x"));
    EXPECT_EQ(e.memo.text(), QStringLiteral("x") + odd);
    e.memo.setLinesText(QStringLiteral("p\rq"));
    EXPECT_EQ(e.memo.text(), u"p\r\nq");
    e.edit.undo();
    EXPECT_EQ(e.memo.text(), QStringLiteral("x") + odd);
}

// Edits of every kind, through the widget and through the adapter, read back exactly, and
// each undo and redo step gives back the text it should.
TEST(EditorAdapter, TheWholeTextFollowsRandomEditsBetweenReads)
{
    Editor e;
    QString start;
    for (int i = 0; i < 40; ++i)
        start += QStringLiteral("line %1 of the text\r\n").arg(i);
    e.memo.loadText(start);
    // A fixed seed makes the 400 rounds repeat exactly.
    ql::RandomGenerator random(2026);
    // The empty piece turns a replacement into a deletion; the others add breaks of each kind and
    // non-ASCII units.
    const QString pieces[] = {QStringLiteral("x"), QStringLiteral("\r\n"), QStringLiteral("ab\ncd"),
                              QStringLiteral("Ğü\r\nşi\r"), QString()};
    // The texts before each undoable step, and those undone since.
    std::vector<QString> undone;
    // before mirrors the undo stack and undone the redo stack; model is the text the document
    // should hold.
    std::vector<QString> before;
    QString model = start;
    auto step = [&](const QString& next) {
        // An edit that leaves the text unchanged records no step, in line with the canUndo check
        // at the end of each round; any real change clears the redo stack.
        if (next == model)
            return;
        before.push_back(model);
        undone.clear();
        model = next;
    };
    // An undo or a redo: the model takes the text on top of `from` and leaves its own on `to`.
    auto travel = [&](std::vector<QString>& from, std::vector<QString>& to) {
        // std::exchange returns the old model, which goes on `to`, while the model takes the top
        // of `from`.
        to.push_back(std::exchange(model, from.back()));
        from.pop_back();
    };
    for (int round = 0; round < 400; ++round) {
        const qsizetype size = model.size();
        // Two positions are drawn from the current length in no fixed order, so each case below
        // sorts them or reads the ordered selection back.
        const qsizetype a = qsizetype(random.Random(quint32(size + 1)));
        const qsizetype b = qsizetype(random.Random(quint32(size + 1)));
        switch (random.Random(5)) {
        case 0: { // a replacement through the adapter
            e.memo.setSelection(std::min(a, b), std::abs(a - b));
            // The model uses the selection the adapter reports, not the drawn numbers.
            const qsizetype from = e.memo.selStart();
            const qsizetype length = e.memo.selLength();
            const QString piece = pieces[random.Random(5)];
            e.memo.replaceSelection(piece);
            step(QString(model).replace(from, length, piece));
            break;
        }
        case 1: // a cut through the widget
            e.edit.setSelection(a, b);
            // Equal positions leave nothing selected, and nothing is cut or recorded.
            if (e.edit.hasSelection()) {
                const qsizetype from = e.edit.selectionStart();
                const qsizetype to = e.edit.selectionEnd();
                e.edit.cut();
                step(QString(model).remove(from, to - from));
            }
            break;
        case 2:
            if (!before.empty()) {
                e.memo.undo();
                travel(before, undone);
            }
            break;
        case 3:
            if (!undone.empty()) {
                e.edit.redo();
                travel(undone, before);
            }
            break;
        default:
            e.memo.addLine(QStringLiteral("added"));
            // This mirrors addLine: an empty text, or one ending in CR or LF, gets "added\r\n";
            // any other text gets "\r\nadded".
            step(model.isEmpty() || model.endsWith(u'\r') || model.endsWith(u'\n')
                     ? model + QStringLiteral("added\r\n")
                     : model + QStringLiteral("\r\nadded"));
            break;
        }
        // The round number locates a failure, and ASSERT stops the run because later rounds would
        // build on a wrong model.
        ASSERT_EQ(e.memo.text(), model) << "round " << round;
        ASSERT_EQ(e.memo.length(), model.size());
        ASSERT_EQ(e.memo.canUndo(), !before.empty());
    }
}

// Lines longer than a chunk of the buffer, and CR LF pairs at every place around a chunk's
// end: the row views are the lines, before and after edits reshape the chunks.
TEST(EditorAdapter, RowViewsAreTheLinesAcrossChunkSeams)
{
    const auto viewedRows = [](const EditorAdapter::RowViews& views) {
        QStringList out;
        for (QStringView r : views.rows)
            out.append(r.toString());
        return out;
    };
    // The lead lengths sit on both sides of 4096 and 8192, so the CR LF after the run of a's falls
    // at different offsets around those boundaries.
    for (qsizetype lead : {4093, 4094, 4095, 4096, 4097, 8190, 8191}) {
        SCOPED_TRACE(lead);
        Editor e;
        const QString text = QString(lead, QLatin1Char('a')) + QStringLiteral("\r\n")
            + QString(5000, QLatin1Char('b')) + QStringLiteral("\rc\n") + QString(3000, QLatin1Char('d'))
            + QStringLiteral("\r\n\r\ne");
        e.memo.setText(text);
        const EditorAdapter::RowViews views = e.memo.rowViews();
        // The 5000-unit line lies in two chunks at least: it was put together.
        EXPECT_FALSE(views.joined.empty());
        EXPECT_EQ(viewedRows(views), ql::splitLines(text));

        // Taken before an edit, the worker's rows are those of that moment.
        const auto before = e.memo.rowsForWorker();
        // Units lead-2 to lead are the last two a's and the CR; replacing them leaves the old LF
        // after the inserted "z\n", so the edit makes two LF breaks in a row.
        e.memo.setSelection(lead - 2, 3);
        e.memo.replaceSelection(QStringLiteral("xy\rz\n"));
        // The row producer taken before the edit still yields the old lines when it runs
        // afterwards.
        EXPECT_EQ(onWorker(before), ql::splitLines(text));
        const QStringList lines = ql::splitLines(e.memo.text());
        EXPECT_EQ(viewedRows(e.memo.rowViews()), lines);
        EXPECT_EQ(e.memo.rows(), lines);
        EXPECT_EQ(onWorker(e.memo.rowsForWorker()), lines);
        EXPECT_EQ(e.memo.rowCount(), lines.size());
    }
}

TEST(EditorAdapter, ASnapshotKeepsTheTextItWasTakenFrom)
{
    Editor e;
    e.memo.loadText(QStringLiteral("one\r\ntwo"));
    const ql::TextSnapshot before = e.memo.snapshot();
    // Two snapshots taken with no edit between share one tree; after the edit the old snapshot
    // keeps its text and no longer shares with a new one.
    EXPECT_TRUE(before.sharesTreeWith(e.memo.snapshot()));
    e.memo.setSelection(3, 0);
    e.memo.replaceSelection(QStringLiteral("!"));
    EXPECT_EQ(before.text(), QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(e.memo.snapshot().text(), QStringLiteral("one!\r\ntwo"));
    EXPECT_FALSE(before.sharesTreeWith(e.memo.snapshot()));
}
