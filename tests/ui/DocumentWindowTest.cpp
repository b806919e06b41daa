// The File menu, the encoding choice, dropped files and the close query, through the real
// window with scripted prompts, on real files.
#include "support/TestFiles.h"
#include "TestWindow.h"
#include "core/DocumentFlow.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/window/DialogPrompts.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/commands/FileMenu.h"
#include "ui/commands/OptionsMenu.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;
using Kind = ScriptedPrompts::Kind;
using A = Prompts::Answer;

namespace {

// Each test gets a real window on a fresh temporary folder, with scripted prompts that answer its
// questions and file dialogs.
class DocumentWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The window is built with the tr_TR locale; the ANSI saves below expect code page 1254
        // bytes.
        form = makeTestWindow(prompts, dir.path(), QStringLiteral("tr_TR"));
    }

    QString file(const char* name, const QByteArray& bytes)
    {
        return writeBytes(dir, name, bytes);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // A false result fails the test and names the menu item of the handler.
    void run(ql::MenuHandler handler) { ASSERT_TRUE(form->runHandler(handler)) << itemOf(handler); }
    EditorAdapter& memo() { return form->Memo1(); }
    // The user types: a change the editor reports like any edit.
    void type(const QString& s)
    {
        // The cursor goes to the end so the text is appended, and insertText goes through the
        // editor so the window sees a user edit.
        memo().widget()->setCursorPosition(memo().widget()->buffer().size());
        memo().widget()->insertText(s);
    }
    void drop(const QStringList& paths)
    {
        // Drag events do not own their QMimeData, so it is deleted here once the three events are
        // sent.
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        // As the desktop delivers it: enter, move, drop, on the editor that fills the window.
        QWidget* target = memo().widget()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        // An enter event left unaccepted would stop the drop from reaching the editor.
        EXPECT_TRUE(enter.isAccepted());
        QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent e(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
        EXPECT_TRUE(e.isAccepted());
        delete data;
    }
    QStringList questions() const { return prompts.texts(Kind::Question); }
    // The file name, the window caption and the application title must all agree.
    void expectTitled(const QString& p)
    {
        EXPECT_EQ(form->currentFileName(), p);
        EXPECT_EQ(form->caption(), documentCaption(p));
        EXPECT_EQ(ql::applicationTitle(), form->caption());
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TAppForm> form;
};

} // namespace

TEST_F(DocumentWindow, OpenReadsByMarkAndMakesBreaksCrLf)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"utf-8 mark, LF breaks", "\xEF\xBB\xBF" "\xC5\x9F\n" "b\n", QString::fromUtf8("\xC5\x9F\r\nb\r\n")},
        {"mark alone", "\xEF\xBB\xBF", QString()},
        {"ANSI", "\xFD\r" "x", QString::fromUtf8("\xC4\xB1\r\nx")},
    };
    // Every case opens the same file name; the earlier case left the document unmodified, so no
    // save question comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = file("in.txt", c.bytes);
        prompts.fileNames = {p};
        run(ql::handler::FileOpen1Execute);
        EXPECT_EQ(memo().text(), c.text);
        expectTitled(p);
        EXPECT_FALSE(form->modified());
        // An empty panel 1 means the freshly opened document is not modified.
        EXPECT_EQ(form->panelText(1), QString());
    }
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(prompts.unanswered, 0);
}

TEST_F(DocumentWindow, SaveWritesTheTickedEncoding)
{
    const QString p = file("doc.txt", "\xEF\xBB\xBF" "\xC4\x9F" "a\nb");
    prompts.fileNames = {p};
    run(ql::handler::FileOpen1Execute);
    ASSERT_EQ(memo().text(), QString::fromUtf8("\xC4\x9F" "a\r\nb"));
    // The UTF-8 item is ticked because of the mark the file was read with.
    EXPECT_TRUE(form->isChecked(QStringLiteral("UTF81"))); // as it was read
    run(ql::handler::ANSI1Click);
    EXPECT_TRUE(form->isChecked(QStringLiteral("ANSI1")));
    // LF breaks became CR LF when read and are written as CR LF.
    run(ql::handler::FileSave1Execute); // ANSI ticked: no mark, code page 1254, CR LF
    EXPECT_EQ(readBytes(p), QByteArray("\xF0" "a\r\nb"));

    run(ql::handler::UTF81Click);
    EXPECT_TRUE(form->isChecked(QStringLiteral("UTF81")));
    EXPECT_FALSE(form->isChecked(QStringLiteral("ANSI1")));
    // Clicking the ticked item does not untick it.
    run(ql::handler::UTF81Click); // clicking the ticked item keeps it ticked
    EXPECT_TRUE(form->isChecked(QStringLiteral("UTF81")));
    type(QStringLiteral("c"));
    EXPECT_EQ(form->panelText(1), QStringLiteral("Modified"));
    run(ql::handler::FileSave1Execute);
    EXPECT_EQ(readBytes(p), QByteArray("\xEF\xBB\xBF" "\xC4\x9F" "a\r\nbc"));
    EXPECT_FALSE(form->modified());
    expectTitled(p);

    run(ql::handler::ANSI1Click);
    EXPECT_TRUE(form->isChecked(QStringLiteral("ANSI1")));
    EXPECT_FALSE(form->isChecked(QStringLiteral("UTF81")));
    // Only the open dialog was shown: neither switching encoding nor saving asked anything.
    EXPECT_TRUE(prompts.calls.size() == 1u) << "only the open dialog was shown";
}

// Opened and saved without a change, a file keeps its bytes whatever was ticked before: the
// menu shows the encoding it was read in (UTF-8 ticked for UTF-8 with or without a mark,
// neither item for UTF-16) and the save writes that, without asking anything.
struct RoundTrip {
    const char* name;
    QByteArray bytes;
    // The menu state expected after opening the bytes; both false for UTF-16.
    bool ansiTicked;
    bool utf8Ticked;
    // Makes failures show the case name instead of raw bytes.
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
};

class DocumentRoundTrip : public DocumentWindow, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(DocumentRoundTrip, SavingAnUnchangedFileKeepsItsBytes)
{
    const RoundTrip& c = GetParam();
    // Each encoding is ticked before opening, to show that the encoding read replaces whatever was
    // ticked.
    for (const ql::MenuHandler before : {ql::handler::ANSI1Click, ql::handler::UTF81Click}) {
        SCOPED_TRACE(before);
        run(before);
        const QString p = file("doc.txt", c.bytes);
        prompts.fileNames = {p};
        run(ql::handler::FileOpen1Execute);
        EXPECT_EQ(form->isChecked(QStringLiteral("ANSI1")), c.ansiTicked);
        EXPECT_EQ(form->isChecked(QStringLiteral("UTF81")), c.utf8Ticked);
        run(ql::handler::FileSave1Execute);
        const QByteArray saved = readBytes(p);
        // The first 64 bytes as hex give a readable difference; the full comparison below only
        // reports sizes, as the large case is millions of bytes.
        EXPECT_EQ(saved.left(64).toHex(' ').toStdString(), c.bytes.left(64).toHex(' ').toStdString());
        EXPECT_TRUE(saved == c.bytes) << saved.size() << " bytes saved of " << c.bytes.size();
        EXPECT_FALSE(form->modified());
    }
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(prompts.count(Kind::Confirm), 0);
    EXPECT_EQ(prompts.unanswered, 0);
}

// "café naïve €" and "ığş €": every character of the first exists in code page 1254 too.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DocumentRoundTrip,
    ::testing::Values(
        RoundTrip{"utf8_without_mark", "caf\xC3\xA9 na\xC3\xAFve \xE2\x82\xAC\r\n", false, true},
        RoundTrip{"utf8_with_mark", "\xEF\xBB\xBF" "caf\xC3\xA9 \xE2\x82\xAC\r\nx", false, true},
        RoundTrip{"ansi", "\xFD\xF0\xFE \x80\r\ncaf\xE9\r\n", true, false},
        RoundTrip{"ascii", "plain\r\ntext", true, false},
        RoundTrip{"utf16_le", QByteArray("\xFF\xFE" "a\0\x1F\x01\r\0\n\0", 10), false, false},
        RoundTrip{"utf16_be", QByteArray("\xFE\xFF\0a\x01\x1F\0\r\0\n", 10), false, false},
        // Large enough to be read and written on the worker.
        RoundTrip{"utf8_without_mark_large", QByteArray("caf\xC3\xA9 \xE2\x82\xAC\r\n").repeated(600000), false, true}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// Choosing an encoding from the menu ends the one kept from reading: UTF-8 then writes the
// mark, ANSI the code page.
TEST_F(DocumentWindow, ChoosingAnEncodingReplacesTheOneRead)
{
    // No mark in the file, yet UTF-8 is ticked as read; clicking it again makes the save write the
    // mark.
    const QByteArray utf8 = "\xC4\x9F\r\n";
    const QString p = file("doc.txt", utf8);
    prompts.fileNames = {p};
    run(ql::handler::FileOpen1Execute);
    EXPECT_TRUE(form->isChecked(QStringLiteral("UTF81")));
    run(ql::handler::UTF81Click);
    run(ql::handler::FileSave1Execute);
    EXPECT_EQ(readBytes(p), QByteArray("\xEF\xBB\xBF") + utf8);

    // UTF-16 with a mark; the size 4 keeps the NUL byte.
    const QString q = file("wide.txt", QByteArray("\xFF\xFE" "a\0", 4));
    prompts.fileNames = {q};
    run(ql::handler::FileOpen1Execute);
    EXPECT_FALSE(form->isChecked(QStringLiteral("UTF81")));
    EXPECT_FALSE(form->isChecked(QStringLiteral("ANSI1")));
    run(ql::handler::ANSI1Click);
    EXPECT_TRUE(form->isChecked(QStringLiteral("ANSI1")));
    run(ql::handler::FileSave1Execute);
    // Once ANSI is chosen the UTF-16 file is written as one byte, with no mark.
    EXPECT_EQ(readBytes(q), QByteArray("a"));
}

TEST_F(DocumentWindow, SaveAsOffersNonameOrTheFullPath)
{
    // Untitled and modified, Save goes to the save dialog, which offers "Noname" with the txt
    // suffix.
    type(QStringLiteral("x"));
    const QString first = path("first.txt");
    prompts.fileNames = {first};
    run(ql::handler::FileSave1Execute);
    ASSERT_EQ(prompts.count(Kind::SaveFile), 1);
    EXPECT_EQ(prompts.calls.back().request.fileName, QStringLiteral("Noname"));
    EXPECT_EQ(prompts.calls.back().request.defaultSuffix, QStringLiteral("txt"));
    EXPECT_EQ(readBytes(first), QByteArray("x"));
    expectTitled(first);

    const QString second = path("second.txt");
    prompts.fileNames = {second};
    run(ql::handler::FileSaveAsItemClick);
    // Save As on a titled document offers its full path.
    EXPECT_EQ(prompts.calls.back().request.fileName, first);
    EXPECT_EQ(readBytes(second), QByteArray("x"));
    expectTitled(second);

    // std::nullopt cancels the save dialog: the document stays modified and keeps its file.
    prompts.fileNames = {std::nullopt};
    type(QStringLiteral("y"));
    run(ql::handler::FileSaveAsItemClick); // cancelled: nothing changes
    EXPECT_TRUE(form->modified());
    expectTitled(second);
    EXPECT_EQ(readBytes(second), QByteArray("x"));
}

TEST_F(DocumentWindow, NewOnAnUnmodifiedDocumentAsksNothing)
{
    const QString p = file("a.txt", "abc");
    prompts.fileNames = {p};
    run(ql::handler::FileOpen1Execute);
    run(ql::handler::FileNew1Execute);
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(memo().text(), QString());
    EXPECT_EQ(form->caption(), QStringLiteral("Velbrook - Quillory 2.2"));
    EXPECT_EQ(ql::applicationTitle(), form->caption());
    EXPECT_EQ(form->panelText(1), QString());
    EXPECT_EQ(form->currentFileName(), QString());
    // Panel 4 shows the byte count of the empty document.
    EXPECT_EQ(form->panelText(4), QStringLiteral("0 Bytes"));
}

// Every answer of every save prompt, on real files: what is asked, what lands on disk, and
// what the window holds afterwards.
TEST_F(DocumentWindow, SavePromptBranches)
{
    enum class Flow { New, Open, Drop, Close };
    struct Case {
        const char* name;
        Flow flow;
        bool titled;
        std::deque<A> answers;
        // Only an untitled Yes opens the save dialog; this says whether the scripted dialog
        // accepts.
        bool saveDialogAccepted; // for an untitled Yes
        // "" means the document is saved nowhere.
        const char* savedTo;     // the file that must hold the document afterwards, or ""
        const char* endsWith;    // the editor's text afterwards
        // What close() must return; only the Close flow changes it.
        bool mayClose;
    };
    const Case cases[] = {
        {"New, titled, Yes", Flow::New, true, {A::Yes}, false, "doc.txt", "", true},
        {"New, titled, No", Flow::New, true, {A::No}, false, "", "", true},
        {"New, titled, Cancel", Flow::New, true, {A::Cancel}, false, "", "old+", true},
        {"New, untitled, Yes", Flow::New, false, {A::Yes}, true, "chosen.txt", "", true},
        {"New, untitled, Yes, dialog cancelled", Flow::New, false, {A::Yes}, false, "", "+", true},
        {"New, untitled, No", Flow::New, false, {A::No}, false, "", "", true},
        {"New, untitled, Cancel", Flow::New, false, {A::Cancel}, false, "", "+", true},
        {"Open, titled, Yes", Flow::Open, true, {A::Yes}, false, "doc.txt", "other", true},
        {"Open, titled, No", Flow::Open, true, {A::No}, false, "", "other", true},
        {"Open, titled, Cancel", Flow::Open, true, {A::Cancel}, false, "", "old+", true},
        {"Open, untitled, Yes", Flow::Open, false, {A::Yes}, true, "chosen.txt", "other", true},
        {"Open, untitled, Yes, dialog cancelled", Flow::Open, false, {A::Yes}, false, "", "+", true},
        {"Open, untitled, No", Flow::Open, false, {A::No}, false, "", "other", true},
        {"Open, untitled, Cancel", Flow::Open, false, {A::Cancel}, false, "", "+", true},
        {"Drop, titled, Yes", Flow::Drop, true, {A::Yes}, false, "doc.txt", "other", true},
        {"Drop, titled, No", Flow::Drop, true, {A::No}, false, "", "other", true},
        {"Drop, titled, Cancel", Flow::Drop, true, {A::Cancel}, false, "", "old+", true},
        {"Drop, untitled, Yes", Flow::Drop, false, {A::Yes}, true, "chosen.txt", "other", true},
        {"Drop, untitled, Yes, dialog cancelled", Flow::Drop, false, {A::Yes}, false, "", "+", true},
        {"Drop, untitled, No", Flow::Drop, false, {A::No}, false, "", "other", true},
        {"Drop, untitled, Cancel", Flow::Drop, false, {A::Cancel}, false, "", "+", true},
        {"Close, titled, Yes", Flow::Close, true, {A::Yes}, false, "doc.txt", "old+", true},
        {"Close, titled, No", Flow::Close, true, {A::No}, false, "", "old+", true},
        {"Close, titled, Cancel", Flow::Close, true, {A::Cancel}, false, "", "old+", false},
        {"Close, untitled, Yes", Flow::Close, false, {A::Yes}, true, "chosen.txt", "+", true},
        {"Close, untitled, Yes, dialog cancelled", Flow::Close, false, {A::Yes}, false, "", "+", false},
        {"Close, untitled, No", Flow::Close, false, {A::No}, false, "", "+", true},
        {"Close, untitled, Cancel", Flow::Close, false, {A::Cancel}, false, "", "+", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old window goes before the prompts it was built with are replaced and SetUp builds a
        // new one.
        form.reset();
        prompts = ScriptedPrompts();
        // chosen.txt is removed so that only a case that saves there leaves it on disk.
        QFile::remove(path("chosen.txt"));
        SetUp(); // a fresh window for every case
        const QString doc = file("doc.txt", "old");
        const QString other = file("other.txt", "other");
        const QString chosen = path("chosen.txt");
        if (c.titled) {
            prompts.fileNames = {doc};
            run(ql::handler::FileOpen1Execute);
        }
        // The document becomes "old+" when titled, "+" when untitled.
        type(QStringLiteral("+"));
        ASSERT_TRUE(form->modified());
        prompts.calls.clear();
        prompts.answers = c.answers;
        // An untitled Yes needs the save dialog's answer queued before the command runs.
        if (!c.titled && c.answers.front() == A::Yes)
            prompts.fileNames.push_back(c.saveDialogAccepted ? std::optional<QString>(chosen) : std::nullopt);
        bool closed = true;
        switch (c.flow) {
        case Flow::New: run(ql::handler::FileNew1Execute); break;
        case Flow::Open:
            prompts.fileNames.push_back(other);
            run(ql::handler::FileOpen1Execute);
            // The open dialog comes only when the prompt let the command go on.
            EXPECT_EQ(prompts.count(Kind::OpenFile), QLatin1String(c.endsWith) == QLatin1String("other") ? 1 : 0);
            // When the prompt stopped the command, the unused file name is taken back so the queue
            // ends empty.
            if (!prompts.fileNames.empty() && prompts.fileNames.back() == other)
                prompts.fileNames.pop_back();
            break;
        case Flow::Drop: drop({other}); break;
        // Only this flow can keep closed false: close() returns false when the window stays open.
        case Flow::Close: closed = form->close(); break;
        }
        const bool exit = c.flow == Flow::Close;
        // The question names the file only when titled, and is worded for exit or for replacing
        // the document.
        const QString asked = savePromptText(c.titled ? doc : QString(),
                                             exit ? SaveQuestion::BeforeExit : SaveQuestion::BeforeReplacing);
        ASSERT_EQ(prompts.count(Kind::Question), 1);
        EXPECT_EQ(questions().front(), asked);
        EXPECT_EQ(prompts.calls.front().caption, QStringLiteral("Confirmation"));
        EXPECT_EQ(memo().text(), QString::fromLatin1(c.endsWith));
        EXPECT_EQ(closed, c.mayClose);
        // The saved document went to disk in the ticked encoding (ANSI); no other file changed.
        EXPECT_EQ(readBytes(doc), QByteArray(QLatin1String(c.savedTo) == QLatin1String("doc.txt") ? "old+" : "old"));
        // readBytes gives "(missing)" for a file that does not exist.
        EXPECT_EQ(readBytes(chosen), QLatin1String(c.savedTo) == QLatin1String("chosen.txt") ? QByteArray("+")
                                                                                          : QByteArray("(missing)"));
        EXPECT_EQ(readBytes(other), QByteArray("other"));
        EXPECT_EQ(prompts.unanswered, 0);
        EXPECT_TRUE(prompts.fileNames.empty());
        form.reset();
    }
}

TEST_F(DocumentWindow, YesWritesInTheTickedEncoding)
{
    const QString p = path("u.txt");
    // The second character exists in no ANSI code page, so only UTF-8 can hold it.
    const QString text = QString::fromUtf8("\xC4\x9F \xE4\xB8\xAD"); // ğ and a character no ANSI code page holds
    type(text);
    run(ql::handler::UTF81Click);
    prompts.answers = {A::Yes};
    prompts.fileNames = {p};
    // Yes on exit with UTF-8 ticked saves through the dialog and writes the mark; no loss question
    // comes.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(questions(), QStringList{QStringLiteral("Do you want to save the current file before exit?")});
    EXPECT_EQ(readBytes(p), QByteArray("\xEF\xBB\xBF") + text.toUtf8());
    EXPECT_EQ(prompts.count(Kind::Confirm), 0);
}

TEST_F(DocumentWindow, AnsiAsksBeforeLosingCharacters)
{
    const QString p = path("a.txt");
    type(QString::fromUtf8("\xC4\x9F \xE4\xB8\xAD"));
    prompts.fileNames = {p};
    // No to the loss question stops the save: no file is written and the document stays untitled.
    prompts.answers = {A::No};
    run(ql::handler::FileSaveAsItemClick);
    EXPECT_EQ(prompts.texts(Kind::Confirm), QStringList{ansiLossQuestion()});
    EXPECT_EQ(readBytes(p), QByteArray("(missing)"));
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(form->currentFileName(), QString());
    EXPECT_EQ(form->caption(), appCaption());

    prompts.fileNames = {p};
    prompts.answers = {A::Yes};
    run(ql::handler::FileSaveAsItemClick);
    // The character that code page 1254 lacks is written as '?'.
    EXPECT_EQ(readBytes(p), QByteArray("\xF0 ?"));
    EXPECT_FALSE(form->modified());
    expectTitled(p);

    // Nothing to lose: no question.
    memo().setText(QStringLiteral("plain"));
    run(ql::handler::FileSave1Execute);
    // Still 2: plain text loses nothing, so the question does not come.
    EXPECT_EQ(prompts.count(Kind::Confirm), 2);
    EXPECT_EQ(readBytes(p), QByteArray("plain"));
}

TEST_F(DocumentWindow, AFileThatCannotBeOpenedKeepsTheDocument)
{
    const QString p = file("a.txt", "kept");
    prompts.fileNames = {p};
    run(ql::handler::FileOpen1Execute);
    const QString missing = path("missing.txt");
    prompts.fileNames = {missing};
    // The failed open leaves the previous document, its title and its unmodified state.
    run(ql::handler::FileOpen1Execute);
    ASSERT_EQ(prompts.errors().size(), 1);
    EXPECT_TRUE(prompts.errors().front().startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(missing)))
        << prompts.errors().front().toStdString();
    EXPECT_EQ(memo().text(), QStringLiteral("kept"));
    expectTitled(p);
    EXPECT_FALSE(form->modified());
}

TEST_F(DocumentWindow, AFileThatCannotBeCreatedLeavesTheDocumentModified)
{
    type(QStringLiteral("x"));
    const QString bad = path("no/such/folder/x.txt");
    prompts.fileNames = {bad};
    run(ql::handler::FileSave1Execute);
    ASSERT_EQ(prompts.errors().size(), 1);
    EXPECT_TRUE(prompts.errors().front().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(bad)));
    // The error ends with a period, whatever reason follows the file name.
    EXPECT_TRUE(prompts.errors().front().endsWith(QLatin1Char('.')));
    EXPECT_TRUE(form->modified());
    EXPECT_EQ(form->caption(), appCaption());

    // In the close query, the window stays open.
    prompts.answers = {A::Yes};
    prompts.fileNames = {bad};
    // Yes on exit tries the same bad path; the failed save keeps the window open.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(prompts.errors().size(), 2);
    EXPECT_TRUE(form->modified());
}

TEST_F(DocumentWindow, AFullDiskKeepsTheOldFileAndTheDocumentModified)
{
    const QString p = file("doc.txt", "old text");
    prompts.fileNames = {p};
    run(ql::handler::FileOpen1Execute);
    // 8 old bytes plus 4000 new ones exceed the 1024 byte limit set next.
    type(QString(4000, QLatin1Char('y')));
    {
        // The limit lasts for this scope only.
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        run(ql::handler::FileSave1Execute);
        ASSERT_EQ(prompts.errors().size(), 1);
        EXPECT_TRUE(prompts.errors().front().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(p)))
            << prompts.errors().front().toStdString();
        EXPECT_TRUE(form->modified());
        expectTitled(p);
        EXPECT_EQ(readBytes(p), QByteArray("old text"));

        // Exit still asks; the failed save keeps the window open.
        prompts.answers = {A::Yes};
        EXPECT_FALSE(form->close());
        EXPECT_EQ(prompts.errors().size(), 2);
        EXPECT_TRUE(form->modified());
    }
    EXPECT_EQ(readBytes(p), QByteArray("old text"));
    // The failed saves left no other file, hidden or not, in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("doc.txt")});

    // With the limit gone the same save succeeds.
    run(ql::handler::FileSave1Execute);
    EXPECT_FALSE(form->modified());
    EXPECT_EQ(readBytes(p), QByteArray("old text") + QByteArray(4000, 'y'));
}

TEST_F(DocumentWindow, ASpecialFileIsNotOpened)
{
    type(QStringLiteral("kept"));
    // The typed text makes the open ask first; No lets it go on without saving.
    prompts.answers = {A::No};
    prompts.fileNames = {QStringLiteral("/dev/zero")};
    run(ql::handler::FileOpen1Execute);
    ASSERT_EQ(prompts.errors().size(), 1);
    EXPECT_TRUE(prompts.errors().front().startsWith(
        QStringLiteral("Cannot open file \"/dev/zero\". It is not a regular file")))
        << prompts.errors().front().toStdString();
    // The refused special file leaves the typed text in the editor.
    EXPECT_EQ(memo().text(), QStringLiteral("kept"));
}

TEST_F(DocumentWindow, DroppedFilesLoadInOrder)
{
    const QString a = file("a.txt", "A");
    const QString b = file("b.txt", "B");
    const QString c = file("c.txt", "C");
    // Each dropped file replaces the one before, so the last one stays.
    drop({a, b, c});
    EXPECT_TRUE(questions().isEmpty());
    EXPECT_EQ(memo().text(), QStringLiteral("C"));
    expectTitled(c);

    // Modified: Cancel skips the first file, the prompt comes again for the second.
    type(QStringLiteral("+"));
    // Cancel skips a.txt and the question comes again for b.txt; No then loads b.txt without
    // saving.
    prompts.answers = {A::Cancel, A::No};
    drop({a, b});
    EXPECT_EQ(questions(), QStringList({savePromptText(c, SaveQuestion::BeforeReplacing),
                                        savePromptText(c, SaveQuestion::BeforeReplacing)}));
    EXPECT_EQ(memo().text(), QStringLiteral("B"));
    expectTitled(b);
    // c.txt is never saved, since no answer was Yes.
    EXPECT_EQ(readBytes(c), QByteArray("C"));

    // A long path is taken whole.
    QString longName = QString(120, QLatin1Char('d')) + QLatin1Char('/') + QString(150, QLatin1Char('e'));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QString(120, QLatin1Char('d'))));
    const QString longPath = dir.filePath(longName + QStringLiteral(".txt"));
    ASSERT_GT(longPath.size(), 260);
    writeBytes(longPath, "long");
    drop({longPath});
    EXPECT_EQ(memo().text(), QStringLiteral("long"));
    expectTitled(longPath);
}

TEST_F(DocumentWindow, AFailedReadEndsTheDrop)
{
    const QString a = file("a.txt", "A");
    const QString b = file("b.txt", "B");
    // The read of the missing file ends the drop, so b.txt is never loaded.
    drop({a, path("missing.txt"), b});
    EXPECT_EQ(prompts.errors().size(), 1);
    EXPECT_EQ(memo().text(), QStringLiteral("A"));
    expectTitled(a);
}

TEST_F(DocumentWindow, ExitWithAnUnmodifiedDocumentClosesAtOnce)
{
    form->show();
    ASSERT_TRUE(form->isVisible());
    // Unmodified, exit hides the window without any question.
    run(ql::handler::FileExit1Execute);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(questions().isEmpty());
}

