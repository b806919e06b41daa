/*
 * Drives the Extract Text tool window through its buttons and its editor, against a main window
 * built by makeTestWindow with scripted prompts. Each test gets a fresh settings folder and a
 * fresh template folder, and open() builds the window as a child of the form, so the form deletes
 * it too. The tests pin down when the template file extractform.txt is read and written, and how
 * OK turns each template line into document text and replaces the document in one undo step. They
 * also cover how messages and errors behave during a run, and how the help button reaches the URL
 * callback.
 */
#include "support/TestFiles.h"
#include "TestWindow.h"
#include "platform/LocalHttpServer.h"

#include "platform/AppPaths.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/ExtractText.h"
#include "ui/commands/ToolsMenu.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>

using namespace ql;

namespace {

// Prompts that let a test act while a message box is up, as a user could.
class ActivePrompts : public ScriptedPrompts {
public:
    // Called after each message is recorded, while the box would be up, so a test can press OK or
    // Abort mid-run; left empty, the prompts behave as plain ScriptedPrompts.
    std::function<void()> whileMessageShown;
    void showMessage(const QString& text) override
    {
        // Recording comes first so prompts.messages() holds the text even when the hook closes the
        // window.
        ScriptedPrompts::showMessage(text);
        if (whileMessageShown)
            whileMessageShown();
    }
};

class ExtractTextWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before any window is built if either temporary folder
        // could not be made.
        ASSERT_TRUE(settings.isValid() && folder.isValid());
        form = makeTestWindow(prompts, settings.path());
        // Without a settings file word wrap is on, and the rows of an unshown editor are
        // its display rows: these tests address lines.
        form->setWordWrap(false);
    }

    // A new window over the form, shown as the menu command shows it.
    TExtract* open()
    {
        // The URL callback records each URL in opened and answers browserOpens, so help tests see
        // what would be opened and can make opening fail; form.get() as parent is what lets
        // findChildren<TExtract*> find the window.
        window = new TExtract(
            *form, folder.path(),
            [this](const QUrl& u) {
                opened.append(u);
                return browserOpens;
            },
            form.get());
        window->show();
        return window;
    }

    // Closed windows go through deferred deletion, so the QPointer only turns null once
    // DeferredDelete events are sent; every check of window.isNull() comes after a call to this.
    void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString templateFile() const { return folder.filePath(QStringLiteral("extractform.txt")); }

    QTemporaryDir settings;
    QTemporaryDir folder;
    ActivePrompts prompts;
    std::unique_ptr<TAppForm> form;
    // Turns null once the window is destroyed, which is how the tests tell that it closed.
    QPointer<TExtract> window;
    QList<QUrl> opened;
    bool browserOpens = true; // false: as on a desktop without a browser
};

TEST_F(ExtractTextWindow, NewWindowHoldsTheSampleAndStaysOnTop)
{
    TExtract* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Extract Text"));
    EXPECT_FALSE(w->isModal());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The window opens at a fixed size of 326 by 273.
    EXPECT_EQ(w->size(), QSize(326, 273));
    EXPECT_EQ(w->okButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(w->okButton()->isDefault());
    EXPECT_EQ(w->abortButton()->text(), QStringLiteral("Abort"));
    EXPECT_EQ(w->helpButton()->text(), QStringLiteral("&Help"));
    // With no template file, the editor holds a seven-line sample.
    const QStringList lines = w->Memo1().rows();
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("This is an extraction sample"));
    EXPECT_EQ(lines[1], QStringLiteral("$GETURL[https://example.com/]"));
    EXPECT_EQ(lines[6], QStringLiteral("$GETPARTOFLINE4[5;starttext,20]"));
    // Showing reads the template; it writes nothing.
    EXPECT_EQ(readBytes(templateFile()), QByteArray("(missing)"));
}

TEST_F(ExtractTextWindow, TemplateIsLoadedOnShowingAndSavedOnEveryChange)
{
    writeBytes(templateFile(), "Head\r\n$GETLINE[1]\r\n");
    TExtract* w = open();
    EXPECT_EQ(w->Memo1().text(), QStringLiteral("Head\r\n$GETLINE[1]\r\n"));
    // Loading leaves the file's bytes as they were.
    EXPECT_EQ(readBytes(templateFile()), QByteArray("Head\r\n$GETLINE[1]\r\n"));

    ql::TextView* edit = w->Memo1().widget();
    // With the caret at the buffer end, the insert goes after the last line break.
    edit->setCursorPosition(edit->buffer().size());
    edit->insertText(QStringLiteral(u"Gül"));
    // The save adds a CRLF after the unterminated last line, and Gül fits the single-byte code
    // page, one byte per character.
    EXPECT_EQ(readBytes(templateFile()), QByteArray("Head\r\n$GETLINE[1]\r\nG\xFCl\r\n"));
    // A character the code page cannot hold keeps the whole template as UTF-8 with a mark.
    edit->insertText(QStringLiteral(u" ✓"));
    // Once the check mark is in, the whole file is rewritten as UTF-8 behind a byte order mark, so
    // ü now takes two bytes as well.
    EXPECT_EQ(readBytes(templateFile()),
              QByteArray("\xEF\xBB\xBFHead\r\n$GETLINE[1]\r\nG\xC3\xBCl \xE2\x9C\x93\r\n"));
    // Saving on every edit brings up no prompt.
    EXPECT_TRUE(prompts.calls.empty());

    // The next window starts from what was saved.
    w->abortButton()->click();
    // Abort only schedules the deletion; the flush carries it out.
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    TExtract* again = open();
    // The second window decodes the UTF-8 file back to the same text.
    EXPECT_EQ(again->Memo1().text(), QStringLiteral(u"Head\r\n$GETLINE[1]\r\nGül ✓\r\n"));
}

TEST_F(ExtractTextWindow, OkReplacesTheDocumentShowingMessagesOnTheWay)
{
    form->Memo1().setLinesText(QStringLiteral(u"alpha\r\nx<b>bold</b>y\r\nşeker\r\n"));
    form->setModified(false);
    TExtract* w = open();
    w->Memo1().setText(QStringLiteral("  Found:\n$GETPARTOFLINE1[2;<b>,</b>]\n$GETPARTOFLINE1[2;<i>,</b>]\n"
                                      "$GETLINE[3]\n$GETLINE[9]\n"));
    w->okButton()->click();
    // The result of each template line becomes one CRLF-ended line of the new document.
    EXPECT_EQ(form->Memo1().text(),
              QStringLiteral(u"Found:\r\n<b>bold\r\nx<b>bold<\r\nşeker\r\nUNKNOWN-LINE\r\n"));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("<i> does not exist.")});
    EXPECT_TRUE(prompts.errors().isEmpty());
    EXPECT_TRUE(form->modified());
    // The run leaves no temp001.txt behind in the template folder.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("temp001.txt"))));
    flushDeletes();
    // A run that finishes closes the window.
    EXPECT_TRUE(window.isNull());
    // One undo brings back the whole earlier document, so the replacement is a single undo step.
    form->Memo1().undo();
    EXPECT_EQ(form->Memo1().text(), QStringLiteral(u"alpha\r\nx<b>bold</b>y\r\nşeker\r\n"));
}

TEST_F(ExtractTextWindow, InvalidNumberStopsTheRunAndKeepsTheWindow)
{
    form->Memo1().setLinesText(QStringLiteral("a\r\nb\r\n"));
    TExtract* w = open();
    // The first line's markers q and z are both missing; the second line yields the integer error
    // checked below.
    w->Memo1().setText(QStringLiteral("$GETPARTOFLINE1[1;q,z]\n $GETLINE[2]\n"));
    w->okButton()->click();
    EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("q does not exist."), QStringLiteral("z does not exist.")}));
    EXPECT_EQ(prompts.errors(), QStringList{QStringLiteral("''[2'' is not a valid integer value.")});
    // The error, unlike a message, ends the run: the document keeps its text and the window stays
    // open.
    EXPECT_EQ(form->Memo1().text(), QStringLiteral("a\r\nb\r\n"));
    flushDeletes();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ExtractTextWindow, OkPressedAgainDuringAMessageStartsNoSecondRun)
{
    form->Memo1().setLinesText(QStringLiteral("abc\r\n"));
    TExtract* w = open();
    w->Memo1().setText(QStringLiteral("$GETPARTOFLINE1[1;z,c]\nend\n"));
    int clicks = 0;
    // The hook presses OK again while the first message is up; clicks staying at 1 shows that no
    // second run started, since one would show the same message again.
    prompts.whileMessageShown = [&] {
        if (++clicks == 1)
            w->okButton()->click();
    };
    w->okButton()->click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("z does not exist.")});
    // The first run still finishes: the document holds its output and the window closes.
    EXPECT_EQ(form->Memo1().text(), QStringLiteral("abc\r\nend\r\n"));
    flushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Closing the window stops its run: nothing more is said and the document stays as it was.
TEST_F(ExtractTextWindow, WindowClosedDuringAMessageStopsTheRun)
{
    form->Memo1().loadText(QStringLiteral("abc\r\n")); // no undo history
    TExtract* w = open();
    w->Memo1().setText(QStringLiteral("$GETPARTOFLINE1[1;z,c]\n$GETPARTOFLINE1[1;y,b]\n"));
    // The window is not deleted under its own run: it goes once the run is over.
    bool aliveMeanwhile = false;
    // Abort and the flush happen while the run is still inside showMessage, and aliveMeanwhile
    // records that the window survived them; the if (window) check keeps the hook from acting
    // again on a window already gone.
    prompts.whileMessageShown = [&] {
        if (window) {
            w->abortButton()->click();
            flushDeletes();
            aliveMeanwhile = !window.isNull();
        }
    };
    w->okButton()->click();
    EXPECT_TRUE(aliveMeanwhile);
    // Only after the run returns, pending events are delivered and deletes flushed, and then the
    // window is gone.
    QCoreApplication::processEvents();
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    // Only the first message appears: the second template line, which would report y, never runs.
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("z does not exist.")});
    EXPECT_EQ(form->Memo1().text(), QStringLiteral("abc\r\n"));
    // loadText left no undo history, so canUndo staying false shows the document was never
    // replaced.
    EXPECT_FALSE(form->Memo1().canUndo());
}

TEST_F(ExtractTextWindow, WithWordWrapLineNumbersCountDisplayRows)
{
    // The form is shown at a fixed size so the editor has a width at which to wrap the 60-word
    // line.
    form->resize(400, 300);
    form->show();
    form->setWordWrap(true);
    QString longLine;
    for (int i = 0; i < 60; ++i)
        longLine += QStringLiteral("word%1 ").arg(i);
    form->Memo1().setLinesText(longLine + QStringLiteral("\r\nlast\r\n"));
    const QStringList rows = form->Memo1().rows();
    ASSERT_GT(rows.size(), 3) << "the long line did not wrap";
    TExtract* w = open();
    // Line numbers count display rows from 1: $GETLINE[2] is rows[1], part of the long line, and
    // $GETLINE[rows.size()] is the row 'last'.
    w->Memo1().setText(QStringLiteral("$GETLINE[2]\n$GETLINE[%1]\n").arg(rows.size()));
    w->okButton()->click();
    EXPECT_EQ(form->Memo1().text(), rows[1] + QStringLiteral("\r\nlast\r\n"));
    // The row is only part of the long line, which shows the wrap was counted.
    EXPECT_NE(rows[1], longLine);
}

TEST_F(ExtractTextWindow, AbortClosesWithoutRunning)
{
    form->Memo1().setLinesText(QStringLiteral("a\r\n"));
    TExtract* w = open();
    w->Memo1().setText(QStringLiteral("replaced"));
    w->abortButton()->click();
    flushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(form->Memo1().text(), QStringLiteral("a\r\n"));
    // Abort skips the run, but the edit was already saved, with the CRLF the save adds.
    EXPECT_EQ(readBytes(templateFile()), QByteArray("replaced\r\n"));
}

TEST_F(ExtractTextWindow, HelpOpensTheShippedPage)
{
    TExtract* w = open();
    w->helpButton()->click();
    ASSERT_EQ(opened.size(), 1);
    // Found where the program was built or installed, not in the template's folder.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(dataFile(QStringLiteral("extract_help.htm"))));
    EXPECT_NE(opened[0], QUrl::fromLocalFile(folder.filePath(QStringLiteral("extract_help.htm"))));
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("file"));
    // Help leaves the window open and brings up no prompt.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(ExtractTextWindow, HelpThatCannotBeOpenedNamesTheFile)
{
    // The callback now reports failure, which must give exactly one message naming the help file's
    // path.
    browserOpens = false;
    TExtract* w = open();
    w->helpButton()->click();
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, ScriptedPrompts::Kind::Message);
    EXPECT_TRUE(prompts.calls[0].text.contains(dataFile(QStringLiteral("extract_help.htm"))))
        << prompts.calls[0].text.toStdString();
    EXPECT_TRUE(w->isVisible());
}

TEST_F(ExtractTextWindow, UnwritableTemplateFileIsReportedAndEditingGoesOn)
{
    // The template folder does not exist, so every save fails; an empty URL callback is enough
    // because help is never pressed.
    window = new TExtract(*form, folder.filePath(QStringLiteral("no-such-folder")), {}, form.get());
    window->show();
    window->Memo1().widget()->insertText(QStringLiteral("x"));
    // The first edit reports the failed create, with the full path.
    ASSERT_EQ(prompts.errors().size(), 1);
    EXPECT_TRUE(prompts.errors()[0].startsWith(QStringLiteral("Cannot create file \"%1\". ")
                                                    .arg(folder.filePath(QStringLiteral("no-such-folder/extractform.txt")))));
    window->Memo1().widget()->insertText(QStringLiteral("y"));
    // Each further edit reports again, and the editor keeps every typed character.
    EXPECT_EQ(prompts.errors().size(), 2);
    EXPECT_TRUE(window->Memo1().text().startsWith(QStringLiteral("xy")));
}

TEST_F(ExtractTextWindow, OnAFullDiskTheTemplateFileStays)
{
    writeBytes(templateFile(), "Head\r\n");
    TExtract* w = open();
    {
        // While the limit is active, the 200-character insert makes the template too large to
        // write.
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        w->Memo1().widget()->setCursorPosition(w->Memo1().widget()->buffer().size());
        w->Memo1().widget()->insertText(QString(200, QLatin1Char('z')));
    }
    ASSERT_EQ(prompts.errors().size(), 1);
    EXPECT_TRUE(prompts.errors()[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(templateFile())))
        << prompts.errors()[0].toStdString();
    // The failed save leaves the old bytes in place rather than a cut-off file.
    EXPECT_EQ(readBytes(templateFile()), QByteArray("Head\r\n"));
}

TEST_F(ExtractTextWindow, DownloadedPageBecomesLinesOfTheDocument)
{
    // Proxy variables are cleared so the request goes straight to the local server.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(v);
    LocalHttpServer server;
    server.setResponse("/page.txt", LocalHttpServer::ok("first line\nsecond line\n"));
    form->Memo1().setLinesText(QStringLiteral("doc\r\n"));
    TExtract* w = open();
    w->Memo1().setText(QStringLiteral("Before\n$GETURL[") + QString::fromLatin1(server.url("/page.txt"))
                       + QStringLiteral("]\n$GETLINE[1]\n"));
    w->okButton()->click();
    EXPECT_EQ(form->Memo1().text(), QStringLiteral("Before\r\nfirst line\r\nsecond line\r\n\r\ndoc\r\n"));
    // The download is also kept as temp.txt in the template folder, byte for byte, with its LF
    // endings.
    EXPECT_EQ(readBytes(folder.filePath(QStringLiteral("temp.txt"))), QByteArray("first line\nsecond line\n"));
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(ExtractTextWindow, MenuCommandOpensANewWindowEachTime)
{
    // Running the menu handler twice gives two separate windows, both children of the form.
    ASSERT_TRUE(form->runHandler(ql::handler::Extract1Click));
    ASSERT_TRUE(form->runHandler(ql::handler::Extract1Click));
    const auto windows = form->findChildren<TExtract*>();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_NE(windows[0], windows[1]);
    for (TExtract* w : windows) {
        EXPECT_TRUE(w->isVisible());
        // Closing each window is enough for it to be destroyed once deletes are flushed.
        w->close();
    }
    flushDeletes();
    EXPECT_TRUE(form->findChildren<TExtract*>().isEmpty());
}

} // namespace
