/*
 * Tests the two tool windows that the main form opens. The analysis window shows four pages of
 * statistics about the editor's text, and the compare window analyses two texts and lists their
 * shared words. Each test builds a Main, which makes the main form with scripted prompts in a
 * temporary folder and deletes any tool windows still open when it ends. Helpers find a named
 * StringGrid and flatten it into rows of cells joined by '|', so pages are compared as string
 * lists. The runner's report observer is called off the window's thread; tests use it to act
 * mid-run, with blocking queued calls, to check locking, cancelling and closing.
 */
#include "TestWindow.h"
#include "core/LineList.h"
#include "support/ComparisonCases.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFiles.h"
#include "ui/tools/Analyzetext.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/tools/CompareTwoTexts.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/widgets/StringGrid.h"
#include "ui/commands/ToolsMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// Collects the top-level widgets whose type is W or a subclass; qobject_cast gives null for all
// others.
template <class W>
std::vector<W*> openWindows()
{
    std::vector<W*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<W*>(w))
            found.push_back(t);
    }
    return found;
}

// The main window with scripted prompts, and the tool windows it opens, gone at the end.
struct Main {
    // Declared first, so the folder exists while the form is made and is removed only after the
    // form, because members are destroyed in reverse order.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TAppForm> form = makeTestWindow(prompts, dir.path());

    // Runs before any member is destroyed, so the tool windows go before the form they were made
    // with.
    ~Main()
    {
        for (auto* w : openWindows<TAnalyzetext>())
            delete w;
        for (auto* w : openWindows<TCompareTwoTexts>())
            delete w;
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

// Uses EXPECT because ASSERT works only in functions returning void; a caller gets null when the
// grid is missing.
StringGrid* grid(QWidget* window, const char* name)
{
    auto* g = window->findChild<StringGrid*>(QString::fromLatin1(name));
    EXPECT_NE(g, nullptr) << name;
    return g;
}

// What the grid shows: the title row from its header (when it has one), then the rows of
// its model.
QStringList shown(StringGrid* g)
{
    QStringList rows;
    QAbstractItemModel* m = g->model();
    // The title row lives in the header data, not among the model's rows. It is added first only
    // when the grid has fixed rows, so a grid without them yields only data rows.
    if (g->fixedRows() > 0) {
        QStringList title;
        for (int c = 0; c < m->columnCount(); ++c)
            title.append(m->headerData(c, Qt::Horizontal).toString());
        rows.append(title.join(QLatin1Char('|')));
    }
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells.append(m->data(m->index(r, c)).toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

QStringList tabCaptions(QWidget* window)
{
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i)
        captions.append(tabs->tabText(i));
    return captions;
}

// A fatal assertion here returns from this helper only; the calling test continues.
void click(QWidget* window, const char* button)
{
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// Three CRLF-ended lines: "Hello, hello", "HELLO" and "x;y".
const QString kDocument = QStringLiteral("Hello, hello\r\nHELLO\r\nx;y\r\n");

} // namespace

TEST(AnalysisWindow, ShowsTheFourPagesOfTheDocument)
{
    Main m;
    m.form->Memo1().setLinesText(kDocument);
    ASSERT_TRUE(m.form->runHandler(ql::handler::Analyzethetext1Click));
    const auto windows = openWindows<TAnalyzetext>();
    ASSERT_EQ(windows.size(), 1u);
    TAnalyzetext* w = windows[0];
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Analyze"));
    // The analysis window stays on top and has no minimise button.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(tabCaptions(w), (QStringList{QStringLiteral("General"), QStringLiteral("Char Frequency"),
                                           QStringLiteral("Word Frequency"), QStringLiteral("Line Frequency")}));
    EXPECT_EQ(w->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->currentIndex(), 0);

    // Size counts all 26 characters: 14 + 7 + 5, with the CRLF pairs included. The 19 total
    // characters are the letters plus ',' and ';', with no spaces or breaks. Characters and words
    // are counted without case, so "hello" appears three times, while lines keep case and all
    // three differ. Each percentage is usage over 19, for example L: 6 / 19 = 31.58 %.
    EXPECT_EQ(shown(grid(w, "S1")),
              (QStringList{QStringLiteral("Size:|26 bytes"), QStringLiteral("Total Chars:|19"),
                           QStringLiteral("Unique Chars:|8"), QStringLiteral("Total Words:|5"),
                           QStringLiteral("Unique Words:|3"), QStringLiteral("Total Lines:|3"),
                           QStringLiteral("Unique Lines:|3")}));
    EXPECT_FALSE(grid(w, "S1")->horizontalHeader()->isVisible());
    EXPECT_EQ(shown(grid(w, "S2")),
              (QStringList{QStringLiteral("Char|Usage|%"), QStringLiteral(",|1|5.26 %"),
                           QStringLiteral(";|1|5.26 %"), QStringLiteral("E|3|15.79 %"),
                           QStringLiteral("H|3|15.79 %"), QStringLiteral("L|6|31.58 %"),
                           QStringLiteral("O|3|15.79 %"), QStringLiteral("X|1|5.26 %"),
                           QStringLiteral("Y|1|5.26 %")}));
    EXPECT_EQ(shown(grid(w, "S3")),
              (QStringList{QStringLiteral("Word|Usage|%"), QStringLiteral("hello|3|60 %"),
                           QStringLiteral("x|1|20 %"), QStringLiteral("y|1|20 %")}));
    EXPECT_EQ(shown(grid(w, "S4")),
              (QStringList{QStringLiteral("Line|Usage|%"), QStringLiteral("HELLO|1|33.33 %"),
                           QStringLiteral("Hello, hello|1|33.33 %"), QStringLiteral("x;y|1|33.33 %")}));
    // The document is only read.
    EXPECT_EQ(m.form->Memo1().text(), kDocument);
}

TEST(AnalysisWindow, ProgressInTheMainCaptionThenTheCaptionExactlyBack)
{
    Main m;
    // Non-Latin characters and one outside the BMP, so the restored caption is checked character
    // for character.
    const QString caption = QStringLiteral("\u011Fa\u00E7 \U0001F600.txt - Velbrook - Quillory 2.2");
    m.form->setCaption(caption);
    m.form->Memo1().setLinesText(kDocument);
    QStringList seen;
    // Every title change is recorded in order: the progress texts, then the restore.
    QObject::connect(m.form.get(), &QWidget::windowTitleChanged, [&](const QString& t) { seen.append(t); });
    ASSERT_TRUE(m.form->runHandler(ql::handler::Analyzethetext1Click));
    ASSERT_EQ(openWindows<TAnalyzetext>().size(), 1u);
    // By the time the handler returns, the caption is already back.
    EXPECT_EQ(m.form->caption(), caption);
    // 3 rows, 3 distinct words, 3 distinct lines: one report each; then the caption back.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0%"), QStringLiteral("3%"), QStringLiteral("6%"),
                                 QStringLiteral("10%"), QStringLiteral("26%"), QStringLiteral("43%"),
                                 QStringLiteral("60%"), QStringLiteral("66%"), QStringLiteral("73%"),
                                 QStringLiteral("80%"), QStringLiteral("86%"), QStringLiteral("93%"), caption}));
}

TEST(AnalysisWindow, EmptyDocument)
{
    Main m;
    // Built directly over an empty editor, without the menu command.
    TAnalyzetext w(*m.form);
    EXPECT_EQ(shown(grid(&w, "S1")),
              (QStringList{QStringLiteral("Size:|0 bytes"), QStringLiteral("Total Chars:|0"),
                           QStringLiteral("Unique Chars:|0"), QStringLiteral("Total Words:|0"),
                           QStringLiteral("Unique Words:|0"), QStringLiteral("Total Lines:|0"),
                           QStringLiteral("Unique Lines:|0")}));
    EXPECT_EQ(shown(grid(&w, "S2")), QStringList{QStringLiteral("Char|Usage|%")});
    EXPECT_EQ(shown(grid(&w, "S3")), QStringList{QStringLiteral("Word|Usage|%")});
    EXPECT_EQ(shown(grid(&w, "S4")), QStringList{QStringLiteral("Line|Usage|%")});

    // Two names are queued: Button2 takes the first and Button4 the second.
    m.prompts.fileNames = {m.path("general.csv"), m.path("lines.csv")};
    click(&w, "Button2");
    click(&w, "Button4");
    EXPECT_EQ(readBytes(m.path("general.csv")),
              QByteArray("Size:;0 bytes\r\nTotal Chars:;0\r\nUnique Chars:;0\r\nTotal Words:;0\r\n"
                         "Unique Words:;0\r\nTotal Lines:;0\r\nUnique Lines:;0\r\n"));
    // A page with only its title row writes an empty file, since titles are never saved.
    EXPECT_EQ(readBytes(m.path("lines.csv")), QByteArray());
}

TEST(AnalysisWindow, SavesEachPageAsCsv)
{
    Main m;
    // ğ is not in windows-1252 (the en_US code page): that file is written as UTF-8 with a mark.
    m.form->Memo1().setLinesText(QStringLiteral("a\u011F a;b\r\n\u00E9t\u00E9\r\n"));
    TAnalyzetext w(*m.form);
    // A longer file already sits at the target; the CSV must replace it completely.
    writeBytes(m.path("words.csv"), "an older and longer file that is replaced without a question\r\n");
    // Names are consumed in click order, so Buttons 2, 3, 1 and 4 write the general, character,
    // word and line pages.
    m.prompts.fileNames = {m.path("general.csv"), m.path("chars.csv"), m.path("words.csv"),
                           m.path("lines.csv")};
    click(&w, "Button2");
    click(&w, "Button3");
    click(&w, "Button1");
    click(&w, "Button4");
    // Size 13 is every character of the text (8 + 5, spaces and CRLF pairs included). The 8 total
    // characters are the non-space ones, ';' included, and 6 of them are distinct without case.
    EXPECT_EQ(readBytes(m.path("general.csv")),
              QByteArray("Size:;13 bytes\r\nTotal Chars:;8\r\nUnique Chars:;6\r\nTotal Words:;4\r\n"
                         "Unique Words:;4\r\nTotal Lines:;2\r\nUnique Lines:;2\r\n"));
    // Character rows carry no title row. The first row is for ';' itself, so its line begins with
    // two separators. Each share is over the 8 characters, for example 1 / 8 = 12.5 %.
    EXPECT_EQ(readBytes(m.path("chars.csv")),
              QByteArray("\xEF\xBB\xBF;;1;12.5 %\r\nA;2;25 %\r\nB;1;12.5 %\r\n\xC3\xA9;2;25 %\r\n"
                         "\xC4\x9F;1;12.5 %\r\nT;1;12.5 %\r\n"));
    EXPECT_EQ(readBytes(m.path("words.csv")),
              QByteArray("\xEF\xBB\xBF" "a;1;25 %\r\na\xC4\x9F;1;25 %\r\nb;1;25 %\r\n"
                         "\xC3\xA9t\xC3\xA9;1;25 %\r\n"));
    // A line holding ";" gives a CSV line with more fields.
    EXPECT_EQ(readBytes(m.path("lines.csv")),
              QByteArray("\xEF\xBB\xBF" "a\xC4\x9F a;b;1;50 %\r\n\xC3\xA9t\xC3\xA9;1;50 %\r\n"));
    // No overwrite question was asked, not even for the existing words.csv.
    EXPECT_EQ(m.prompts.count(ScriptedPrompts::Kind::Question), 0);

    // One dialog for the four buttons: CSV filter and suffix, starting with the name it last
    // returned.
    ASSERT_EQ(m.prompts.calls.size(), 4u);
    const FileDialogRequest& last = m.prompts.calls.back().request;
    EXPECT_EQ(last.filter, QStringLiteral("CSV File (*.csv)"));
    EXPECT_EQ(last.defaultSuffix, QStringLiteral("csv"));
    // The fourth request starts from the third answer, words.csv.
    EXPECT_EQ(last.fileName, m.path("words.csv"));
    // The first request starts with no name.
    EXPECT_EQ(m.prompts.calls[0].request.fileName, QString());
    // The dialog belongs to the analysis window, which stays on top.
    EXPECT_EQ(last.owner, &w);
}

TEST(AnalysisWindow, CancelWritesNothingAndAFailureIsShown)
{
    Main m;
    m.form->Memo1().setLinesText(kDocument);
    TAnalyzetext w(*m.form);
    // The dialog returns no name; nothing is written and no error appears.
    m.prompts.fileNames = {std::nullopt};
    click(&w, "Button3");
    EXPECT_EQ(m.prompts.count(ScriptedPrompts::Kind::SaveFile), 1);
    EXPECT_TRUE(QDir(m.dir.path()).entryList({QStringLiteral("*.csv")}).isEmpty());
    EXPECT_TRUE(m.prompts.errors().isEmpty());

    // A file inside a missing folder cannot be created. The error names the path; the reason after
    // it is checked only for its final full stop.
    const QString bad = m.path("no-such-folder/x.csv");
    m.prompts.fileNames = {bad};
    click(&w, "Button2");
    ASSERT_EQ(m.prompts.errors().size(), 1);
    EXPECT_TRUE(m.prompts.errors()[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(bad)))
        << m.prompts.errors()[0].toStdString();
    EXPECT_TRUE(m.prompts.errors()[0].endsWith(QLatin1Char('.')));
    // The page keeps its seven rows after the failed save.
    EXPECT_EQ(shown(grid(&w, "S1")).size(), 7);
}

TEST(AnalysisWindow, OnAFullDiskTheOldCsvFileStays)
{
    Main m;
    m.form->Memo1().setLinesText(kDocument);
    TAnalyzetext w(*m.form);
    const QString path = m.path("general.csv");
    writeBytes(path, "old");
    m.prompts.fileNames = {path};
    {
        // Files larger than 16 bytes cannot be written while limit lives. ASSERT on active() stops
        // the test if the limit was not set, rather than passing without any failed write.
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.active());
        click(&w, "Button2");
    }
    ASSERT_EQ(m.prompts.errors().size(), 1);
    EXPECT_TRUE(m.prompts.errors()[0].startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(path)))
        << m.prompts.errors()[0].toStdString();
    // The old bytes remain: a failed save does not truncate the existing file.
    EXPECT_EQ(readBytes(path), QByteArray("old"));
}

TEST(AnalysisWindow, ColumnWidthsFollowTheWidth)
{
    Main m;
    TAnalyzetext w(*m.form);
    EXPECT_EQ(w.size(), QSize(444, 333));
    // Each grid splits its width evenly. Widening by 156 pixels adds 78 to each of S1's two
    // columns (212 to 290) and 52 to each of the three columns of S2 to S4 (136 to 188).
    EXPECT_EQ(grid(&w, "S1")->defaultColWidth(), 212);
    EXPECT_EQ(grid(&w, "S2")->defaultColWidth(), 136);
    w.show();
    w.resize(600, 400);
    // Delivers the resize, so the grids have recomputed their widths before they are read.
    QApplication::processEvents();
    EXPECT_EQ(grid(&w, "S1")->defaultColWidth(), 290);
    EXPECT_EQ(grid(&w, "S1")->columnWidth(1), 290);
    for (const char* name : {"S2", "S3", "S4"}) {
        EXPECT_EQ(grid(&w, name)->defaultColWidth(), 188) << name;
        EXPECT_EQ(grid(&w, name)->columnWidth(2), 188) << name;
    }
}

TEST(AnalysisWindow, RunsOnTheRunnerAndStoppedHalfWayOpensNoWindow)
{
    Main m;
    const QString caption = m.form->caption();
    QStringList lines;
    // i % 7 and i % 5 repeat together every 35 lines, so the 40 lines hold 35 distinct texts,
    // which is why S4 shows a title plus 35 rows.
    for (int i = 0; i < 40; ++i)
        lines.append(QStringLiteral("line %1 of the text; word%2").arg(i % 7).arg(i % 5));
    m.form->Memo1().setLinesText(joinLines(lines));
    const QString before = m.form->Memo1().text();
    QAction* item = m.form->menuAction(QStringLiteral("Analyzethetext1"));

    // Half way, as seen from the window's thread: the editor is read-only and the command is
    // greyed (no second analysis can start); then the user cancels.
    bool checked = false;
    m.form->runner().setReportObserver([&](qint64 done, qint64 total) {
        // Acts once, at the first report at or past half; done * 2 avoids a division.
        if (checked || done * 2 < total)
            return;
        checked = true;
        // The checks run on the form's thread. BlockingQueuedConnection makes the reporting thread
        // wait for them before it cancels.
        QMetaObject::invokeMethod(
            m.form.get(),
            [&] {
                EXPECT_TRUE(m.form->Memo1().widget()->isReadOnly());
                EXPECT_FALSE(item->isEnabled());
                // While one analysis runs, another start is refused and runHandler returns false.
                EXPECT_FALSE(m.form->runHandler(ql::handler::Analyzethetext1Click));
            },
            Qt::BlockingQueuedConnection);
        m.form->runner().cancel();
    });
    ASSERT_TRUE(m.form->runHandler(ql::handler::Analyzethetext1Click));
    EXPECT_TRUE(checked);
    // After the cancel, no window opens; caption, text and command are as before, and no prompt
    // appeared.
    EXPECT_TRUE(openWindows<TAnalyzetext>().empty());
    EXPECT_EQ(m.form->caption(), caption);
    EXPECT_EQ(m.form->Memo1().text(), before);
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(m.prompts.calls.empty());

    // Unstopped, the same document gives its window.
    m.form->runner().setReportObserver({});
    ASSERT_TRUE(m.form->runHandler(ql::handler::Analyzethetext1Click));
    ASSERT_EQ(openWindows<TAnalyzetext>().size(), 1u);
    EXPECT_EQ(shown(grid(openWindows<TAnalyzetext>()[0], "S4")).size(), 1 + 35);
}

TEST(CompareWindow, InitialTextsAndPages)
{
    Main m;
    ASSERT_TRUE(m.form->runHandler(ql::handler::CompareTwoTexts1Click));
    const auto windows = openWindows<TCompareTwoTexts>();
    ASSERT_EQ(windows.size(), 1u);
    TCompareTwoTexts* w = windows[0];
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Compare Two Texts"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->size(), QSize(714, 313));
    EXPECT_EQ(tabCaptions(w),
              (QStringList{QStringLiteral("Texts"), QStringLiteral("General1"), QStringLiteral("Char Frequency1"),
                           QStringLiteral("Word Frequency1"), QStringLiteral("General2"),
                           QStringLiteral("Char Frequency2"), QStringLiteral("Word Frequency2"),
                           QStringLiteral("Same Words")}));
    // Each memo, and Label1, starts with its own name as text until Go runs.
    EXPECT_EQ(w->Memo1().text(), QStringLiteral("Memo1"));
    EXPECT_EQ(w->Memo2().text(), QStringLiteral("Memo2"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Label1"));
    EXPECT_EQ(shown(grid(w, "S1")), QStringList());
    // S3 has a title row of three empty headings and no data, while S1 has no title row at all.
    EXPECT_EQ(shown(grid(w, "S3")), QStringList{QStringLiteral("||")});

    // Button4 is Go.
    click(w, "Button4");
    // Memo1 and Memo2 share no word; 2 is the word count of both texts together, as 6 is later for
    // two three-word texts.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("0 / 2"));
    EXPECT_EQ(w->Memo3().text(), QString());
    EXPECT_EQ(shown(grid(w, "S3")), (QStringList{QStringLiteral("Word|Usage|%"), QStringLiteral("memo1|1|100 %")}));
    EXPECT_EQ(shown(grid(w, "S6")), (QStringList{QStringLiteral("Word|Usage|%"), QStringLiteral("memo2|1|100 %")}));
    // The second text, five characters long, reports 7 bytes, the same figure "b a b" gives below.
    EXPECT_EQ(shown(grid(w, "S4"))[0], QStringLiteral("Size:|7 bytes"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Compare Two Texts"));
}

// Parameterised over comparisonCases(). The expected pages of each case come from
// expectedComparison with an en_US locale.
class CompareWindowCases : public testing::TestWithParam<ComparisonCase> {};

TEST_P(CompareWindowCases, ShowsWhatCoreComputes)
{
    const ComparisonCase& c = GetParam();
    const ComparisonPages expected = expectedComparison(c, QLocale(QStringLiteral("en_US")));
    Main m;
    TCompareTwoTexts w(*m.form);
    // The boxes wrap at their width, which they have once shown: these lines fit in them.
    w.show();
    w.Memo1().setText(c.first);
    w.Memo2().setText(c.second);
    for (int round = 0; round < 2; ++round) { // "Go" twice gives the same
        SCOPED_TRACE(round);
        w.Button4Click();
        // Grid names in tab order: three pages for the first text, then three for the second.
        const std::pair<const char*, const CellGrid*> pages[] = {
            {"S1", &expected.first.general},  {"S2", &expected.first.chars},
            {"S3", &expected.first.words},    {"S4", &expected.second.general},
            {"S5", &expected.second.chars},   {"S6", &expected.second.words},
        };
        for (const auto& [name, cells] : pages)
            EXPECT_EQ(shown(grid(&w, name)), gridRows(*cells)) << name;
        EXPECT_EQ(w.Memo3().text(), joinLines(expected.shared.words));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Label1"))->text(), expected.shared.summary);
    }
}

// Names each instance by its index: case0, case1 and so on.
INSTANTIATE_TEST_SUITE_P(Cases, CompareWindowCases, testing::ValuesIn(comparisonCases()),
                         [](const testing::TestParamInfo<ComparisonCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

TEST(CompareWindow, ProgressInItsOwnCaptionAndAGoDuringAGoDoesNothing)
{
    Main m;
    const QString mainCaption = m.form->caption();
    auto* w = new TCompareTwoTexts(*m.form);
    QStringList seen;
    QObject::connect(w, &QWidget::windowTitleChanged, [&](const QString& t) { seen.append(t); });
    int reports = 0;
    // On the second report (reports counts 0, 1, ...), clicks Go again on the window's thread
    // while the run is busy. The final pages must be as if that click had not happened.
    m.form->runner().setReportObserver([&](qint64, qint64) {
        if (reports++ == 1)
            QMetaObject::invokeMethod(w, [w] { w->Button4Click(); }, Qt::BlockingQueuedConnection);
    });
    w->Memo1().setText(QStringLiteral("alpha beta\r\ngamma"));
    w->Memo2().setText(QStringLiteral("gamma alpha delta"));
    w->Button4Click();
    // A count above 1 shows that the nested click took place.
    EXPECT_GT(reports, 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Compare Two Texts"));
    // The main caption is untouched; this window shows progress in its own title.
    EXPECT_EQ(m.form->caption(), mainCaption);
    // Each text's figures, below 80, then the caption back.
    ASSERT_FALSE(seen.isEmpty());
    // The plain title is set exactly twice, and the last change is one of those.
    EXPECT_EQ(seen.count(QStringLiteral("Compare Two Texts")), 2);
    EXPECT_EQ(seen.back(), QStringLiteral("Compare Two Texts"));
    for (const QString& t : seen) {
        if (t == QStringLiteral("Compare Two Texts"))
            continue;
        ASSERT_TRUE(t.endsWith(QLatin1Char('%'))) << t.toStdString();
        EXPECT_LT(t.chopped(1).toInt(), 80);
    }
    // Each shared word once, in the first text's order.
    EXPECT_EQ(w->Memo3().text(), QStringLiteral("alpha\r\ngamma\r\n"));
    // alpha and gamma are shared, out of the 3 + 3 words of both texts.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("2 / 6"));
    delete w;
}

TEST(CompareWindow, StoppedOrClosedDuringGoChangesNoPage)
{
    for (const bool byClosing : {false, true}) {
        SCOPED_TRACE(byClosing ? "closed" : "cancelled");
        Main m;
        auto* w = new TCompareTwoTexts(*m.form);
        // QPointer turns null once the window is deleted; the closing branch checks for that.
        const QPointer<TCompareTwoTexts> alive(w);
        w->show();
        w->Memo1().setText(QStringLiteral("one two"));
        w->Memo2().setText(QStringLiteral("two three"));
        // Stopped while the second text is analysed: the first one's pages stay empty too.
        std::atomic<int> runs{0};
        // Counts starts: true adds 1 and false adds 0. It is atomic because the observer reads it
        // on the reporting thread.
        QObject::connect(&m.form->runner(), &CommandRunner::runningChanged, [&](bool running) { runs += running; });
        m.form->runner().setReportObserver([&](qint64, qint64) {
            // Nothing happens until the second run, for the second text, has started.
            if (runs < 2)
                return;
            if (byClosing)
                QMetaObject::invokeMethod(w, [w] { w->close(); }, Qt::BlockingQueuedConnection);
            else
                m.form->runner().cancel();
        });
        w->Button4Click();
        // Both texts began, so the stop came while the second was analysed.
        EXPECT_EQ(runs, 2);
        QCoreApplication::processEvents();
        // Flushes deferred deletions, so a window deleted on close is gone before alive is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (byClosing) {
            EXPECT_TRUE(alive.isNull());
            continue;
        }
        ASSERT_FALSE(alive.isNull());
        EXPECT_EQ(shown(grid(w, "S1")), QStringList());
        EXPECT_EQ(shown(grid(w, "S4")), QStringList());
        // Label1 keeps its starting text because no summary was written.
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Label1"));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Compare Two Texts"));
        delete w;
    }
}

TEST(CompareWindow, SavesAGridAsCsv)
{
    Main m;
    TCompareTwoTexts w(*m.form);
    w.Memo1().setText(QStringLiteral("b a b"));
    // Memo2 keeps its starting text "Memo2"; only Memo1 changes.
    w.Button4Click();
    m.prompts.fileNames = {m.path("words1.csv"), m.path("general2.csv")};
    click(&w, "Button1");
    click(&w, "Button5");
    // In "b a b", a is 1 and b is 2 of 3 words, giving 33.33 % and 66.67 % to two places. There is
    // no title row and, for all-ASCII text, no byte order mark.
    EXPECT_EQ(readBytes(m.path("words1.csv")), QByteArray("a;1;33.33 %\r\nb;2;66.67 %\r\n"));
    // Figures for the second text, "Memo2": five characters, four distinct without case because m
    // appears twice, one word and one line.
    EXPECT_EQ(readBytes(m.path("general2.csv")),
              QByteArray("Size:;7 bytes\r\nTotal Chars:;5\r\nUnique Chars:;4\r\nTotal Words:;1\r\n"
                         "Unique Words:;1\r\nTotal Lines:;1\r\nUnique Lines:;1\r\n"));
}

TEST(AnalysisHandlers, MenuItemsOpenAFurtherWindowEachTimeAndCloseWithTheMain)
{
    Main m;
    EXPECT_TRUE(m.form->menuAction(QStringLiteral("Analyzethetext1"))->isEnabled());
    EXPECT_TRUE(m.form->menuAction(QStringLiteral("CompareTwoTexts1"))->isEnabled());
    // Every trigger opens a further analysis window, even with one already open.
    m.form->menuAction(QStringLiteral("Analyzethetext1"))->trigger();
    m.form->menuAction(QStringLiteral("Analyzethetext1"))->trigger();
    m.form->menuAction(QStringLiteral("CompareTwoTexts1"))->trigger();
    EXPECT_EQ(openWindows<TAnalyzetext>().size(), 2u);
    EXPECT_EQ(openWindows<TCompareTwoTexts>().size(), 1u);

    m.form->show();
    // Closing the main window hides every tool window it opened.
    m.form->close();
    for (auto* w : openWindows<TAnalyzetext>())
        EXPECT_FALSE(w->isVisible());
    for (auto* w : openWindows<TCompareTwoTexts>())
        EXPECT_FALSE(w->isVisible());
}
