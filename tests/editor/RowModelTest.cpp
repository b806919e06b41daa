// The rows of a document without any widget: an editor controller and its row model alone.
#include "TextViewFixture.h"
#include "ui/editor/EditController.h"

#include <QTextLayout>
#include <gtest/gtest.h>

#include <functional>

using ql::EditController;
using ql::RowModel;

namespace {

struct Model {
    EditController edit;
    explicit Model(const QString& text, bool wrap, qreal width = 160)
    {
        edit.rows().setWordWrap(wrap);
        edit.rows().restyle(testFont(), width);
        edit.loadSnapshot(ql::TextSnapshot(text));
        edit.rows().countAllRows();
    }
    RowModel& rows() { return edit.rows(); }
};

// Every row of every line, in order, as (line, text of the row).
std::vector<std::pair<qsizetype, QString>> allRows(RowModel& rows, const ql::TextBuffer& buffer)
{
    std::vector<std::pair<qsizetype, QString>> out;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const RowModel::RowPlace p = rows.rowRange(r);
        out.emplace_back(buffer.lineAt(p.rowStart), buffer.text(p.rowStart, p.rowLength));
    }
    return out;
}

struct Case {
    const char* name;
    QString text;
    bool wrap;
};

class RowModelRows : public ::testing::TestWithParam<Case> {};

// The rows of each line follow one another without a gap or an overlap, and give the line
// back; positions map to the rows that hold them.
TEST_P(RowModelRows, PartitionEachLine)
{
    Model m(GetParam().text, GetParam().wrap);
    const ql::TextBuffer& b = m.edit.buffer();
    ASSERT_TRUE(m.rows().rowsCounted());
    qsizetype row = 0;
    for (qsizetype line = 0; line < b.lineCount(); ++line) {
        ASSERT_EQ(m.rows().firstRowOfLine(line), row) << line;
        QString joined;
        for (int k = 0; k < m.rows().lineRows(line); ++k, ++row) {
            const RowModel::RowPlace p = m.rows().rowRange(row);
            EXPECT_EQ(p.rowStart, b.lineStart(line) + joined.size()) << "row " << row;
            joined += b.text(p.rowStart, p.rowLength);
            EXPECT_EQ(m.rows().rowOfPosition(p.rowStart).row, row) << "row " << row;
        }
        EXPECT_EQ(joined, b.lineText(line, 0, b.lineLength(line))) << "line " << line;
    }
    EXPECT_EQ(row, m.rows().rowCount());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RowModelRows,
    ::testing::Values(Case{"Empty", QString(), true},
                      Case{"ShortLinesUnwrapped", QStringLiteral("one\r\ntwo\r\n\r\nthree"), false},
                      Case{"LongLineUnwrapped", longWords(40) + QStringLiteral("\r\nend"), false},
                      Case{"WrappedWords", longWords(40) + QStringLiteral("\r\n\r\n") + longWords(7), true},
                      Case{"WrappedWithoutSpaces", QString(300, QLatin1Char('x')) + QStringLiteral("\nabc"), true},
                      Case{"WrappedTabs", QStringLiteral("a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl\tm\tn"), true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct EditCase {
    const char* name;
    std::function<void(ql::TextBuffer&)> edit;
};

class RowModelAfterEdit : public ::testing::TestWithParam<EditCase> {};

// Rows kept up to date through an edit are the rows of the edited text counted afresh.
TEST_P(RowModelAfterEdit, MatchesAFreshCount)
{
    const QString text = longWords(30) + QStringLiteral("\r\nshort\r\n") + longWords(12) + QStringLiteral("\r\nlast");
    Model kept(text, true);
    GetParam().edit(kept.edit.buffer());
    kept.rows().countAllRows();
    Model fresh(kept.edit.buffer().text(), true);
    EXPECT_EQ(kept.rows().rowCount(), fresh.rows().rowCount());
    EXPECT_EQ(allRows(kept.rows(), kept.edit.buffer()), allRows(fresh.rows(), fresh.edit.buffer()));
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RowModelAfterEdit,
    ::testing::Values(
        EditCase{"WordsIntoAWrappedLine", [](ql::TextBuffer& b) { b.insert(5, longWords(9)); }},
        EditCase{"LineBreakIntoAWrappedLine", [](ql::TextBuffer& b) { b.insert(40, QStringLiteral("\r\n")); }},
        EditCase{"LinesJoined", [](ql::TextBuffer& b) { b.remove(b.lineStart(1) - 2, 2); }},
        EditCase{"WholeLinesRemoved", [](ql::TextBuffer& b) { b.remove(b.lineStart(1), b.lineStart(3) - b.lineStart(1)); }},
        EditCase{"EverythingReplaced", [](ql::TextBuffer& b) { b.replaceAll(longWords(50)); }}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// A narrower width gives at least as many rows, and the rows follow a change of width.
TEST(RowModel, RestyleFollowsTheWidth)
{
    Model m(longWords(60), true, 400);
    const qsizetype wide = m.rows().rowCount();
    m.rows().restyle(testFont(), 120);
    m.rows().countAllRows();
    const qsizetype narrow = m.rows().rowCount();
    EXPECT_GT(narrow, wide);
    Model fresh(longWords(60), true, 120);
    EXPECT_EQ(narrow, fresh.rows().rowCount());
}

} // namespace
