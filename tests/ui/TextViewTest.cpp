/*
 * Unit tests of TextView, each built through the View fixture from a text and, where given, a word
 * wrap flag. They cover edits made while rows are still being counted, layout of a huge line, CR
 * LF and other breaks, read-only mode, the context menu, input methods, the accessibility
 * interface and the primary selection. Results are checked through the view's buffer, caret and
 * row queries rather than by pixels.
 */
#include "TextViewFixture.h"
#include "ui/TextView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using ql::TextView;

// After settling, the edited view must match a fresh view of the same text row for row; otherwise
// edits made during counting would have shifted the counted rows.
TEST(TextView, EditsWhileCountingLandOnTheRightLines)
{
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << longWords(i % 23);
    View v(lines.join(QStringLiteral("\r\n")), true);
    // Edits before the workers are done: lines added at the top and removed further down.
    v.view.setCursorPosition(0);
    // Three new breaks at the top move every old line down by three.
    v.view.insertText(longWords(30) + QStringLiteral("\r\n\r\n") + longWords(12) + QStringLiteral("\r\n"));
    const qsizetype at = v.view.buffer().lineStart(5000);
    v.view.setSelection(at, v.view.buffer().lineStart(5100));
    v.view.insertText(QString());
    waitSettled(v.view);

    View fresh(v.view.buffer().text(), true);
    waitSettled(fresh.view);
    EXPECT_EQ(v.view.rowCount(), fresh.view.rowCount());
    // Samples the first row, an early one, the middle and the last.
    for (qsizetype row : {qsizetype(0), qsizetype(7), v.view.rowCount() / 2, v.view.rowCount() - 1}) {
        EXPECT_EQ(v.view.rowRange(row).rowStart, fresh.view.rowRange(row).rowStart) << row;
    }
}

TEST(TextView, AHugeLineIsLaidOutOnlyAroundTheScreen)
{
    const QString line(2'000'000, QLatin1Char('x'));
    for (bool wrap : {false, true}) {
        View v(line + QStringLiteral("\r\nend"), wrap);
        // grab paints the view, so the layout cache reflects one real paint.
        v.view.grab();
        EXPECT_LT(v.view.cachedLayouts(), 40) << wrap;
        QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
        v.view.grab();
        // The line, then CR LF (2), then end (3).
        EXPECT_EQ(v.view.cursorPosition(), line.size() + 5);
        v.view.setCursorPosition(line.size());
        QTest::keyClicks(&v.view, QStringLiteral("ab"));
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
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("a\r\n\r\nb"));
    // Position 1 plus two CR LFs of two units each gives 5.
    EXPECT_EQ(v.view.cursorPosition(), 5);
    // Backspace takes a whole break; Left never stops inside one.
    QTest::keyClick(&v.view, Qt::Key_Backspace);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("a\r\nb"));
    QTest::keyClick(&v.view, Qt::Key_Left);
    EXPECT_EQ(v.view.cursorPosition(), 1);
}

TEST(TextView, BreaksOtherThanCrLfAreKeptAsTheyAre)
{
    const QString text = QStringLiteral("a\rb\nc") + QChar(0x2029) + QStringLiteral("d") + QChar(0x2028);
    View v(text);
    // Ctrl+End lands after the final U+2028, so z follows it and no break is rewritten as CR LF.
    QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&v.view, QStringLiteral("z"));
    EXPECT_EQ(v.view.buffer().text(), text + QStringLiteral("z"));
    EXPECT_EQ(v.view.rowCount(), 3);
}

TEST(TextView, ReadOnlyRefusesEditsButCopies)
{
    View v(QStringLiteral("hello"));
    v.view.setReadOnly(true);
    // Typing, Delete, Enter and paste are all refused, while Ctrl+A still selects so that Ctrl+C
    // copies all of hello.
    QTest::keyClick(&v.view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&v.view, QStringLiteral("x"));
    QTest::keyClick(&v.view, Qt::Key_Delete);
    QTest::keyClick(&v.view, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("other"));
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("hello"));
    QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
}

TEST(TextView, ContextMenuOffersWhatCanAct)
{
    // The flags in enabled are in the menu's order, matched against names below.
    struct Case {
        bool select;
        bool readOnly;
        bool clipboard;
        std::vector<bool> enabled; // Undo, Redo, Cut, Copy, Paste, Delete, Select All
    };
    const Case cases[] = {
        {false, false, false, {true, false, false, false, false, false, true}},
        {true, false, true, {true, false, true, true, true, true, true}},
        {true, true, true, {false, false, false, true, false, false, true}},
    };
    for (const Case& c : cases) {
        View v(QStringLiteral("abc"));
        v.view.setCursorPosition(3);
        // Typing d gives every case an undo step, so Undo is off only in read-only mode.
        QTest::keyClicks(&v.view, QStringLiteral("d"));
        if (c.select)
            v.view.setSelection(0, 2);
        v.view.setReadOnly(c.readOnly);
        // Clearing the clipboard is what turns Paste off in the first case.
        if (c.clipboard)
            QGuiApplication::clipboard()->setText(QStringLiteral("p"));
        else
            QGuiApplication::clipboard()->clear();
        // The caller owns the returned menu, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(v.view.createStandardContextMenu(nullptr));
        std::vector<bool> got;
        QStringList names;
        for (QAction* a : menu->actions()) {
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
    // Preedit text is shown but not stored: neither the buffer nor the surrounding text for the
    // input method holds it.
    QInputMethodEvent pre(QStringLiteral("ş"), {});
    QApplication::sendEvent(&v.view, &pre);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("ab"));
    EXPECT_EQ(v.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    // A commit with no preedit drops the ş and inserts ğ at the caret.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("ğ"));
    QApplication::sendEvent(&v.view, &commit);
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
    // first line (10), CR LF (2) and second (6) make 18.
    EXPECT_EQ(text->characterCount(), 18);
    v.view.setCursorPosition(14);
    EXPECT_EQ(text->cursorPosition(), 14);
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(14, QAccessible::LineBoundary, &start, &end), QStringLiteral("second"));
    // second starts after the first line's 10 units and its CR LF.
    EXPECT_EQ(start, 12);
    EXPECT_EQ(text->textAtOffset(3, QAccessible::WordBoundary, &start, &end), QStringLiteral("first"));
    // Selection 0 from 6 to 10 covers line.
    text->setSelection(0, 6, 10);
    EXPECT_EQ(v.view.selectedText(), QStringLiteral("line"));
    ASSERT_NE(iface->editableTextInterface(), nullptr);
    iface->editableTextInterface()->insertText(0, QStringLiteral(">"));
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral(">first line\r\nsecond"));
}

TEST(TextView, MiddleClickPastesThePrimarySelection)
{
    QClipboard* cb = QGuiApplication::clipboard();
    // Skipped where the clipboard has no primary selection.
    if (!cb->supportsSelection())
        GTEST_SKIP() << "this platform has no primary selection";
    View v(QStringLiteral("one two"));
    // The double-click selects the word at position 1, which goes to the primary selection.
    QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {}, v.view.cursorRect(1).center());
    QTest::mouseRelease(v.view.viewport(), Qt::LeftButton, {}, v.view.cursorRect(1).center());
    EXPECT_EQ(cb->text(QClipboard::Selection), QStringLiteral("one"));
    // A middle click at the end, position 7, pastes the primary selection there.
    QTest::mouseClick(v.view.viewport(), Qt::MiddleButton, {}, v.view.cursorRect(7).center());
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("one twoone"));
}
