/*
 * Tests the main editor window. The areas covered are its starting state, the menu built from the
 * command table and the status-bar panels. They also include the line clean-up commands with their
 * undo, the error guard around handlers and a file named on the command line. Key hooks and the
 * close query, line breaks while typing, and the status bar's layout in wide and narrow windows
 * are checked too. Window builds a form with scripted prompts in a temporary folder and can pass
 * command-line arguments. Its type() sends key presses and releases to the editor widget, and
 * trigger() runs a menu item only after checking that it exists and is enabled.
 */
#include "support/TestFiles.h"
#include "TestWindow.h"
#include "core/Error.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandTable.h"
#include "ui/window/DialogPrompts.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/commands/Handlers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ql::ScriptedPrompts;
using ql::TAppForm;

namespace {

// Throwing handlers for checking the guard's message: one ends with no punctuation, one ends with
// '!'.
void failing(TAppForm&) { throw ql::Error(QStringLiteral("Something went wrong")); }
void failingWithBang(TAppForm&) { throw ql::Error(QStringLiteral("Printer not found!")); }

struct Window {
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TAppForm> form;

    explicit Window(QStringList arguments = {})
    {
        ql::AppFormOptions o = testWindowOptions(&prompts, dir.path());
        o.arguments = std::move(arguments);
        form = std::make_unique<TAppForm>(o);
    }
    ql::TextView* editor() { return form->findChild<ql::TextView*>(QStringLiteral("Memo1")); }
    void type(const QString& text)
    {
        for (QChar c : text) {
            // A carriage return becomes Enter with no text. Every other character is sent with key
            // code Key_A, carrying that character as its text.
            const int key = c == u'\r' ? int(Qt::Key_Return) : int(Qt::Key_A);
            const QString t = c == u'\r' ? QString() : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
            QApplication::sendEvent(editor(), &press);
            QApplication::sendEvent(editor(), &release);
        }
    }
    void trigger(const char* item)
    {
        QAction* a = form->menuAction(QString::fromLatin1(item));
        // A fatal assertion here returns from this helper only; the test continues past a missing
        // or disabled item.
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
};

} // namespace

TEST(AppForm, StartsEmptyWithTheDesignStatusTexts)
{
    Window w;
    w.form->show();
    EXPECT_EQ(w.form->caption(), QStringLiteral("Velbrook - Quillory 2.2"));
    // applicationTitle() follows the window caption.
    EXPECT_EQ(ql::applicationTitle(), w.form->caption());
    EXPECT_EQ(w.form->panelText(1), QString());
    // Ln a:b reads as line a of b lines and Col a:b as column a of a b-character line, so an empty
    // document shows 1:0 for both.
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 1:0"));
    EXPECT_EQ(w.form->panelText(3), QStringLiteral("Col 1:0"));
    EXPECT_EQ(w.form->panelText(4), QStringLiteral("0 Bytes"));
    EXPECT_FALSE(w.form->modified());
    EXPECT_TRUE(w.prompts.calls.empty());
}

// Every item of the menu runs a command: its row names a handler function (which the linker
// makes sure exists).
TEST(CommandTable, EveryItemRowHasARegisteredHandler)
{
    int items = 0;
    for (const ql::CommandRow& row : ql::commandTable()) {
        SCOPED_TRACE(row.name);
        if (row.kind == ql::CommandRow::Item) {
            ++items;
            // Every item row has a handler; rows of other kinds are skipped.
            EXPECT_NE(row.handler, nullptr);
        }
    }
    EXPECT_GT(items, 60);
}

TEST(AppForm, TheMenuFollowsTheCommandTable)
{
    Window w;
    int items = 0;
    for (const ql::CommandRow& row : ql::commandTable()) {
        if (row.kind == ql::CommandRow::Separator)
            continue;
        SCOPED_TRACE(row.name);
        // Every non-separator row has an action carrying the row's caption, long hint, shortcut
        // and icon; a negative icon index means no icon.
        QAction* a = w.form->menuAction(QString::fromLatin1(row.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(a->statusTip(), row.longHint());
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
        EXPECT_EQ(a->icon().isNull(), row.icon < 0);
        if (row.kind == ql::CommandRow::Item) {
            ++items;
            // Every item can be chosen; the edit items follow the editor (an empty new
            // document has nothing to undo, cut, copy, delete or select).
            static const QStringList followEditor{"Undo1", "CutItem", "CopyItem", "PasteItem", "Delete1", "SelectAll1"};
            if (!followEditor.contains(QString::fromLatin1(row.name))) {
                EXPECT_TRUE(a->isEnabled());
            }
        }
    }
    EXPECT_GT(items, 60);
    // The menus in the bar, in order: the list tools' menu after the others, Help last.
    QStringList titles;
    for (QAction* a : w.form->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Options", "&INSERT", "&TOOLS",
                                   "TE&XT", "F&UN", "&LISTS", "&RECIPES", "&Help"}));
    // Spot checks of the table itself.
    EXPECT_EQ(w.form->menuAction("FullScreen1")->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(w.form->menuAction("FileOpenItem")->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(w.form->menuAction("FileNewItem")->toolTip(), QStringLiteral("New"));
    EXPECT_TRUE(w.form->isChecked("ANSI1"));
    EXPECT_TRUE(w.form->isChecked("English1"));
    EXPECT_FALSE(w.form->isChecked("UTF81"));
    // These clean-up and view items are enabled even on the empty new document.
    for (const char* mine : {"DeleteEmptyLines1", "rulyEmptyLines1", "DeleteSameLines1", "rimBoth1",
                             "rimLeft1", "rimRight1", "Wordwrap1", "StatusBar1", "AlwaysonTop1"})
        EXPECT_TRUE(w.form->menuAction(mine)->isEnabled()) << mine;
}

TEST(AppForm, TheHighlightedItemsLongHintGoesToPanelZero)
{
    Window w;
    w.form->show();
    // Sends the item's status tip to the form, which shows it in panel 0.
    w.form->menuAction("FileNewItem")->showStatusText(w.form.get());
    EXPECT_EQ(w.form->panelText(0), QStringLiteral("Create a new file"));
    // An empty status-tip event clears panel 0.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(w.form.get(), &none);
    EXPECT_EQ(w.form->panelText(0), QString());
}

TEST(AppForm, TheTypicalCommandEndToEnd)
{
    Window w;
    w.form->show();
    // Types ab, Enter, Enter, a space, Enter, then c: four lines, the third holding a single
    // space.
    w.type(QStringLiteral("ab\r\r \rc"));
    EXPECT_EQ(w.form->Memo1().text(), QStringLiteral("ab\r\n\r\n \r\nc"));
    EXPECT_EQ(w.form->panelText(1), QStringLiteral("Modified"));
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 4:4"));
    EXPECT_EQ(w.form->panelText(3), QStringLiteral("Col 2:1"));
    // 10 bytes: ab, three CRLF pairs, the space and c (2 + 6 + 1 + 1).
    EXPECT_EQ(w.form->panelText(4), QStringLiteral("10 Bytes"));
    // Clears the flag so that only the command can set Modified again.
    w.form->setModified(false);

    w.trigger("DeleteEmptyLines1");
    // Both the empty line and the space-only line go (2 deleted), and the result ends with a line
    // break.
    EXPECT_EQ(w.form->Memo1().text(), QStringLiteral("ab\r\nc\r\n"));
    EXPECT_EQ(w.prompts.messages(), QStringList{QStringLiteral("Deleted line number: 2")});
    EXPECT_EQ(w.form->panelText(1), QStringLiteral("Modified"));
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 1:2"));
    EXPECT_EQ(w.form->panelText(3), QStringLiteral("Col 1:2"));
    // 7 bytes: ab, c and two CRLF pairs.
    EXPECT_EQ(w.form->panelText(4), QStringLiteral("7 Bytes"));

    // One undo reverses the whole command.
    w.form->Memo1().undo();
    EXPECT_EQ(w.form->Memo1().text(), QStringLiteral("ab\r\n\r\n \r\nc"));
}

TEST(AppForm, TheSixLineCleanupCommandsFromTheirItems)
{
    struct Case {
        const char* item;
        QString before, after, message;
    };
    const QString doc = QStringLiteral("  x \r\n\t\r\n\r\na\r\n  x \r\n");
    // The document's lines are "  x ", a tab, an empty line, "a" and "  x " again.
    // DeleteEmptyLines drops the tab and empty lines (2), while rulyEmptyLines drops only the
    // truly empty one (1). DeleteSameLines drops the repeated "  x " (1). The trims report
    // nothing; rimBoth turns the tab line empty. In the last case, a no-break space survives a
    // right trim, LF becomes CRLF and a final break is added.
    const Case cases[] = {
        {"DeleteEmptyLines1", doc, QStringLiteral("  x \r\na\r\n  x \r\n"), QStringLiteral("Deleted line number: 2")},
        {"rulyEmptyLines1", doc, QStringLiteral("  x \r\n\t\r\na\r\n  x \r\n"), QStringLiteral("Deleted line number: 1")},
        {"DeleteSameLines1", doc, QStringLiteral("  x \r\n\t\r\n\r\na\r\n"), QStringLiteral("Deleted line number: 1")},
        {"rimBoth1", doc, QStringLiteral("x\r\n\r\n\r\na\r\nx\r\n"), QString()},
        {"rimLeft1", doc, QStringLiteral("x \r\n\r\n\r\na\r\nx \r\n"), QString()},
        {"rimRight1", QStringLiteral("a\xa0 \nb"), QStringLiteral("a\xa0\r\nb\r\n"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Window w;
        w.form->Memo1().setText(c.before);
        w.trigger(c.item);
        EXPECT_EQ(w.form->Memo1().text(), c.after);
        EXPECT_EQ(w.prompts.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Every case changes the text, so each sets modified.
        EXPECT_TRUE(w.form->modified());
        w.form->Memo1().undo();
        EXPECT_EQ(w.form->Memo1().text(), c.before);
    }
}

TEST(AppForm, CommandsOnAnEmptyDocument)
{
    for (const char* item : {"DeleteEmptyLines1", "rulyEmptyLines1", "DeleteSameLines1"}) {
        Window w;
        w.trigger(item);
        // On an empty document the three deleting commands report 0 and leave it unmodified; the
        // three trims show no prompt at all.
        EXPECT_EQ(w.prompts.messages(), QStringList{QStringLiteral("Deleted line number: 0")});
        EXPECT_FALSE(w.form->modified());
    }
    for (const char* item : {"rimBoth1", "rimLeft1", "rimRight1"}) {
        Window w;
        w.trigger(item);
        EXPECT_TRUE(w.prompts.calls.empty());
        EXPECT_FALSE(w.form->modified());
    }
}

TEST(AppForm, TheErrorGuardShowsTheStandardErrorBox)
{
    Window w;
    EXPECT_TRUE(w.form->runHandler(failing));
    EXPECT_TRUE(w.form->runHandler(failingWithBang));
    // The guard adds a full stop to a message without final punctuation and leaves one ending in
    // '!' as it is.
    EXPECT_EQ(w.prompts.errors(), (QStringList{QStringLiteral("Something went wrong."),
                                               QStringLiteral("Printer not found!")}));
    // A null handler runs nothing and returns false, while a throwing one still counts as run.
    EXPECT_FALSE(w.form->runHandler(nullptr));
}

TEST(AppForm, CommandLineFileJoinedFromItsPieces)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("My Notes a b.txt"));
    // A UTF-8 mark, then an LF, a CR, and no final break.
    writeBytes(path, "\xEF\xBB\xBFone\ntwo\rthree");
    const QString dir = files.path();
    // The name arrives split at its spaces over four arguments; the form joins them with single
    // spaces to find the file.
    Window w({dir + QStringLiteral("/My"), QStringLiteral("Notes"), QStringLiteral("a"), QStringLiteral("b.txt")});
    w.form->show();
    EXPECT_TRUE(w.prompts.calls.empty());
    // The mark is dropped and both breaks become CRLF.
    EXPECT_EQ(w.form->Memo1().text(), QStringLiteral("one\r\ntwo\r\nthree"));
    EXPECT_EQ(w.form->currentFileName(), path);
    EXPECT_FALSE(w.form->modified());
    EXPECT_EQ(w.form->caption(), QStringLiteral("My Notes a b.txt - Velbrook - Quillory 2.2"));
    EXPECT_EQ(ql::applicationTitle(), w.form->caption());
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 1:3"));
    // 15 bytes: 11 letters and two CRLF pairs, with the mark not counted.
    EXPECT_EQ(w.form->panelText(4), QStringLiteral("15 Bytes"));
}

TEST(AppForm, CommandLineFileRelativeToTheWorkingFolderGetsItsFullPath)
{
    QTemporaryDir files;
    ASSERT_TRUE(QDir(files.path()).mkpath(QStringLiteral("files")));
    const QString full = files.filePath(QStringLiteral("files/a.txt"));
    writeBytes(full, "abc");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(files.path()));
    // Restores the working folder however the test ends.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });

    // A relative path through '..' becomes the cleaned absolute path.
    Window w({QStringLiteral("./files/../files/a.txt")});
    w.form->show();
    EXPECT_TRUE(w.prompts.errors().isEmpty());
    EXPECT_EQ(w.form->currentFileName(), full);
    EXPECT_EQ(w.form->caption(), QStringLiteral("a.txt - Velbrook - Quillory 2.2"));
    // The save question on exit names the full path.
    w.type(QStringLiteral("x"));
    // Cancel at the save question keeps the window open; only the question's text is checked.
    w.prompts.answers.push_back(ScriptedPrompts::Answer::Cancel);
    w.form->close();
    ASSERT_EQ(w.prompts.count(ScriptedPrompts::Kind::Question), 1);
    EXPECT_EQ(w.prompts.calls.back().text, QStringLiteral("Do you want to save ") + full + QStringLiteral(" before exit?"));
}

TEST(AppForm, CommandLineFileThatCannotBeRead)
{
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("missing.txt"));
    Window w({path});
    w.form->show();
    ASSERT_EQ(w.prompts.errors().size(), 1);
    // The error names the path in quotes; the reason after it is not checked.
    EXPECT_TRUE(w.prompts.errors()[0].startsWith(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ")));
    EXPECT_TRUE(w.form->Memo1().isEmpty());
    EXPECT_EQ(w.form->caption(), QStringLiteral("Velbrook - Quillory 2.2"));
    EXPECT_FALSE(w.form->modified());
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 1:0"));
}

TEST(AppForm, InitialClientSizeFromTheScreen)
{
    Window w;
    const int menu = w.form->menuBar()->sizeHint().height();
    // The height is compared without the menu bar, whose height depends on the style.
    EXPECT_EQ(w.form->width(), 1024);
    EXPECT_EQ(w.form->height() - menu, 557);
}

TEST(AppForm, HooksSeeTheEditorsKeys)
{
    Window w;
    w.form->show();
    QStringList seen;
    // Hooks are called in the order they were added. This first one swallows q by returning true.
    w.form->addKeyHook([&](QKeyEvent& e) {
        seen << QStringLiteral("first:%1:").arg(e.key()) + e.text();
        return e.text() == QStringLiteral("q"); // swallow q
    });
    w.form->addKeyHook([&](QKeyEvent& e) {
        seen << QStringLiteral("second:") + e.text();
        return false;
    });
    w.type(QStringLiteral("aq"));
    EXPECT_EQ(w.form->Memo1().text(), QStringLiteral("a"));
    // A consumed key goes no further, to a later hook or the editor.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("first:%1:a").arg(int(Qt::Key_A)), QStringLiteral("second:a"),
                                 QStringLiteral("first:%1:q").arg(int(Qt::Key_A))}));
    bool asked = false;
    // A close query returning false vetoes close(), which then returns false while the window
    // stays shown.
    w.form->setCloseQuery([&] {
        asked = true;
        return false;
    });
    EXPECT_FALSE(w.form->close());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(w.form->isVisible());
}

TEST(AppForm, TypingKeepsTheKindOfEveryBreak)
{
    struct Case {
        qsizetype start, length;
        int key;
        Qt::KeyboardModifiers mods;
        QString typed;
        QString after;
    };
    // Starts with two kinds of break: an LF after ab and a CR after cd.
    const QString before = QStringLiteral("ab\ncd\ref");
    // Enter, with or without Shift, inserts CRLF and leaves the other breaks as they were.
    // Backspace after a break, or Delete before one, removes that whole break. A selection across
    // a break, such as "b\nc" from 1, is replaced together with it.
    const Case cases[] = {
        {1, 0, Qt::Key_Return, Qt::NoModifier, QString(), QStringLiteral("a\r\nb\ncd\ref")},
        {1, 0, Qt::Key_Return, Qt::ShiftModifier, QString(), QStringLiteral("a\r\nb\ncd\ref")},
        {3, 0, Qt::Key_Backspace, Qt::NoModifier, QString(), QStringLiteral("abcd\ref")},
        {5, 0, Qt::Key_Delete, Qt::NoModifier, QString(), QStringLiteral("ab\ncdef")},
        {1, 3, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"), QStringLiteral("aXd\ref")},
        {4, 3, Qt::Key_Delete, Qt::NoModifier, QString(), QStringLiteral("ab\ncf")},
        {1, 0, Qt::Key_X, Qt::NoModifier, QStringLiteral("X"), QStringLiteral("aXb\ncd\ref")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        Window w;
        w.form->show();
        w.form->Memo1().setText(before);
        w.form->Memo1().setSelection(c.start, c.length);
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods, c.typed);
        QApplication::sendEvent(w.editor(), &press);
        EXPECT_EQ(w.form->Memo1().text(), c.after);
        EXPECT_TRUE(w.form->modified());
        w.form->Memo1().undo();
        EXPECT_EQ(w.form->Memo1().text(), before);
    }
}

TEST(AppForm, ShiftEnterBreaksTheLine)
{
    Window w;
    w.form->show();
    w.type(QStringLiteral("ab"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(w.editor(), &press);
    w.type(QStringLiteral("c"));
    // Shift+Enter gives the same CRLF break as Enter.
    EXPECT_EQ(w.form->Memo1().text(), QStringLiteral("ab\r\nc"));
}

TEST(AppForm, StatusPanelsWidenForLargeFiguresAndKeepTheirWidthsAsMinimums)
{
    Window w;
    w.form->show();
    // The panels' designed widths, in order; each panel must stay at least this wide.
    const int designWidths[] = {250, 80, 100, 100, 90, 50};
    QList<QLabel*> panels;
    for (QLabel* l : w.form->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->objectName() != QLatin1String("RecordingPanel")) // shown only while a recipe is recorded
            panels << l;
    ASSERT_EQ(panels.size(), 6);
    // Activating the layout applies the new sizes at once, without waiting for events.
    const auto settle = [&] { w.form->statusBar()->layout()->activate(); };
    settle();
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(panels[i]->width(), designWidths[i]) << "panel " << i;

    // The figures of a 48 MB document with a million lines.
    w.form->setPanelText(2, QStringLiteral("Ln 1000001:1000001"));
    w.form->setPanelText(3, QStringLiteral("Col 100001:100001"));
    w.form->setPanelText(4, QStringLiteral("85165580 Bytes"));
    settle();
    for (int i = 2; i <= 4; ++i) {
        QLabel* p = panels[i];
        // Each panel's inner width fits its whole text in its own font.
        EXPECT_GE(p->contentsRect().width(), p->fontMetrics().horizontalAdvance(p->text()))
            << "panel " << i << " cuts " << p->text().toStdString();
    }
    const QRect last = panels[5]->geometry();
    // The last panel's right edge is still inside the window.
    EXPECT_LE(panels[5]->mapTo(w.form.get(), QPoint(last.width() - 1, 0)).x(), w.form->width() - 1);
}

TEST(AppForm, TheLastStatusPanelStaysInANarrowWindow)
{
    // A 1280 x 900 screen at a scale factor of 2 is 640 x 450 to the window.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    ql::AppFormOptions o = testWindowOptions(&prompts, dir.path());
    o.screenSize = QSize(640, 450);
    TAppForm form(o);
    form.show();
    // The figures of a 48 MB document with a million lines.
    form.setPanelText(2, QStringLiteral("Ln 1000001:1000001"));
    form.setPanelText(4, QStringLiteral("85165580 Bytes"));
    // At once, not only after the next layout pass.
    const int minimumAtOnce = form.minimumWidth();
    form.statusBar()->layout()->activate();
    // The minimum width read straight after setting the texts already covers the status bar's
    // minimum.
    EXPECT_GE(minimumAtOnce, form.statusBar()->minimumSizeHint().width());
    QApplication::processEvents();
    form.statusBar()->layout()->activate();
    // The window still fits the 640-pixel screen.
    EXPECT_LE(form.width(), 640);
    QList<QLabel*> panels = form.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    panels.removeIf([](QLabel* l) { return l->objectName() == QLatin1String("RecordingPanel"); });
    ASSERT_EQ(panels.size(), 6);
    QLabel* last = panels[5];
    EXPECT_TRUE(last->isVisible());
    EXPECT_GE(last->width(), 50);
    EXPECT_LE(last->mapTo(&form, QPoint(last->width() - 1, 0)).x(), form.width() - 1);
    // The hint panel gave up its room; the panels after it still show their whole texts.
    EXPECT_LT(panels[0]->width(), 250);
    for (int i = 1; i < 6; ++i)
        EXPECT_GE(panels[i]->contentsRect().width(), panels[i]->fontMetrics().horizontalAdvance(panels[i]->text()))
            << "panel " << i;
}
