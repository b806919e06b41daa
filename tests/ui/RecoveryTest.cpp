// The recovery journal through the real window: kept while modified, gone after a save or
// a deliberate discard, offered back at start.
#include "TestWindow.h"
#include "core/DocumentFlow.h"
#include "platform/RecoveryJournal.h"
#include "platform/RecoveryWriter.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/RecoveryKeeper.h"
#include "ui/window/WindowDocument.h"
#include "ui/editor/TextView.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/FileMenu.h"
#include "ui/commands/OptionsMenu.h"
#include "ui/commands/TextMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace ql;
using Kind = ScriptedPrompts::Kind;
using A = Prompts::Answer;

namespace {

// Fixture giving each test its own temporary folder, with the journal kept in state/recovery
// inside it. start() builds the window and a RecoveryKeeper on that folder, so a test that points
// folder elsewhere must call start() again for it to take effect.
class Recovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every path and the journal folder live under dir, so nothing can run without it.
        ASSERT_TRUE(dir.isValid());
        // Set before start(), because start() hands folder to the new keeper.
        folder = dir.filePath(QStringLiteral("state/recovery"));
        // The first window is built here. Tests that call start() again stand for the next run of
        // the editor, on the same folders.
        start();
    }
    // A new editor on the same folders (the previous one, if any, is gone).
    void start()
    {
        // The old window goes first, while the prompts it was built with still exist. Only then
        // are the prompts replaced. Destroying it also releases its lock file (see
        // TheOwnLockFileGoesWithTheEditor).
        form.reset();
        // Fresh prompts for each window, so queued answers and recorded calls of the previous one
        // never leak into the next.
        prompts = std::make_unique<ScriptedPrompts>();
        form = makeTestWindow(*prompts, dir.path());
        // One keeper per window, journaling into the fixture's folder. Tests reach it through this
        // raw pointer.
        keeper = new RecoveryKeeper(*form, folder);
    }
    EditorAdapter& memo() { return form->Memo1(); }
    void type(const QString& s)
    {
        // The caret is put at the end of the buffer first, so each call appends. Going through the
        // widget's insertText counts as typing, which
        // TypingIsLoggedAndACommandsResultIsCopiedWhole relies on.
        memo().widget()->setCursorPosition(memo().widget()->buffer().size());
        memo().widget()->insertText(s);
    }
    // What the timers would do, done and waited for.
    void flush()
    {
        // Forces the write a timer would start, then blocks until the writer has finished it.
        keeper->writeNow();
        keeper->writer()->waitIdle();
        // Without this, a failed write's report would not yet have reached the status panel that
        // AFullDiskIsReportedOnceUntilAWriteSucceeds reads.
        QCoreApplication::processEvents(); // the writer's report
    }
    void settle()
    {
        // Unlike flush(), this forces no write. It only waits for work already queued, such as the
        // removal of an entry after a save or close.
        keeper->writer()->waitIdle();
        QCoreApplication::processEvents();
    }
    // An entry as an editor that is no longer running left it.
    QString leftEntry(const QString& id, const QString& fileName, const QString& text, qint64 caret = 0,
                      const QString& encoding = QStringLiteral("UTF-8"))
    {
        // makePrivateFolder gives an empty string on success, so any text here is its error.
        EXPECT_EQ(makePrivateFolder(folder), QString());
        JournalHeader h;
        h.fileName = fileName;
        h.encoding = encoding;
        h.caret = caret;
        h.time = QDateTime::currentDateTimeUtc();
        // Written straight to the entry path with no lock taken, like an editor that died.
        // ARunningEditorsEntryIsNotOffered takes the lock itself to stand for a live one.
        const QString path = journalEntryPath(folder, id);
        EXPECT_TRUE(writeJournal(path, h, TextSnapshot(text)).ok);
        return path;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QString folder;
    std::unique_ptr<ScriptedPrompts> prompts;
    std::unique_ptr<TAppForm> form;
    RecoveryKeeper* keeper = nullptr;
};

TEST_F(Recovery, TheModifiedTextIsKeptWithItsNameEncodingAndCaret)
{
    // This file holds only ASCII bytes and no mark, so it opens as ANSI. The UTF-8 pick that
    // follows is what the header must then show.
    const QString file = writeBytes(dir, "a.txt", "first\r\n");
    prompts->fileNames.push_back(file);
    ASSERT_TRUE(form->runHandler(handler::FileOpen1Execute));
    // Opening sets the encoding read (ANSI for this file); the user's pick comes after.
    ASSERT_TRUE(form->runHandler(handler::UTF81Click));
    type(QString::fromUtf16(u"x\xD83D\xDE00\r\ny\xDC00"));
    // With the caret set to 3, the header's caret must read 3.
    memo().setSelection(3, 0);
    flush();
    const JournalRead r = readJournal(keeper->entryPath());
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    // Compared with ==, so the journal must return the typed text unit for unit, odd units
    // included.
    EXPECT_TRUE(r.content.text == memo().text());
    EXPECT_EQ(r.content.header.fileName, file);
    EXPECT_EQ(r.content.header.encoding, QStringLiteral("UTF-8"));
    EXPECT_EQ(r.content.header.caret, 3);
    // A minute's slack either way keeps a slow run from failing on the time stamp.
    EXPECT_LE(qAbs(r.content.header.time.secsTo(QDateTime::currentDateTimeUtc())), 60);
    // Entry names start with this process's id and a dash. The other tests use ids such as 555-5
    // so their entries look like another process's.
    EXPECT_TRUE(QFileInfo(keeper->entryPath()).fileName().startsWith(QString::number(::getpid()) + u'-'));
}

// A document read as UTF-8 without a mark, or as UTF-16, is kept and recovered as such, so
// the recovered document saves the bytes its file had.
TEST_F(Recovery, TheEncodingReadIsKeptAndRecovered)
{
    // UTF-8 bytes with no mark: the header must record UTF-8 without mark rather than ANSI or
    // UTF-8.
    const QString file = writeBytes(dir, "u.txt", "caf\xc3\xa9\r\n");
    prompts->fileNames.push_back(file);
    ASSERT_TRUE(form->runHandler(handler::FileOpen1Execute));
    type(QStringLiteral("x"));
    flush();
    EXPECT_EQ(readJournal(keeper->entryPath()).content.header.encoding, QStringLiteral("UTF-8 without mark"));

    // No to the save question lets the text go, so the close removes this editor's entry. settle()
    // waits for that removal before the next editor starts.
    prompts->answers.push_back(A::No);
    form->show();
    ASSERT_TRUE(form->close());
    settle();

    const QString other = path("v.txt");
    leftEntry(QStringLiteral("1000-3"), other, QStringLiteral("vee"), 0, QStringLiteral("UTF-16BE"));
    start();
    prompts->answers.push_back(A::Yes);
    keeper->offerLeftEntries();
    settle();
    ASSERT_EQ(form->currentFileName(), other);
    // The entry's UTF-16BE name comes back as the marked big-endian encoding, so a save writes the
    // mark again.
    EXPECT_EQ(documentEncoding(*form), TextEncoding::Utf16BeBom);
}

struct EncodingCase {
    const char* name;
    QByteArray file;  // as the other program wrote it
    QByteArray typed; // "x" typed at its end, in its encoding
    const char* entryName;
};

class RecoveryEncoding : public Recovery, public ::testing::WithParamInterface<EncodingCase> {};

// Opened, typed into, killed and recovered, a document saves the bytes its editor would have
// saved, in every encoding an entry names (a file of CR LF breaks, which a save keeps).
TEST_P(RecoveryEncoding, ARecoveredDocumentSavesInItsFilesEncoding)
{
    const EncodingCase& c = GetParam();
    const QString file = writeBytes(dir, "e.txt", c.file);
    prompts->fileNames.push_back(file);
    ASSERT_TRUE(form->runHandler(handler::FileOpen1Execute));
    type(QStringLiteral("x"));
    flush();
    EXPECT_EQ(readJournal(keeper->entryPath()).content.header.encoding, QString::fromLatin1(c.entryName));

    const QString left = journalEntryPath(folder, QStringLiteral("555-5"));
    // A copy under another id stands for the entry a killed editor would leave. start() then makes
    // the editor that finds it.
    ASSERT_TRUE(QFile::copy(keeper->entryPath(), left));
    start();
    prompts->answers.push_back(A::Yes);
    keeper->offerLeftEntries();
    settle();
    ASSERT_EQ(form->currentFileName(), file);
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    // Compared as spaced hex, so a failure shows exactly which bytes differ.
    EXPECT_EQ(readBytes(file).toHex(' ').toStdString(), (c.file + c.typed).toHex(' ').toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, RecoveryEncoding,
    ::testing::Values(
        EncodingCase{"Ansi", QByteArray("plain\r\nlines\r\n"), QByteArray("x"), "ANSI"},
        EncodingCase{"Utf8", QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\r\n"), QByteArray("x"), "UTF-8"},
        EncodingCase{"Utf8WithoutMark", QByteArray("caf\xC3\xA9\r\n\xC4\xB1\r\n"), QByteArray("x"), "UTF-8 without mark"},
        EncodingCase{"Utf16Le", QByteArray("\xFF\xFE" "c\0a\0f\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE", 18), QByteArray("x\0", 2),
                     "UTF-16LE"},
        EncodingCase{"Utf16Be", QByteArray("\xFE\xFF\0c\0a\0f\0\xE9\0\r\0\n\xD8\x3D\xDE\x00", 18), QByteArray("\0x", 2),
                     "UTF-16BE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, SavingRemovesTheEntry)
{
    type(QStringLiteral("unsaved"));
    flush();
    // The entry exists only after a flush. Typing alone does not wait for the disk.
    ASSERT_TRUE(QFileInfo::exists(keeper->entryPath()));
    prompts->fileNames.push_back(path("saved.txt"));
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    settle();
    EXPECT_FALSE(form->modified());
    // The entry is removed once the file is saved and the writer is idle.
    EXPECT_FALSE(QFileInfo::exists(keeper->entryPath()));
    type(QStringLiteral(" more"));
    flush();
    // The same entry path is reused for the same editor after a save.
    EXPECT_EQ(readJournal(keeper->entryPath()).content.text, QStringLiteral("unsaved more"))
        << "typing after a save keeps the entry again";
}

// Yes saves to the queued closed.txt and No discards. Both close the window and drop the entry.
// Only Cancel keeps the window open and the entry on disk.
struct CloseCase {
    const char* name;
    A answer;
    bool closed;
    bool entryKept;
};

class RecoveryClose : public Recovery, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(RecoveryClose, TheEntryGoesOnlyWhenTheTextIsLetGoOrSaved)
{
    const CloseCase& c = GetParam();
    type(QStringLiteral("text"));
    flush();
    prompts->answers.push_back(c.answer);
    prompts->fileNames.push_back(path("closed.txt"));
    form->show();
    EXPECT_EQ(form->close(), c.closed);
    settle();
    EXPECT_EQ(QFileInfo::exists(keeper->entryPath()), c.entryKept);
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoveryClose,
                         ::testing::Values(CloseCase{"No", A::No, true, false},
                                           CloseCase{"Yes", A::Yes, true, false},
                                           CloseCase{"Cancel", A::Cancel, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, NewAndOpenAfterNoRemoveTheEntry)
{
    const QString other = writeBytes(dir, "other.txt", "other");
    // Each round types, keeps and then discards with No. The New round leaves its queued name
    // unused, and the Open round takes the front one, which is the same file.
    for (const auto handler : {handler::FileNew1Execute, handler::FileOpen1Execute}) {
        type(QStringLiteral("text"));
        flush();
        ASSERT_TRUE(QFileInfo::exists(keeper->entryPath()));
        prompts->answers.push_back(A::No);
        prompts->fileNames.push_back(other);
        ASSERT_TRUE(form->runHandler(handler));
        settle();
        // itemOf names the handler, so a failure shows which of the two kept its entry.
        EXPECT_FALSE(QFileInfo::exists(keeper->entryPath())) << itemOf(handler);
    }
}

TEST_F(Recovery, TheOwnLockFileGoesWithTheEditor)
{
    const QString lock = journalLockPath(keeper->entryPath());
    EXPECT_TRUE(QFileInfo::exists(lock));
    // A second tryTake on the same lock fails while the window lives, which is how a running
    // editor's entry is told apart.
    EXPECT_FALSE(JournalLock::tryTake(lock).held()) << "the running editor holds its lock";
    form.reset();
    EXPECT_FALSE(QFileInfo::exists(lock));
}

TEST_F(Recovery, TypingIsLoggedAndACommandsResultIsCopiedWhole)
{
    type(QStringLiteral("first line\r\nsecond line\r\n"));
    // The first write of an entry is always a whole copy, counted by copiesDone. No log exists
    // until something is appended.
    flush();
    const QString log = journalLogPath(keeper->entryPath());
    ASSERT_EQ(keeper->writer()->copiesDone(), 1);
    EXPECT_FALSE(QFileInfo::exists(log));
    // Forces a write and then checks that reading the journal (copy plus log) gives the editor's
    // text and caret. It also checks how many whole copies the writer has made so far.
    const auto expectKept = [&](int copies, const char* what) {
        flush();
        EXPECT_EQ(keeper->writer()->copiesDone(), copies) << what;
        const JournalRead r = readJournal(keeper->entryPath());
        ASSERT_TRUE(r.ok) << what << ": " << r.reason.toStdString();
        EXPECT_EQ(r.content.text, memo().text()) << what;
        EXPECT_EQ(r.content.header.caret, memo().widget()->selection().position) << what;
    };
    type(QStringLiteral("third"));
    // The insert replaces the 3-unit selection at 2, so the log must carry a replacement, not only
    // appends.
    memo().setSelection(2, 3);
    memo().widget()->insertText(QStringLiteral("X")); // over a selection
    expectKept(1, "typing goes to the log");
    EXPECT_TRUE(QFileInfo::exists(log));
    // An undo of typing is still logged, so the copy count stays at 1.
    ASSERT_TRUE(form->runHandler(handler::EditUndo1Execute));
    expectKept(1, "an undo of typing goes to the log");
    // A command's result is written as a new whole copy, which starts the log afresh.
    ASSERT_TRUE(form->runHandler(handler::ReverseLines1Click));
    expectKept(2, "a command's result is copied whole");
    EXPECT_FALSE(QFileInfo::exists(log)) << "the new copy's log starts empty";
    type(QStringLiteral("!"));
    expectKept(2, "typing after it is logged again");
    EXPECT_TRUE(QFileInfo::exists(log));

    // The editor is killed; the next one (another process: another id) recovers copy and log.
    const QString text = memo().text();
    const QString left = journalEntryPath(folder, QStringLiteral("777-7"));
    ASSERT_TRUE(QFile::copy(keeper->entryPath(), left));
    // Both the copy and its log are carried over, as a killed editor would leave them. Recovery
    // must replay the log to give the last text.
    ASSERT_TRUE(QFile::copy(log, journalLogPath(left)));
    start();
    prompts->answers.push_back(A::Yes);
    keeper->offerLeftEntries();
    settle();
    EXPECT_EQ(memo().text(), text);
    // Adoption folds the old log in and removes it under the old name.
    EXPECT_FALSE(QFileInfo::exists(journalLogPath(left)));
    EXPECT_EQ(readJournal(keeper->entryPath()).content.text, text) << "the adopted entry keeps its log";
    type(QStringLiteral("?"));
    // copiesDone counts for the new writer, so after adoption its first write is a whole copy (1).
    expectKept(1, "after an adoption the first write is a whole copy");
}

// Cancel plays the part of Later. entryLeft also covers the lock file, since a recovered entry is
// renamed to this editor's and a declined one is deleted.
struct OfferCase {
    const char* name;
    A answer;
    bool recovered;
    bool entryLeft; // under its old name
};

class RecoveryOffer : public Recovery, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RecoveryOffer, YesRecoversNoDeletesLaterKeeps)
{
    const OfferCase& c = GetParam();
    const QString file = path("doc.txt");
    // Twelve units with CR LF, LF and CR breaks mixed, and caret 5. Recovery must give them back
    // unchanged, with no line breaks normalised.
    const QString text = QString::fromUtf16(u"l\xFC\x31\r\nl2\nl3\r\xD800", 12);
    const QString entry = leftEntry(QStringLiteral("424242-7"), file, text, 5);
    start();
    prompts->answers.push_back(c.answer);
    keeper->offerLeftEntries();
    settle();
    ASSERT_EQ(prompts->texts(Kind::Question).size(), 1);
    EXPECT_TRUE(prompts->texts(Kind::Question)[0].startsWith(QStringLiteral("Unsaved changes to %1 from ").arg(file)));
    EXPECT_TRUE(prompts->texts(Kind::Question)[0].endsWith(QStringLiteral(" were found. Recover them?")));
    EXPECT_EQ(QFileInfo::exists(entry), c.entryLeft);
    EXPECT_EQ(QFileInfo::exists(journalLockPath(entry)), c.entryLeft) << "a dealt-with entry leaves no lock file";
    if (c.recovered) {
        EXPECT_TRUE(memo().text() == text);
        EXPECT_TRUE(form->modified());
        EXPECT_EQ(form->currentFileName(), file);
        EXPECT_EQ(form->caption(), documentCaption(file));
        // The entry's default UTF-8 encoding shows as the checked UTF81 menu item.
        EXPECT_TRUE(form->isChecked(QStringLiteral("UTF81")));
        EXPECT_EQ(memo().selStart(), 5);
        EXPECT_EQ(readJournal(keeper->entryPath()).content.text, text) << "the entry became this editor's";
    } else {
        EXPECT_TRUE(memo().isEmpty());
        EXPECT_FALSE(form->modified());
        EXPECT_FALSE(QFileInfo::exists(keeper->entryPath()));
    }
    // A later start offers only what was kept (closing lets the recovered text go).
    prompts->answers.push_back(A::No);
    form->show();
    ASSERT_TRUE(form->close());
    settle();
    start();
    keeper->offerLeftEntries();
    EXPECT_EQ(prompts->texts(Kind::Question).size(), c.entryLeft ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoveryOffer,
                         ::testing::Values(OfferCase{"Yes", A::Yes, true, false},
                                           OfferCase{"No", A::No, false, false},
                                           OfferCase{"Later", A::Cancel, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, SeveralEntriesAreOfferedInTurnAndANamelessOneIsNoname)
{
    // The nameless entry sorts first by id, so it is offered first, under the untitled name.
    leftEntry(QStringLiteral("1000-1"), QString(), QStringLiteral("nameless"), 0, QStringLiteral("ANSI"));
    leftEntry(QStringLiteral("1000-2"), path("b.txt"), QStringLiteral("bee"));
    start();
    // Yes, Yes, and then No to the save question the second recovery raises before it replaces the
    // first recovered, modified text.
    prompts->answers = {A::Yes, A::Yes, A::No};
    keeper->offerLeftEntries();
    settle();
    const QStringList asked = prompts->texts(Kind::Question);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Unsaved changes to %1 from ").arg(untitledFileName())));
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("Unsaved changes to %1 from ").arg(path("b.txt"))));
    EXPECT_EQ(asked[2], savePromptText(QString(), SaveQuestion::BeforeReplacing))
        << "the first recovered text is not dropped unasked";
    EXPECT_EQ(memo().text(), QStringLiteral("bee"));
    EXPECT_TRUE(form->isChecked(QStringLiteral("UTF81")));
    // Only this editor's entry remains. The first recovered entry went with its text when No let
    // it go.
    EXPECT_EQ(journalEntries(folder), QStringList{keeper->entryPath()});
    EXPECT_EQ(readJournal(keeper->entryPath()).content.text, QStringLiteral("bee"));
}

TEST_F(Recovery, ARunningEditorsEntryIsNotOffered)
{
    const QString entry = leftEntry(QStringLiteral("555-5"), QString(), QStringLiteral("theirs"));
    // The test holds the lock as a still-running editor would. Such an entry is neither offered
    // nor written to.
    JournalLock running = JournalLock::tryTake(journalLockPath(entry));
    ASSERT_TRUE(running.held());
    start();
    keeper->offerLeftEntries();
    EXPECT_EQ(prompts->calls.size(), 0u);
    EXPECT_TRUE(QFileInfo::exists(entry));
    // Nor does a second editor's writing touch it.
    type(QStringLiteral("mine"));
    flush();
    EXPECT_EQ(readJournal(entry).content.text, QStringLiteral("theirs"));
    EXPECT_EQ(readJournal(keeper->entryPath()).content.text, QStringLiteral("mine"));
}

TEST_F(Recovery, ADamagedEntryIsReportedByNameAndPutAside)
{
    const QString entry = leftEntry(QStringLiteral("77-7"), path("c.txt"), QStringLiteral("half of it"));
    QByteArray bytes = readBytes(entry);
    // Cutting off the last four bytes leaves an entry that reads as damaged.
    writeBytes(entry, bytes.left(bytes.size() - 4)); // the tail never reached the disk
    start();
    keeper->offerLeftEntries();
    ASSERT_EQ(prompts->errors().size(), 1);
    EXPECT_TRUE(prompts->errors()[0].contains(entry)) << prompts->errors()[0].toStdString();
    EXPECT_EQ(prompts->texts(Kind::Question).size(), 0);
    EXPECT_TRUE(memo().isEmpty()) << "never opened half";
    EXPECT_FALSE(QFileInfo::exists(entry));
    // The damaged entry is renamed with .damaged and its bytes are kept unchanged, so nothing is
    // lost and it is not offered again.
    EXPECT_EQ(readBytes(entry + QStringLiteral(".damaged")), bytes.left(bytes.size() - 4));
}

TEST_F(Recovery, AnUnusableFolderIsReportedOnceAndEditingAndSavingGoOn)
{
    const QString file = writeBytes(dir, "plain", "x");
    // A folder under a regular file cannot be created. The keeper reports this on the status panel
    // at start, and editing and saving still go on.
    folder = file + QStringLiteral("/recovery");
    start();
    EXPECT_TRUE(form->panelText(0).startsWith(QStringLiteral("Unsaved changes cannot be kept for recovery: ")));
    type(QStringLiteral("still typing"));
    keeper->writeNow();
    prompts->fileNames.push_back(path("saved.txt"));
    ASSERT_TRUE(form->runHandler(handler::FileSave1Execute));
    EXPECT_EQ(readBytes(path("saved.txt")), QByteArray("still typing"));
}

TEST_F(Recovery, AFullDiskIsReportedOnceUntilAWriteSucceeds)
{
    type(QStringLiteral("start"));
    const QString failure = QStringLiteral("Unsaved changes cannot be kept for recovery: ");
    {
        // Caps the size any file this process writes, so the 1000-character entry write fails. The
        // limit lifts at the end of this block.
        const FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        type(QString(1000, u'x'));
        flush();
        EXPECT_TRUE(form->panelText(0).startsWith(failure)) << form->panelText(0).toStdString();
        // The panel is cleared so that a second report, if there were one, would show.
        form->setPanelText(0, QString());
        type(QStringLiteral("y"));
        flush();
        EXPECT_EQ(form->panelText(0), QString()) << "reported once";
    }
    type(QStringLiteral("z"));
    // Once the limit is gone the next write succeeds, and the entry again holds the whole text.
    flush();
    EXPECT_EQ(readJournal(keeper->entryPath()).content.text, memo().text());
}

} // namespace
