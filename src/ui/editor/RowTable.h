#pragma once
// How many display rows each line of the document takes with word wrap on, and where each
// line's rows start. Lines are kept in chunks so that a count, a lookup by row or by line and
// an edit that adds or removes lines cost time proportional to the chunk size and the number
// of chunks, never to the number of lines.
//
// A line's count is either exact (laid out) or an estimate (not laid out yet); a fresh table
// estimates one row per line and stores nothing per line until a count arrives.
#include <QtGlobal>
#include <utility>
#include <vector>

namespace ql {

class RowTable {
public:
    // Every line one row, none counted.
    void reset(qsizetype lines);

    qsizetype lineCount() const { return m_lines; }
    qsizetype rowCount() const { return m_rows; }
    qsizetype countedLines() const { return m_counted; }
    bool allCounted() const { return m_counted == m_lines; }

    int rows(qsizetype line) const;
    bool isCounted(qsizetype line) const;
    // exact: a count from a layout; otherwise an estimate. rows is at least 1.
    void set(qsizetype line, int rows, bool exact);

    // Exact counts of `count` consecutive lines from `first`, in one walk.
    void setExact(qsizetype first, const qint32* rows, qsizetype count);

    // Rows before line (line may be lineCount()).
    qsizetype firstRow(qsizetype line) const;
    struct Place {
        qsizetype line = 0;
        qsizetype rowInLine = 0;
    };
    // The line holding display row `row` (clamped to the table).
    Place lineAtRow(qsizetype row) const;

    // Every count becomes an estimate of the same size (the width changed: count again).
    void markAllUncounted();

    // The lines [first, first + removed) were replaced by `added` lines, each uncounted with
    // one row.
    void replaceLines(qsizetype first, qsizetype removed, qsizetype added);

    // The first uncounted line at or after `from`, or lineCount() when there is none.
    qsizetype firstUncounted(qsizetype from) const;
    // The runs of uncounted lines, in order, as [first, end) pairs; at most maxSpans of them.
    std::vector<std::pair<qsizetype, qsizetype>> uncountedSpans(std::size_t maxSpans) const;

private:
    // Values per line: positive = exact rows, negative = estimated rows. An empty vector
    // stands for `lines` uncounted one-row lines.
    struct Chunk {
        qsizetype lines = 0;
        qsizetype rows = 0;
        qsizetype counted = 0;
        std::vector<qint32> values;
    };
    static constexpr qsizetype kChunkLines = 4096;
    void materialize(Chunk& c);
    // Index of the chunk holding line, and the first line of that chunk.
    std::size_t chunkOf(qsizetype line, qsizetype* chunkFirst) const;
    void splitIfLarge(std::size_t index);
    // The chunk at `index` (and so every later start) changed.
    void touched(std::size_t index) { m_indexed = std::min(m_indexed, index + 1); }
    void updateIndex() const;

    std::vector<Chunk> m_chunks;
    // Lines and rows before each chunk, and the totals after the last: the first m_indexed
    // entries are up to date.
    mutable std::vector<qsizetype> m_firstLine;
    mutable std::vector<qsizetype> m_firstRow;
    mutable std::size_t m_indexed = 0;
    qsizetype m_lines = 0;
    qsizetype m_rows = 0;
    qsizetype m_counted = 0;
};

} // namespace ql
