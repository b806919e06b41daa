#include "TextViewFixture.h"
#include "ui/editor/TextView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

using ql::TextView;

namespace {

const QString kMixedBreaks = QStringLiteral("one\r\ntwo\rthree\nfour\r\n");

} // namespace

// Text leaves for other programs with LF breaks, as text has them on this desktop (a terminal
// shows a CR as ^M), whatever breaks the document holds.
TEST(TextViewClipboard, CopyAndCutPutLfBreaksOnTheClipboard)
{
    View v(kMixedBreaks + QStringLiteral("end"));
    QClipboard* cb = QGuiApplication::clipboard();
    v.view.setSelection(0, kMixedBreaks.size());
    QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("one\ntwo\nthree\nfour\n"));
    ASSERT_NE(cb->mimeData(), nullptr);
    EXPECT_EQ(cb->mimeData()->data(QStringLiteral("text/plain")), QByteArray("one\ntwo\nthree\nfour\n"));
    v.view.setSelection(5, 10);
    QTest::keyClick(&v.view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), QStringLiteral("two\nt"));
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("one\r\nhree\nfour\r\nend"));
}

// Within the editor a copy or a cut pasted back gives exactly the text that was selected,
// breaks and all.
TEST(TextViewClipboard, CopyThenPasteRoundTripsExactly)
{
    View v(kMixedBreaks + QStringLiteral("end"));
    v.view.selectAll();
    QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v.view.buffer().text(), kMixedBreaks + QStringLiteral("end") + kMixedBreaks + QStringLiteral("end"));
    v.view.setSelection(3, 10);
    QTest::keyClick(&v.view, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v.view.buffer().text(), kMixedBreaks + QStringLiteral("end") + kMixedBreaks + QStringLiteral("end"));
}

// Text from other programs comes with LF (or other) breaks; in the document every break it
// brings is CR LF, as QPlainTextEdit makes each a block break.
TEST(TextViewClipboard, TextFromElsewhereIsPastedWithCrLfBreaks)
{
    View v(QStringLiteral("<>"));
    v.view.setCursorPosition(1);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\rc\r\nd\n"));
    QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(v.view.buffer().text(), QStringLiteral("<a\r\nb\r\nc\r\nd\r\n>"));
    EXPECT_EQ(v.view.cursorPosition(), 13);
}

struct PrimaryCase {
    const char* name;
    qsizetype caret;
    QKeyCombination key;
    const char* expected;
};

class TextViewPrimarySelection : public ::testing::TestWithParam<PrimaryCase> {};

// A selection made with the keyboard becomes the primary selection, as one made with the mouse
// does, with LF breaks.
TEST_P(TextViewPrimarySelection, FollowsKeyboardSelections)
{
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb->supportsSelection())
        GTEST_SKIP() << "this platform has no primary selection";
    const PrimaryCase& c = GetParam();
    View v(QStringLiteral("first line\r\nsecond\r\nthird"));
    v.view.setCursorPosition(c.caret);
    cb->setText(QStringLiteral("before"), QClipboard::Selection);
    QTest::keyClick(&v.view, c.key.key(), c.key.keyboardModifiers());
    QCoreApplication::processEvents();
    EXPECT_EQ(cb->text(QClipboard::Selection), QString::fromUtf8(c.expected));
    // Grown further, it follows.
    QTest::keyClick(&v.view, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(v.view.hasSelection());
    QCoreApplication::processEvents();
    EXPECT_EQ(cb->text(QClipboard::Selection), v.view.selectedText().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextViewPrimarySelection,
    ::testing::Values(PrimaryCase{"ShiftEnd", 6, Qt::ShiftModifier | Qt::Key_End, "line"},
                      PrimaryCase{"CtrlA", 3, Qt::ControlModifier | Qt::Key_A, "first line\nsecond\nthird"},
                      PrimaryCase{"ShiftRight", 0, Qt::ShiftModifier | Qt::Key_Right, "f"},
                      PrimaryCase{"ShiftDown", 6, Qt::ShiftModifier | Qt::Key_Down, "line\nsecond"}),
    [](const auto& info) { return std::string(info.param.name); });
