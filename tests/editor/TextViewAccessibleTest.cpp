/*
 * Records the accessibility events TextView sends and compares them with expected lists. An update
 * handler, or the view's own listener where Qt's layer stays off, turns each event of the view
 * into one line of text after casting it to the class its type calls for. Each parameterized case
 * sets a selection and focus first, then starts listening, so only the events of its action are
 * compared. A last test replaces a large document and checks that the text an event carries is cut
 * to a bounded size.
 */
#include "TextViewFixture.h"
#include "ui/editor/TextView.h"
#include "ui/editor/TextViewAccessible.h"

#include <QAccessible>
#include <QTest>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

using ql::TextView;

namespace {

// What the view told assistive technology, each event read through the class its type
// promises (as the AT-SPI bridge reads it).
QStringList g_events;

// Events of other objects are dropped; a text event that fails its cast is logged as the wrong
// class, so the expected list no longer matches.
void recordEvent(QAccessibleEvent* e)
{
    if (!qobject_cast<TextView*>(e->object()))
        return;
    auto wrongClass = [&] { g_events << QStringLiteral("event %1 of the wrong class").arg(int(e->type())); };
    switch (e->type()) {
    case QAccessible::TextInserted:
        if (auto* t = dynamic_cast<QAccessibleTextInsertEvent*>(e))
            g_events << QStringLiteral("insert %1 \"%2\"").arg(t->changePosition()).arg(t->textInserted());
        else
            wrongClass();
        break;
    case QAccessible::TextRemoved:
        if (auto* t = dynamic_cast<QAccessibleTextRemoveEvent*>(e))
            g_events << QStringLiteral("remove %1 %2").arg(t->changePosition()).arg(t->textRemoved().size());
        else
            wrongClass();
        break;
    case QAccessible::TextUpdated:
        // Inserted text over 40 units is logged by its length, so a 4096-unit insertion reads
        // "4096 units".
        if (auto* t = dynamic_cast<QAccessibleTextUpdateEvent*>(e))
            g_events << QStringLiteral("update %1 %2 \"%3\"")
                            .arg(t->changePosition())
                            .arg(t->textRemoved().size())
                            .arg(t->textInserted().size() > 40 ? QStringLiteral("%1 units").arg(t->textInserted().size())
                                                               : t->textInserted());
        else
            wrongClass();
        break;
    case QAccessible::TextCaretMoved:
        if (auto* t = dynamic_cast<QAccessibleTextCursorEvent*>(e))
            g_events << QStringLiteral("caret %1").arg(t->cursorPosition());
        else
            wrongClass();
        break;
    case QAccessible::TextSelectionChanged:
        if (auto* t = dynamic_cast<QAccessibleTextSelectionEvent*>(e))
            g_events << QStringLiteral("selection %1 %2").arg(t->selectionStart()).arg(t->selectionEnd());
        else
            wrongClass();
        break;
    // Other event types, such as focus or state changes, are left out of the log.
    default:
        break;
    }
}

// A screen reader listening. Where the platform has accessibility (X11 with AT-SPI), Qt's
// layer is switched on and the events taken from it before they reach the bridge; offscreen
// there is no such layer, and the view's events are taken in its place.
struct ListeningScreenReader {
    // The handler that was installed before is kept so the destructor can put it back.
    QAccessible::UpdateHandler before = nullptr;
    ListeningScreenReader()
    {
        g_events.clear();
        // The handler goes in before activation so that no event sent while switching on is
        // missed.
        before = QAccessible::installUpdateHandler(recordEvent);
        QAccessible::setActive(true);
        if (!QAccessible::isActive())
            ql::setAccessibleEventListener(recordEvent);
    }
    // Undoes the constructor in reverse order, so a later test starts with neither handler nor
    // listener.
    ~ListeningScreenReader()
    {
        ql::setAccessibleEventListener(nullptr);
        QAccessible::setActive(false);
        QAccessible::installUpdateHandler(before);
    }
    // Empties the log as it returns it, so each take holds only the events since the last one.
    QStringList take() { return std::exchange(g_events, {}); }
};

struct AccessibleCase {
    const char* name;
    const char* text;
    // Passed to setSelection before the action; equal values give a bare caret.
    qsizetype anchor, position;
    std::function<void(TextView&)> act;
    QStringList events;
};

} // namespace

class TextViewAccessibleEvents : public ::testing::TestWithParam<AccessibleCase> {};

// Every edit and every caret move is told with the event class made for it; the caret is
// told also while a selection grows.
TEST_P(TextViewAccessibleEvents, EditsAndCaretMovesAreToldWithTextEvents)
{
    const AccessibleCase& c = GetParam();
    View v(QString::fromUtf8(c.text));
    // Done before the reader exists, so the set-up's own caret and selection events are not
    // compared.
    v.view.setSelection(c.anchor, c.position);
    v.view.setFocus();
    ListeningScreenReader reader;
    c.act(v.view);
    EXPECT_EQ(reader.take(), c.events);
}

// "remove 1 2" in BackspaceOverABreak is the two units of CR LF removed at 1; "update 1 2" in
// TypeOverASelection replaces "bc" with "z".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextViewAccessibleEvents,
    ::testing::Values(
        AccessibleCase{"TypeALetter", "abc", 3, 3, [](TextView& v) { QTest::keyClicks(&v, QStringLiteral("x")); },
                       {"insert 3 \"x\"", "caret 4"}},
        AccessibleCase{"Backspace", "abc", 3, 3, [](TextView& v) { QTest::keyClick(&v, Qt::Key_Backspace); },
                       {"remove 2 1", "caret 2"}},
        AccessibleCase{"BackspaceOverABreak", "a\r\nb", 3, 3,
                       [](TextView& v) { QTest::keyClick(&v, Qt::Key_Backspace); }, {"remove 1 2", "caret 1"}},
        AccessibleCase{"TypeOverASelection", "abcd", 1, 3, [](TextView& v) { QTest::keyClicks(&v, QStringLiteral("z")); },
                       {"update 1 2 \"z\"", "caret 2", "selection 2 2"}},
        AccessibleCase{"ShiftRight", "abc", 0, 0, [](TextView& v) { QTest::keyClick(&v, Qt::Key_Right, Qt::ShiftModifier); },
                       {"caret 1", "selection 0 1"}},
        AccessibleCase{"ShiftEnd", "abc\r\nd", 1, 1, [](TextView& v) { QTest::keyClick(&v, Qt::Key_End, Qt::ShiftModifier); },
                       {"caret 3", "selection 1 3"}},
        AccessibleCase{"PlainRight", "abc", 1, 1, [](TextView& v) { QTest::keyClick(&v, Qt::Key_Right); }, {"caret 2"}},
        AccessibleCase{"SelectAll", "abc", 1, 1, [](TextView& v) { QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier); },
                       {"caret 3", "selection 0 3"}},
        AccessibleCase{"Undo", "abc", 3, 3,
                       [](TextView& v) {
                           v.insertText(QStringLiteral("de"));
                           // The insertion's events are dropped so that only the undo's removal
                           // and caret are compared.
                           g_events.clear();
                           QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
                       },
                       {"remove 3 2", "caret 3"}},
        AccessibleCase{"WholeTextReplaced", "abc", 0, 0,
                       [](TextView& v) { v.buffer().replaceAll(QStringLiteral("wxyz")); },
                       {"update 0 3 \"wxyz\"", "caret 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A large replacement tells a bounded piece of itself: the text interface has the rest.
TEST(TextViewAccessible, AWholeLargeDocumentReplacedCarriesBoundedText)
{
    QString big;
    for (int i = 0; i < 200000; ++i)
        big += QStringLiteral("line %1 of the document\r\n").arg(i);
    View v(QStringLiteral("small"));
    ListeningScreenReader reader;
    v.view.buffer().replaceAll(big);
    const QStringList events = reader.take();
    ASSERT_FALSE(events.isEmpty());
    // "small" is 5 units removed; the insertion is logged as 4096 units however long the new text
    // is.
    EXPECT_EQ(events.front(), QStringLiteral("update 0 5 \"4096 units\""));
    v.view.selectAll();
    // Drops the selection events of selectAll before the next replacement.
    reader.take();
    v.view.buffer().replaceAll(QStringLiteral("x"));
    const QStringList back = reader.take();
    ASSERT_FALSE(back.isEmpty());
    // The removal is cut the same way: 4096 units reported, not the whole document's length.
    EXPECT_EQ(back.front(), QStringLiteral("update 0 4096 \"x\""));
}
