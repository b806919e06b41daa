/*
 * Keeps, per line, how many display rows it takes, split into chunks of lines so that sums and
 * lookups stay cheap on large documents. Each chunk stores its line count, row total and
 * counted-line total, plus an optional per-line vector where a positive value is an exact row
 * count and a negative value an estimate; an empty vector means every line in the chunk is an
 * uncounted single row. The prefix arrays m_firstLine and m_firstRow give the line and row at
 * which each chunk starts, and updateIndex() rebuilds them lazily from m_indexed, so chunk totals
 * must be right before any lookup.
 */
#include "ui/editor/RowTable.h"

#include <algorithm>

namespace ql {

void RowTable::reset(qsizetype lines)
{
    m_chunks.clear();
    m_indexed = 0;
    m_lines = std::max<qsizetype>(lines, 0);
    m_rows = m_lines;
    m_counted = 0;
    for (qsizetype at = 0; at < m_lines; at += kChunkLines) {
        Chunk c;
        c.lines = std::min(kChunkLines, m_lines - at);
        c.rows = c.lines;
        m_chunks.push_back(std::move(c));
    }
}

// Turns exact counts into estimates of the same size. Row totals do not change, so the prefix
// index stays valid; only the counted totals drop to zero.
void RowTable::markAllUncounted()
{
    for (Chunk& c : m_chunks) {
        for (qint32& v : c.values)
            if (v > 0)
                v = -v;
        c.counted = 0;
    }
    m_counted = 0;
}

// Expands the implicit all-uncounted state into explicit -1 entries, one for each line, before a
// single line is written.
void RowTable::materialize(Chunk& c)
{
    if (c.values.empty() && c.lines > 0)
        c.values.assign(std::size_t(c.lines), -1);
}

// Entry j of each prefix array is the first line or row of chunk j, and entry n holds the totals.
// Entries below m_indexed are trusted, and the rest are recomputed from the entry before them.
void RowTable::updateIndex() const
{
    const std::size_t n = m_chunks.size();
    // Chunks can be erased, so an old m_indexed can be past the end of the new arrays.
    m_indexed = std::min(m_indexed, n + 1);
    if (m_indexed == n + 1 && m_firstLine.size() == n + 1)
        return;
    m_firstLine.resize(n + 1);
    m_firstRow.resize(n + 1);
    if (m_indexed == 0) {
        m_firstLine[0] = 0;
        m_firstRow[0] = 0;
        m_indexed = 1;
    }
    for (std::size_t j = m_indexed; j <= n; ++j) {
        m_firstLine[j] = m_firstLine[j - 1] + m_chunks[j - 1].lines;
        m_firstRow[j] = m_firstRow[j - 1] + m_chunks[j - 1].rows;
    }
    m_indexed = n + 1;
}

// Binary search on first lines. A line before 0 or at or past the end returns m_chunks.size(),
// with chunkFirst set to the total line count.
std::size_t RowTable::chunkOf(qsizetype line, qsizetype* chunkFirst) const
{
    updateIndex();
    // The last chunk whose first line is at or before line.
    const auto it = std::upper_bound(m_firstLine.begin(), m_firstLine.end() - 1, line);
    std::size_t i = std::size_t(it - m_firstLine.begin());
    i = i == 0 ? 0 : i - 1;
    if (m_chunks.empty() || line >= m_firstLine.back() || line < 0) {
        *chunkFirst = m_firstLine.back();
        return m_chunks.size();
    }
    *chunkFirst = m_firstLine[i];
    return i;
}

// Out-of-range lines and lines in chunks without values count as one row.
int RowTable::rows(qsizetype line) const
{
    qsizetype first = 0;
    const std::size_t i = chunkOf(line, &first);
    if (i >= m_chunks.size())
        return 1;
    const Chunk& c = m_chunks[i];
    if (c.values.empty())
        return 1;
    const qint32 v = c.values[std::size_t(line - first)];
    return v < 0 ? -v : v;
}

bool RowTable::isCounted(qsizetype line) const
{
    qsizetype first = 0;
    const std::size_t i = chunkOf(line, &first);
    if (i >= m_chunks.size() || m_chunks[i].values.empty())
        return false;
    return m_chunks[i].values[std::size_t(line - first)] > 0;
}

// Rows are clamped to at least 1. A negative value stores an estimate and a positive value an
// exact count.
void RowTable::set(qsizetype line, int rows, bool exact)
{
    qsizetype first = 0;
    const std::size_t i = chunkOf(line, &first);
    if (i >= m_chunks.size())
        return;
    Chunk& c = m_chunks[i];
    rows = std::max(rows, 1);
    const qint32 wanted = exact ? rows : -rows;
    // An estimate of one row is already what an empty chunk means, so no vector is allocated.
    if (c.values.empty() && wanted == -1)
        return;
    materialize(c);
    qint32& v = c.values[std::size_t(line - first)];
    if (v == wanted)
        return;
    // Example: v = -3 and set(line, 2, true) give delta -1 and countedDelta +1, so the chunk and
    // the table lose one row and gain one counted line.
    const qsizetype delta = qsizetype(rows) - (v < 0 ? -v : v);
    const qsizetype countedDelta = (exact ? 1 : 0) - (v > 0 ? 1 : 0);
    v = wanted;
    c.rows += delta;
    m_rows += delta;
    c.counted += countedDelta;
    m_counted += countedDelta;
    if (delta != 0)
        touched(i);
}

// Writes count consecutive exact counts starting at line first, crossing into later chunks as
// needed. Counts past the last line are dropped.
void RowTable::setExact(qsizetype first, const qint32* rows, qsizetype count)
{
    qsizetype chunkFirst = 0;
    std::size_t i = chunkOf(first, &chunkFirst);
    touched(i);
    qsizetype k = 0;
    while (k < count && i < m_chunks.size()) {
        Chunk& c = m_chunks[i];
        materialize(c);
        for (qsizetype at = first + k - chunkFirst; at < c.lines && k < count; ++at, ++k) {
            qint32& v = c.values[std::size_t(at)];
            const qint32 wanted = std::max<qint32>(rows[k], 1);
            const qsizetype delta = qsizetype(wanted) - (v < 0 ? -v : v);
            const qsizetype countedDelta = 1 - (v > 0 ? 1 : 0);
            v = wanted;
            c.rows += delta;
            m_rows += delta;
            c.counted += countedDelta;
            m_counted += countedDelta;
        }
        chunkFirst += c.lines;
        ++i;
    }
}

// Clamping lets line == m_lines return the total row count, which is the row just past the end.
// Inside a chunk the rows of the lines before the target are summed one by one.
qsizetype RowTable::firstRow(qsizetype line) const
{
    line = std::clamp<qsizetype>(line, 0, m_lines);
    qsizetype first = 0;
    const std::size_t i = chunkOf(line, &first);
    if (i >= m_chunks.size())
        return m_rows;
    const Chunk& c = m_chunks[i];
    qsizetype rows = m_firstRow[i];
    const qsizetype n = line - first;
    if (c.values.empty())
        return rows + n;
    for (qsizetype k = 0; k < n; ++k) {
        const qint32 v = c.values[std::size_t(k)];
        rows += v < 0 ? -v : v;
    }
    return rows;
}

// Maps a row, clamped into range, to its line and the row within that line. The binary search on
// chunk first rows finds the chunk, then a linear scan walks its lines.
RowTable::Place RowTable::lineAtRow(qsizetype row) const
{
    Place p;
    if (m_lines == 0)
        return p;
    row = std::clamp<qsizetype>(row, 0, m_rows - 1);
    updateIndex();
    // The last chunk whose first row is at or before row (chunks never hold zero rows
    // unless they hold no lines).
    const auto it = std::upper_bound(m_firstRow.begin(), m_firstRow.end() - 1, row);
    const std::size_t start = it == m_firstRow.begin() ? 0 : std::size_t(it - m_firstRow.begin()) - 1;
    qsizetype rows = m_firstRow[start];
    qsizetype first = m_firstLine[start];
    for (std::size_t ci = start; ci < m_chunks.size(); ++ci) {
        const Chunk& c = m_chunks[ci];
        if (row < rows + c.rows) {
            if (c.values.empty()) {
                p.line = first + (row - rows);
                return p;
            }
            // Example: values [2, -1, 3] and a row 3 past the chunk start skip 2 rows and then 1
            // row, and land on the third line with rowInLine 0.
            for (qsizetype k = 0; k < c.lines; ++k) {
                const qint32 v = c.values[std::size_t(k)];
                const qsizetype n = v < 0 ? -v : v;
                if (row < rows + n) {
                    p.line = first + k;
                    p.rowInLine = row - rows;
                    return p;
                }
                rows += n;
            }
        }
        rows += c.rows;
        first += c.lines;
    }
    // Fallback: the last line, with rowInLine computed from where the walk stopped.
    p.line = m_lines - 1;
    p.rowInLine = rows - 1 - firstRow(p.line);
    return p;
}

// Splits a chunk that has grown past twice kChunkLines into kChunkLines-line pieces. Each tail's
// rows and counted lines are summed and moved out of the chunk.
void RowTable::splitIfLarge(std::size_t index)
{
    while (m_chunks[index].lines > 2 * kChunkLines) {
        Chunk& c = m_chunks[index];
        materialize(c);
        Chunk tail;
        tail.values.assign(c.values.begin() + kChunkLines, c.values.end());
        c.values.resize(std::size_t(kChunkLines));
        tail.lines = qsizetype(tail.values.size());
        c.lines = kChunkLines;
        for (qint32 v : tail.values) {
            tail.rows += v < 0 ? -v : v;
            tail.counted += v > 0;
        }
        c.rows -= tail.rows;
        c.counted -= tail.counted;
        touched(index);
        m_chunks.insert(m_chunks.begin() + std::ptrdiff_t(index) + 1, std::move(tail));
        ++index;
    }
}

// Replaces removed lines at first with added uncounted one-row lines, keeping every total and
// chunk sum consistent. Replacing the whole text rebuilds the table from scratch.
void RowTable::replaceLines(qsizetype first, qsizetype removed, qsizetype added)
{
    first = std::clamp<qsizetype>(first, 0, m_lines);
    removed = std::clamp<qsizetype>(removed, 0, m_lines - first);
    if (removed == m_lines) {
        reset(added);
        return;
    }
    // Remove chunk by chunk.
    while (removed > 0) {
        // Looked up again on each pass, because an erased chunk shifts the chunks after it.
        qsizetype chunkFirst = 0;
        const std::size_t i = chunkOf(first, &chunkFirst);
        touched(i);
        Chunk& c = m_chunks[i];
        const qsizetype from = first - chunkFirst;
        const qsizetype n = std::min(removed, c.lines - from);
        if (n == c.lines) {
            m_rows -= c.rows;
            m_counted -= c.counted;
            m_lines -= c.lines;
            m_chunks.erase(m_chunks.begin() + std::ptrdiff_t(i));
        } else {
            materialize(c);
            for (qsizetype k = from; k < from + n; ++k) {
                const qint32 v = c.values[std::size_t(k)];
                const qsizetype r = v < 0 ? -v : v;
                c.rows -= r;
                m_rows -= r;
                c.counted -= v > 0;
                m_counted -= v > 0;
            }
            c.values.erase(c.values.begin() + from, c.values.begin() + from + n);
            c.lines -= n;
            m_lines -= n;
        }
        removed -= n;
    }
    if (added <= 0)
        return;
    qsizetype chunkFirst = 0;
    std::size_t i = chunkOf(first, &chunkFirst);
    // Inserting at the very end has no chunk of its own, so the lines go into the last chunk, or
    // into a new chunk when none is left.
    if (i == m_chunks.size()) {
        if (m_chunks.empty()) {
            m_chunks.emplace_back();
            chunkFirst = 0;
        } else {
            chunkFirst -= m_chunks.back().lines;
        }
        i = m_chunks.size() - 1;
    }
    touched(i);
    Chunk& c = m_chunks[i];
    const qsizetype at = first - chunkFirst;
    // A chunk without values stays implicit, and its new lines are implicitly -1 as well.
    if (c.values.empty()) {
        c.lines += added;
    } else {
        c.values.insert(c.values.begin() + at, std::size_t(added), -1);
        c.lines += added;
    }
    c.rows += added;
    m_rows += added;
    m_lines += added;
    splitIfLarge(i);
}

// Returns the first line at or after from whose count is not exact, or m_lines when there is none.
// Chunks that are fully counted are skipped by their counted total.
qsizetype RowTable::firstUncounted(qsizetype from) const
{
    qsizetype first = 0;
    for (const Chunk& c : m_chunks) {
        const qsizetype end = first + c.lines;
        if (from < end && c.counted < c.lines) {
            if (c.values.empty())
                return std::max(from, first);
            for (qsizetype k = std::max(from, first) - first; k < c.lines; ++k)
                if (c.values[std::size_t(k)] < 0)
                    return first + k;
        }
        first = end;
    }
    return m_lines;
}

std::vector<std::pair<qsizetype, qsizetype>> RowTable::uncountedSpans(std::size_t maxSpans) const
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    auto add = [&](qsizetype a, qsizetype b) {
        if (!spans.empty() && spans.back().second == a)
            spans.back().second = b;
        else
            spans.emplace_back(a, b);
    };
    qsizetype first = 0;
    for (const Chunk& c : m_chunks) {
        if (spans.size() >= maxSpans)
            break;
        if (c.counted < c.lines) {
            if (c.values.empty()) {
                add(first, first + c.lines);
            } else {
                for (qsizetype k = 0; k < c.lines; ++k)
                    if (c.values[std::size_t(k)] < 0)
                        add(first + k, first + k + 1);
            }
        }
        first += c.lines;
    }
    if (spans.size() > maxSpans)
        spans.resize(maxSpans);
    return spans;
}

} // namespace ql
