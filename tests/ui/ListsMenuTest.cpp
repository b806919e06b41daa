// The LISTS menu through its handlers and dialogs, offscreen: each command gives what its core
// function gives and is one undo step; the dialogs refuse what quillory-text refuses; the
// pattern dialog counts on a worker.
#include "MainWindowFixture.h"
#include "core/Columns.h"
#include "core/CsvFields.h"
#include "core/ListDuplicates.h"
#include "core/ListSets.h"
#include "core/ListSort.h"
#include "core/PatternFilter.h"
#include "ui/commands/ListsMenu.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/ListToolDialog.h"
#include "ui/tools/PatternDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// Runs menu handlers and reaches their modal dialogs, for the list commands and the pattern dialog
// alike.
struct Lists : MainWindowFixture {
    EditorAdapter& memo() { return form->Memo1(); }

    // Runs handler; act gets its modal dialog once it is up (none: the handler shows none).
    template <class Dialog>
    void run(MenuHandler handler, const std::function<void(Dialog&)>& act)
    {
        // seen records that act ran on a dialog of the expected type; it must match whether an act
        // was given at all.
        bool seen = false;
        // The zero-interval watcher fires from whichever event loop runs while runHandler is in
        // progress, which is how act reaches a dialog shown from inside the handler.
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            // Until a modal widget is up, each tick returns and the watcher keeps polling.
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            // Stopped at the first modal widget, so act runs once even if the dialog stays open
            // after it.
            watcher.stop();
            // A modal of another type gets no act, leaving seen false for the check after the
            // handler.
            if (auto* d = qobject_cast<Dialog*>(modal)) {
                seen = true;
                act(*d);
            }
            // Whatever act left open, such as a dialog kept up by a refused value, is closed here
            // so the handler can return.
            if (modal->isVisible())
                modal->close();
        });
        // With no act the watcher never starts, and seen stays false, as expected for a handler
        // without a dialog.
        if (act)
            watcher.start();
        ASSERT_TRUE(form->runHandler(handler));
        EXPECT_EQ(seen, bool(act)) << "the expected dialog was not shown";
    }
};

// A case-insensitive collator for the named locale, used when computing the core functions'
// expected results.
QCollator collatorOf(const char* locale)
{
    QCollator c{QLocale(QString::fromLatin1(locale))};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

using ToolAct = std::function<void(ListToolDialog&)>;

// One menu item: the document it runs on, how to fill and accept its dialog, and the core call
// that must give the same text and message.
struct MenuCase {
    const char* name;
    MenuHandler handler;
    const char* document;
    ToolAct act; // null: no dialog
    // The core function on the same document and values.
    std::function<CommandResult(QStringView document, const QCollator& collator)> core;
};

// Finds the dialog's edit for a parameter, an option such as "--delimiter" or a positional such as
// "LIST"; ASSERT_NE returns from this helper only, so a missing row fails the test while the act
// goes on.
void setEdit(ListToolDialog& d, const char* parameter, const char* text)
{
    QLineEdit* e = d.edit(QString::fromLatin1(parameter));
    ASSERT_NE(e, nullptr) << parameter;
    e->setText(QString::fromUtf8(text));
}

// Finds and checks the box for an option, failing the same way when the dialog has no such row.
void tick(ListToolDialog& d, const char* parameter)
{
    QCheckBox* t = d.tick(QString::fromLatin1(parameter));
    ASSERT_NE(t, nullptr) << parameter;
    t->setChecked(true);
}

// Turns a setup into an act for accepted values: after set runs, OK must close the dialog.
ToolAct fill(std::function<void(ListToolDialog&)> set)
{
    return [set](ListToolDialog& d) {
        set(d);
        d.okButton->click();
        EXPECT_FALSE(d.isVisible()) << "the dialog stayed open";
    };
}

LineMatch match(bool ignoreCase, bool ignoreSpaces = false, bool trim = false)
{
    LineMatch m;
    m.ignoreCase = ignoreCase;
    m.ignoreSpaces = ignoreSpaces;
    m.trim = trim;
    return m;
}

// kWords mixes letter cases, numbers with text, a negative decimal, extra spaces and
// near-duplicates ("file2" and "File2", "  x  y " and "X Y") so each case changes the lines; kCsv
// quotes a field holding the delimiter; kClipboard shares "file2" and "X Y" with kWords and adds
// "new".
const char* const kWords = "file10\nFile2\n-3.5 b\n10 a\n  x  y \nfile2\nX Y\n2 c\n";
const char* const kCsv = "b,\"x,1\",3\na,2,1\nc,10,2\n";
const char* const kClipboard = "file2\nX Y\nnew\n";

// Each case pairs a menu item with a core call on the same document; the dialog entries must mean
// the same as the call's arguments, as "--numeric" with "--descending" means SortKey::Numeric and
// true.
const MenuCase kMenuCases[] = {
    {"natural", handler::SortNatural1Click, kWords, nullptr,
     [](QStringView d, const QCollator& c) { return SortLinesNatural(d, c, false); }},
    {"natural descending", handler::SortNaturalDescending1Click, kWords, nullptr,
     [](QStringView d, const QCollator& c) { return SortLinesNatural(d, c, true); }},
    {"numeric", handler::SortNumeric1Click, kWords, nullptr,
     [](QStringView d, const QCollator& c) { return SortLinesNumeric(d, c, false); }},
    {"numeric descending", handler::SortNumericDescending1Click, kWords, nullptr,
     [](QStringView d, const QCollator& c) { return SortLinesNumeric(d, c, true); }},
    {"by field", handler::SortByField1Click, kCsv, fill([](ListToolDialog& d) {
         setEdit(d, "--delimiter", ",");
         setEdit(d, "--field", "2");
         d.option(QStringLiteral("--numeric"))->setChecked(true);
         tick(d, "--descending");
     }),
     [](QStringView d, const QCollator& c) {
         return SortLinesByField(d, FieldSort{u',', 2, SortKey::Numeric, true}, c);
     }},
    {"delete same lines", handler::DeleteSameLinesOptions1Click, kWords, fill([](ListToolDialog& d) {
         tick(d, "--ignore-case");
         tick(d, "--ignore-spaces");
         tick(d, "--keep-last");
     }),
     [](QStringView d, const QCollator&) { return DeleteSameLines(d, match(true, true), true); }},
    {"keep unique", handler::KeepUniqueLines1Click, kWords, fill([](ListToolDialog& d) { tick(d, "--ignore-case"); }),
     [](QStringView d, const QCollator&) { return KeepUniqueLines(d, match(true)); }},
    {"keep repeated", handler::KeepRepeatedLines1Click, kWords,
     fill([](ListToolDialog& d) { tick(d, "--ignore-spaces"); tick(d, "--ignore-case"); }),
     [](QStringView d, const QCollator&) { return KeepRepeatedLines(d, match(true, true)); }},
    {"count", handler::CountLines1Click, kWords, fill([](ListToolDialog&) {}),
     [](QStringView d, const QCollator&) { return CountLines(d, match(false)); }},
    {"also in, clipboard", handler::LinesAlsoIn1Click, kWords, fill([](ListToolDialog& d) {
         d.fromClipboard->setChecked(true);
         tick(d, "--ignore-case");
     }),
     [](QStringView d, const QCollator&) {
         return CombineLists(d, QString::fromUtf8(kClipboard), ListOperation::AlsoIn, match(true));
     }},
    {"not in, clipboard", handler::LinesNotIn1Click, kWords, fill([](ListToolDialog& d) {
         d.fromClipboard->setChecked(true);
         tick(d, "--trim");
     }),
     [](QStringView d, const QCollator&) {
         return CombineLists(d, QString::fromUtf8(kClipboard), ListOperation::NotIn, match(false, false, true));
     }},
    {"add from, clipboard", handler::AddLinesFrom1Click, kWords,
     fill([](ListToolDialog& d) { d.fromClipboard->setChecked(true); }),
     [](QStringView d, const QCollator&) {
         return CombineLists(d, QString::fromUtf8(kClipboard), ListOperation::Add, match(false));
     }},
    {"one only, clipboard", handler::LinesInOneOnly1Click, kWords,
     fill([](ListToolDialog& d) { d.fromClipboard->setChecked(true); }),
     [](QStringView d, const QCollator&) {
         return CombineLists(d, QString::fromUtf8(kClipboard), ListOperation::OneOnly, match(false));
     }},
    {"keep columns, delimiter found", handler::KeepColumns1Click, kCsv,
     fill([](ListToolDialog& d) { setEdit(d, "LIST", "3,2"); }),
     [](QStringView d, const QCollator&) {
         // No delimiter is typed here, yet the expected result splits at commas, the delimiter
         // kCsv uses.
         return SelectColumns(d, fieldListFromText(QStringLiteral("3,2")), ColumnOperation::Keep, u',');
     }},
    {"delete columns", handler::DeleteColumns1Click, kCsv, fill([](ListToolDialog& d) {
         setEdit(d, "--delimiter", ",");
         setEdit(d, "LIST", "1");
     }),
     [](QStringView d, const QCollator&) {
         return SelectColumns(d, fieldListFromText(QStringLiteral("1")), ColumnOperation::Delete, u',');
     }},
    {"reorder columns", handler::ReorderColumns1Click, kCsv, fill([](ListToolDialog& d) { setEdit(d, "LIST", "3,1-2"); }),
     [](QStringView d, const QCollator&) {
         return SelectColumns(d, fieldListFromText(QStringLiteral("3,1-2")), ColumnOperation::Reorder, u',');
     }},
    {"split at", handler::SplitLinesAt1Click, kCsv, fill([](ListToolDialog& d) { setEdit(d, "DELIMITER", ","); }),
     [](QStringView d, const QCollator&) { return SplitLinesAt(d, u","); }},
    {"join with", handler::JoinLinesWith1Click, kWords, fill([](ListToolDialog& d) { setEdit(d, "SEPARATOR", " | "); }),
     [](QStringView d, const QCollator&) { return JoinLinesWith(d, u" | "); }},
};

// Runs GivesTheCoreResultAsOneUndoStep once for each entry of kMenuCases.
class ListsMenu : public ::testing::TestWithParam<MenuCase> {};

// The widget the dialog's focus goes to first as it opens (and Tab from the last).
QWidget* firstTabStop(QWidget& dialog)
{
    // Follows the focus chain round from the dialog back to itself, taking the first widget that
    // accepts Tab focus and is enabled and visible; null when none does.
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&dialog))
            return w;
    return nullptr;
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_':
// "also in, clipboard" gives "also_in__clipboard"; the cast keeps negative char values away from
// isalnum.
std::string caseName(const ::testing::TestParamInfo<MenuCase>& info)
{
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

} // namespace

TEST_P(ListsMenu, GivesTheCoreResultAsOneUndoStep)
{
    const MenuCase& c = GetParam();
    Lists l;
    // The clipboard is set before each case, so the clipboard cases read kClipboard just as their
    // core calls do.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(kClipboard));
    const QString document = QString::fromUtf8(c.document);
    l.memo().loadText(document);
    const CommandResult expected = c.core(document, collatorOf("en_US"));
    ASSERT_TRUE(expected.text.has_value());
    // A case whose core result equals the document could pass without the handler doing anything,
    // and the undo check would prove nothing.
    ASSERT_NE(*expected.text, document) << "a case that changes nothing tells nothing";

    l.run<ListToolDialog>(c.handler, c.act);
    EXPECT_EQ(l.memo().text(), *expected.text);
    EXPECT_EQ(l.prompts.errors(), QStringList());
    // A message is expected only when the core result carries one.
    EXPECT_EQ(l.prompts.messages(), expected.message.isEmpty() ? QStringList() : QStringList{expected.message});

    // One Ctrl+Z sent to the focused editor must bring back the whole original document, so each
    // command is a single undo step.
    l.editor()->setFocus();
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QApplication::sendEvent(l.editor(), &undo);
    EXPECT_EQ(l.memo().text(), document);
}

INSTANTIATE_TEST_SUITE_P(Items, ListsMenu, ::testing::ValuesIn(kMenuCases), caseName);

// The other list comes from a file holding "b" and "c"; the queued file name answers the browse
// prompt.
TEST(ListsMenuDialogs, SetOperationReadsTheOtherListFromAFile)
{
    Lists l;
    const QString other = l.path("other.txt");
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("b\r\nc\r\n");
    f.close();
    l.memo().loadText(QStringLiteral("a\nb\nc\nd"));
    l.prompts.fileNames.push_back(other);
    l.run<ListToolDialog>(handler::LinesNotIn1Click, [&](ListToolDialog& d) {
        // From-file is chosen as the dialog opens, and the file edit gets focus first.
        EXPECT_TRUE(d.fromFile->isChecked());
        EXPECT_EQ(firstTabStop(d), d.fileEdit);
        d.browseButton->click();
        EXPECT_EQ(d.fileEdit->text(), other);
        d.okButton->click();
    });
    // Lines not in the file: of a, b, c and d only a and d stay.
    EXPECT_EQ(l.memo().text(), QStringLiteral("a\r\nd\r\n"));
}

// Each row enters values the command refuses; the one error must start with the given text, the
// dialog stays open, and the document and undo history stay untouched.
TEST(ListsMenuDialogs, RefusedValuesKeepTheDialogOpenAndTheDocument)
{
    const struct {
        MenuHandler handler;
        std::function<void(ListToolDialog&)> set;
        const char* error;
    } cases[] = {
        {handler::SortByField1Click, [](ListToolDialog& d) { setEdit(d, "--delimiter", ","); setEdit(d, "--field", "0"); },
         "Invalid field number: 0 (fields are counted from 1 to 65535)"},
        {handler::SortByField1Click, [](ListToolDialog& d) { setEdit(d, "--delimiter", ",;"); setEdit(d, "--field", "1"); },
         "The delimiter must be one character: ,;"},
        {handler::SortByField1Click, [](ListToolDialog& d) { setEdit(d, "--field", "1"); },
         "The delimiter is empty"},
        {handler::KeepColumns1Click, [](ListToolDialog& d) { setEdit(d, "LIST", "2-x"); }, "Invalid field list: 2-x"},
        {handler::SplitLinesAt1Click, [](ListToolDialog&) {}, "The delimiter is empty"},
        {handler::LinesAlsoIn1Click, [](ListToolDialog& d) { d.fileEdit->setText(QStringLiteral("/nonexistent/list.txt")); },
         "Cannot open file \"/nonexistent/list.txt\""},
    };
    // In the rows, sort by field refuses a missing delimiter, split-at refuses a blank one too,
    // and the also-in row points the file edit at a path that does not exist.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Lists l;
        const QString document = QStringLiteral("b,1\r\na,2\r\n");
        l.memo().loadText(document);
        l.run<ListToolDialog>(c.handler, [&](ListToolDialog& d) {
            c.set(d);
            d.okButton->click();
            EXPECT_TRUE(d.isVisible()) << "a refused value closed the dialog";
        });
        ASSERT_EQ(l.prompts.errors().size(), 1);
        EXPECT_TRUE(l.prompts.errors().first().startsWith(QString::fromUtf8(c.error))) << l.prompts.errors().first().toStdString();
        EXPECT_EQ(l.memo().text(), document);
        // canUndo false shows that nothing was entered into the undo history.
        EXPECT_FALSE(l.memo().canUndo());
    }
}

// The dialog's rows follow the command's description: the default option has an empty name and is
// checked, and arguments() lists each option edit with its value, even an empty one.
TEST(ListsMenuDialogs, RowsStartFromTheCommandsDescription)
{
    Lists l;
    l.run<ListToolDialog>(handler::SortByField1Click, [](ListToolDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Sort by Field"));
        EXPECT_EQ(firstTabStop(d), d.edit(QStringLiteral("--delimiter")));
        ASSERT_NE(d.option(QString()), nullptr);
        EXPECT_TRUE(d.option(QString())->isChecked());
        EXPECT_EQ(d.option(QString())->text(), QStringLiteral("Alphabetical"));
        ASSERT_NE(d.tick(QStringLiteral("--descending")), nullptr);
        // The default "Alphabetical" option adds nothing to the arguments; choosing "--natural"
        // appends just its name.
        EXPECT_EQ(d.arguments(), (QStringList{QStringLiteral("--delimiter"), QString(), QStringLiteral("--field"), QString()}));
        setEdit(d, "--delimiter", "tab");
        setEdit(d, "--field", "3");
        d.option(QStringLiteral("--natural"))->setChecked(true);
        EXPECT_EQ(d.arguments(), (QStringList{QStringLiteral("--delimiter"), QStringLiteral("tab"), QStringLiteral("--field"),
                                              QStringLiteral("3"), QStringLiteral("--natural")}));
    });
    // An optional delimiter left empty is left out (found in the text); a positional stays last.
    l.run<ListToolDialog>(handler::ReorderColumns1Click, [](ListToolDialog& d) {
        // A positional value passes unchanged even when it looks like an option.
        setEdit(d, "LIST", "--x");
        EXPECT_EQ(d.arguments(), QStringList{QStringLiteral("--x")});
        setEdit(d, "--delimiter", ";");
        EXPECT_EQ(d.arguments(), (QStringList{QStringLiteral("--delimiter"), QStringLiteral(";"), QStringLiteral("--x")}));
    });
}

namespace {

// The pattern dialog is modal, so its tests go through the same run as the list dialogs.
struct PatternRun : Lists {
    // Opens the pattern dialog, runs act in it and closes it.
    void withDialog(const std::function<void(PatternDialog&)>& act) { run<PatternDialog>(handler::PatternFilter1Click, act); }
};

// Runs the event loop until count run has been announced (counted or failed).
void waitForCount(PatternDialog& d, int run)
{
    // Each counted or failed signal quits the loop, but it may belong to an earlier run, so the
    // while loop runs it again until announced() reaches run; the single-shot timer ends the wait
    // after ten seconds, and the assertion then tells a timeout apart.
    QEventLoop loop;
    QObject::connect(&d.counter(), &PatternCounter::counted, &loop, [&] { loop.quit(); });
    QObject::connect(&d.counter(), &PatternCounter::failed, &loop, [&] { loop.quit(); });
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&] { loop.quit(); });
    giveUp.start(10000);
    while (d.counter().announced() < run && giveUp.isActive())
        loop.exec();
    ASSERT_EQ(d.counter().announced(), run) << "count " << run << " never came";
}

} // namespace

// Counts are waited for, but an invalid pattern is refused at once: OK is disabled, the error
// shows and the count label is cleared without any wait.
TEST(PatternDialogCount, BadPatternThenAGoodOne)
{
    PatternRun p;
    p.memo().loadText(QStringLiteral("apple\nbanana\ncherry\n"));
    p.withDialog([](PatternDialog& d) {
        waitForCount(d, d.counter().latest());
        EXPECT_EQ(d.countLabel->text(), QStringLiteral("3 of 3 lines match")); // the empty pattern
        d.patternEdit->setText(QStringLiteral("an(a"));
        EXPECT_FALSE(d.okButton->isEnabled());
        EXPECT_TRUE(d.errorLabel->isVisibleTo(&d));
        EXPECT_EQ(d.errorLabel->text(), QStringLiteral("Invalid pattern an(a: missing closing parenthesis (at offset 4)"));
        EXPECT_EQ(d.countLabel->text(), QString());
        d.patternEdit->setText(QStringLiteral("an|pp"));
        EXPECT_TRUE(d.okButton->isEnabled());
        EXPECT_FALSE(d.errorLabel->isVisibleTo(&d));
        waitForCount(d, d.counter().latest());
        // "an|pp" matches banana and apple, two lines of three.
        EXPECT_EQ(d.countLabel->text(), QStringLiteral("2 of 3 lines match"));
        // With ignore case, "A" matches apple and banana but not cherry, so still two.
        d.ignoreCaseTick->setChecked(true);
        d.patternEdit->setText(QStringLiteral("A"));
        waitForCount(d, d.counter().latest());
        EXPECT_EQ(d.countLabel->text(), QStringLiteral("2 of 3 lines match"));
    });
}

// Twenty thousand lines give the counter enough reports for one to be caught part-way.
TEST(PatternDialogCount, EachKeyStopsTheCountGoing)
{
    PatternRun p;
    QStringList lines;
    for (int i = 0; i < 20000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    p.memo().loadText(lines.join(QLatin1Char('\n')));
    p.withDialog([&lines](PatternDialog& d) {
        waitForCount(d, d.counter().latest());
        // The next count is held at its first report until the key after it has been typed.
        QSemaphore entered;
        QSemaphore release;
        const int held = d.counter().latest() + 1;
        // The observer runs on the counting thread: were it called on the test's thread, acquire
        // would block before the next key could be typed.
        d.counter().setReportObserver([&](int run, qint64, qint64) {
            if (run == held) {
                entered.release();
                release.acquire();
            }
        });
        QSignalSpy stopped(&d.counter(), &PatternCounter::stopped);
        QSignalSpy counted(&d.counter(), &PatternCounter::counted);
        d.patternEdit->setText(QStringLiteral("1"));
        // Setting the text starts the held count at once, so latest() already names it.
        ASSERT_EQ(d.counter().latest(), held);
        // Waits until the held count is blocked in its first report, so the next key surely comes
        // while it is still going.
        entered.acquire();
        d.patternEdit->setText(QStringLiteral("19"));
        // Many permits, so any further reports of the held count pass without blocking again.
        release.release(1000);
        waitForCount(d, d.counter().latest());
        // The observer is removed before the lambda ends, since it captures semaphores local to
        // it.
        d.counter().setReportObserver({});
        // The held count was stopped, never shown; the latest is.
        // Announced in order: the stop of the held count came before the latest result.
        ASSERT_FALSE(stopped.isEmpty());
        EXPECT_EQ(stopped.first().at(0).toInt(), held);
        for (const QList<QVariant>& s : counted)
            EXPECT_NE(s.at(0).toInt(), held);
        // The expected figure comes from CountMatchingLines on the same text with "19",
        // case-sensitive.
        const MatchCount expected = CountMatchingLines(lines.join(QLatin1Char('\n')), QStringLiteral("19"), false);
        EXPECT_EQ(d.countLabel->text(), QStringLiteral("%1 of 20000 lines match").arg(expected.matching));
    });
}

// Each row sets the pattern, chooses keep, delete or replace, and accepts; keep and delete report
// how many lines were deleted, while replace reports nothing and puts each match inside "[$1]", so
// "banana" becomes "b[an][an]a".
TEST(PatternDialogCount, OkRunsTheChosenFilter)
{
    const struct {
        const char* pattern;
        std::function<void(PatternDialog&)> choose;
        const char* result;
        QStringList messages;
    } cases[] = {
        {"an|pp", [](PatternDialog& d) { d.keepButton->setChecked(true); }, "banana\r\napple\r\n",
         {QStringLiteral("Deleted line number: 1")}},
        {"an|pp", [](PatternDialog& d) { d.deleteButton->setChecked(true); }, "cherry\r\n",
         {QStringLiteral("Deleted line number: 2")}},
        {"(an)",
         [](PatternDialog& d) {
             d.replaceButton->setChecked(true);
             d.replacementEdit->setText(QStringLiteral("[$1]"));
         },
         "b[an][an]a\r\napple\r\ncherry\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        PatternRun p;
        p.memo().loadText(QStringLiteral("banana\napple\ncherry"));
        p.withDialog([&](PatternDialog& d) {
            // The replacement edit stays disabled until replace is chosen.
            EXPECT_FALSE(d.replacementEdit->isEnabled());
            d.patternEdit->setText(QString::fromLatin1(c.pattern));
            c.choose(d);
            d.okButton->click();
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(p.memo().text(), QString::fromLatin1(c.result));
        EXPECT_EQ(p.prompts.messages(), c.messages);
    }
}

// "$2" names a group that the one-group pattern lacks: OK shows the error, the dialog stays open
// and the document is untouched.
TEST(PatternDialogCount, AReplacementNamingAMissingGroupIsRefused)
{
    PatternRun p;
    p.memo().loadText(QStringLiteral("banana"));
    p.withDialog([&](PatternDialog& d) {
        d.patternEdit->setText(QStringLiteral("(an)"));
        d.replaceButton->setChecked(true);
        d.replacementEdit->setText(QStringLiteral("$2"));
        d.okButton->click();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(p.prompts.errors(), QStringList{QStringLiteral("The replacement names group 2, but the pattern has 1.")});
    EXPECT_EQ(p.memo().text(), QStringLiteral("banana"));
}
