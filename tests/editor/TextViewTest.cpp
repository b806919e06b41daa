/*
 * Tests for the text view's editing, layout and interaction, each building a view through the
 * shared fixture and checking what the buffer, caret, rows, menu or accessibility interface report
 * afterwards. Keys, mouse clicks, drags and input method events go in through QTest or
 * QApplication::sendEvent, so they pass through the view's own event handling. Several tests
 * compare the view under test with a fresh view loaded with the same text, so agreement means the
 * incremental updates matched a layout made from scratch. Tests that depend on the full row count
 * wait for waitSettled first, because rows are still being counted after loading or resizing.
 */
#include "TextViewFixture.h"
#include "ui/editor/TextView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ql::TextView;

TEST(TextView, EditsWhileCountingLandOnTheRightLines)
{
    // 20000 lines of 0 to 22 words with word wrap, so counting the rows is still running when the
    // edits below arrive.
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << longWords(i % 23);
    View v(lines.join(QStringLiteral("\r\n")), true);
    // Edits before the workers are done: lines added at the top and removed further down.
    v.view.setCursorPosition(0);
    // Inserting at position 0 puts three new lines (30 words, empty, 12 words) before the old
    // first line, shifting every counted line down by three.
    v.view.insertText(longWords(30) + QStringLiteral("\r\n\r\n") + longWords(12) + QStringLiteral("\r\n"));
    const qsizetype at = v.view.buffer().lineStart(5000);
    // Replacing the selection with an empty string deletes the 100 lines from 5000 to 5099 of the
    // edited text.
    v.view.setSelection(at, v.view.buffer().lineStart(5100));
    v.view.insertText(QString());
    // Without this wait rowCount could still be a partial count and the comparison would be
    // meaningless.
    waitSettled(v.view);

    // Laid out from scratch, this view is the reference that the edited view's rows must match.
    View fresh(v.view.buffer().text(), true);
    waitSettled(fresh.view);
    EXPECT_EQ(v.view.rowCount(), fresh.view.rowCount());
    // Rows are sampled at the top, among the inserted lines, in the middle and at the last row, so
    // shifts before and after the deleted block both show.
    for (qsizetype row : {qsizetype(0), qsizetype(7), v.view.rowCount() / 2, v.view.rowCount() - 1}) {
        EXPECT_EQ(v.view.rowRange(row).rowStart, fresh.view.rowRange(row).rowStart) << row;
    }
}

TEST(TextView, AHugeLineIsLaidOutOnlyAroundTheScreen)
{
    // Two million units on one line, followed by a short second line.
    const QString line(2'000'000, QLatin1Char('x'));
    for (bool wrap : {false, true}) {
        View v(line + QStringLiteral("\r\nend"), wrap);
        v.view.grab();
        // Fewer than 40 cached layouts shows that the view has not laid out the whole line to
        // paint it.
        EXPECT_LT(v.view.cachedLayouts(), 40) << wrap;
        QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
        v.view.grab();
        // The expected end is the huge line, the two units of CRLF and the three of "end".
        EXPECT_EQ(v.view.cursorPosition(), line.size() + 5);
        v.view.setCursorPosition(line.size());
        QTest::keyClicks(&v.view, QStringLiteral("ab"));
        // Typing at the end of the huge line grows it by exactly the two typed characters.
        EXPECT_EQ(v.view.buffer().lineLength(0), line.size() + 2);
        EXPECT_LT(v.view.cachedLayouts(), 40) << wrap;
        // The caret is drawn inside the window.
        EXPECT_TRUE(v.view.viewport()->rect().contains(v.view.cursorRect().center())) << wrap;
    }
}

TEST(TextView, EnterAndShiftEnterBreakTheLineWithCrLf)
{
    View v(QStringLiteral("ab"));
    v.view.setCursorPosition(1);
    QTest::keyClick(&v.view, Qt::Key_Return);
    QTest::keyClick(&v.view, Qt::Key_Return, Qt::ShiftModifier);
    // Both keys insert CRLF: from caret 1 the text becomes a, break, break, b, and the caret lands
    // at 1 + 2 + 2 = 5.
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("a\r\n\r\nb"));
    EXPECT_EQ(v.view.cursorPosition(), 5);
    // Backspace takes a whole break; Left never stops inside one.
    QTest::keyClick(&v.view, Qt::Key_Backspace);
    // One Backspace removes both units of the break before the caret.
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("a\r\nb"));
    // Left from position 3 jumps over the remaining two-unit break straight to 1.
    QTest::keyClick(&v.view, Qt::Key_Left);
    EXPECT_EQ(v.view.cursorPosition(), 1);
}

TEST(TextView, BreaksOtherThanCrLfAreKeptAsTheyAre)
{
    // Lone CR, lone LF and the two Unicode separators each appear once, and the text ends with one
    // of them.
    const QString text = QStringLiteral("a\rb\nc") + QChar(0x2029) + QStringLiteral("d") + QChar(0x2028);
    View v(text);
    QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
    // Typing at the very end must append after the last separator, leaving every existing break
    // unchanged.
    QTest::keyClicks(&v.view, QStringLiteral("z"));
    EXPECT_EQ(v.view.buffer().text(), text + QStringLiteral("z"));
    EXPECT_EQ(v.view.rowCount(), 3);
}

TEST(TextView, ReadOnlyRefusesEditsButCopies)
{
    View v(QStringLiteral("hello"));
    v.view.setReadOnly(true);
    // Ctrl+A selects everything, so each of the following keys would change the text if the view
    // accepted it.
    QTest::keyClick(&v.view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&v.view, QStringLiteral("x"));
    QTest::keyClick(&v.view, Qt::Key_Delete);
    QTest::keyClick(&v.view, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("hello"));
    // With the whole text still selected, copying is allowed and puts it on the clipboard.
    QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
}

TEST(TextView, ContextMenuOffersWhatCanAct)
{
    // Each case sets a selection, read-only state and clipboard contents, then lists the expected
    // enabled state of every action.
    struct Case {
        bool select;
        bool readOnly;
        bool clipboard;
        std::vector<bool> enabled; // Undo, Redo, Cut, Copy, Paste, Delete, Select All
    };
    // In the first case Undo is on only because of the "d" typed below; in the read-only case Undo
    // stays off despite that history, and only Copy and Select All remain.
    const Case cases[] = {
        {false, false, false, {true, false, false, false, false, false, true}},
        {true, false, true, {true, false, true, true, true, true, true}},
        {true, true, true, {false, false, false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        View v(QStringLiteral("abc"));
        v.view.setCursorPosition(3);
        QTest::keyClicks(&v.view, QStringLiteral("d"));
        if (c.select)
            v.view.setSelection(0, 2);
        v.view.setReadOnly(c.readOnly);
        if (c.clipboard)
            QGuiApplication::clipboard()->setText(QStringLiteral("p"));
        else
            QGuiApplication::clipboard()->clear();
        // The test takes ownership of the menu, which the unique_ptr deletes at the end of each
        // case.
        std::unique_ptr<QMenu> menu(v.view.createStandardContextMenu(nullptr));
        std::vector<bool> got;
        QStringList names;
        for (QAction* a : menu->actions()) {
            // Skipping separators keeps the seven collected flags aligned with the seven action
            // names.
            if (a->isSeparator())
                continue;
            got.push_back(a->isEnabled());
            names << a->text();
        }
        EXPECT_EQ(names, (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
        EXPECT_EQ(got, c.enabled) << c.select << c.readOnly << c.clipboard;
    }
}

TEST(TextView, InputMethodPreeditIsShownAndCommitIsTyped)
{
    View v(QStringLiteral("ab"));
    v.view.setCursorPosition(1);
    // A preedit with no attributes still counts as composition: it must not enter the buffer or
    // the surrounding text.
    QInputMethodEvent pre(QStringLiteral("ş"), {});
    QApplication::sendEvent(&v.view, &pre);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("ab"));
    EXPECT_EQ(v.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ğ"));
    QApplication::sendEvent(&v.view, &commit);
    // The commit string is inserted at caret 1, and the caret moves past it to 2.
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("ağb"));
    EXPECT_EQ(v.view.cursorPosition(), 2);
    EXPECT_EQ(v.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

TEST(TextView, ScreenReaderReadsTextAndFollowsTheCaret)
{
    View v(QStringLiteral("first line\r\nsecond"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&v.view);
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    // Eighteen units: "first line" (10), CRLF (2) and "second" (6).
    EXPECT_EQ(text->characterCount(), 18);
    v.view.setCursorPosition(14);
    EXPECT_EQ(text->cursorPosition(), 14);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(14, QAccessible::LineBoundary, &start, &end), QStringLiteral("second"));
    // The second line starts at 12, right after the CRLF.
    EXPECT_EQ(start, 12);
    EXPECT_EQ(text->textAtOffset(3, QAccessible::WordBoundary, &start, &end), QStringLiteral("first"));
    // Selecting 6 to 10 through the accessibility interface must select "line" in the view itself.
    text->setSelection(0, 6, 10);
    EXPECT_EQ(v.view.selectedText(), QStringLiteral("line"));
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    // Edits made through the editable text interface go into the buffer like typing.
    iface->editableTextInterface()->insertText(0, QStringLiteral(">"));
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral(">first line\r\nsecond"));
}

// Plain text is one attribute run: a reader that walks the runs from the offset it asked
// about on to the run's end must get past that offset (an empty run left it where it was).
TEST(TextView, ScreenReaderGetsOneAttributeRunOverThePlainText)
{
    View v(QStringLiteral("first line\r\nsecond"));
    v.view.setCursorPosition(4);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&v.view);
    ASSERT_NE(iface, nullptr);
    QAccessibleTextInterface* text = iface->textInterface();
    ASSERT_NE(text, nullptr);
    struct Case {
        int offset;
        int start;
        int end;
    };
    // -2 asks at the caret and -1 at the end (IAccessible2); past the text there is no run.
    const Case cases[] = {{0, 0, 18}, {11, 0, 18}, {17, 0, 18}, {18, 0, 18}, {-2, 0, 18}, {-1, 0, 18}, {19, -1, -1},
                          {-3, -1, -1}};
    for (const Case& c : cases) {
        // Both outputs start at 7 so that a result of 0 or -1 proves that the call wrote them.
        int start = 7;
        int end = 7;
        EXPECT_EQ(text->attributes(c.offset, &start, &end), QString()) << c.offset;
        EXPECT_EQ(start, c.start) << c.offset;
        EXPECT_EQ(end, c.end) << c.offset;
    }
}

TEST(TextView, MiddleClickPastesThePrimarySelection)
{
    QClipboard* cb = QGuiApplication::clipboard();
    // Platforms without a primary selection have nothing to paste with the middle button.
    if (!cb->supportsSelection())
        GTEST_SKIP() << "this platform has no primary selection";
    View v(QStringLiteral("one two"));
    // Double-clicking inside "one" selects that word, which becomes the primary selection.
    QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {}, v.view.cursorRect(1).center());
    QTest::mouseRelease(v.view.viewport(), Qt::LeftButton, {}, v.view.cursorRect(1).center());
    EXPECT_EQ(cb->text(QClipboard::Selection), QStringLiteral("one"));
    // The middle click at position 7, the end of the text, pastes the primary selection there.
    QTest::mouseClick(v.view.viewport(), Qt::MiddleButton, {}, v.view.cursorRect(7).center());
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("one twoone"));
}

namespace {

// Drags `mime` over the view and drops it where the caret of `position` is drawn, as the
// drag-and-drop machinery delivers a drag that offers copy and move and prefers move: Ctrl
// makes it a copy. Whether the drop was taken.
bool dropAt(TextView& view, const QMimeData* mime, qsizetype position, Qt::KeyboardModifiers mods)
{
    // The drop point is the centre of the caret drawn at that position, so the view should map it
    // back to the same position.
    const QPoint at = view.cursorRect(position).center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    const Qt::DropAction action = mods & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
    // Enter, move and drop are sent in the order the drag machinery uses, each carrying the chosen
    // action.
    QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, mods);
    enter.setDropAction(action);
    QApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(at, actions, mime, Qt::LeftButton, mods);
    move.setDropAction(action);
    QApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(QPointF(at), actions, mime, Qt::LeftButton, mods);
    drop.setDropAction(action);
    QApplication::sendEvent(view.viewport(), &drop);
    // A drop counts as taken only if it was accepted with the action that was asked for.
    return drop.isAccepted() && drop.dropAction() == action;
}

struct DropCase {
    const char* text;
    // Selection before the drag, as start and end positions.
    qsizetype selFrom, selTo;
    // Buffer position where the drop is aimed.
    qsizetype dropAt;
    Qt::KeyboardModifiers mods;
    const char* foreign; // text from another program, or null: the view's own selection
    const char* expected;
    // Expected caret position after the drop.
    qsizetype caret;
    bool taken;
};

} // namespace

class TextViewDrop : public ::testing::TestWithParam<DropCase> {};

// The selection dragged elsewhere in the view moves there in one undo step (Ctrl copies);
// dropped into itself nothing happens; text from elsewhere is inserted.
TEST_P(TextViewDrop, DroppedTextLandsWhereTheMouseIs)
{
    const DropCase& c = GetParam();
    TextView view;
    view.setFont(testFont());
    view.resize(420, 300);
    view.loadText(QString::fromUtf8(c.text));
    view.show();
    view.setSelection(c.selFrom, c.selTo);
    std::unique_ptr<QMimeData> mime;
    if (c.foreign) {
        mime = std::make_unique<QMimeData>();
        mime->setText(QString::fromUtf8(c.foreign));
    } else {
        // The view's own selection as drag data; the unique_ptr owns and deletes it.
        mime.reset(view.controller().mimeDataFromSelection());
    }
    EXPECT_EQ(dropAt(view, mime.get(), c.dropAt, c.mods), c.taken);
    EXPECT_EQ(view.buffer().text(), QString::fromUtf8(c.expected));
    EXPECT_EQ(view.cursorPosition(), c.caret);
    // A taken drop clears the selection, and one undo must restore the text and the old selection
    // with nothing left to undo, proving the move or copy was one step.
    if (c.taken) {
        EXPECT_FALSE(view.hasSelection());
        view.undo();
        EXPECT_EQ(view.buffer().text(), QString::fromUtf8(c.text));
        EXPECT_EQ(view.selectionStart(), c.selFrom);
        EXPECT_EQ(view.selectionEnd(), c.selTo);
        EXPECT_FALSE(view.buffer().isUndoAvailable());
    } else {
        // A refused drop leaves the selection as it was.
        EXPECT_EQ(view.selectionStart(), c.selFrom);
        EXPECT_EQ(view.selectionEnd(), c.selTo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextViewDrop,
    ::testing::Values(
        DropCase{"one two three four", 4, 7, 14, Qt::NoModifier, nullptr, "one  three twofour", 14, true},
        DropCase{"one two three four", 4, 7, 0, Qt::NoModifier, nullptr, "twoone  three four", 3, true},
        DropCase{"one two three four", 4, 7, 14, Qt::ControlModifier, nullptr, "one two three twofour", 17, true},
        DropCase{"one two three four", 4, 7, 5, Qt::NoModifier, nullptr, "one two three four", 7, false},
        DropCase{"a\r\nb\r\nc", 3, 6, 0, Qt::NoModifier, nullptr, "b\r\na\r\nc", 3, true},
        DropCase{"a\r\nb\r\nc", 0, 3, 7, Qt::NoModifier, nullptr, "b\r\nca\r\n", 7, true},
        DropCase{"one two", 0, 3, 5, Qt::NoModifier, "şX\r\n", "one tşX\r\nwo", 9, true}));

TEST(TextView, PressInsideTheSelectionKeepsItUntilReleasedWithoutADrag)
{
    View v(QStringLiteral("one two three"));
    v.view.setSelection(4, 7);
    const QPoint at = v.view.cursorRect(5).center();
    QTest::mousePress(v.view.viewport(), Qt::LeftButton, {}, at);
    // Pressing inside the selection keeps it, so a drag could still start from it.
    EXPECT_EQ(v.view.selectionStart(), 4);
    EXPECT_EQ(v.view.selectionEnd(), 7);
    QTest::mouseRelease(v.view.viewport(), Qt::LeftButton, {}, at);
    // Releasing without a drag clears the selection and leaves the caret where the press was.
    EXPECT_FALSE(v.view.hasSelection());
    EXPECT_EQ(v.view.cursorPosition(), 5);
}

TEST(TextView, ReadOnlyTakesNoDrop)
{
    View v(QStringLiteral("one"));
    v.view.setReadOnly(true);
    QMimeData mime;
    mime.setText(QStringLiteral("x"));
    // A read-only view refuses the drop, so dropAt reports it as not taken.
    EXPECT_FALSE(dropAt(v.view, &mime, 1, Qt::NoModifier));
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("one"));
}
