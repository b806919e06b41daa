// Find, Replace, the edit commands and printing, through the real window.
#include "TestWindow.h"
#include "core/Find.h"
#include "platform/TextPrinter.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/FindReplaceDialogs.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/FileMenu.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;
using Kind = ScriptedPrompts::Kind;

namespace {

// Each test gets a fresh window built over its own temporary folder, with a ScriptedPrompts object
// whose calls list records the message boxes the window asks for and whose printers list the print
// tests fill before printing.
class EditWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is only built once the temporary folder exists; the editor then takes focus
        // because the edit commands act only while it holds focus, as
        // EditCommandsNeedTheEditorFocused shows.
        ASSERT_TRUE(dir.isValid());
        form = makeTestWindow(prompts, dir.path());
        memo().widget()->setFocus();
    }

    EditorAdapter& memo() { return form->Memo1(); }
    // The failure message names the menu item, through itemOf, so a handler that did not run is
    // easy to find.
    void run(ql::MenuHandler handler) { ASSERT_TRUE(form->runHandler(handler)) << itemOf(handler); }
    bool enabled(const char* item) { return form->menuAction(QString::fromLatin1(item))->isEnabled(); }
    // Captions are matched with their ampersand accelerator marker, e.g. "&Find Next", and the
    // first match is clicked; a missing button is recorded as a failure and the test goes on.
    static void press(QDialog& d, const char* caption)
    {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QString::fromLatin1(caption)) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << caption;
    }
    // Start and length are packed into one string, e.g. "3+3" for three units from offset 3, so a
    // failed comparison shows both numbers at once.
    QString selection() { return QStringLiteral("%1+%2").arg(memo().selStart()).arg(memo().selLength()); }
    // Matching boxes are counted over the whole test, so later checks expect running totals such
    // as 1 and then 3.
    int notFoundBoxes()
    {
        int n = 0;
        for (const auto& c : prompts.calls)
            n += c.kind == Kind::Information && c.caption == QLatin1String("Information")
                && c.text == QLatin1String("Search String Not Found!");
        return n;
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    // Members are destroyed in reverse order, so the window goes before prompts and before the
    // temporary folder it uses.
    std::unique_ptr<TAppForm> form;
};

} // namespace

TEST_F(EditWindow, FindNextWalksForwardAndStops)
{
    memo().setText(QStringLiteral("abcabc"));
    memo().setSelection(0, 0);
    run(ql::handler::Find1Click);
    TFindDialog& d = FindDialog1(*form);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isModal());
    d.setFindText(QStringLiteral("abc"));
    // The search starts at the end of the selection: from 0+0 it finds offset 0, then from the end
    // of 0+3 it finds offset 3; a third press finds nothing, shows one box and leaves the
    // selection at 3+3.
    press(d, "&Find Next");
    EXPECT_EQ(selection(), QStringLiteral("0+3"));
    press(d, "&Find Next");
    EXPECT_EQ(selection(), QStringLiteral("3+3"));
    press(d, "&Find Next");
    EXPECT_EQ(notFoundBoxes(), 1);
    EXPECT_EQ(selection(), QStringLiteral("3+3"));

    // Case matters; an empty find text finds nothing.
    memo().setSelection(0, 0);
    d.setFindText(QStringLiteral("ABC"));
    press(d, "&Find Next");
    d.setFindText(QString());
    press(d, "&Find Next");
    // "ABC" and the empty text each add one box, taking the total from 1 to 3, and the selection
    // stays at 0+0.
    EXPECT_EQ(notFoundBoxes(), 3);
    EXPECT_EQ(selection(), QStringLiteral("0+0"));

    // The dialog keeps its text between uses.
    d.setFindText(QStringLiteral("bc"));
    // Hiding the dialog and running Find again gives back the same dialog object, so its text is
    // still there.
    d.hide();
    run(ql::handler::Find1Click);
    EXPECT_EQ(FindDialog1(*form).findText(), QStringLiteral("bc"));
    EXPECT_EQ(&FindDialog1(*form), &d);
}

TEST_F(EditWindow, ReplaceOnePerPress)
{
    memo().setText(QStringLiteral("a-b-c"));
    memo().setSelection(0, 0);
    run(ql::handler::Replace1Click);
    TReplaceDialog& d = ReplaceDialog1(*form);
    d.setTexts(QStringLiteral("-"), QStringLiteral("+"));
    // Only the first "-" becomes "+"; the caret collapses after the inserted text, at offset 2,
    // and status panel 1 shows the change.
    press(d, "&Replace");
    EXPECT_EQ(memo().text(), QStringLiteral("a+b-c"));
    EXPECT_EQ(selection(), QStringLiteral("2+0"));
    EXPECT_EQ(form->panelText(1), QStringLiteral("Modified"));
    // From the caret at 2 the next "-" is the one at offset 3.
    press(d, "Replace &All"); // behaves exactly like Replace
    EXPECT_EQ(memo().text(), QStringLiteral("a+b+c"));
    press(d, "&Replace");
    // No "-" remains, so one box appears and the text stays as it was.
    EXPECT_EQ(notFoundBoxes(), 1);
    EXPECT_EQ(memo().text(), QStringLiteral("a+b+c"));
}

// Replace searches from the end of the current selection, so the x already selected at 0+1 is
// passed over and the x at offset 1 becomes y.
TEST_F(EditWindow, ReplaceAfterFindNextTakesTheNextOccurrence)
{
    memo().setText(QStringLiteral("xx"));
    memo().setSelection(0, 0);
    run(ql::handler::Replace1Click);
    TReplaceDialog& d = ReplaceDialog1(*form);
    d.setTexts(QStringLiteral("x"), QStringLiteral("y"));
    press(d, "&Find Next");
    EXPECT_EQ(selection(), QStringLiteral("0+1"));
    EXPECT_EQ(FindDialog1(*form).findText(), QStringLiteral("x")) << "the find dialog takes the text";
    press(d, "&Replace");
    EXPECT_EQ(memo().text(), QStringLiteral("xy"));
}

TEST_F(EditWindow, EditItemsAreEnabledOnlyWhenTheyCanAct)
{
    // The clipboard is emptied so the Paste item depends only on what this test copies.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(enabled("Undo1"));
    EXPECT_FALSE(enabled("CutItem"));
    EXPECT_FALSE(enabled("CopyItem"));
    EXPECT_FALSE(enabled("Delete1"));
    EXPECT_FALSE(enabled("SelectAll1"));
    EXPECT_FALSE(enabled("PasteItem"));

    // Typing through the widget makes an undo step; with no selection, Copy stays off.
    memo().widget()->insertText(QStringLiteral("hello world"));
    EXPECT_TRUE(enabled("Undo1"));
    EXPECT_TRUE(enabled("SelectAll1"));
    EXPECT_FALSE(enabled("CopyItem"));

    memo().setSelection(0, 5);
    EXPECT_TRUE(enabled("CutItem"));
    EXPECT_TRUE(enabled("CopyItem"));
    EXPECT_TRUE(enabled("Delete1"));
    run(ql::handler::EditCopy1Execute);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
    EXPECT_TRUE(enabled("PasteItem"));

    // Deleting "hello" leaves " world", six units long, so a caret at 6 is the end and the paste
    // appends.
    run(ql::handler::EditDelete1Execute);
    EXPECT_EQ(memo().text(), QStringLiteral(" world"));
    memo().setSelection(6, 0);
    run(ql::handler::EditPaste1Execute);
    EXPECT_EQ(memo().text(), QStringLiteral(" worldhello"));
    memo().setSelection(0, 6);
    // Cut takes the first six units, " world"; one Undo brings back only that cut, giving eleven
    // units, so Select All reads 0+11.
    run(ql::handler::EditCut1Execute);
    EXPECT_EQ(memo().text(), QStringLiteral("hello"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" world"));
    run(ql::handler::EditUndo1Execute);
    EXPECT_EQ(memo().text(), QStringLiteral(" worldhello"));
    run(ql::handler::EditSelectAll1Execute);
    EXPECT_EQ(selection(), QStringLiteral("0+11"));

    // In read-only mode every item that changes the text is off, while Copy stays on because a
    // selection exists.
    memo().widget()->setReadOnly(true);
    memo().setSelection(0, 3);
    EXPECT_FALSE(enabled("CutItem"));
    EXPECT_FALSE(enabled("Delete1"));
    EXPECT_FALSE(enabled("PasteItem"));
    EXPECT_FALSE(enabled("Undo1"));
    EXPECT_TRUE(enabled("CopyItem"));
}

TEST_F(EditWindow, EditCommandsNeedTheEditorFocused)
{
    memo().setText(QStringLiteral("abc"));
    memo().setSelection(0, 3);
    // Focus moves to a line edit; the handler still runs but the editor's fully selected text is
    // not deleted.
    auto* other = new QLineEdit(form.get());
    other->setFocus();
    ASSERT_NE(form->focusWidget(), memo().widget());
    run(ql::handler::EditDelete1Execute);
    EXPECT_EQ(memo().text(), QStringLiteral("abc"));
}

namespace {

QString pdfText(const QString& pdf)
{
    QProcess p;
    // pdftotext is started by name with -layout and "-" for standard output; if it does not finish
    // within 30 seconds the expectation fails and whatever output arrived is returned.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(EditWindow, PrintsTheCountedLinesToTheChosenPrinter)
{
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    memo().setText(QStringLiteral("first\r\nsecond\r\n"));
    prompts.printers = {pdf};
    run(ql::handler::FilePrint1Execute);
    EXPECT_TRUE(prompts.errors().isEmpty());
    // pdftotext ends each page with a form feed, so splitting on '\f' and dropping empty parts
    // counts the pages.
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.front().contains(QStringLiteral("first")));
    EXPECT_TRUE(pages.front().contains(QStringLiteral("second")));
    EXPECT_LT(pages.front().indexOf(QStringLiteral("first")), pages.front().indexOf(QStringLiteral("second")));

    // An empty document still makes a job: one blank page.
    QFile::remove(pdf);
    memo().setText(QString());
    prompts.printers = {pdf};
    run(ql::handler::FilePrint1Execute);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(pdfText(pdf).trimmed(), QString());

    // A cancelled dialog prints nothing.
    QFile::remove(pdf);
    // A nullopt answer from the print dialog writes no file and shows no error.
    prompts.printers = {std::nullopt};
    run(ql::handler::FilePrint1Execute);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(prompts.errors().isEmpty());
}

TEST_F(EditWindow, AnyPrintFailureSaysPrinterNotFound)
{
    memo().setText(QStringLiteral("x"));
    // The folders in this path do not exist, so the print cannot be written; the only error shown
    // is "Printer not found!".
    prompts.printers = {dir.filePath(QStringLiteral("no/such/folder/out.pdf"))};
    run(ql::handler::FilePrint1Execute);
    EXPECT_EQ(prompts.errors(), QStringList{QStringLiteral("Printer not found!")});
}
