/*
 * Checks the new, open, save, save-as, dropped-file and close flows against ScriptedHost, a
 * DocumentHost that answers prompts and file dialogs from queues and logs every prompt, dialog,
 * write, read and editor clearing. A FlowCase sets the modified flag, file name and scripted
 * answers, and expectFlow runs one flow, then compares the log, the final name and modified flag,
 * checks the caption matches the final name, and requires every scripted answer to be used. Across
 * the cases a modified document is asked about first: Yes saves (choosing a name when untitled),
 * No goes on unsaved, and Cancel or a cancelled save dialog stops the action.
 */
#include "core/DocumentFlow.h"
#include "core/Error.h"

#include <gtest/gtest.h>
#include <deque>

using namespace ql;

namespace {

// A window stand-in that answers from a script and writes down every step it is asked for.
class ScriptedHost : public DocumentHost {
public:
    // Read and cleared by the flows through modified and clearModified.
    bool isModified = false;
    QString name;
    QString caption = appCaption();
    // Answers for askSave, taken front first, one per prompt.
    std::deque<Answer> answers;
    // Results of the save and open dialogs in order; nullopt means the dialog was cancelled.
    std::deque<std::optional<QString>> saveNames;
    std::deque<std::optional<QString>> openNames;
    // Paths whose read throws, as a missing file would.
    QStringList unreadable;
    // Makes write report failure, so a flow sees a save that did not happen.
    bool declineWrites = false;
    QStringList log;

    bool modified() const override { return isModified; }
    void clearModified() override { isModified = false; }
    QString currentFileName() const override { return name; }
    void setCurrentFileName(const QString& path) override { name = path; }
    void setCaption(const QString& c) override { caption = c; }
    // A prompt with no scripted answer fails the test and answers Cancel, so the flow stops
    // instead of running on.
    Answer askSave(const QString& text) override
    {
        log << QStringLiteral("ask ") + text;
        EXPECT_FALSE(answers.empty());
        if (answers.empty())
            return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> chooseSaveName(const std::optional<QString>& initial) override
    {
        // The log shows the name the dialog was offered, or "(as it was)" when the flow passed
        // none.
        log << QStringLiteral("save dialog ") + initial.value_or(QStringLiteral("(as it was)"));
        return next(saveNames);
    }
    std::optional<QString> chooseOpenName() override
    {
        log << QStringLiteral("open dialog");
        return next(openNames);
    }
    bool write(const QString& path) override
    {
        log << QStringLiteral("write ") + path;
        return !declineWrites;
    }
    // The throw comes before the log line, so a failed read leaves nothing in the log.
    void read(const QString& path) override
    {
        if (unreadable.contains(path))
            throw Error(cannotOpenFileMessage(path, QStringLiteral("No such file or directory")));
        log << QStringLiteral("read ") + path;
        isModified = true; // putting a text into the editor raises its change event
    }
    void emptyEditor() override { log << QStringLiteral("empty"); }
    void leaveUserKeyMode() override { log << QStringLiteral("leave user-key mode"); }

private:
    // Takes the next scripted dialog result; an unexpected dialog fails the test and acts as
    // cancelled.
    static std::optional<QString> next(std::deque<std::optional<QString>>& q)
    {
        EXPECT_FALSE(q.empty());
        if (q.empty())
            return std::nullopt;
        std::optional<QString> v; // swapped out: GCC 12 warns on a copied optional<QString>
        std::swap(v, q.front());
        q.pop_front();
        return v;
    }
};

const QString kDoc = QStringLiteral("/docs/a.txt");
const QString kOther = QStringLiteral("/docs/b.txt");
const QString kChosen = QStringLiteral("/docs/chosen.txt");
// Log lines expected for the save prompt with and without a file name.
const QString kAskTitled = QStringLiteral("ask Do you want to save /docs/a.txt?");
const QString kAskUntitled = QStringLiteral("ask Do you want to save the current file?");

struct FlowCase {
    const char* name;
    bool modified;
    QString fileName;
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> saveNames;
    std::deque<std::optional<QString>> openNames;
    QStringList expectedLog;
    QString expectedName;
    bool expectedModified;
};

// The caption is set from the starting name so that only the flow's own changes can make it differ
// at the end.
void expectFlow(const FlowCase& c, const std::function<void(ScriptedHost&)>& run)
{
    SCOPED_TRACE(c.name);
    ScriptedHost h;
    h.isModified = c.modified;
    h.name = c.fileName;
    h.caption = documentCaption(c.fileName);
    h.answers = c.answers;
    h.saveNames = c.saveNames;
    h.openNames = c.openNames;
    run(h);
    EXPECT_EQ(h.log, c.expectedLog);
    EXPECT_EQ(h.name, c.expectedName);
    EXPECT_EQ(h.isModified, c.expectedModified);
    // Recomputed from the final name, so every flow that changes the name must set the caption
    // too.
    EXPECT_EQ(h.caption, documentCaption(h.name));
    // A leftover answer means the flow stopped before a prompt or dialog the case expected.
    EXPECT_TRUE(h.answers.empty() && h.saveNames.empty() && h.openNames.empty())
        << "a scripted answer was not asked for";
}

// An empty optional: a cancelled dialog in the save and open queues.
const std::optional<QString> kCancelled;

} // namespace

TEST(DocumentCaption, FileNamePartThenAppCaption)
{
    // Without a name the caption is the application caption alone; with one, only the file name
    // part comes first, spaces and all.
    EXPECT_EQ(documentCaption(QString()), QStringLiteral("Velbrook - Quillory 2.2"));
    EXPECT_EQ(documentCaption(QStringLiteral("/home/u/Docs/notes.txt")),
              QStringLiteral("notes.txt - Velbrook - Quillory 2.2"));
    EXPECT_EQ(documentCaption(QStringLiteral("/tmp/a b/Read Me.txt")),
              QStringLiteral("Read Me.txt - Velbrook - Quillory 2.2"));
}

TEST(SavePrompt, Texts)
{
    // An untitled document is called "the current file", and the exit question adds "before exit".
    EXPECT_EQ(savePromptText(kDoc, SaveQuestion::BeforeReplacing),
              QStringLiteral("Do you want to save /docs/a.txt?"));
    EXPECT_EQ(savePromptText(QString(), SaveQuestion::BeforeReplacing),
              QStringLiteral("Do you want to save the current file?"));
    EXPECT_EQ(savePromptText(kDoc, SaveQuestion::BeforeExit),
              QStringLiteral("Do you want to save /docs/a.txt before exit?"));
    EXPECT_EQ(savePromptText(QString(), SaveQuestion::BeforeExit),
              QStringLiteral("Do you want to save the current file before exit?"));
    EXPECT_EQ(savePromptCaption(), QStringLiteral("Confirmation"));
}

TEST(DocumentFlow, New)
{
    const QString leave = QStringLiteral("leave user-key mode");
    // New always leaves user-key mode first; after Yes or No it empties the editor and clears the
    // name and modified flag, and Cancel or a cancelled save dialog keeps all as it was.
    const FlowCase cases[] = {
        {"not modified", false, kDoc, {}, {}, {}, {leave, "empty"}, "", false},
        {"titled, Yes", true, kDoc, {Answer::Yes}, {}, {}, {leave, kAskTitled, "write /docs/a.txt", "empty"}, "", false},
        {"titled, No", true, kDoc, {Answer::No}, {}, {}, {leave, kAskTitled, "empty"}, "", false},
        {"titled, Cancel", true, kDoc, {Answer::Cancel}, {}, {}, {leave, kAskTitled}, kDoc, true},
        {"untitled, Yes", true, "", {Answer::Yes}, {kChosen}, {},
         {leave, kAskUntitled, "save dialog (as it was)", "write /docs/chosen.txt", "empty"}, "", false},
        {"untitled, Yes, dialog cancelled", true, "", {Answer::Yes}, {kCancelled}, {},
         {leave, kAskUntitled, "save dialog (as it was)"}, "", true},
        {"untitled, No", true, "", {Answer::No}, {}, {}, {leave, kAskUntitled, "empty"}, "", false},
        {"untitled, Cancel", true, "", {Answer::Cancel}, {}, {}, {leave, kAskUntitled}, "", true},
    };
    for (const FlowCase& c : cases)
        expectFlow(c, newDocument);
}

TEST(DocumentFlow, Open)
{
    const QString leave = QStringLiteral("leave user-key mode");
    // After the save question the open dialog follows; a cancelled open keeps the document, still
    // modified after No, saved and unmodified after Yes, with the chosen name when it was
    // untitled.
    const FlowCase cases[] = {
        {"not modified", false, kDoc, {}, {}, {kOther}, {leave, "open dialog", "read /docs/b.txt"}, kOther, false},
        {"not modified, open cancelled", false, kDoc, {}, {}, {kCancelled}, {leave, "open dialog"}, kDoc, false},
        {"titled, Yes", true, kDoc, {Answer::Yes}, {}, {kOther},
         {leave, kAskTitled, "write /docs/a.txt", "open dialog", "read /docs/b.txt"}, kOther, false},
        {"titled, Yes, open cancelled keeps the saved document", true, kDoc, {Answer::Yes}, {}, {kCancelled},
         {leave, kAskTitled, "write /docs/a.txt", "open dialog"}, kDoc, false},
        {"titled, No", true, kDoc, {Answer::No}, {}, {kOther},
         {leave, kAskTitled, "open dialog", "read /docs/b.txt"}, kOther, false},
        {"titled, No, open cancelled", true, kDoc, {Answer::No}, {}, {kCancelled},
         {leave, kAskTitled, "open dialog"}, kDoc, true},
        {"titled, Cancel", true, kDoc, {Answer::Cancel}, {}, {}, {leave, kAskTitled}, kDoc, true},
        {"untitled, Yes", true, "", {Answer::Yes}, {kChosen}, {kOther},
         {leave, kAskUntitled, "save dialog (as it was)", "write /docs/chosen.txt", "open dialog", "read /docs/b.txt"},
         kOther, false},
        {"untitled, Yes, open cancelled: the saved name stays", true, "", {Answer::Yes}, {kChosen}, {kCancelled},
         {leave, kAskUntitled, "save dialog (as it was)", "write /docs/chosen.txt", "open dialog"}, kChosen, false},
        {"untitled, Yes, save dialog cancelled: no open dialog", true, "", {Answer::Yes}, {kCancelled}, {},
         {leave, kAskUntitled, "save dialog (as it was)"}, "", true},
        {"untitled, No", true, "", {Answer::No}, {}, {kOther},
         {leave, kAskUntitled, "open dialog", "read /docs/b.txt"}, kOther, false},
        {"untitled, Cancel", true, "", {Answer::Cancel}, {}, {}, {leave, kAskUntitled}, "", true},
    };
    for (const FlowCase& c : cases)
        expectFlow(c, openDocument);
}

TEST(DocumentFlow, SaveAndSaveAs)
{
    // A titled save writes at once with no dialog; an untitled one offers "Noname".
    const FlowCase saves[] = {
        {"titled", true, kDoc, {}, {}, {}, {"write /docs/a.txt"}, kDoc, false},
        {"untitled offers Noname", true, "", {}, {kChosen}, {}, {"save dialog Noname", "write /docs/chosen.txt"}, kChosen, false},
        {"untitled, dialog cancelled", true, "", {}, {kCancelled}, {}, {"save dialog Noname"}, "", true},
    };
    for (const FlowCase& c : saves)
        expectFlow(c, saveDocument);
    // Save as always shows the dialog with the full current path, even for an unmodified document.
    const FlowCase saveAs[] = {
        {"titled offers its full path", false, kDoc, {}, {kChosen}, {},
         {"save dialog /docs/a.txt", "write /docs/chosen.txt"}, kChosen, false},
        {"cancelled", true, kDoc, {}, {kCancelled}, {}, {"save dialog /docs/a.txt"}, kDoc, true},
    };
    for (const FlowCase& c : saveAs)
        expectFlow(c, saveDocumentAs);
}

TEST(DocumentFlow, DroppedFiles)
{
    const QString c = QStringLiteral("/docs/c.txt");
    const QStringList three{kDoc, kOther, c};
    // Files load in order and the last name stays. Since read sets the modified flag, loading must
    // clear it or each later file would prompt; Cancel or a cancelled save dialog skips only that
    // file, and the question comes again for the next.
    const FlowCase cases[] = {
        {"three files on an unmodified document: the last one stays, no prompt", false, "", {}, {}, {},
         {"read /docs/a.txt", "read /docs/b.txt", "read /docs/c.txt"}, c, false},
        {"Cancel skips the first file and asks again for the second", true, "", {Answer::Cancel, Answer::No}, {}, {},
         {kAskUntitled, kAskUntitled, "read /docs/b.txt", "read /docs/c.txt"}, c, false},
        {"titled, Yes saves, then the files load without a prompt", true, QStringLiteral("/docs/old.txt"),
         {Answer::Yes}, {}, {},
         {"ask Do you want to save /docs/old.txt?", "write /docs/old.txt", "read /docs/a.txt", "read /docs/b.txt",
          "read /docs/c.txt"}, c, false},
        {"untitled, Yes, save dialog cancelled skips that file", true, "", {Answer::Yes, Answer::Cancel, Answer::Yes},
         {kCancelled, kChosen}, {},
         {kAskUntitled, "save dialog (as it was)", kAskUntitled, kAskUntitled, "save dialog (as it was)",
          "write /docs/chosen.txt", "read /docs/c.txt"}, c, false},
    };
    for (const FlowCase& fc : cases)
        expectFlow(fc, [&](ScriptedHost& h) { openDroppedFiles(h, three); });
}

TEST(DocumentFlow, AFailedReadEndsTheDropAndKeepsTheDocument)
{
    ScriptedHost h;
    h.name = kDoc;
    h.caption = documentCaption(kDoc);
    h.unreadable << kOther;
    // The read error leaves openDroppedFiles, so the file after it is never read.
    try {
        openDroppedFiles(h, {kOther, QStringLiteral("/docs/c.txt")});
        ADD_FAILURE() << "the read error was swallowed";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot open file \"/docs/b.txt\". ")));
    }
    // No log, name or caption change: the failed read touched nothing.
    EXPECT_TRUE(h.log.isEmpty());
    EXPECT_EQ(h.name, kDoc);
    EXPECT_EQ(h.caption, documentCaption(kDoc));
}

TEST(DocumentFlow, CloseQuery)
{
    const QString exitTitled = QStringLiteral("ask Do you want to save /docs/a.txt before exit?");
    const QString exitUntitled = QStringLiteral("ask Do you want to save the current file before exit?");
    struct Case {
        FlowCase flow;
        bool mayClose;
    };
    // Closing is allowed when unmodified, after a save, or after No, which leaves the document
    // modified; Cancel and a cancelled save dialog forbid it.
    const Case cases[] = {
        {{"not modified", false, kDoc, {}, {}, {}, {}, kDoc, false}, true},
        {{"titled, Yes", true, kDoc, {Answer::Yes}, {}, {}, {exitTitled, "write /docs/a.txt"}, kDoc, false}, true},
        {{"titled, No", true, kDoc, {Answer::No}, {}, {}, {exitTitled}, kDoc, true}, true},
        {{"titled, Cancel", true, kDoc, {Answer::Cancel}, {}, {}, {exitTitled}, kDoc, true}, false},
        {{"untitled, Yes", true, "", {Answer::Yes}, {kChosen}, {},
          {exitUntitled, "save dialog (as it was)", "write /docs/chosen.txt"}, kChosen, false}, true},
        {{"untitled, Yes, dialog cancelled", true, "", {Answer::Yes}, {kCancelled}, {},
          {exitUntitled, "save dialog (as it was)"}, "", true}, false},
        {{"untitled, No", true, "", {Answer::No}, {}, {}, {exitUntitled}, "", true}, true},
        {{"untitled, Cancel", true, "", {Answer::Cancel}, {}, {}, {exitUntitled}, "", true}, false},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected result, so a flow that never sets it fails.
        bool mayClose = !c.mayClose;
        expectFlow(c.flow, [&](ScriptedHost& h) { mayClose = closeQuery(h); });
        EXPECT_EQ(mayClose, c.mayClose) << c.flow.name;
    }
}

TEST(DocumentFlow, DecliningTheAnsiLossQuestionStopsLikeCancel)
{
    ScriptedHost h;
    h.isModified = true;
    h.name = kDoc;
    h.declineWrites = true;
    h.answers = {Answer::Yes};
    // A write that reports failure stops closing like Cancel and leaves the document modified.
    EXPECT_FALSE(closeQuery(h));
    EXPECT_TRUE(h.isModified);

    h.answers = {Answer::Yes};
    h.log.clear();
    // After the failed write no open dialog follows, just as after Cancel.
    openDocument(h);
    EXPECT_EQ(h.log, QStringList({"leave user-key mode", kAskTitled, "write /docs/a.txt"}));
    EXPECT_TRUE(h.isModified);

    h.log.clear();
    saveDocument(h);
    EXPECT_TRUE(h.isModified);
}
