/*
 * Checks RowTable against a plain vector that keeps one entry per line, whose size is the line's
 * rows and whose sign says counted or estimated. A seeded random run of single-line sets, line
 * replacements and resets to uncounted is applied to both. Every so often the two are compared on
 * line and row totals, per-line rows, first rows, row-to-line lookup, counted lines and the first
 * uncounted line. A last case removes every line and checks what the added ones leave.
 */
#include "ui/editor/RowTable.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using ql::RowTable;

namespace {

// The obvious model: one entry per line, negative for an estimate.
struct Model {
    // Zero is never stored: set writes 1 to 5 rows and inserted lines enter as -1.
    std::vector<int> v;
    qsizetype rows() const
    {
        qsizetype n = 0;
        for (int x : v)
            n += std::abs(x);
        return n;
    }
};

void expectSame(const RowTable& t, const Model& m)
{
    ASSERT_EQ(t.lineCount(), qsizetype(m.v.size()));
    ASSERT_EQ(t.rowCount(), m.rows());
    qsizetype row = 0;
    qsizetype counted = 0;
    // Every line near a chunk edge, and a sample of the rest.
    for (qsizetype l = 0; l < qsizetype(m.v.size()); ++l) {
        const int x = m.v[std::size_t(l)];
        if (l % 97 == 0 || l % 4096 < 3 || l % 4096 > 4092 || l + 3 > qsizetype(m.v.size())) {
            ASSERT_EQ(t.rows(l), std::abs(x)) << l;
            ASSERT_EQ(t.isCounted(l), x > 0) << l;
            ASSERT_EQ(t.firstRow(l), row) << l;
            // The line's last row must lead back to it; e.g. a 3-row line starting at row 10 gives
            // row 12 as line l, rowInLine 2.
            const RowTable::Place p = t.lineAtRow(row + std::abs(x) - 1);
            ASSERT_EQ(p.line, l);
            ASSERT_EQ(p.rowInLine, std::abs(x) - 1);
        }
        row += std::abs(x);
        counted += x > 0;
    }
    ASSERT_EQ(t.countedLines(), counted);
    // With no estimate left, the first uncounted line is the line count.
    qsizetype expectFirst = qsizetype(m.v.size());
    for (qsizetype l = 0; l < qsizetype(m.v.size()); ++l)
        if (m.v[std::size_t(l)] < 0) {
            expectFirst = l;
            break;
        }
    ASSERT_EQ(t.firstUncounted(0), expectFirst);
}

} // namespace

TEST(RowTable, RandomEditsAgreeWithOneEntryPerLine)
{
    // A fixed seed makes each failure repeatable.
    std::mt19937 rng(7);
    auto below = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<long long>(0, n - 1)(rng)); };
    RowTable t;
    Model m;
    // Enough lines for several chunks, so that edits cross chunk edges and split chunks.
    t.reset(10000);
    m.v.assign(10000, -1);
    expectSame(t, m);
    for (int step = 0; step < 400; ++step) {
        const int op = int(below(3));
        if (op == 0 && !m.v.empty()) {
            const qsizetype l = below(qsizetype(m.v.size()));
            const int rows = 1 + int(below(5));
            const bool exact = below(4) != 0;
            t.set(l, rows, exact);
            m.v[std::size_t(l)] = exact ? rows : -rows;
        } else {
            const qsizetype first = below(qsizetype(m.v.size()) + 1);
            // Clamped so that first plus removed never passes the line count, even when first is
            // the end.
            const qsizetype removed = std::min<qsizetype>(below(op == 1 ? 5000 : 20), qsizetype(m.v.size()) - first);
            const qsizetype added = below(op == 2 ? 9000 : 20);
            // At steps 25, 75, 125 and so on, every line turns into an estimate before the
            // replacement.
            if (step % 50 == 25) {
                t.markAllUncounted();
                for (int& x : m.v)
                    x = -std::abs(x);
            }
            t.replaceLines(first, removed, added);
            m.v.erase(m.v.begin() + first, m.v.begin() + first + removed);
            m.v.insert(m.v.begin() + first, std::size_t(added), -1);
        }
        // The full comparison runs every 20 steps and once more after the loop.
        if (step % 20 == 0)
            expectSame(t, m);
    }
    expectSame(t, m);
}

TEST(RowTable, RemovingEveryLineLeavesTheAddedOnes)
{
    RowTable t;
    t.reset(5);
    t.set(2, 3, true);
    t.replaceLines(0, 5, 2);
    EXPECT_EQ(t.lineCount(), 2);
    EXPECT_EQ(t.rowCount(), 2);
    EXPECT_EQ(t.countedLines(), 0);
}
