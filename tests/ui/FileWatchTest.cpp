// The document's file changed, replaced or deleted by another program while the window has it
// open, through the real window with scripted prompts.
#include "TestWindow.h"
#include "core/DocumentFlow.h"
#include "platform/FileAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/FileWatch.h"
#include "ui/window/DialogPrompts.h"
#include "ui/editor/TextView.h"
#include "ui/commands/FileMenu.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace ql;
using Kind = ScriptedPrompts::Kind;
using A = Prompts::Answer;

namespace {


// Each test starts with doc.txt opened through File Open, its name handed over by the scripted
// prompts, and with the prompt log cleared so only the test's own questions are counted.
class ChangedOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        form = makeTestWindow(prompts, dir.path());
        file = writeBytes(dir, "doc.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
        prompts.fileNames.push_back(file);
        ASSERT_TRUE(form->runHandler(handler::FileOpen1Execute));
        prompts.calls.clear();
    }
    EditorAdapter& memo() { return form->Memo1(); }
    // The 0-based line holding the caret, read from a snapshot of the editor.
    qsizetype caretLine() { return memo().snapshot().lineAt(memo().widget()->selection().position); }
    void type(const QString& s) { memo().widget()->insertText(s); }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TAppForm> form;
    QString file;
};

TEST_F(ChangedOnDisk, AnUnmodifiedDocumentIsReadAgainOnItsCaretLine)
{
    memo().setSelection(memo().snapshot().position(2, 1), 0);
    writeBytes(file, "ONE\r\nTWO\r\nTHREE\r\nFOUR\r\nFIVE\r\n");
    checkDocumentFile(*form);
    EXPECT_EQ(memo().text(), QStringLiteral("ONE\r\nTWO\r\nTHREE\r\nFOUR\r\nFIVE\r\n"));
    // Reloading keeps the caret's line.
    EXPECT_EQ(caretLine(), 2);
    EXPECT_FALSE(form->modified());
    EXPECT_TRUE(prompts.calls.empty());
    // A second check with nothing new reloads nothing and asks nothing.
    checkDocumentFile(*form);
    EXPECT_TRUE(prompts.calls.empty()) << "nothing changed since";
    // A shorter file puts the caret on its last line.
    memo().setSelection(memo().snapshot().position(4, 0), 0);
    writeBytes(file, "x");
    checkDocumentFile(*form);
    EXPECT_EQ(memo().text(), QStringLiteral("x"));
    EXPECT_EQ(caretLine(), 0);
}

TEST_F(ChangedOnDisk, BecomingActiveAgainLooks)
{
    writeBytes(file, "changed meanwhile");
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form.get(), &activate);
    // The activation event triggers the check; processEvents delivers whatever it queued before
    // the text is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(memo().text(), QStringLiteral("changed meanwhile"));
}

TEST_F(ChangedOnDisk, AModifiedDocumentAsksBeforeReloading)
{
    type(QStringLiteral("mine "));
    const QString mine = memo().text();
    writeBytes(file, "theirs, first");
    // The scripted No answers the reload question, so the typed text stays.
    prompts.answers.push_back(A::No);
    checkDocumentFile(*form);
    EXPECT_EQ(prompts.texts(Kind::Confirm), QStringList{changedOnDiskQuestion(file)});
    EXPECT_EQ(prompts.calls.at(0).enterAnswers, A::No) << "a stray Enter must not throw the changes away";
    EXPECT_EQ(memo().text(), mine);
    EXPECT_TRUE(form->modified());
    // The same change is asked about only once; the No holds until the file changes again.
    checkDocumentFile(*form);
    EXPECT_EQ(prompts.calls.size(), 1u) << "asked once per change";

    writeBytes(file, "theirs, second time");
    prompts.answers.push_back(A::Yes);
    checkDocumentFile(*form);
    EXPECT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(memo().text(), QStringLiteral("theirs, second time"));
    EXPECT_FALSE(form->modified());
}

TEST_F(ChangedOnDisk, AReplacedFileOfTheSameSizeAndTimeIsSeenByItsIdentity)
{
    const QString other = writeBytes(dir, "other.txt", "ONE\r\nTWO\r\nTHREE\r\nFOUR\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(nativeFileName(file).constData(), &st), 0);
    // The other file gets doc.txt's access and modification times and the same size, then is
    // renamed over it, so size and time look unchanged and only the file's identity differs.
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, nativeFileName(other).constData(), times, 0), 0);
    ASSERT_EQ(::rename(nativeFileName(other).constData(), nativeFileName(file).constData()), 0);
    checkDocumentFile(*form);
    EXPECT_EQ(memo().text(), QStringLiteral("ONE\r\nTWO\r\nTHREE\r\nFOUR\r\n"));
}

TEST_F(ChangedOnDisk, ADeletedFileMarksTheDocumentModified)
{
    // A vanished file leaves the text in place, marks the document modified and names the loss in
    // panel 0, all without a question.
    ASSERT_TRUE(QFile::remove(file));
    checkDocumentFile(*form);
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(form->panelText(0), fileGoneText(file));
    EXPECT_EQ(memo().text(), QStringLiteral("one\r\ntwo\r\nthree\r\nfour\r\n"));
    EXPECT_TRUE(prompts.calls.empty());
    // Saving puts it back without a question.
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_EQ(readBytes(file), QByteArray("one\r\ntwo\r\nthree\r\nfour\r\n"));
}

TEST_F(ChangedOnDisk, SavingOverAChangedFileAsks)
{
    type(QStringLiteral("mine "));
    writeBytes(file, "theirs");
    prompts.answers.push_back(A::No);
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    // Saving over a file changed since it was read asks first; No keeps the other program's bytes
    // on disk.
    EXPECT_EQ(prompts.texts(Kind::Confirm), QStringList{overwriteChangedQuestion(file)});
    EXPECT_EQ(readBytes(file), QByteArray("theirs"));
    EXPECT_TRUE(form->modified());

    prompts.answers.push_back(A::Yes);
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    // Yes writes the editor's text, which here is all Latin-1.
    EXPECT_EQ(readBytes(file), memo().text().toLatin1());
    EXPECT_FALSE(form->modified());
    // Saved: the file is the window's again, a further save asks nothing.
    type(QStringLiteral("more "));
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    // Still two questions in all: the third save asked nothing.
    EXPECT_EQ(prompts.texts(Kind::Confirm).size(), 2);
}

// The real box: Enter presses the button the question names, whatever has the focus first.
TEST(ConfirmBox, EnterAnswersTheDefaultTheQuestionNames)
{
    for (const A enter : {A::No, A::Yes}) {
        DialogPrompts dialogs;
        bool seen = false;
        // The zero-delay timer fires once the box's own event loop runs and presses Return on
        // whatever box is modal; if none is modal, seen stays false and the ASSERT fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Enter gives true only when the default named in the call is Yes.
        const bool yes = dialogs.confirm(QStringLiteral("caption"), changedOnDiskQuestion(QStringLiteral("f.txt")), enter);
        ASSERT_TRUE(seen);
        EXPECT_EQ(yes, enter == A::Yes);
    }
}

} // namespace
