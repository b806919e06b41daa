// The line commands through their menu handlers and their real dialogs, offscreen.
#include "MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/tools/CropForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/FilterLinesForm.h"
#include "ui/tools/NumbersForm.h"
#include "ui/tools/SeparateForm.h"
#include "ui/widgets/UpDown.h"
#include "ui/commands/FunMenu.h"
#include "ui/commands/InsertMenu.h"
#include "ui/commands/TextMenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// The message the window shows when a line command finds no lines; here it comes from the two
// reverse commands and from the three TSeparate commands on an empty document, while sorting by
// length, shuffling, spacing and numbering stay silent on one.
const QString noLines = QStringLiteral("No lines exist!");

// Each test builds its own Editor, so every case starts from a fresh main window with its own
// prompts recorder; memo() is the editor adapter whose text the commands read and rewrite.
struct Editor : MainWindowFixture {
    EditorAdapter& memo() { return form->Memo1(); }
};

// Sends the press and the release straight to target with sendEvent, which delivers synchronously,
// so the widget has reacted when this returns; text is the character a line edit inserts, as the
// key code alone inserts nothing.
void press(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Digits go out with their own key code (Qt::Key_0 plus the value); every other character goes out
// as Key_A carrying its own text, so for "-3a" the keys are A with "-", 3 with "3" and A with "a",
// and only the widget's own filtering decides what lands.
void typeText(QLineEdit* edit, const QString& text)
{
    for (QChar c : text)
        press(edit, c.isDigit() ? Qt::Key_0 + c.digitValue() : int(Qt::Key_A), QString(c));
}

} // namespace

// Every row runs one menu handler that shows no dialog and states the whole resulting text and
// every message; the results show each line written back with a CRLF after it, the last one
// included, so "a\nb" reversed becomes "b\r\na\r\n" while an empty document stays empty.
TEST(LineCommandsUi, OrderCommands)
{
    const struct {
        ql::MenuHandler handler;
        QString document;
        QString result;
        QStringList messages;
    } cases[] = {
        {ql::handler::ReverseLines1Click, QStringLiteral("a\nb"), QStringLiteral("b\r\na\r\n"), {}},
        {ql::handler::ReverseLines1Click, QString(), QString(), {noLines}},
        {ql::handler::ReverseLineContents1Click, QStringLiteral("abc\r\n\r\nxy"), QStringLiteral("cba\r\n\r\nyx\r\n"), {}},
        {ql::handler::ReverseLineContents1Click, QString(), QString(), {noLines}},
        // Ties and letter cases in a sort are the line-order tests' to check.
        {ql::handler::SortLines1Click, QStringLiteral("b\r\nC\r\na"), QStringLiteral("a\r\nb\r\nC\r\n"), {}},
        {ql::handler::LineLength1Click, QStringLiteral("ccc\na\nbb"), QStringLiteral("a\r\nbb\r\nccc\r\n"), {}},
        {ql::handler::LineLength1Click, QString(), QString(), {}},
        {ql::handler::RandomizeLines1Click, QStringLiteral("only"), QStringLiteral("only\r\n"), {}},
        {ql::handler::RandomizeLines1Click, QString(), QString(), {}},
        {ql::handler::SeparateLines2Click, QStringLiteral("a\nb"), QStringLiteral("a\r\n\r\nb\r\n\r\n"), {}},
        {ql::handler::SeparateLines2Click, QString(), QString(), {}},
        {ql::handler::oExistingLines1Click, QStringLiteral("a\r\n\r\nb"), QStringLiteral("1. a\r\n2. \r\n3. b\r\n"), {}},
        {ql::handler::oExistingLines1Click, QString(), QString(), {}},
    };
    for (const auto& c : cases) {
        // Names the handler and the input so a failing row can be told apart from the others
        // sharing its handler.
        SCOPED_TRACE(itemOf(c.handler) + " on " + c.document.toStdString());
        Editor e;
        e.memo().setText(c.document);
        e.run(c.handler);
        EXPECT_EQ(e.memo().text(), c.result);
        // Messages must match the list exactly, so a row with no messages also proves no message
        // box came up; errors must stay empty in every row.
        EXPECT_EQ(e.prompts.messages(), c.messages);
        EXPECT_TRUE(e.prompts.errors().isEmpty());
    }
}

// Shuffles 200 distinct lines: the odds that a shuffle leaves them in order are 1 in 200
// factorial, so the inequality check below tells a missing shuffle from bad luck.
TEST(LineCommandsUi, RandomizeKeepsEveryLine)
{
    Editor e;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QString::number(i);
    e.memo().setText(lines.join(QLatin1Char('\n')));
    e.run(ql::handler::RandomizeLines1Click);
    // The rewritten text ends with a CRLF, so the split leaves one empty string last; taking it
    // off and asserting it empty checks the final line break as well.
    QStringList out = e.memo().text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(out.takeLast(), QString());
    EXPECT_NE(out, lines);
    // Both lists are sorted the same way (as strings, "10" before "2"), so the equality compares
    // them as multisets: no line lost, added or doubled.
    std::sort(out.begin(), out.end());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(out, lines);
}

// Both sorting commands switch word wrap off; the editor, the Wordwrap1 menu tick and the stored
// setting must all agree afterwards, and the text is still sorted, "bb\na" giving "a\r\nbb\r\n".
TEST(LineCommandsUi, SortsTurnWordWrapOffForGood)
{
    for (ql::MenuHandler handler : {ql::handler::SortLines1Click, ql::handler::LineLength1Click}) {
        SCOPED_TRACE(handler);
        Editor e;
        // Word wrap is turned on through the window first and confirmed on the menu item, so the
        // sort has something to turn off.
        e.form->setWordWrap(true);
        ASSERT_TRUE(e.form->isChecked(QStringLiteral("Wordwrap1")));
        e.memo().setText(QStringLiteral("bb\na"));
        e.run(handler);
        EXPECT_FALSE(e.form->isChecked(QStringLiteral("Wordwrap1")));
        EXPECT_FALSE(e.memo().wordWrap());
        EXPECT_EQ(e.memo().text(), QStringLiteral("a\r\nbb\r\n"));
        // The word-wrap command stored the choice: a new window over the same settings
        // starts with word wrap off.
        ScriptedPrompts prompts;
        // The second window is opened on the first one's directory so it reads what the first
        // stored.
        const auto again = makeTestWindow(prompts, e.dir.path());
        EXPECT_FALSE(again->isChecked(QStringLiteral("Wordwrap1")));
    }
}

// One TSeparate dialog serves three commands; each row gives the caption, label and starting text
// the dialog must show, the text typed before Enter, and the expected result.
TEST(LineCommandsUi, SeparateDialogModes)
{
    const struct {
        ql::MenuHandler handler;
        QString caption;
        QString label;
        QString initial;
        QString typed;
        QString document;
        QString result;
    } cases[] = {
        {ql::handler::SeparateLines1Click, QStringLiteral("Combine Lines"), QStringLiteral("Between lines:"),
         QStringLiteral(", "), QStringLiteral(", "), QStringLiteral(" a \r\nb\r\n\r\nc"), QStringLiteral("a, b, , c\r\n")},
        {ql::handler::oBeginningOfLines1Click, QStringLiteral("Insert To Beginning"), QStringLiteral("Text:"), QString(),
         QStringLiteral("- "), QStringLiteral("x\n\ny"), QStringLiteral("- x\r\n- \r\n- y\r\n")},
        {ql::handler::oEndOfLines1Click, QStringLiteral("Insert To End"), QStringLiteral("Text:"), QString(), QString(),
         QStringLiteral("a\rb"), QStringLiteral("a\r\nb\r\n")},
    };
    // In the rows: combine trims " a " to "a" and keeps the empty line as an empty item between
    // separators ("a, b, , c"); insert-to-beginning prefixes the empty line too; insert-to-end
    // with nothing typed still rewrites a lone CR as a line break, "a\rb" becoming "a\r\nb\r\n".
    for (const auto& c : cases) {
        SCOPED_TRACE(itemOf(c.handler));
        Editor e;
        e.memo().setText(c.document);
        // The callback works on the TSeparate the handler opened; the document is checked only
        // after the handler has returned.
        e.runWithDialog<TSeparate>(c.handler, [&](TSeparate& d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(d.Label1->text(), c.label);
            EXPECT_EQ(d.Edit1->text(), c.initial);
            EXPECT_EQ(d.BitBtn1->text(), QStringLiteral("OK"));
            d.Edit1->setText(c.typed);
            // Enter in the edit runs "OK", which closes the dialog.
            press(d.Edit1, Qt::Key_Return);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(e.memo().text(), c.result);
        // None of the three commands shows a message when the document has lines.
        EXPECT_TRUE(e.prompts.messages().isEmpty());
    }
}

// Combine with the default ", " on "a\nb" gives "a, b\r\n", six characters, so a selection start
// of 6 is the end of the text, after the final line break.
TEST(LineCommandsUi, CombinePutsTheCaretAtTheEnd)
{
    Editor e;
    e.memo().setText(QStringLiteral("a\nb"));
    e.runWithDialog<TSeparate>(ql::handler::SeparateLines1Click, [](TSeparate& d) { d.BitBtn1->click(); });
    EXPECT_EQ(e.memo().text(), QStringLiteral("a, b\r\n"));
    EXPECT_EQ(e.memo().selStart(), 6);
}

// On an empty document the dialog still opens and still closes on OK; the command then reports
// noLines once and writes nothing.
TEST(LineCommandsUi, SeparateDialogOnEmptyDocument)
{
    for (ql::MenuHandler handler : {ql::handler::SeparateLines1Click, ql::handler::oBeginningOfLines1Click, ql::handler::oEndOfLines1Click}) {
        SCOPED_TRACE(handler);
        Editor e;
        e.runWithDialog<TSeparate>(handler, [](TSeparate& d) {
            d.BitBtn1->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(e.prompts.messages(), QStringList{noLines});
        EXPECT_EQ(e.memo().text(), QString());
    }
}

// Escape does not close this dialog, which stays visible; closing it by the close box runs
// nothing, shown by the text keeping its bare "\n" instead of being rewritten with CRLF.
TEST(LineCommandsUi, SeparateDialogEscapeAndCloseBoxChangeNothing)
{
    Editor e;
    e.memo().setText(QStringLiteral("a\nb"));
    e.runWithDialog<TSeparate>(ql::handler::SeparateLines1Click, [](TSeparate& d) {
        press(d.Edit1, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    EXPECT_EQ(e.memo().text(), QStringLiteral("a\nb"));
}

// The dialog starts at 1 to 100 with both arrows matching; on an empty document, start 1 and stop
// 3 give three numbered lines.
TEST(LineCommandsUi, NumbersDialog)
{
    Editor e;
    e.runWithDialog<TNumberform>(ql::handler::InsertNumbers1Click, [](TNumberform& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Insert Numbers"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Which numbers to insert?"));
        EXPECT_TRUE(d.Label1->font().bold());
        EXPECT_EQ(d.Label2->text(), QStringLiteral("Start:"));
        EXPECT_EQ(d.Label3->text(), QStringLiteral("Stop:"));
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("1"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("100"));
        EXPECT_EQ(d.UpDown1->position(), 1);
        EXPECT_EQ(d.UpDown2->position(), 100);
        EXPECT_EQ(d.BitBtn2->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(d.size(), QSize(235, 145));
        // Only digits can be typed; the arrows follow the edit.
        d.Edit2->clear();
        EXPECT_EQ(d.UpDown2->position(), 0);
        // Of the characters of "-3a" and the Backspace press sent after them, only the 3 is kept:
        // the edit ends as "3" and the arrows at 3.
        typeText(d.Edit2, QStringLiteral("-3a"));
        press(d.Edit2, Qt::Key_Backspace, QStringLiteral("\b"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("3"));
        EXPECT_EQ(d.UpDown2->position(), 3);
        // Enter runs "OK".
        press(d.Edit2, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(e.memo().text(), QStringLiteral("1\r\n2\r\n3\r\n"));
}

// Each row acts on the numbers dialog, clicks OK and checks the result on a document holding "x";
// the numbers go after that existing line, one per line, from start to stop in either direction.
TEST(LineCommandsUi, NumbersDialogArrowsAndBounds)
{
    const struct {
        const char* name;
        std::function<void(TNumberform&)> act;
        QString result;
    } cases[] = {
        {"down arrows reach negative numbers",
         [](TNumberform& d) {
             // Two clicks down from 1 give -1; with stop 1 the lines are -1, 0 and 1.
             d.UpDown1->clickDown();
             d.UpDown1->clickDown();
             d.Edit2->setText(QStringLiteral("1"));
             EXPECT_EQ(d.Edit1->text(), QStringLiteral("-1"));
         },
         QStringLiteral("x\r\n-1\r\n0\r\n1\r\n")},
        {"a start above 32767 counts as 32767",
         [](TNumberform& d) {
             // 40000 is taken as 32767, and with stop 32766 the count runs downward: 32767, then
             // 32766.
             d.Edit1->setText(QStringLiteral("40000"));
             d.Edit2->setText(QStringLiteral("32766"));
         },
         QStringLiteral("x\r\n32767\r\n32766\r\n")},
        {"a start that is no number counts as 0",
         [](TNumberform& d) {
             d.Edit1->clear();
             d.Edit2->setText(QStringLiteral("1"));
         },
         QStringLiteral("x\r\n0\r\n1\r\n")},
        {"equal numbers add nothing, the document is still rewritten",
         [](TNumberform& d) { d.Edit2->setText(QStringLiteral("1")); }, QStringLiteral("x\r\n")},
    };
    // In the last row start equals stop and no number is added, yet "x" comes back as "x\r\n".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e;
        e.memo().setText(QStringLiteral("x"));
        e.runWithDialog<TNumberform>(ql::handler::InsertNumbers1Click, [&](TNumberform& d) {
            c.act(d);
            d.BitBtn1->click();
        });
        EXPECT_EQ(e.memo().text(), c.result);
    }
}

// Cancel leaves "x" without a trailing CRLF, so the handler did not rewrite the document at all.
TEST(LineCommandsUi, NumbersDialogCancel)
{
    Editor e;
    e.memo().setText(QStringLiteral("x"));
    e.runWithDialog<TNumberform>(ql::handler::InsertNumbers1Click, [](TNumberform& d) { d.BitBtn2->click(); });
    EXPECT_EQ(e.memo().text(), QStringLiteral("x"));
}

// TCroplines removes the count in Edit1 from the start of each line and the count in Edit2 from
// its end; here 2 and 1, so "abcdef" becomes "cde" while "ab" and "abc" are left as empty lines.
TEST(LineCommandsUi, ClipDialog)
{
    Editor e;
    e.memo().setText(QStringLiteral("abcdef\r\nab\r\nabc"));
    e.runWithDialog<TCroplines>(ql::handler::CropLines1Click, [](TCroplines& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filter Lines"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("How many characters to filter?"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("In the beginning of all lines:"));
        EXPECT_EQ(d.Label3->text(), QStringLiteral("In the end of all lines:"));
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("0"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("0"));
        EXPECT_EQ(d.size(), QSize(234, 146));
        // Typing does not move the arrows: after typing 5 the up arrow shows 1.
        d.Edit1->setText(QStringLiteral("5"));
        d.UpDown1->clickUp();
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("1"));
        // A second click up puts Edit1 at 2, the value used for the start.
        d.UpDown1->clickUp();
        d.Edit2->setText(QStringLiteral("1"));
        // Key_Enter, the keypad key, also runs OK, as Return does in the other dialogs.
        press(d.Edit2, Qt::Key_Enter);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(e.memo().text(), QStringLiteral("cde\r\n\r\n\r\n"));
    EXPECT_TRUE(e.prompts.errors().isEmpty());
}

// A value that is no integer shows one error quoting it between doubled apostrophes, an empty
// value as "''''"; the dialog stays open and the document stays "abc" without even a trailing line
// break.
TEST(LineCommandsUi, ClipDialogKeepsItselfAndTheDocumentOnNoInteger)
{
    const struct {
        const char* first;
        const char* second;
        QString error;
    } cases[] = {
        {"x", "1", QStringLiteral("''x'' is not a valid integer value.")},
        {"1", "", QStringLiteral("'''' is not a valid integer value.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        Editor e;
        e.memo().setText(QStringLiteral("abc"));
        e.runWithDialog<TCroplines>(ql::handler::CropLines1Click, [&](TCroplines& d) {
            d.Edit1->setText(QString::fromLatin1(c.first));
            d.Edit2->setText(QString::fromLatin1(c.second));
            d.BitBtn1->click();
            EXPECT_TRUE(d.isVisible());
        });
        EXPECT_EQ(e.prompts.errors(), QStringList{c.error});
        EXPECT_EQ(e.memo().text(), QStringLiteral("abc"));
    }
}

// On an empty document OK closes the dialog without complaint: the "x" in Edit1 raises no error,
// and no noLines message comes either.
TEST(LineCommandsUi, ClipDialogOnEmptyDocumentOnlyCloses)
{
    Editor e;
    e.runWithDialog<TCroplines>(ql::handler::CropLines1Click, [](TCroplines& d) {
        d.Edit1->setText(QStringLiteral("x"));
        d.BitBtn1->click();
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(e.prompts.errors().isEmpty());
    EXPECT_TRUE(e.prompts.messages().isEmpty());
    EXPECT_EQ(e.memo().text(), QString());
}

// TFilter is a non-modal window, found among the open windows rather than through a dialog
// callback; Edit1 holds the unwanted text and Edit2 the wanted text.
TEST(LineCommandsUi, TextFilterWindow)
{
    Editor e;
    e.memo().setText(QStringLiteral("xaby\r\nAB\r\nb"));
    e.run(ql::handler::FilterLines1Click);
    auto open = e.windows<TFilter>();
    ASSERT_EQ(open.size(), 1);
    TFilter* w = open.front();
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Filter Lines"));
    EXPECT_EQ(w->size(), QSize(340, 99));
    EXPECT_EQ(w->RadioButton1->text(), QStringLiteral("Unwanted Text:"));
    EXPECT_EQ(w->RadioButton2->text(), QStringLiteral("Wanted Text:"));
    EXPECT_EQ(w->Button1->text(), QStringLiteral("Filter Lines"));
    // As it opens, option one is chosen yet both edits are enabled, with only Edit2 greyed (base
    // colour C0C0C0).
    EXPECT_TRUE(w->RadioButton1->isChecked());
    EXPECT_TRUE(w->Edit1->isEnabled());
    EXPECT_TRUE(w->Edit2->isEnabled());
    EXPECT_EQ(w->Edit2->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NE(w->Edit1->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    // Choosing an option enables its edit and clears the grey, and disables and greys the other
    // edit.
    w->RadioButton2->click();
    EXPECT_FALSE(w->Edit1->isEnabled());
    EXPECT_TRUE(w->Edit2->isEnabled());
    EXPECT_EQ(w->Edit1->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NE(w->Edit2->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
    w->RadioButton1->click();
    EXPECT_TRUE(w->Edit1->isEnabled());
    EXPECT_FALSE(w->Edit2->isEnabled());
    // With option one, lines containing "ab" are emptied but kept as empty lines; the match is
    // case-sensitive, so "AB" stays, and Edit2's text plays no part.
    w->Edit1->setText(QStringLiteral("ab"));
    w->Edit2->setText(QStringLiteral("ignored"));
    w->Button1->click();
    EXPECT_EQ(e.memo().text(), QStringLiteral("\r\nAB\r\nb\r\n"));
    // The window closes itself once it has filtered.
    EXPECT_TRUE(e.windows<TFilter>().isEmpty());
}

// The three filter windows share TwoOptionFilterWindow; each row chooses option one or two, fills
// that option's edit and checks which lines are kept and which become empty.
TEST(LineCommandsUi, FilterWindowsPassRules)
{
    const struct {
        ql::MenuHandler handler;
        bool second;
        QString value;
        QString document;
        QString result;
    } cases[] = {
        {ql::handler::FilterLines1Click, true, QStringLiteral("ab"), QStringLiteral("xaby\r\nAB\r\nb"), QStringLiteral("xaby\r\n\r\n\r\n")},
        {ql::handler::FilterLines1Click, true, QString(), QStringLiteral("a\r\nb"), QStringLiteral("\r\n\r\n")},
        {ql::handler::FilterLinesbyCharacters1Click, true, QStringLiteral("xy"), QStringLiteral("ax\r\nb\r\nyy"),
         QStringLiteral("ax\r\n\r\nyy\r\n")},
        {ql::handler::FilterLinesbyCharacters1Click, false, QStringLiteral("xy"), QStringLiteral("ax\r\nb\r\nyy"),
         QStringLiteral("\r\nb\r\n\r\n")},
        {ql::handler::FilterLinesbyLength1Click, false, QStringLiteral("3"), QStringLiteral("abc\r\nabcd"), QStringLiteral("\r\nabcd\r\n")},
        {ql::handler::FilterLinesbyLength1Click, true, QStringLiteral("3"), QStringLiteral("abc\r\nabcd"), QStringLiteral("abc\r\n\r\n")},
        {ql::handler::FilterLinesbyLength1Click, false, QStringLiteral("-1"), QStringLiteral("\r\nab"), QStringLiteral("\r\nab\r\n")},
    };
    // By the rows: wanted text with nothing typed empties every line; the character filters test
    // for any of the typed characters ("b" has neither x nor y); for length, option one keeps
    // lines longer than the value and option two lines no longer, and -1 keeps every line, the
    // empty one included.
    for (const auto& c : cases) {
        SCOPED_TRACE(itemOf(c.handler) + (c.second ? " second" : " first") + " " + c.value.toStdString());
        Editor e;
        e.memo().setText(c.document);
        e.run(c.handler);
        auto open = e.windows<TwoOptionFilterWindow>();
        ASSERT_EQ(open.size(), 1);
        TwoOptionFilterWindow* w = open.front();
        (c.second ? w->RadioButton2 : w->RadioButton1)->click();
        (c.second ? w->Edit2 : w->Edit1)->setText(c.value);
        w->Button1->click();
        EXPECT_EQ(e.memo().text(), c.result);
        // Each filter window closes after running on a document with lines, and no row raises an
        // error.
        EXPECT_TRUE(e.windows<TwoOptionFilterWindow>().isEmpty());
        EXPECT_TRUE(e.prompts.errors().isEmpty());
    }
}

// On an empty document the filter button does nothing visible: the window stays open, the text
// stays empty, and neither a message nor an error comes.
TEST(LineCommandsUi, FilterWindowsStayOpenOnEmptyDocument)
{
    for (ql::MenuHandler handler : {ql::handler::FilterLines1Click, ql::handler::FilterLinesbyCharacters1Click, ql::handler::FilterLinesbyLength1Click}) {
        SCOPED_TRACE(handler);
        Editor e;
        e.run(handler);
        auto open = e.windows<TwoOptionFilterWindow>();
        ASSERT_EQ(open.size(), 1);
        open.front()->Edit1->setText(QStringLiteral("x"));
        open.front()->Button1->click();
        EXPECT_EQ(e.windows<TwoOptionFilterWindow>().size(), 1);
        EXPECT_EQ(e.memo().text(), QString());
        EXPECT_TRUE(e.prompts.messages().isEmpty());
        EXPECT_TRUE(e.prompts.errors().isEmpty());
    }
}

// Each menu use adds another TFilterCharacter window rather than reusing the open one, so two are
// open after two uses.
TEST(LineCommandsUi, EveryUseOpensANewFilterWindow)
{
    Editor e;
    e.run(ql::handler::FilterLinesbyCharacters1Click);
    e.run(ql::handler::FilterLinesbyCharacters1Click);
    auto open = e.windows<TFilterCharacter>();
    ASSERT_EQ(open.size(), 2);
    TFilterCharacter* w = open.front();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("FilterCharacter"));
    EXPECT_EQ(w->size(), QSize(344, 101));
    EXPECT_EQ(w->RadioButton1->text(), QStringLiteral("Unwanted Characters:"));
    EXPECT_EQ(w->RadioButton2->text(), QStringLiteral("Wanted Characters:"));
    // No option handlers here: both edits stay enabled and the second stays silver.
    w->RadioButton2->click();
    EXPECT_TRUE(w->Edit1->isEnabled());
    EXPECT_TRUE(w->Edit2->isEnabled());
    EXPECT_EQ(w->Edit2->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
}

TEST(LineCommandsUi, LengthFilterWindow)
{
    Editor e;
    e.memo().setText(QStringLiteral("abc"));
    e.run(ql::handler::FilterLinesbyLength1Click);
    auto open = e.windows<TFilterUsingLength>();
    ASSERT_EQ(open.size(), 1);
    TFilterUsingLength* w = open.front();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("FilterUsingLength"));
    EXPECT_EQ(w->size(), QSize(288, 99));
    EXPECT_EQ(w->RadioButton1->text(), QStringLiteral("More Than"));
    EXPECT_EQ(w->RadioButton2->text(), QStringLiteral("No More Than"));
    EXPECT_EQ(w->Label1->text(), QStringLiteral("Characters"));
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("10"));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("10"));
    EXPECT_EQ(w->UpDown1->position(), 1);
    // The arrows start at 1 while the edits show 10: the first click up shows 2.
    w->UpDown2->clickUp();
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("2"));
    // A length that is no integer: error box, the window and the document stay.
    w->Edit1->setText(QStringLiteral("ten"));
    w->Button1->click();
    EXPECT_EQ(e.prompts.errors(), QStringList{QStringLiteral("''ten'' is not a valid integer value.")});
    EXPECT_EQ(e.windows<TFilterUsingLength>().size(), 1);
    EXPECT_EQ(e.memo().text(), QStringLiteral("abc"));
}

// Separating lines on a wrapped document cuts at the rows shown on screen: the window is shown and
// sized so the long first line wraps, and each visual row, then "end", becomes a line followed by
// an empty line.
TEST(LineCommandsUi, SeparateLinesCutsWrappedLinesAtTheirRows)
{
    Editor e;
    e.form->setWordWrap(true);
    e.form->resize(300, 400);
    e.form->show();
    e.memo().setText(QStringLiteral("one two three four five six seven eight nine ten eleven twelve thirteen\nend"));
    // The rows are read before the command runs, while the text is still laid out wrapped.
    const QStringList rows = e.memo().rows();
    ASSERT_GT(rows.size(), 2) << "the first line should wrap";
    QString expected;
    for (const QString& r : rows)
        expected += r + QStringLiteral("\r\n\r\n");
    e.run(ql::handler::SeparateLines2Click);
    EXPECT_EQ(e.memo().text(), expected);
}
