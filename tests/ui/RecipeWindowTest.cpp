// Recipes in the window: recording through the menu handlers and their dialogs, running a
// recipe as one run and one undo step, the recipe editor and the batch over files. What the
// window records must give what quillory-text gives.
#include "MainWindowFixture.h"
#include "cli/CliRunner.h"
#include "core/CodePage.h"
#include "core/Error.h"
#include "core/Recipe.h"
#include "platform/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/CommandTable.h"
#include "ui/commands/EditMenu.h"
#include "ui/commands/InsertMenu.h"
#include "ui/commands/OptionsMenu.h"
#include "ui/commands/ListsMenu.h"
#include "ui/commands/RecipesMenu.h"
#include "ui/commands/TextMenu.h"
#include "ui/commands/RecipeHandlers.h"
#include "ui/commands/RecipeRecorder.h"
#include "ui/tools/CropForm.h"
#include "ui/tools/FilterLinesForm.h"
#include "ui/tools/NumbersForm.h"
#include "ui/tools/RecipeDialogs.h"
#include "ui/tools/SeparateForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ql;

namespace {

// A list as exports give them: blanks around, repeats, empty lines, Turkish letters.
const QString kList = QStringLiteral("  Pay pal  \r\nçay\r\n\r\nbanana\r\ncat concat\r\n\tpay\r\n  Pay pal  \r\n"
                                     "İstanbul ılık\r\nzeta  \r\n\r\nAlpha beta\r\nx@example.com y\r\n");

struct Recipes : MainWindowFixture {
    EditorAdapter& memo() { return form->Memo1(); }
    RecipeRecorder& recorder() { return form->recipes().recorder; }

    // A filter window: the option chosen, its edit filled, its button clicked.
    template <class Window>
    void filter(MenuHandler handler, bool first, const QString& value)
    {
        run(handler);
        const QList<Window*> open = windows<Window>();
        ASSERT_EQ(open.size(), 1);
        Window* w = open.front();
        (first ? w->RadioButton1 : w->RadioButton2)->click();
        (first ? w->Edit1 : w->Edit2)->setText(value);
        w->Button1->click();
        if (!windows<Window>().isEmpty())
            w->close();
    }
    void separate(MenuHandler handler, const QString& text)
    {
        runWithDialog<TSeparate>(handler, [&](TSeparate& d) {
            d.Edit1->setText(text);
            d.BitBtn1->click();
        });
    }
    template <class Dialog>
    void pair(MenuHandler handler, const QString& first, const QString& second)
    {
        runWithDialog<Dialog>(handler, [&](Dialog& d) {
            d.Edit1->setText(first);
            d.Edit2->setText(second);
            d.BitBtn1->click();
        });
    }
};

// What quillory-text run gives for the recipe on the input.
QByteArray cliRun(const QString& folder, const QStringList& recipe, const QString& input)
{
    const QString path = folder + QStringLiteral("/cli.recipe");
    writeBytes(path, (recipe.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    const CliRun r = runCli({"--locale", "en_US", "run", path}, input.toUtf8());
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    return r.out;
}

struct RecordedCase {
    const char* step; // the line the recording must hold
    std::function<void(Recipes&)> act;
};

const RecordedCase kRecorded[] = {
    {"insert-beginning '- '", [](Recipes& r) { r.separate(handler::oBeginningOfLines1Click, QStringLiteral("- ")); }},
    {"insert-end ' ;'", [](Recipes& r) { r.separate(handler::oEndOfLines1Click, QStringLiteral(" ;")); }},
    {"combine-lines ' | '", [](Recipes& r) { r.separate(handler::SeparateLines1Click, QStringLiteral(" | ")); }},
    {"clip-lines 1 2", [](Recipes& r) { r.pair<TCroplines>(handler::CropLines1Click, QStringLiteral("1"), QStringLiteral("2")); }},
    {"append-numbers 3 5", [](Recipes& r) { r.pair<TNumberform>(handler::InsertNumbers1Click, QStringLiteral("3"), QStringLiteral("5")); }},
    {"filter-unwanted-text pay", [](Recipes& r) { r.filter<TFilter>(handler::FilterLines1Click, true, QStringLiteral("pay")); }},
    {"filter-wanted-text 'a c'", [](Recipes& r) { r.filter<TFilter>(handler::FilterLines1Click, false, QStringLiteral("a c")); }},
    {"filter-unwanted-chars 'zç'", [](Recipes& r) { r.filter<TFilterCharacter>(handler::FilterLinesbyCharacters1Click, true, QStringLiteral("zç")); }},
    {"filter-wanted-chars 'İ@'", [](Recipes& r) { r.filter<TFilterCharacter>(handler::FilterLinesbyCharacters1Click, false, QStringLiteral("İ@")); }},
    {"filter-more-than 5", [](Recipes& r) { r.filter<TFilterUsingLength>(handler::FilterLinesbyLength1Click, true, QStringLiteral("5")); }},
    {"filter-no-more-than 9", [](Recipes& r) { r.filter<TFilterUsingLength>(handler::FilterLinesbyLength1Click, false, QStringLiteral("9")); }},
    {"uppercase --alphabet turkish", [](Recipes& r) { r.run(handler::Turkish1Click); r.run(handler::All2Click); }},
    {"capitalize --alphabet english", [](Recipes& r) { r.run(handler::EntireDocument1Click); }},
    {"lowercase --alphabet english", [](Recipes& r) { r.run(handler::All1Click); }},
    {"trim-both", [](Recipes& r) { r.run(handler::rimBoth1Click); }},
    {"delete-empty-lines", [](Recipes& r) { r.run(handler::DeleteEmptyLines1Click); }},
    {"delete-same-lines", [](Recipes& r) { r.run(handler::DeleteSameLines1Click); }},
    {"sort-alphabetical", [](Recipes& r) { r.run(handler::SortLines1Click); }},
    {"sort-by-length", [](Recipes& r) { r.run(handler::LineLength1Click); }},
    {"reverse-line-contents", [](Recipes& r) { r.run(handler::ReverseLineContents1Click); }},
    {"number-lines", [](Recipes& r) { r.run(handler::oExistingLines1Click); }},
    {"turkish-to-latin", [](Recipes& r) { r.run(handler::ConvertTurkishCharstoEnglishChars1Click); }},
    {"http-encode", [](Recipes& r) { r.run(handler::HTTPEncode1Click); }},
    {"separate-lines", [](Recipes& r) { r.form->setWordWrap(false); r.run(handler::SeparateLines2Click); }},
    {"word-list", [](Recipes& r) { r.form->setWordWrap(false); r.run(handler::GenerateWordList1Click); }},
    {"email-list", [](Recipes& r) { r.run(handler::GenerateEmailList1Click); }},
    {"sort-natural", [](Recipes& r) { r.run(handler::SortNatural1Click); }},
    {"sort-natural --descending", [](Recipes& r) { r.run(handler::SortNaturalDescending1Click); }},
};

} // namespace

// Every menu command that may change the document is recordable, or left out on purpose with
// a reason: a command added to the table cannot be forgotten.
TEST(RecipeRecording, EveryCommandIsRecordableOrLeftOutOnPurpose)
{
    int recordable = 0;
    for (const CommandRow& row : commandTable()) {
        if (!row.handler || (row.flags & CommandRow::DuringRun))
            continue; // no handler, or one that only reads the document or changes the view
        const char* reason = nullptr;
        const Recording how = recordingOf(row.handler, &reason);
        EXPECT_NE(how, Recording::Unlisted) << row.name << ": say whether its handler is recorded";
        if (how == Recording::NotRecorded) {
            EXPECT_TRUE(reason && *reason) << row.name;
        }
        if (how == Recording::Step || how == Recording::DialogStep)
            ++recordable;
    }
    EXPECT_GE(recordable, 30);
}

// A command that is always the same step names a step quillory-text can run.
TEST(RecipeRecording, FixedStepsAreStepsOfTheCommandLine)
{
    Recipes r;
    r.form->setWordWrap(false);
    for (const CommandRow& row : commandTable()) {
        if (!row.handler || recordingOf(row.handler) != Recording::Step)
            continue;
        const QStringList step = recipeStepOf(*r.form, row.handler);
        ASSERT_FALSE(step.isEmpty()) << row.name;
        EXPECT_EQ(recipeLineProblem(recipeLine(step)), QString()) << row.name;
    }
    // A command on display rows has no step while word wrap is on.
    r.form->setWordWrap(true);
    EXPECT_TRUE(recipeStepOf(*r.form, handler::SeparateLines2Click).isEmpty());
    EXPECT_EQ(recipeStepOf(*r.form, handler::rimBoth1Click), QStringList{"trim-both"});
}

// Each command run through its handler and dialog while recording: the recording holds its
// step, and quillory-text running that step gives the window's text byte for byte.
class RecordedStep : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedStep, GivesWhatTheCommandLineGives)
{
    Recipes r;
    r.memo().setText(kList);
    r.run(handler::RecordRecipe1Click);
    ASSERT_TRUE(r.recorder().recording());
    GetParam().act(r);
    r.run(handler::RecordRecipe1Click);
    EXPECT_FALSE(r.recorder().recording());
    ASSERT_EQ(r.recorder().lines(), QStringList{QString::fromUtf8(GetParam().step)});
    EXPECT_NE(r.memo().text(), kList);
    EXPECT_EQ(cliRun(r.dir.path(), r.recorder().lines(), kList), r.memo().text().toUtf8());
}

INSTANTIATE_TEST_SUITE_P(Commands, RecordedStep, ::testing::ValuesIn(kRecorded), [](const auto& info) {
    QString name = QString::fromUtf8(info.param.step).section(QLatin1Char(' '), 0, 0);
    name.remove(QLatin1Char('-'));
    return std::to_string(info.index) + "_" + name.toStdString();
});

// A chain of many commands recorded in one go gives what quillory-text run gives, and the
// recorded recipe run in the window gives it too, as one undo step.
TEST(RecipeRecording, ARecordedChainRunsAsOneStep)
{
    Recipes r;
    r.memo().setText(kList);
    r.run(handler::RecordRecipe1Click);
    auto* panel = r.form->findChild<QLabel*>(QStringLiteral("RecordingPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(panel->text(), QStringLiteral("Recording"));
    EXPECT_EQ(r.form->menuAction(QStringLiteral("RecordRecipe1"))->text(), QStringLiteral("Stop &Recording"));
    const int chain[] = {14, 15, 16, 0, 1, 3, 5, 10, 11, 17, 4};
    QStringList expected;
    for (const int i : chain) {
        kRecorded[i].act(r);
        expected << QString::fromUtf8(kRecorded[i].step);
    }
    // A change that no step repeats is not recorded.
    const QString recorded = r.memo().text();
    r.memo().selectAll();
    r.run(handler::Selected1Click);
    EXPECT_NE(r.memo().text(), recorded);
    r.run(handler::RecordRecipe1Click);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(r.recorder().lines(), expected);
    EXPECT_EQ(cliRun(r.dir.path(), expected, kList), recorded.toUtf8());

    r.memo().loadText(kList);
    ASSERT_FALSE(r.memo().canUndo());
    EXPECT_EQ(runRecipe(*r.form, recipeFromLines(expected)), CommandRunner::Outcome::Applied);
    EXPECT_EQ(r.memo().text(), recorded);
    r.memo().undo();
    EXPECT_EQ(r.memo().text(), kList);
    EXPECT_FALSE(r.memo().canUndo());
}

// Cancel during a recipe leaves the document and its undo history as they were.
TEST(RecipeWindow, CancelLeavesEverythingAsItWas)
{
    Recipes r;
    r.memo().loadText(kList);
    int reports = 0;
    r.form->runner().setReportObserver([&](qint64, qint64) {
        if (++reports == 1)
            r.form->runner().cancel();
    });
    const auto steps = recipeFromLines({"trim-both", "delete-empty-lines", "sort-alphabetical", "insert-beginning x"});
    EXPECT_EQ(runRecipe(*r.form, steps), CommandRunner::Outcome::Cancelled);
    EXPECT_GE(reports, 1);
    EXPECT_EQ(r.memo().text(), kList);
    EXPECT_FALSE(r.memo().canUndo());
    EXPECT_TRUE(r.prompts.calls.empty());
}

// A step that refuses shows its message; the steps before it are taken back with it.
TEST(RecipeWindow, ARefusingStepLeavesTheDocument)
{
    Recipes r;
    r.memo().loadText(kList);
    const auto steps = recipeFromLines({"trim-both", "delete-empty-lines", "replace 'no such text' x"});
    EXPECT_EQ(runRecipe(*r.form, steps), CommandRunner::Outcome::Refused);
    EXPECT_EQ(r.memo().text(), kList);
    EXPECT_FALSE(r.memo().canUndo());
    EXPECT_EQ(r.prompts.messages(), QStringList{QStringLiteral("Step 3: Search String Not Found!")});
}

// A recipe file with a bad line names the file and line, and nothing runs.
TEST(RecipeWindow, ABadRecipeFileRunsNothing)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"trim-both\nno-such-command\n", ":2: Unknown command: no-such-command"},
        {"trim-both\n\n# clip\nclip-lines x 1\n", ":4: ''x'' is not a valid integer value"},
        {"trim-both\ninsert-end 'open\n", ":2: Unterminated single quote"},
        {"# nothing\n", ":1: The recipe has no step"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Recipes r;
        r.memo().loadText(kList);
        const QString path = r.path("bad.recipe");
        writeBytes(path, c.text);
        r.prompts.fileNames.push_back(path);
        r.run(handler::RunRecipe1Click);
        ASSERT_EQ(r.prompts.errors().size(), 1);
        EXPECT_TRUE(r.prompts.errors().front().startsWith(path + QString::fromUtf8(c.error)))
            << r.prompts.errors().front().toStdString();
        EXPECT_EQ(r.memo().text(), kList);
        EXPECT_FALSE(r.memo().canUndo());
        EXPECT_TRUE(recentRecipes(*r.form).isEmpty());
    }
}

// Save Recipe As writes the recipe; Run Recipe runs a file and the menu lists it among the
// last recipes run, which the settings keep for the next window.
TEST(RecipeWindow, SavedRecipesRunAndAreRemembered)
{
    Recipes r;
    r.memo().loadText(kList);
    r.recorder().setLines({"trim-both", "insert-beginning '- '"});
    const QString saved = r.path("tidy.recipe");
    r.prompts.fileNames.push_back(saved);
    r.run(handler::SaveRecipeAs1Click);
    EXPECT_EQ(readBytes(saved), QByteArray("trim-both\ninsert-beginning '- '\n"));

    const QString other = r.path("other.recipe");
    writeBytes(other, "insert-end !\n");
    r.prompts.fileNames.push_back(saved);
    r.run(handler::RunRecipe1Click);
    EXPECT_TRUE(r.memo().text().startsWith(QStringLiteral("- Pay pal\r\n- çay\r\n- \r\n")));
    r.prompts.fileNames.push_back(other);
    r.run(handler::RunRecipe1Click);
    EXPECT_TRUE(r.memo().text().startsWith(QStringLiteral("- Pay pal!\r\n- çay!\r\n- !\r\n")));
    EXPECT_EQ(recentRecipes(*r.form), QStringList({other, saved}));

    ScriptedPrompts prompts;
    auto again = makeTestWindow(prompts, r.dir.path());
    EXPECT_EQ(recentRecipes(*again), QStringList({other, saved}));
    auto* menu = again->findChild<QMenu*>(QStringLiteral("Recipes1"));
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    EXPECT_EQ(again->menuAction(QStringLiteral("RecentRecipe1"))->text(), QStringLiteral("&1 ") + other);
    EXPECT_TRUE(again->menuAction(QStringLiteral("RecentRecipe2"))->isVisible());
    EXPECT_FALSE(again->menuAction(QStringLiteral("RecentRecipe3"))->isVisible());
    again->Memo1().loadText(QStringLiteral("a\r\n\r\nb\r\n"));
    again->menuAction(QStringLiteral("RecentRecipe1"))->trigger();
    EXPECT_EQ(again->Memo1().text(), QStringLiteral("a!\r\n!\r\nb!\r\n"));
}

// How many times a file of a folder was written whole since the last call: the settings are
// written to a new file that then takes the old one's name.
class Rewrites {
public:
    Rewrites(const QString& folder, const QString& name) : m_name(name.toUtf8())
    {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(m_fd, 0);
        // Both halves of a move: the kernel folds an event into the one before it when they are
        // the same, and each new file's own name between them keeps them apart.
        EXPECT_GE(inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVE), 0);
    }
    ~Rewrites() { ::close(m_fd); }
    int count()
    {
        int n = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name)
                    ++n;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return n;
    }

private:
    QByteArray m_name;
    int m_fd = -1;
};

// Each write of the settings waits for the disk on the window's thread: a run puts its recipe
// first among the recent ones in one write, and a run of the recipe already first writes none.
TEST(RecipeWindow, ARunRemembersItsRecipeInOneWrite)
{
    Recipes r;
    r.memo().loadText(kList);
    const QString first = r.path("first.recipe");
    const QString second = r.path("second.recipe");
    writeBytes(first, "trim-both\n");
    writeBytes(second, "insert-end !\n");
    const QFileInfo ini(r.form->Ini().path());
    Rewrites settings(ini.absolutePath(), ini.fileName());
    const std::pair<QString, int> runs[] = {{first, 1}, {second, 1}, {second, 0}, {first, 1}};
    for (const auto& [recipe, writes] : runs) {
        r.prompts.fileNames.push_back(recipe);
        r.run(handler::RunRecipe1Click);
        EXPECT_EQ(settings.count(), writes) << recipe.toStdString();
    }
    EXPECT_EQ(recentRecipes(*r.form), QStringList({first, second}));
    EXPECT_EQ(r.memo().text(), QStringLiteral("Pay pal!!\r\nçay!!\r\n!!\r\nbanana!!\r\ncat concat!!\r\npay!!\r\n"
                                              "Pay pal!!\r\nİstanbul ılık!!\r\nzeta!!\r\n!!\r\nAlpha beta!!\r\n"
                                              "x@example.com y!!\r\n"));
}

// The RECIPES menu stands after the menus of the description and before Help.
TEST(RecipeWindow, TheMenuStandsBeforeHelp)
{
    Recipes r;
    QStringList menus;
    for (const CommandRow& row : commandTable())
        if (row.depth == 0)
            menus << QString::fromUtf8(row.caption);
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus.last(), QStringLiteral("&Help"));
    EXPECT_EQ(menus[menus.size() - 2], QStringLiteral("&RECIPES"));
}

// Edit Recipe: each step checked as typed, OK only when all are steps; up, down and delete.
TEST(RecipeWindow, TheEditorChecksEveryStepAsTyped)
{
    TRecipeEditor editor({"trim-both", "insert-beginning x", "sort-alphabetical"});
    EXPECT_TRUE(editor.OkButton->isEnabled());
    editor.Steps->setCurrentRow(1);
    EXPECT_EQ(editor.StepEdit->text(), QStringLiteral("insert-beginning x"));
    editor.StepEdit->clear();
    editor.StepEdit->insert(QStringLiteral("clip-lines 1 y"));
    EXPECT_EQ(editor.Problem->text(), QStringLiteral("''y'' is not a valid integer value"));
    EXPECT_FALSE(editor.OkButton->isEnabled());
    editor.StepEdit->insert(QStringLiteral("z"));
    EXPECT_FALSE(editor.OkButton->isEnabled());
    editor.StepEdit->clear();
    editor.StepEdit->insert(QStringLiteral("clip-lines 1 2"));
    EXPECT_EQ(editor.Problem->text(), QString());
    EXPECT_TRUE(editor.OkButton->isEnabled());
    editor.UpButton->click();
    EXPECT_EQ(editor.lines(), QStringList({"clip-lines 1 2", "trim-both", "sort-alphabetical"}));
    editor.DownButton->click();
    editor.DownButton->click();
    EXPECT_EQ(editor.lines(), QStringList({"trim-both", "sort-alphabetical", "clip-lines 1 2"}));
    EXPECT_FALSE(editor.DownButton->isEnabled());
    editor.Steps->setCurrentRow(0);
    editor.DeleteButton->click();
    EXPECT_EQ(editor.lines(), QStringList({"sort-alphabetical", "clip-lines 1 2"}));
    editor.AddButton->click();
    EXPECT_FALSE(editor.OkButton->isEnabled()); // an empty step is no step
    editor.StepEdit->insert(QStringLiteral("nope"));
    EXPECT_EQ(editor.Problem->text(), QStringLiteral("Unknown command: nope; see quillory-text --help"));
}

// Run Recipe on Files: each file written through the safe writer (backup beside it), one that
// cannot be written left as it was and reported, the table saying what happened to each.
// Sets or clears the immutable flag of a file, which keeps even root from replacing it (where
// the file system has the flag and the process may change it).
bool setImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

TEST(RecipeWindow, FilesAreWrittenOrLeftAsTheyWere)
{
    Recipes r;
    const QString a = r.path("a.txt");
    const QString locked = r.path("locked/b.txt");
    const QString c = r.path("c.txt");
    ASSERT_TRUE(QDir(r.dir.path()).mkdir(QStringLiteral("locked")));
    writeBytes(a, " b \n\n a\n");
    writeBytes(locked, " y \n");
    writeBytes(c, ql::encodeText(u" ç \r\n", TextEncoding::Utf16LeBom, CodePage::byNumber(1252)));
    // Root writes read-only files: it is kept from it by the immutable flag where it can be set.
    const bool unprotected = ::geteuid() == 0 && !setImmutable(locked, true);
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0444), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(r.path("locked")).constData(), 0555), 0);
    }
    TRecipeFiles batch(*r.form, recipeFromLines({"trim-both", "delete-empty-lines", "sort-alphabetical"}));
    batch.setFiles({a, locked, c});
    batch.BackupSuffix->setText(QStringLiteral(".bak"));
    batch.run();
    ::chmod(QFile::encodeName(r.path("locked")).constData(), 0755);
    if (::geteuid() == 0)
        setImmutable(locked, false);

    ASSERT_EQ(batch.Summary->rowCount(), 3);
    const auto cell = [&](int row, int column) { return batch.Summary->item(row, column)->text(); };
    EXPECT_EQ(readBytes(a), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(readBytes(a + QStringLiteral(".bak")), QByteArray(" b \n\n a\n"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("3"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("written"));
    // Written back in the encoding it was read in.
    EXPECT_EQ(readBytes(c), ql::encodeText(u"ç\r\n", TextEncoding::Utf16LeBom, CodePage::byNumber(1252)));
    EXPECT_EQ(cell(2, 3), QStringLiteral("written"));
    if (unprotected) {
        EXPECT_EQ(readBytes(locked), QByteArray("y\r\n"));
        GTEST_SKIP() << "root writes read-only files and no immutable flag could be set here; the files around it were checked";
    }
    EXPECT_EQ(readBytes(locked), QByteArray(" y \n"));
    EXPECT_TRUE(cell(1, 3).startsWith(QStringLiteral("Cannot create file"))) << cell(1, 3).toStdString();
    EXPECT_EQ(cell(1, 2), QString());
}

// A file whose write fails for root too (past the size a process may write): it stays whole,
// the others are written.
TEST(RecipeWindow, AFailedWriteLeavesThatFileWhole)
{
    Recipes r;
    const QString small = r.path("small.txt");
    const QString big = r.path("big.txt");
    writeBytes(small, "b\r\na\r\n");
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "line\r\n";
    writeBytes(big, lines);
    TRecipeFiles batch(*r.form, recipeFromLines({"sort-alphabetical", "insert-beginning 'a longer beginning '"}));
    batch.setFiles({small, big});
    {
        FileSizeLimit limit(lines.size() + 100);
        ASSERT_TRUE(limit.active());
        batch.run();
    }
    EXPECT_EQ(readBytes(small), QByteArray("a longer beginning a\r\na longer beginning b\r\n"));
    EXPECT_EQ(readBytes(big), lines);
    EXPECT_TRUE(batch.Summary->item(1, 3)->text().startsWith(QStringLiteral("Cannot create file")))
        << batch.Summary->item(1, 3)->text().toStdString();
    QStringList names = QDir(r.dir.path()).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    EXPECT_EQ(names.filter(QStringLiteral(".txt")), QStringList({"big.txt", "small.txt"}));
}

namespace {

// Two small files for a batch of trim-both, and the window that runs it.
struct TwoFileBatch : Recipes {
    const QString a = path("a.txt");
    const QString b = path("b.txt");
    TRecipeFiles batch{*form, recipeFromLines({"trim-both"})};
    TwoFileBatch()
    {
        writeBytes(a, " a \n");
        writeBytes(b, " b \n");
        batch.setFiles({a, b});
    }
    // Stopped inside the first file: every file stays as it was, and the table says so.
    void expectStoppedAsItWas() const
    {
        EXPECT_EQ(readBytes(a), QByteArray(" a \n"));
        EXPECT_EQ(readBytes(b), QByteArray(" b \n"));
        EXPECT_EQ(batch.Summary->item(0, 3)->text(), QStringLiteral("stopped: left as it was"));
        EXPECT_EQ(batch.Summary->item(1, 3)->text(), QStringLiteral("stopped: left as it was"));
    }
};

} // namespace

// Cancel stops the batch inside the first file: every file stays as it was.
TEST(RecipeWindow, CancelStopsTheBatch)
{
    TwoFileBatch r;
    r.form->runner().setReportObserver([&](qint64, qint64) { r.form->runner().cancel(); });
    r.batch.run();
    r.expectStoppedAsItWas();
}

// The batch runs as the other tool windows do: the Close button (taking its click while the
// window is frozen) or closing the window stops the run inside the first file, every file
// stays as it was, and the window closes once the run is over.
namespace {
struct StopCase {
    const char* name;
    std::function<void(TRecipeFiles&)> stop;
};

class RecipeFilesStop : public ::testing::TestWithParam<StopCase> {};
} // namespace

TEST_P(RecipeFilesStop, StopsTheBatchAndClosesAfter)
{
    TwoFileBatch r;
    r.batch.show();
    std::atomic<bool> stopped{false};
    // From the worker: the stop is done on the window's thread, the work waiting for it.
    r.form->runner().setReportObserver([&](qint64, qint64) {
        if (!stopped.exchange(true))
            QMetaObject::invokeMethod(&r.batch, [&] { GetParam().stop(r.batch); }, Qt::BlockingQueuedConnection);
    });
    r.batch.run();
    EXPECT_TRUE(stopped);
    r.expectStoppedAsItWas();
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.batch.isVisible());
}

INSTANTIATE_TEST_SUITE_P(RecipeWindow, RecipeFilesStop,
                         ::testing::Values(StopCase{"CloseButton", [](TRecipeFiles& w) { QTest::mouseClick(w.CloseButton, Qt::LeftButton); }},
                                           StopCase{"ClosingTheWindow", [](TRecipeFiles& w) { w.close(); }}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A backup suffix naming a folder is refused in the error box before any file is touched, and
// Run works again afterwards.
TEST(RecipeWindow, ABadBackupSuffixIsToldAndNoFileIsTouched)
{
    Recipes r;
    const QString a = r.path("a.txt");
    writeBytes(a, " a \n");
    TRecipeFiles batch(*r.form, recipeFromLines({"trim-both"}));
    batch.setFiles({a});
    batch.BackupSuffix->setText(QStringLiteral("old/x"));
    batch.run();
    EXPECT_EQ(r.prompts.errors(), QStringList({errorBoxText(QStringLiteral("The backup suffix cannot hold \"/\""))}));
    EXPECT_EQ(readBytes(a), QByteArray(" a \n"));
    EXPECT_EQ(batch.Summary->rowCount(), 0);
    batch.BackupSuffix->clear();
    batch.run();
    EXPECT_EQ(readBytes(a), QByteArray("a\r\n"));
}
