/*
 * Exercises the two modes of the key press simulator through menu items of the main window
 * fixture. In a computer run, the document is typed back into the editor one character at a time,
 * with a call to keyPressSimulator().pause after each; the tests replace that call to record
 * delays or to act mid-run. In user-key mode, each key the user presses types the next character
 * of the document instead. Stopping either mode puts the whole document back, ending in a line
 * break.
 */
#include "support/QtPrinters.h"
#include "MainWindowFixture.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/KeyPressSimulator.h"
#include "ui/commands/FunMenu.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace ql;

namespace {

struct Main : MainWindowFixture {
    // Computer runs here never sleep: the pause only records the time it was asked for.
    std::vector<int> pauses;
    // Replaces the pause so a run records each requested delay and returns at once.
    void noSleep()
    {
        form->keyPressSimulator().pause = [this](int ms) { pauses.push_back(ms); };
    }
};

} // namespace

TEST(KeyPressSimulator, BlankDocumentIsRefused)
{
    // Both modes refuse a document of only spaces, tabs and line breaks, with a single information
    // box.
    for (const char* item : {"Computerwillpresskeys1", "KeyPressSimulator1"}) {
        SCOPED_TRACE(item);
        Main m;
        m.noSleep();
        m.form->Memo1().setText(QStringLiteral("  \r\n\t\r\n"));
        m.trigger(item);
        ASSERT_EQ(m.prompts.calls.size(), 1u);
        EXPECT_EQ(m.prompts.calls[0].kind, ScriptedPrompts::Kind::Information);
        EXPECT_EQ(m.prompts.calls[0].caption, QStringLiteral("KeyPress Simulator"));
        EXPECT_EQ(m.prompts.calls[0].text, QStringLiteral("Open a text file first.\rThen click KeyPress Simulator."));
        // The refused item stays unchecked, and no pause was asked for.
        EXPECT_FALSE(m.form->isChecked(QString::fromLatin1(item)));
        EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("  \r\n\t\r\n"));
        EXPECT_TRUE(m.pauses.empty());
    }
}

TEST(KeyPressSimulator, ComputerRunTypesTheDocumentBack)
{
    // Each typed result ends in CRLF: a document ending in an empty line gets one more, as
    // 'a\r\n\r\n' becomes three breaks, while one ending in a single CRLF comes back unchanged.
    const struct {
        const char* name;
        QString document, typed;
    } cases[] = {
        {"two lines", QStringLiteral("ab\r\nc"), QStringLiteral("ab\r\nc\r\n")},
        {"empty line between", QStringLiteral("a\r\n\r\nb"), QStringLiteral("a\r\n\r\nb\r\n")},
        {"two empty lines between", QStringLiteral("a\r\n\r\n\r\nb\r\n"), QStringLiteral("a\r\n\r\n\r\nb\r\n")},
        {"empty last line gives one more", QStringLiteral("a\r\n\r\n"), QStringLiteral("a\r\n\r\n\r\n")},
        {"empty first line", QStringLiteral("\r\nxy"), QStringLiteral("\r\nxy\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Main m;
        m.noSleep();
        m.form->Memo1().setText(c.document);
        m.form->setModified(false);
        QStringList panel0;
        // This pause also records panel 0 and checks that the item stays checked throughout the
        // run.
        m.form->keyPressSimulator().pause = [&](int ms) {
            m.pauses.push_back(ms);
            panel0 << m.form->panelText(0);
            EXPECT_TRUE(m.form->isChecked(QStringLiteral("Computerwillpresskeys1")));
        };
        m.trigger("Computerwillpresskeys1");
        EXPECT_EQ(m.form->Memo1().text(), c.typed);
        EXPECT_TRUE(m.form->modified());
        EXPECT_FALSE(m.form->isChecked(QStringLiteral("Computerwillpresskeys1")));
        EXPECT_EQ(m.form->panelText(0), QString());
        // One pause after every character, of 0 to 99 milliseconds, with the hint showing.
        qsizetype characters = 0;
        // Line breaks get no pause: 'ab\r\nc' asks for three.
        for (QChar ch : c.document)
            characters += ch != u'\r' && ch != u'\n';
        EXPECT_EQ(qsizetype(m.pauses.size()), characters);
        for (int ms : m.pauses) {
            EXPECT_GE(ms, 0);
            EXPECT_LT(ms, 100);
        }
        for (const QString& p : panel0)
            EXPECT_EQ(p, QStringLiteral("Press ESC to stop"));
    }
}

TEST(KeyPressSimulator, EscStopsAfterOneMoreCharacterAndPutsTheDocumentBack)
{
    Main m;
    const QString document = QStringLiteral("a long line of text to type\r\nsecond");
    m.form->Memo1().setText(document);
    QStringList seen;
    m.form->keyPressSimulator().pause = [&](int) {
        seen << m.form->Memo1().text();
        // The Esc is posted at the third pause.
        if (seen.size() == 3) {
            // Esc waits in the queue like a real key press until the run lets events through.
            QCoreApplication::postEvent(m.editor(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                                  QStringLiteral("\x1b")));
        }
    };
    m.trigger("Computerwillpresskeys1");
    ASSERT_EQ(seen.size(), 4);
    // During the run, the editor shows the characters typed so far followed by CRLF.
    EXPECT_EQ(seen[2], QStringLiteral("a l\r\n"));
    EXPECT_EQ(seen[3], QStringLiteral("a lo\r\n")); // one more character after the Esc
    // After stopping, the whole document is back, with a CRLF added.
    EXPECT_EQ(m.form->Memo1().text(), document + QStringLiteral("\r\n"));
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("Computerwillpresskeys1")));
    EXPECT_EQ(m.form->panelText(0), QString());
}

TEST(KeyPressSimulator, PausesWaitOnTheRunnerWhoseCancelStopsTheReplay)
{
    Main m;
    const QString document = QStringLiteral("typed slowly\r\nsecond");
    m.form->Memo1().setText(document);
    int reports = 0;
    // The first pause is stopped as Cancel or Esc would stop it.
    m.form->runner().setReportObserver([&](qint64, qint64) {
        if (++reports == 1)
            m.form->runner().cancel();
    });
    m.trigger("Computerwillpresskeys1");
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(m.form->Memo1().text(), document + QStringLiteral("\r\n"));
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("Computerwillpresskeys1")));
    EXPECT_FALSE(m.form->runner().busy());
    // The runner is idle again and the editor is writable once the run ends.
    EXPECT_FALSE(m.editor()->isReadOnly());
    EXPECT_EQ(m.form->panelText(0), QString());
}

TEST(KeyPressSimulator, OneRunAtATime)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("abc"));
    int pauses = 0;
    m.form->keyPressSimulator().pause = [&](int) {
        if (++pauses == 1) {
            // Inside the run, neither a second run nor user-key mode starts.
            m.form->runHandler(ql::handler::Computerwillpresskeys1Click);
            m.form->runHandler(ql::handler::KeyPressSimulator1Click);
            EXPECT_FALSE(m.form->isChecked(QStringLiteral("KeyPressSimulator1")));
        }
    };
    m.trigger("Computerwillpresskeys1");
    // The run goes on to the end: three characters, three pauses.
    EXPECT_EQ(pauses, 3);
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("abc\r\n"));

    // And no computer run while the user types.
    m.trigger("KeyPressSimulator1");
    ASSERT_TRUE(m.form->isChecked(QStringLiteral("KeyPressSimulator1")));
    // While user-key mode is on, the computer run does not start, and pauses stays at 3.
    m.trigger("Computerwillpresskeys1");
    EXPECT_EQ(pauses, 3);
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("Computerwillpresskeys1")));
}

TEST(KeyPressSimulator, UserKeysTypeTheDocument)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("hi"));
    m.form->setModified(false);
    m.trigger("KeyPressSimulator1");
    EXPECT_TRUE(m.form->isChecked(QStringLiteral("KeyPressSimulator1")));
    // Entering the mode empties the editor but does not mark the document modified.
    EXPECT_TRUE(m.form->Memo1().text().isEmpty());
    EXPECT_FALSE(m.form->modified()); // emptying the editor is no change
    m.key(Qt::Key_X, QStringLiteral("x"));
    // Whatever key is pressed, the next character of the document is typed: x gives h.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("h"));
    m.key(Qt::Key_Return, QStringLiteral("\r"));
    m.key(Qt::Key_Backspace, QStringLiteral("\b"));
    // Traced: Return types i, and Backspace types the line break, which arrives as a lone CR.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("hi\r")); // a lone CR: the LF is never typed
    EXPECT_TRUE(m.form->modified());
    m.key(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("hi\rz")); // the text is used up: typed as usual
    m.key(Qt::Key_Escape, QStringLiteral("\x1b"));
    // Esc ends the mode and puts the document back as 'hi\r\n', with the caret at its start, which
    // is where the q lands.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("hi\r\n"));
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("KeyPressSimulator1")));
    m.key(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("qhi\r\n")); // the keyboard is back to normal
}

TEST(KeyPressSimulator, CrAndLfBecomeOneBreak)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("ab\r\ncd"));
    m.trigger("KeyPressSimulator1");
    for (int n = 0; n < 5; ++n)
        m.key(Qt::Key_A, QStringLiteral("a"));
    // CR and LF each take a key press, so five keys give 'ab\r\nc', yet the pair forms one break:
    // two rows, with the caret at 5, after the c.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("ab\r\ncd").left(5));
    EXPECT_EQ(m.form->Memo1().rowCount(), 2);
    EXPECT_EQ(m.form->Memo1().selStart(), 5);
}

TEST(KeyPressSimulator, ArrowsMoveTheCaretAndTheNextKeyTypesThere)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("abc"));
    m.trigger("KeyPressSimulator1");
    m.key(Qt::Key_X, QStringLiteral("x"));
    m.key(Qt::Key_Left);
    // Left moves the caret back to 0, and the next key types b there, before the a.
    EXPECT_EQ(m.form->Memo1().selStart(), 0);
    m.key(Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("ba"));
    EXPECT_EQ(m.form->Memo1().selStart(), 1);
    // Delete types nothing and does not advance the text.
    m.key(Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("b"));
    m.key(Qt::Key_X, QStringLiteral("x"));
    // The following key types the next character, c.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("bc"));
    // The menu item again leaves the mode.
    m.trigger("KeyPressSimulator1");
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("KeyPressSimulator1")));
    // Leaving through the menu item also puts the document back with a CRLF.
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("abc\r\n"));
}

TEST(KeyPressSimulator, NewLeavesUserKeyModeFirstAndAsksToSaveTheDocumentPutBack)
{
    Main m;
    m.form->Memo1().setText(QStringLiteral("hi"));
    m.form->setModified(false);
    m.trigger("KeyPressSimulator1");
    m.prompts.answers.push_back(ScriptedPrompts::Answer::Cancel);
    // Cancel keeps the document: what the save question protected is the document put back.
    m.trigger("FileNewItem");
    ASSERT_EQ(m.prompts.count(ScriptedPrompts::Kind::Question), 1);
    EXPECT_EQ(m.prompts.calls.back().caption, QStringLiteral("Confirmation"));
    EXPECT_FALSE(m.form->isChecked(QStringLiteral("KeyPressSimulator1")));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("hi\r\n"));
    EXPECT_TRUE(m.form->modified());
    // The keyboard types as usual again.
    m.key(Qt::Key_Q, QStringLiteral("q"));
    EXPECT_EQ(m.form->Memo1().text(), QStringLiteral("qhi\r\n"));
}
