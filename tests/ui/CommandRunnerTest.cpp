// The command runner on a real main window: each way a run can end, what the window refuses
// while a run goes, and Cancel in every kind of run (command, open, save, download) leaving
// document, file and undo history as they were.
#include "EditorView.h"
#include "MainWindowFixture.h"
#include "platform/LocalHttpServer.h"
#include "support/TestFiles.h"

#include "core/Error.h"
#include "core/StatusText.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/ExtractText.h"
#include "ui/commands/Handlers.h"
#include "ui/window/WindowState.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/TextMenu.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>
#include <condition_variable>
#include <mutex>

using namespace ql;
using Outcome = CommandRunner::Outcome;

namespace {

// A gate the work waits at until the test opens it.
class Latch {
public:
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// n lines in no order, with repeats and surrounding spaces, so every line command has work.
QString mixedLines(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral(" line %1 ü&x \r\n").arg((qint64(i) * 7919) % (n / 2 + 1));
    return s;
}

class CommandRunnerTest : public ::testing::Test {
protected:
    MainWindowFixture m;
    TAppForm& form = *m.form;
    CommandRunner& runner = form.runner();
    EditorAdapter& memo = form.Memo1();

    // A run whose work waits until release opens, then checks its progress (where a stop
    // asked for meanwhile ends it) and would replace the document.
    Outcome runHeldAt(Latch& release)
    {
        return runner.runCommand([&release](const QString&, const Progress& progress) {
            release.wait();
            progress.check(1, 2);
            return CommandResult::replaced(QStringLiteral("changed\r\n"));
        });
    }

    // A run long enough to show its progress: its work waits at its first report until the
    // progress has been shown (the runner's own timer, whatever its delay; the busy cursor
    // comes with it), then whileShown runs on the window's thread and the run goes on.
    Outcome runUntilShown(const std::function<void()>& whileShown)
    {
        Latch release;
        runner.setReportObserver([&](qint64 done, qint64) {
            if (done == 1)
                release.wait();
        });
        QTimer watcher;
        watcher.setInterval(1);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!QApplication::overrideCursor())
                return;
            watcher.stop();
            whileShown();
            release.open();
        });
        watcher.start();
        const Outcome outcome = runner.runCommand([](const QString& d, const Progress& progress) {
            progress.check(1, 2);
            progress.check(2, 2);
            return CommandResult::replaced(d + QStringLiteral("run\r\n"));
        });
        runner.setReportObserver({});
        return outcome;
    }

    // A document as a file read gives it: no undo history, not modified.
    void load(const QString& text)
    {
        memo.loadText(text);
        form.setModified(false);
    }
};

// ---- the ways a run ends ----------------------------------------------------------------

struct EndCase {
    const char* name;
    CommandRunner::Command command;
    Outcome outcome;
    QString text;        // the document afterwards
    QStringList messages;
    QStringList errors;
    bool undoable;       // one undo step brings the document back
};

class RunEnds : public CommandRunnerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RunEnds, DocumentMessagesAndUndoAsTheResultSays)
{
    const EndCase& c = GetParam();
    load(QStringLiteral("b\r\na\r\n"));
    EXPECT_EQ(runner.runCommand(c.command), c.outcome);
    EXPECT_EQ(memo.text(), c.text);
    EXPECT_EQ(m.prompts.messages(), c.messages);
    EXPECT_EQ(m.prompts.errors(), c.errors);
    EXPECT_EQ(form.modified(), c.undoable);
    ASSERT_EQ(memo.canUndo(), c.undoable);
    if (c.undoable) {
        memo.undo();
        EXPECT_EQ(memo.text(), QStringLiteral("b\r\na\r\n"));
        EXPECT_FALSE(memo.canUndo());
    }
    EXPECT_FALSE(runner.busy());
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_TRUE(form.menuAction(QStringLiteral("SortLines1"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RunEnds,
    ::testing::Values(
        EndCase{"Done",
                [](const QString& d, const Progress&) { return CommandResult::replaced(d + QStringLiteral("c\n"), QStringLiteral("3 lines")); },
                Outcome::Applied, QStringLiteral("b\r\na\r\nc\r\n"), {QStringLiteral("3 lines")}, {}, true},
        EndCase{"Refused",
                [](const QString&, const Progress&) { return CommandResult::refusal(QStringLiteral("No lines exist!")); },
                Outcome::Refused, QStringLiteral("b\r\na\r\n"), {QStringLiteral("No lines exist!")}, {}, false},
        EndCase{"Unchanged",
                [](const QString&, const Progress&) { return CommandResult::unchanged(QStringLiteral("1 line")); },
                Outcome::Unchanged, QStringLiteral("b\r\na\r\n"), {QStringLiteral("1 line")}, {}, false},
        EndCase{"Error",
                [](const QString&, const Progress&) -> CommandResult { throw Error(QStringLiteral("'x' is not a valid integer value")); },
                Outcome::Failed, QStringLiteral("b\r\na\r\n"), {},
                {errorBoxText(QStringLiteral("'x' is not a valid integer value"))}, false}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(CommandRunnerTest, CancelledRunLeavesDocumentSelectionAndUndoAndSaysNothing)
{
    load(QStringLiteral("b\r\na\r\n"));
    memo.setSelection(3, 1);
    Latch release;
    bool readOnlyDuring = false;
    bool sortEnabledDuring = true;
    QTimer::singleShot(0, [&] {
        readOnlyDuring = memo.isReadOnly();
        sortEnabledDuring = form.menuAction(QStringLiteral("SortLines1"))->isEnabled();
        runner.cancel();
        release.open();
    });
    const Outcome outcome = runHeldAt(release);
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_TRUE(readOnlyDuring);
    EXPECT_FALSE(sortEnabledDuring);
    EXPECT_EQ(memo.text(), QStringLiteral("b\r\na\r\n"));
    EXPECT_EQ(memo.selStart(), 3);
    EXPECT_EQ(memo.selLength(), 1);
    EXPECT_FALSE(memo.canUndo());
    EXPECT_FALSE(form.modified());
    EXPECT_TRUE(m.prompts.calls.empty());
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_TRUE(form.menuAction(QStringLiteral("SortLines1"))->isEnabled());
}

TEST_F(CommandRunnerTest, EveryRunWorksOnOneThreadKeptApartFromTheWindow)
{
    // The kernel's thread ids are not reused soon, unlike pthread handles: a thread made
    // anew for each run would show a new one.
    const auto threadId = [] { return qint64(syscall(SYS_gettid)); };
    std::vector<qint64> ids;
    for (int run = 0; run < 3; ++run)
        runner.runWork([&](const Progress&) { ids.push_back(threadId()); });
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_NE(ids[0], threadId());
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_EQ(ids[2], ids[0]);
}

TEST_F(CommandRunnerTest, CancelAskedAsTheWorkEndsStillCancels)
{
    // The work's last report is where Cancel comes; the work itself never checks again.
    load(QStringLiteral("b\r\na\r\n"));
    runner.setReportObserver([&](qint64, qint64) { runner.cancel(); });
    const Outcome outcome = runner.runCommand([](const QString&, const Progress& progress) {
        progress.check(1, 1);
        return CommandResult::replaced(QStringLiteral("changed\r\n"));
    });
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_EQ(memo.text(), QStringLiteral("b\r\na\r\n"));
    EXPECT_FALSE(memo.canUndo());
    EXPECT_FALSE(form.modified());
}

TEST_F(CommandRunnerTest, EscAndTheCancelButtonStopTheRun)
{
    for (const bool byEsc : {true, false}) {
        SCOPED_TRACE(byEsc ? "Esc" : "Cancel button");
        load(QStringLiteral("a\r\n"));
        Latch release;
        QTimer::singleShot(0, [&] {
            if (byEsc)
                m.key(Qt::Key_Escape);
            else
                runner.cancelButton()->click();
            release.open();
        });
        const Outcome outcome = runHeldAt(release);
        EXPECT_EQ(outcome, Outcome::Cancelled);
        EXPECT_EQ(memo.text(), QStringLiteral("a\r\n"));
    }
}

// ---- what the window refuses while a run goes -------------------------------------------

TEST_F(CommandRunnerTest, WhileARunGoesNothingElseReachesTheDocument)
{
    const QString other = writeBytes(m.dir, "other.txt", "from a dropped file\r\n");
    form.show();
    load(QStringLiteral("a\r\n"));
    const QString captionBefore = form.caption();
    Latch release;
    Outcome second = Outcome::Applied;
    bool handlerRan = true;
    bool visibleAfterClose = false;
    QTimer::singleShot(0, [&] {
        second = runner.runCommand([](const QString&, const Progress&) { return CommandResult::replaced(QStringLiteral("second\r\n")); });
        handlerRan = form.runHandler(handler::rimBoth1Click);
        m.key(Qt::Key_X, QStringLiteral("x"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(other)});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m.editor()->viewport(), &drop);
        QApplication::sendEvent(&form, &drop);
        m.prompts.answers.push_back(Prompts::Answer::No); // do not stop the run
        form.close();
        visibleAfterClose = form.isVisible();
        release.open();
    });
    const Outcome first = runner.runCommand([&](const QString& d, const Progress& progress) {
        release.wait();
        progress.check(1, 1);
        return CommandResult::replaced(d + QStringLiteral("first\r\n"));
    });
    EXPECT_EQ(first, Outcome::Applied);
    EXPECT_EQ(second, Outcome::Busy);
    EXPECT_FALSE(handlerRan);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(memo.text(), QStringLiteral("a\r\nfirst\r\n"));
    EXPECT_EQ(form.caption(), captionBefore);
    ASSERT_EQ(m.prompts.count(ScriptedPrompts::Kind::Confirm), 1);
    EXPECT_EQ(m.prompts.calls.front().caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(m.prompts.calls.front().text, QStringLiteral("A command is still running. Do you want to stop it and exit?"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(CommandRunnerTest, WhileARunGoesTheDocumentCanBeReadButNotChanged)
{
    form.show();
    load(QStringLiteral("alpha\r\nbeta\r\n"));
    memo.setSelection(0, 0);
    m.editor()->setFocus();
    const bool wrapBefore = form.isChecked(QStringLiteral("Wordwrap1"));
    const auto enabled = [&](const char* item) {
        QAction* a = form.menuAction(QString::fromLatin1(item));
        return a && a->isEnabled();
    };
    const char* const changing[] = {"SortLines1", "Encoding1", "FileSaveItem", "Undo1", "PasteItem", "Find1"};
    const char* const reading[] = {"CopyItem", "SelectAll1", "Wordwrap1", "StatusBar1"};
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    ASSERT_TRUE(enabled("SortLines1"));
    Latch release;
    QTimer::singleShot(0, [&] {
        for (const char* item : changing)
            EXPECT_FALSE(enabled(item)) << item;
        EXPECT_TRUE(form.menuBar()->isEnabled());
        // Keys reach the read-only editor: select all and copy work, typing does not.
        QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QApplication::sendEvent(m.editor(), &selectAll);
        for (const char* item : reading)
            EXPECT_TRUE(enabled(item)) << item;
        m.trigger("CopyItem");
        m.key(Qt::Key_Z, QStringLiteral("z"));
        EXPECT_TRUE(form.runHandler(handler::Wordwrap1Click));
        EXPECT_FALSE(form.runHandler(handler::SortLines1Click));
        release.open();
    });
    EXPECT_EQ(runHeldAt(release), Outcome::Applied);
    // The clipboard holds text with LF breaks, as on the rest of the desktop.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("alpha\nbeta\n"));
    EXPECT_EQ(form.isChecked(QStringLiteral("Wordwrap1")), !wrapBefore);
    EXPECT_EQ(memo.text(), QStringLiteral("changed\r\n"));
    for (const char* item : {"SortLines1", "Encoding1", "FileSaveItem", "Undo1", "Find1"})
        EXPECT_TRUE(enabled(item)) << item;
}

TEST_F(CommandRunnerTest, ClosingAndChoosingToStopCancelsTheRunThenCloses)
{
    form.show();
    load(QStringLiteral("a\r\n"));
    Latch release;
    QTimer::singleShot(0, [&] {
        m.prompts.answers.push_back(Prompts::Answer::Yes);
        form.close();
        release.open();
    });
    const Outcome outcome = runHeldAt(release);
    EXPECT_EQ(outcome, Outcome::Cancelled);
    EXPECT_EQ(memo.text(), QStringLiteral("a\r\n"));
    EXPECT_TRUE(form.isVisible()); // the close comes once the run has ended
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CommandRunnerTest, ProgressBarAndBusyCursorShowDuringALongRunAndGoAfterIt)
{
    load(QStringLiteral("a\r\n"));
    form.show();
    bool barShown = false;
    bool cursorBusy = false;
    runUntilShown([&] {
        barShown = runner.progressBar()->isVisible();
        cursorBusy = QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    });
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(cursorBusy);
    EXPECT_FALSE(runner.progressBar()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CommandRunnerTest, WithTheStatusBarOffALongRunShowsItForTheRunAlone)
{
    form.show();
    load(QStringLiteral("a\r\n"));
    m.trigger("StatusBar1"); // off, and stored
    ASSERT_FALSE(form.statusBar()->isVisible());
    const QByteArray stored = readBytes(m.path("settings.ini"));
    ASSERT_TRUE(stored.contains("StatusBar=False"));
    bool barShown = false;
    bool cancelShown = false;
    bool tickedDuring = true;
    runUntilShown([&] {
        barShown = runner.progressBar()->isVisible();
        cancelShown = runner.cancelButton()->isVisible();
        tickedDuring = form.isChecked(QStringLiteral("StatusBar1"));
        // Switched off again meanwhile: the bar stays until the run ends.
        m.trigger("StatusBar1");
        m.trigger("StatusBar1");
        EXPECT_TRUE(runner.progressBar()->isVisible());
    });
    EXPECT_TRUE(barShown);
    EXPECT_TRUE(cancelShown);
    EXPECT_FALSE(tickedDuring);
    EXPECT_FALSE(form.statusBar()->isVisible());
    EXPECT_FALSE(form.isChecked(QStringLiteral("StatusBar1")));
    EXPECT_EQ(readBytes(m.path("settings.ini")), stored);

    // Switched on during the run, it stays after it.
    runUntilShown([&] { m.trigger("StatusBar1"); });
    EXPECT_TRUE(form.statusBar()->isVisible());
    EXPECT_TRUE(form.isChecked(QStringLiteral("StatusBar1")));
}

// ---- input refused during a run says why, once, beside the bar ---------------------------

struct RefusedCase {
    const char* name;
    std::function<void(MainWindowFixture&)> input;
    bool refused; // false: the input is the editor's (it reads) and says nothing
    bool findDialogOpen = false; // opened before the run
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

QWidget* findDialog(MainWindowFixture& m) { return m.form->findChild<QDialog*>(QStringLiteral("FindDialog1")); }

class RefusedInput : public CommandRunnerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInput, ShowsThatACommandIsRunningAndEscStopsIt)
{
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form)); // or no shortcut reaches its menu item
    load(QStringLiteral("a\r\nb\r\n"));
    if (GetParam().findDialogOpen) {
        m.trigger("Find1");
        ASSERT_TRUE(findDialog(m)->isVisible());
    }
    m.editor()->setFocus();
    bool hiddenBefore = false;
    bool shownAfter = false;
    bool shownAfterASecond = false;
    const Outcome outcome = runUntilShown([&] {
        hiddenBefore = !runner.runNote()->isVisible();
        GetParam().input(m);
        shownAfter = runner.runNote()->isVisible();
        GetParam().input(m);
        shownAfterASecond = runner.runNote()->isVisible();
    });
    EXPECT_EQ(outcome, Outcome::Applied);
    EXPECT_TRUE(hiddenBefore);
    EXPECT_EQ(shownAfter, GetParam().refused);
    EXPECT_EQ(shownAfterASecond, GetParam().refused);
    EXPECT_EQ(runner.runNote()->text(), QStringLiteral("Running a command - press Esc to stop"));
    EXPECT_EQ(memo.text(), QStringLiteral("a\r\nb\r\nrun\r\n"));
    EXPECT_TRUE(m.prompts.calls.empty()); // no box
    EXPECT_FALSE(runner.runNote()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInput,
    ::testing::Values(
        RefusedCase{"TypedKey", [](MainWindowFixture& m) { m.key(Qt::Key_X, QStringLiteral("x")); }, true},
        RefusedCase{"Enter", [](MainWindowFixture& m) { m.key(Qt::Key_Return, QStringLiteral("\r")); }, true},
        RefusedCase{"CtrlN", [](MainWindowFixture& m) { QTest::keyClick(m.editor(), Qt::Key_N, Qt::ControlModifier); }, true},
        RefusedCase{"CtrlO", [](MainWindowFixture& m) { QTest::keyClick(m.editor(), Qt::Key_O, Qt::ControlModifier); }, true},
        RefusedCase{"FindNext",
                    [](MainWindowFixture& m) {
                        for (QPushButton* b : findDialog(m)->findChildren<QPushButton*>())
                            if (b->text() == QStringLiteral("&Find Next"))
                                QTest::mouseClick(b, Qt::LeftButton);
                    },
                    true, true},
        // Full Screen works during a run (twice: on and off again).
        RefusedCase{"F11", [](MainWindowFixture& m) { QTest::keyClick(m.editor(), Qt::Key_F11); }, false},
        RefusedCase{"ArrowKey", [](MainWindowFixture& m) { QTest::keyClick(m.editor(), Qt::Key_Down); }, false},
        RefusedCase{"CtrlC", [](MainWindowFixture& m) { QTest::keyClick(m.editor(), Qt::Key_C, Qt::ControlModifier); }, false},
        RefusedCase{"Shift", [](MainWindowFixture& m) { QTest::keyClick(m.editor(), Qt::Key_Shift, Qt::ShiftModifier); }, false}),
    [](const ::testing::TestParamInfo<RefusedCase>& i) { return std::string(i.param.name); });

// ---- Cancel half way in every kind of run -----------------------------------------------

class CancelledMenuCommand : public CommandRunnerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CancelledMenuCommand, LeavesDocumentUndoAndModifiedFlag)
{
    const QString before = mixedLines(60000);
    load(before);
    form.setWordWrap(false);
    bool stopped = false;
    // Stopped from inside the run, at its first report before the end.
    runner.setReportObserver([&](qint64 done, qint64 total) {
        if (done < total && !stopped) {
            stopped = true;
            runner.cancel();
        }
    });
    m.trigger(GetParam());
    EXPECT_TRUE(stopped);
    EXPECT_EQ(memo.text(), before);
    EXPECT_FALSE(memo.canUndo());
    EXPECT_FALSE(form.modified());
    EXPECT_TRUE(m.prompts.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Items, CancelledMenuCommand,
                         ::testing::Values("SortLines1", "DeleteSameLines1", "rimBoth1", "All2", "HTTPEncode1",
                                           "ReverseLines1", "oExistingLines1", "GenerateEmailList1",
                                           "GenerateWordList1"));

TEST_F(CommandRunnerTest, CancelledOpenLeavesDocumentNameAndCaption)
{
    const QString big = writeBytes(m.dir, "big.txt", mixedLines(300000).toUtf8());
    ASSERT_GE(QFileInfo(big).size(), CommandRunner::kWorkerFileBytes);
    load(QStringLiteral("kept\r\n"));
    const QString caption = form.caption();
    runner.setReportObserver([&](qint64, qint64) { runner.cancel(); });
    m.prompts.fileNames.push_back(big);
    m.trigger("FileOpenItem");
    EXPECT_EQ(memo.text(), QStringLiteral("kept\r\n"));
    EXPECT_TRUE(form.currentFileName().isEmpty());
    EXPECT_EQ(form.caption(), caption);
    EXPECT_TRUE(m.prompts.errors().isEmpty());
}

// A large file shows its first block before the rest is read, in a read-only view over the
// editor; the editor keeps the previous document until the whole file is there, and the
// items that would act on the text wait. seeOpening runs on the window's thread while the
// reading is held after the first block.
class LargeOpen : public CommandRunnerTest {
protected:
    void openHeldAfterFirstBlock(const QString& path, const std::function<void(TextView& opening)>& seeOpening)
    {
        Latch release;
        runner.setReportObserver([&](qint64 done, qint64) {
            if (done > 0)
                release.wait();
        });
        QTimer::singleShot(0, &form, [&] {
            TextView* opening = nullptr;
            const bool shown = QTest::qWaitFor([&] {
                opening = form.centralWidget()->findChild<TextView*>(QStringLiteral("OpeningView"));
                return opening && opening->buffer().size() > 0;
            }, 20000);
            EXPECT_TRUE(shown) << "the first block was not shown";
            if (shown)
                seeOpening(*opening);
            release.open();
        });
        m.prompts.fileNames.push_back(path);
        m.trigger("FileOpenItem");
        runner.setReportObserver({});
    }
};

TEST_F(LargeOpen, ShowsTheFirstBlockAtOnceAndIsReadOnlyUntilWhole)
{
    form.show();
    const QString text = mixedLines(300000);
    const QString big = writeBytes(m.dir, "big.txt", text.toUtf8());
    ASSERT_GE(QFileInfo(big).size(), CommandRunner::kWorkerFileBytes);
    load(QStringLiteral("before\r\n"));
    memo.selectAll();
    bool seen = false;
    openHeldAfterFirstBlock(big, [&](TextView& opening) {
        seen = true;
        EXPECT_TRUE(opening.isReadOnly());
        EXPECT_TRUE(memo.isReadOnly());
        EXPECT_TRUE(opening.isVisible());
        EXPECT_EQ(memo.text(), QStringLiteral("before\r\n")); // the editor waits for the whole file
        EXPECT_LT(opening.buffer().size(), text.size());
        EXPECT_EQ(opening.buffer().text(), text.left(opening.buffer().size()));
        // The scroll bar counts on the rest of the file: far more rows than the first block's.
        EXPECT_GT(opening.verticalScrollBar()->maximum(), 10 * opening.rowCount());
        for (const char* item : {"CopyItem", "SelectAll1", "FileSaveItem", "SortLines1"})
            EXPECT_FALSE(form.menuAction(QString::fromLatin1(item))->isEnabled()) << item;
        EXPECT_TRUE(form.menuAction(QStringLiteral("Wordwrap1"))->isEnabled());
    });
    EXPECT_TRUE(seen);
    EXPECT_TRUE(memo.text() == text);
    EXPECT_EQ(form.currentFileName(), big);
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_FALSE(form.modified());
    EXPECT_FALSE(memo.canUndo());
    EXPECT_EQ(form.centralWidget()->findChild<TextView*>(QStringLiteral("OpeningView")), nullptr);
    EXPECT_TRUE(form.menuAction(QStringLiteral("SelectAll1"))->isEnabled());
    EXPECT_TRUE(form.menuAction(QStringLiteral("SortLines1"))->isEnabled());
}

// Cancel pressed while the first block shows: text, file name, caption, modified flag and
// undo history of the previous document are all as they were.
TEST_F(LargeOpen, CancelWhileShownKeepsThePreviousDocument)
{
    form.show();
    const QString big = writeBytes(m.dir, "big.txt", mixedLines(300000).toUtf8());
    const QString previous = writeBytes(m.dir, "previous.txt", "one\r\n");
    m.prompts.fileNames.push_back(previous);
    m.trigger("FileOpenItem");
    memo.setSelection(3, 0);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(editorView(form), &press);
    ASSERT_EQ(memo.text(), QStringLiteral("onex\r\n"));
    ASSERT_TRUE(form.modified());
    const QString caption = form.caption();
    m.prompts.answers.push_back(Prompts::Answer::No); // not saved before the open
    openHeldAfterFirstBlock(big, [&](TextView&) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return runner.cancelButton()->isVisible(); }, 20000));
        runner.cancelButton()->click();
    });
    EXPECT_EQ(memo.text(), QStringLiteral("onex\r\n"));
    EXPECT_EQ(form.currentFileName(), previous);
    EXPECT_EQ(form.caption(), caption);
    EXPECT_TRUE(form.modified());
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_EQ(form.centralWidget()->findChild<TextView*>(QStringLiteral("OpeningView")), nullptr);
    ASSERT_TRUE(memo.canUndo());
    memo.undo();
    EXPECT_EQ(memo.text(), QStringLiteral("one\r\n"));
    EXPECT_TRUE(m.prompts.errors().isEmpty());
}

TEST_F(CommandRunnerTest, LargeFileOpensAndSavesOnTheWorker)
{
    const QString text = mixedLines(300000);
    const QString big = writeBytes(m.dir, "big.txt", text.toUtf8());
    int reports = 0;
    runner.setReportObserver([&](qint64, qint64) { ++reports; });
    m.prompts.fileNames.push_back(big);
    m.trigger("FileOpenItem");
    EXPECT_GT(reports, 0);
    EXPECT_EQ(memo.text(), text);
    EXPECT_EQ(form.currentFileName(), big);
    EXPECT_EQ(form.caption(), TAppForm::captionFor(big));

    reports = 0;
    const QString copy = m.path("copy.txt");
    form.state().setEncoding(TextEncoding::Ansi);
    m.prompts.fileNames.push_back(copy);
    m.trigger("FileSaveAsItem");
    EXPECT_GT(reports, 0);
    EXPECT_EQ(form.currentFileName(), copy);
    EXPECT_FALSE(form.modified());
    EXPECT_EQ(readBytes(copy), text.toLatin1()); // the ANSI code page of en_US holds every character

    // A character the code page lacks: checked on the worker, asked about here; "No" writes nothing.
    memo.addLine(QStringLiteral("ğ"));
    m.prompts.answers.push_back(Prompts::Answer::No);
    m.trigger("FileSaveItem");
    EXPECT_EQ(m.prompts.texts(ScriptedPrompts::Kind::Confirm), QStringList{ansiLossQuestion()});
    EXPECT_TRUE(form.modified());
    EXPECT_EQ(readBytes(copy), text.toLatin1());
}

TEST_F(CommandRunnerTest, CancelledSaveLeavesTheFileOnDiskAndTheModifiedFlag)
{
    QTemporaryDir docs;
    const QString path = writeBytes(docs, "doc.txt", "the old file\r\n");
    form.setCurrentFileName(path);
    load(mixedLines(300000));
    form.setModified(true);
    ASSERT_GE(memo.length() * 2, CommandRunner::kWorkerFileBytes);
    runner.setReportObserver([&](qint64 done, qint64) {
        if (done > 0)
            runner.cancel();
    });
    m.trigger("FileSaveItem");
    EXPECT_EQ(readBytes(path), QByteArray("the old file\r\n"));
    EXPECT_TRUE(form.modified());
    EXPECT_EQ(form.currentFileName(), path);
    EXPECT_FALSE(memo.canUndo());
    EXPECT_TRUE(m.prompts.calls.empty());
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("doc.txt")});
}

// How a download that does not end is stopped: the status bar's Cancel, or the Extract
// window's own "Abort", which also closes the window.
enum class DownloadStop { Cancel, Abort };

class CancelledDownload : public CommandRunnerTest, public ::testing::WithParamInterface<DownloadStop> {};

TEST_P(CancelledDownload, LeavesDocumentAndTemplate)
{
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(v);
    LocalHttpServer server;
    // Part of a long page, then nothing more: only a stop ends this transfer soon.
    server.setResponse("/slow.txt",
                       "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 1000000\r\n\r\n"
                           + QByteArray(2000, 'x'),
                       LocalHttpServer::Then::Stall);
    form.show();
    load(QStringLiteral("doc\r\n"));
    QTemporaryDir folder;
    QPointer<TExtract> w = new TExtract(form, folder.path(), [](const QUrl&) { return true; }, &form);
    w->show();
    const QString templateText = QStringLiteral("$GETURL[") + QString::fromLatin1(server.url("/slow.txt"))
                                 + QStringLiteral("]\r\n$GETLINE[1]\r\n");
    w->Memo1().setText(templateText);
    const QString templateFile = w->templateFileName();
    const QString downloadFile = w->downloadFileName();
    const QByteArray templateOnDisk = readBytes(templateFile);
    std::atomic<bool> stopped{false};
    runner.setReportObserver([&](qint64 done, qint64) {
        if (done <= 0 || stopped.exchange(true))
            return;
        if (GetParam() == DownloadStop::Cancel) {
            runner.cancel();
            return;
        }
        // A real click, which has to pass the frozen window's input filter.
        QMetaObject::invokeMethod(
            w->abortButton(),
            [&] {
                QTest::mouseClick(w->abortButton(), Qt::LeftButton);
                runner.cancel(); // a click the window refused shows as a window left open, not a hang
            },
            Qt::QueuedConnection);
    });
    w->okButton()->click();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(memo.text(), QStringLiteral("doc\r\n"));
    EXPECT_FALSE(memo.canUndo());
    EXPECT_FALSE(form.modified());
    EXPECT_EQ(readBytes(templateFile), templateOnDisk);
    EXPECT_FALSE(QFileInfo::exists(downloadFile));
    EXPECT_TRUE(m.prompts.calls.empty());
    if (GetParam() == DownloadStop::Abort) {
        // The window closes once its run is over.
        QApplication::processEvents();
        EXPECT_TRUE(!w || !w->isVisible());
    } else {
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->Memo1().text(), templateText);
    }
    delete w;
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelledDownload, ::testing::Values(DownloadStop::Cancel, DownloadStop::Abort));

} // namespace
