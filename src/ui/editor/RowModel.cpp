/*
 * Maps document lines to display rows for the text view, with or without word wrap. Without wrap
 * each line is one row, and the pieces of a long line sit side by side, placed by the widths
 * measured in m_pieceWidths. With wrap a row table holds each line's row count. The counts come
 * from estimates, from layouts made for display (noteLaidOut) and from the worker RowCounter,
 * whose batches are tagged with the edit revision and remapped through m_changeLog. Pieces come
 * from LayoutCache and start at the counted row starts in m_longLineRows, or else at pieceStart's
 * estimate. textChanged shifts all of these per-line tables after each edit.
 */
#include "ui/editor/RowModel.h"

#include "ui/editor/RowCounter.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ql {

namespace {

// Punctuation that separates words for double-click selection.
bool isWordSeparator(char16_t u)
{
    switch (u) {
    case '.': case ',': case '?': case '!': case '@': case '#': case '$': case ':': case ';':
    case '-': case '<': case '>': case '[': case ']': case '(': case ')': case '{': case '}':
    case '=': case '/': case '+': case '%': case '&': case '^': case '*': case '\'': case '"':
    case '`': case '~': case '|': case '\\':
        return true;
    default:
        return false;
    }
}

} // namespace

RowModel::RowModel(const TextBuffer& buffer, QObject* parent) : QObject(parent), m_buffer(buffer)
{
    // Batches go to receiveCounts, which checks their tag against the revision the count was
    // started at.
    m_counter = new RowCounter(
        [this](RowCounter::Batch&& b) { receiveCounts(std::move(b.rows), b.tag, b.firstLine); }, this);
    // When a count ends with lines still uncounted, another count starts on them; once all are
    // counted, rowsSettled is emitted once, until an edit or restart clears the flag.
    connect(m_counter, &RowCounter::finished, this, [this] {
        if (m_wrap && !m_rows.allCounted())
            restartCounting();
        else if (m_wrap && !m_settledSignalled)
            settled();
    });
}

// Cancelled first so that batches still queued for delivery are dropped instead of reaching
// receiveCounts.
RowModel::~RowModel() { m_counter->cancel(); }

void RowModel::settled()
{
    m_settledSignalled = true;
    emit rowsSettled();
}

// ---- style ---------------------------------------------------------------------------------

void RowModel::setMetrics(const QFont& font, qreal textWidth)
{
    m_font = font;
    // Row height is the height of one laid-out line of a probe character, at least 1.
    QTextLayout probe(QStringLiteral("X"), m_font);
    probe.beginLayout();
    QTextLine l = probe.createLine();
    probe.endLayout();
    m_rowHeight = std::max<qreal>(1, l.height());
    const QFontMetricsF fm(m_font);
    // The average width drives tab stops, piece estimates and side-by-side placement; the minimum
    // of 1 keeps divisions by it finite.
    m_charWidth = std::max<qreal>(1, fm.averageCharWidth());
    // style() already reads the new font and m_charWidth here, so the tab bound matches the new
    // tab stops.
    m_advances = std::make_shared<const AdvanceBounds>(makeAdvanceBounds(m_font, style().option()));
    m_textWidth = std::max<qreal>(1, textWidth);
}

void RowModel::restyle(const QFont& font, qreal textWidth)
{
    // Cached layouts, counted piece starts and measured widths all depend on font and width, so
    // all of them are dropped; with wrap every line is then recounted.
    m_cache.clear();
    m_longLineRows.clear();
    m_pieceWidths.clear();
    m_widestSeen = 0;
    setMetrics(font, textWidth);
    if (m_wrap) {
        m_rows.markAllUncounted();
        restartCounting();
    }
}

void RowModel::setWordWrap(bool on)
{
    // Turning wrap off drops the row table and any running count, since rows are then lines;
    // turning it on only sets the flag.
    m_wrap = on;
    if (!on) {
        m_counter->cancel();
        m_changeLog.clear();
        m_rows.reset(0);
    }
}

// ---- counting on the workers ---------------------------------------------------------------

void RowModel::restartCounting()
{
    if (!m_wrap) {
        m_counter->cancel();
        return;
    }
    // A table sized for another line count is rebuilt, and the long lines' piece rows, keyed by
    // old line numbers, go with it.
    if (m_rows.lineCount() != m_buffer.lineCount()) {
        m_rows.reset(m_buffer.lineCount());
        m_longLineRows.clear();
    }
    m_settledSignalled = false;
    std::vector<RowCounter::Span> spans;
    for (const auto& [a, b] : m_rows.uncountedSpans(100000))
        spans.push_back({a, b});
    // The log restarts with the count: from now on it holds only the edits made after this
    // snapshot.
    m_changeLog.clear();
    // The tag is the revision of the snapshot; a batch with any other tag belongs to an older
    // count.
    m_countRevision = m_revision;
    m_counter->start(m_buffer.snapshot(), style(), spans, m_countRevision);
}

void RowModel::receiveCounts(std::vector<LineRows>&& rows, quint64 tag, qsizetype firstLine)
{
    // Batches of an earlier count, or ones arriving after wrap was turned off, are ignored.
    if (!m_wrap || tag != m_countRevision)
        return;
    emit countsArriving();
    // Runs of lines that still are the same lines today are set in one walk.
    std::vector<qint32> run;
    qsizetype runFirst = -1;
    auto flush = [&] {
        if (!run.empty())
            m_rows.setExact(runFirst, run.data(), qsizetype(run.size()));
        run.clear();
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        qsizetype line = firstLine + qsizetype(i);
        bool gone = false;
        for (const LoggedChange& lc : m_changeLog) {
            const TextChange& c = lc.change;
            if (line < c.firstLine)
                continue;
            if (line <= c.firstLine + c.linesRemoved) {
                gone = true;
                break;
            }
            line += c.linesAdded - c.linesRemoved;
        }
        // Lines past the table's end are skipped as well.
        if (gone || line >= m_rows.lineCount())
            continue;
        LineRows& pieces = rows[i];
        const qint64 total = pieces.total();
        // A long line's counted pieces replace any estimate, and its cached pieces are dropped
        // because their starts move to the counted row starts.
        if (pieces.rows.size() > 1) {
            // Its pieces now start where its rows do: laid out again from there.
            m_longLineRows.insert(line, std::move(pieces));
            m_cache.invalidate(line, 1);
        }
        // Consecutive surviving lines form one run for a single setExact call; a gap starts a new
        // run.
        if (run.empty() || runFirst + qsizetype(run.size()) != line) {
            flush();
            runFirst = line;
        }
        // Clamped to INT_MAX because the table stores 32-bit counts.
        run.push_back(qint32(std::min<qint64>(total, INT_MAX)));
    }
    flush();
    emit countsArrived();
}

void RowModel::countAllRows()
{
    if (!m_wrap)
        return;
    // Cancels any running count and counts every uncounted line here, on this thread; once all are
    // counted the change log is no longer needed.
    m_counter->cancel();
    const LayoutStyle s = style();
    for (const auto& [a, b] : m_rows.uncountedSpans(std::size_t(-1)))
    for (qsizetype l = a; l < b; ++l) {
        LineRows pieces = countLineRows(m_buffer.snapshot(), l, s);
        const qint64 total = pieces.total();
        if (pieces.rows.size() > 1) {
            m_longLineRows.insert(l, std::move(pieces));
            m_cache.invalidate(l, 1);
        }
        m_rows.set(l, int(std::min<qint64>(total, INT_MAX)), true);
    }
    m_changeLog.clear();
    if (!m_settledSignalled)
        settled();
}

// ---- rows and pieces -----------------------------------------------------------------------

int RowModel::lineRows(qsizetype line) const { return m_wrap ? m_rows.rows(line) : 1; }

qsizetype RowModel::firstRowOfLine(qsizetype line) const { return m_wrap ? m_rows.firstRow(line) : line; }

qsizetype RowModel::rowCount() const { return m_wrap ? m_rows.rowCount() : m_buffer.lineCount(); }

bool RowModel::rowsCounted() const { return !m_wrap || m_rows.allCounted(); }

int RowModel::pieceRows(qsizetype line, qsizetype piece, qsizetype pieces) const
{
    if (!m_wrap)
        return 1;
    // A one-piece line's rows are simply the table's rows.
    if (pieces == 1)
        return m_rows.rows(line);
    auto it = m_longLineRows.find(line);
    // An uncounted long line gets the same estimate for each piece: the nominal piece width over
    // the text width, rounded up, at least 1. Example: 4096 units at 8 px on a 1000 px width give
    // ceil(32.768) = 33. The table entry is set to their sum, keeping its counted flag, so the
    // line's total matches its pieces.
    if (it == m_longLineRows.end()) {
        // Estimate every piece from its nominal width, and keep the line's total in step.
        LineRows est;
        est.rows.assign(std::size_t(pieces),
                        qint32(std::max<qreal>(1, std::ceil(kPieceUnits * m_charWidth / m_textWidth))));
        const qint64 total = est.total();
        it = m_longLineRows.insert(line, std::move(est));
        m_rows.set(line, int(std::min<qint64>(total, INT_MAX)), m_rows.isCounted(line));
    }
    return it.value().rows[std::size_t(piece)];
}

qsizetype RowModel::firstRowOfPiece(qsizetype line, qsizetype piece) const
{
    // Adds the rows of the pieces before this one to the line's first row; each pieceRows call may
    // create the line's estimate.
    qsizetype row = firstRowOfLine(line);
    if (!m_wrap || piece == 0)
        return row;
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    for (qsizetype k = 0; k < piece; ++k)
        row += pieceRows(line, k, pieces);
    return row;
}

void RowModel::noteLaidOut(qsizetype line, qsizetype piece, const PieceLayout& p) const
{
    // Without wrap, a piece shorter than its line records how much wider its first row measured
    // than the average-width estimate; pieceX adds these amounts for later pieces.
    if (!m_wrap) {
        // Pieces of a long line sit side by side: each at the measured widths before it.
        if (p.length < m_buffer.lineLength(line))
            m_pieceWidths[line][piece] = p.layout->lineAt(0).naturalTextWidth() - p.length * m_charWidth;
        return;
    }
    // With wrap the layout's own line count replaces any estimate for this piece; an empty layout
    // counts as one row.
    const int rows = std::max(1, p.layout->lineCount());
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    if (pieces == 1) {
        // A one-piece line's entry is corrected and marked counted; m_rowsLearned records that a
        // layout changed the rows.
        if (!m_rows.isCounted(line) || m_rows.rows(line) != rows) {
            m_rows.set(line, rows, true);
            m_rowsLearned = true;
        }
        return;
    }
    // Makes sure the line has piece rows, then replaces this piece's value and moves the line's
    // total by the difference. Example: a total of 99 from three 33s, with piece 1 laid out in 20
    // rows, becomes 86.
    pieceRows(line, piece, pieces);
    auto& v = m_longLineRows[line].rows;
    if (v[std::size_t(piece)] != rows) {
        m_rows.set(line, m_rows.rows(line) + rows - v[std::size_t(piece)], m_rows.isCounted(line));
        v[std::size_t(piece)] = rows;
        m_rowsLearned = true;
    }
}

qsizetype RowModel::pieceBegin(qsizetype line, qsizetype k) const
{
    const qsizetype length = m_buffer.lineLength(line);
    if (k <= 0)
        return 0;
    if (k >= pieceCount(length))
        return length;
    // With wrap a counted line's pieces start at its counted row starts; otherwise pieceStart
    // estimates them again from the text on each call.
    if (m_wrap) {
        const auto it = m_longLineRows.constFind(line);
        if (it != m_longLineRows.cend() && !it->starts.empty())
            return it->starts[std::size_t(k)];
    }
    return pieceStart(m_buffer.snapshot(), m_buffer.lineStart(line), length, k);
}

qsizetype RowModel::pieceAt(qsizetype line, qsizetype column) const
{
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    if (pieces == 1)
        return 0;
    // Counted starts give the piece by binary search.
    if (m_wrap) {
        const auto it = m_longLineRows.constFind(line);
        if (it != m_longLineRows.cend() && !it->starts.empty())
            return pieceOfColumn(it->starts, column);
    }
    // A piece starts within half a piece before its nominal place.
    qsizetype k = std::clamp<qsizetype>(column / kPieceUnits, 0, pieces - 1);
    // So column / kPieceUnits is off by at most one: a column at or past the next piece's start
    // belongs to that piece, and one before this piece's start belongs to the previous piece.
    // Example: column 8000 gives k = 1, and if piece 2 starts at 7900 the answer is 2.
    if (k + 1 < pieces && pieceBegin(line, k + 1) <= column)
        ++k;
    else if (pieceBegin(line, k) > column)
        --k;
    return k;
}

const PieceLayout& RowModel::piece(qsizetype line, qsizetype k) const
{
    const qsizetype length = m_buffer.lineLength(line);
    LayoutStyle s = style();
    // Every piece of a long line in the line's direction.
    if (pieceCount(length) > 1)
        s.direction = lineDirection(m_buffer.snapshot(), m_buffer.lineStart(line), length);
    // The cache keeps an entry only while its start and end still match, so changed starts lead to
    // a new layout. Every layout fetched goes through noteLaidOut, which corrects rows or widths.
    const PieceLayout& p = m_cache.get(m_buffer.snapshot(), line, k, pieceBegin(line, k), pieceBegin(line, k + 1), s);
    noteLaidOut(line, k, p);
    return p;
}

RowModel::Spot RowModel::spotOfRow(qsizetype row) const
{
    Spot s;
    if (!m_wrap) {
        // Without wrap the row is the line, clamped into the document.
        s.line = std::clamp<qsizetype>(row, 0, m_buffer.lineCount() - 1);
        return s;
    }
    // The table gives the line and the row within it; the pieces' rows are then walked to the one
    // holding that row. The last piece takes any surplus, clamped to its last row, when the table
    // and the piece rows disagree.
    const RowTable::Place place = m_rows.lineAtRow(row);
    s.line = place.line;
    qsizetype inLine = place.rowInLine;
    const qsizetype pieces = pieceCount(m_buffer.lineLength(s.line));
    for (qsizetype k = 0; k < pieces; ++k) {
        const int r = pieceRows(s.line, k, pieces);
        if (inLine < r || k == pieces - 1) {
            s.piece = k;
            s.rowInPiece = int(std::min<qsizetype>(inLine, r - 1));
            return s;
        }
        inLine -= r;
    }
    return s;
}

qreal RowModel::pieceX(qsizetype line, qsizetype piece) const
{
    // Pieces of one long line sit side by side (no wrap only): each piece not laid out yet
    // takes the average character width for each of its units.
    if (m_wrap || piece == 0)
        return 0;
    // Example: piece 2 starting at unit 8100 with an 8 px average width starts at 64800 px, plus
    // the measured excess of pieces 0 and 1 where it was recorded.
    qreal x = pieceBegin(line, piece) * m_charWidth;
    const auto it = m_pieceWidths.constFind(line);
    if (it != m_pieceWidths.cend()) {
        for (const auto& [k, extra] : *it) {
            if (k >= piece)
                break;
            x += extra;
        }
    }
    return x;
}

qsizetype RowModel::pieceAtX(qsizetype line, qreal x) const
{
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    // The average width gives a first guess of the column and so of the piece; the guess then
    // steps down or up until x lies between that piece's start and the next one's.
    qsizetype k = pieceAt(line, qsizetype(std::max<qreal>(0, x) / m_charWidth));
    while (k > 0 && x < pieceX(line, k))
        --k;
    while (k + 1 < pieces && x >= pieceX(line, k + 1))
        ++k;
    return k;
}

RowModel::Caret RowModel::caretOf(qsizetype position) const
{
    Caret c;
    // The position is clamped to the buffer, and its column to the line's length.
    position = std::clamp<qsizetype>(position, 0, m_buffer.size());
    c.line = m_buffer.lineAt(position);
    c.lineStart = m_buffer.lineStart(c.line);
    const qsizetype length = m_buffer.lineLength(c.line);
    const qsizetype column = std::min(position - c.lineStart, length);
    c.piece = pieceAt(c.line, column);
    c.layout = &piece(c.line, c.piece);
    // The layout line holding the column gives the row within the piece; without a valid line it
    // is row 0.
    const QTextLine tl = c.layout->layout->lineForTextPosition(int(column - c.layout->start));
    c.lineInPiece = tl.isValid() ? tl.lineNumber() : 0;
    // Without wrap, row and line are the same.
    c.row = m_wrap ? firstRowOfPiece(c.line, c.piece) + c.lineInPiece : c.line;
    return c;
}

RowModel::RowPlace RowModel::rowOfPosition(qsizetype position) const
{
    RowPlace r;
    const Caret c = caretOf(position);
    const QTextLine tl = c.layout->layout->lineAt(c.lineInPiece);
    r.row = c.row;
    const qsizetype column = std::min(position - c.lineStart, m_buffer.lineLength(c.line));
    // Without wrap the row is the whole line.
    if (!m_wrap) {
        r.rowStart = c.lineStart;
        r.column = column;
        r.rowLength = m_buffer.lineLength(c.line);
        return r;
    }
    // With wrap the row is the laid-out line, which starts at line start plus piece start plus the
    // layout line's own start; the column is measured from there.
    r.rowStart = c.lineStart + c.layout->start + tl.textStart();
    r.column = c.lineStart + column - r.rowStart;
    r.rowLength = tl.textLength();
    return r;
}

RowModel::RowPlace RowModel::rowRange(qsizetype row) const
{
    RowPlace r;
    // Clamped into the view; with no rows it becomes 0.
    row = std::clamp<qsizetype>(row, 0, std::max<qsizetype>(rowCount() - 1, 0));
    r.row = row;
    const Spot s = spotOfRow(row);
    const qsizetype lineStart = m_buffer.lineStart(s.line);
    if (!m_wrap) {
        r.rowStart = lineStart;
        r.rowLength = m_buffer.lineLength(s.line);
        return r;
    }
    const PieceLayout& p = piece(s.line, s.piece);
    // Clamped to the layout's last line, since estimated piece rows can exceed what the layout
    // holds.
    const QTextLine tl = p.layout->lineAt(std::min(s.rowInPiece, p.layout->lineCount() - 1));
    r.rowStart = lineStart + p.start + tl.textStart();
    r.rowLength = tl.textLength();
    return r;
}

qsizetype RowModel::positionAtRowX(qsizetype row, qreal x) const
{
    const Spot s = spotOfRow(row);
    const qsizetype lineStart = m_buffer.lineStart(s.line);
    qsizetype k = s.piece;
    // Without wrap x picks the piece, because pieces lie side by side; with wrap the row already
    // names it.
    if (!m_wrap) {
        k = pieceAtX(s.line, x);
    }
    const PieceLayout& pl = piece(s.line, k);
    // x becomes relative to the piece; pieceX is always 0 with wrap.
    x -= pieceX(s.line, k);
    const QTextLine tl = pl.layout->lineAt(std::min(s.rowInPiece, pl.layout->lineCount() - 1));
    // normalized keeps the result off the middle of a CR LF pair.
    return normalized(lineStart + pl.start + tl.xToCursor(x));
}

// ---- movement over the laid-out text -------------------------------------------------------

qsizetype RowModel::nextCursorPosition(qsizetype position, bool words) const
{
    const qsizetype line = m_buffer.lineAt(position);
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = position - start;
    // At a line's end the next position is the next line's start, skipping the terminator; the
    // last line keeps the position.
    if (column >= length)
        return line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : position;
    const qsizetype k = pieceAt(line, column);
    const PieceLayout& p = piece(line, k);
    // Steps use the piece's layout, so they follow its grapheme and word boundaries; a step goes
    // at most to the piece's end, and the next call continues in the following piece.
    const int to = p.layout->nextCursorPosition(int(column - p.start),
                                                words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    return start + p.start + to;
}

qsizetype RowModel::previousCursorPosition(qsizetype position, bool words) const
{
    const qsizetype line = m_buffer.lineAt(position);
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = std::min(position - start, length);
    // At a line's start it moves to the end of the previous line's text.
    if (column == 0)
        return line > 0 ? m_buffer.lineStart(line - 1) + m_buffer.lineLength(line - 1) : position;
    // column - 1 picks the piece holding the unit before the caret, so a caret on a piece boundary
    // steps back within the earlier piece.
    const qsizetype k = pieceAt(line, column - 1);
    const PieceLayout& p = piece(line, k);
    const int to = p.layout->previousCursorPosition(int(column - p.start),
                                                    words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    return start + p.start + to;
}

bool RowModel::lineIsRightToLeft(qsizetype line) const
{
    const qsizetype length = m_buffer.lineLength(line);
    // Decided from at most the first kPieceUnits units, using QString::isRightToLeft on them.
    return m_buffer.lineText(line, 0, std::min<qsizetype>(length, kPieceUnits)).isRightToLeft();
}

qsizetype RowModel::rowHome(qsizetype position) const
{
    const Caret c = caretOf(position);
    if (!m_wrap)
        return c.lineStart;
    // With wrap, the start of the laid-out line that holds the caret.
    return c.lineStart + c.layout->start + c.layout->layout->lineAt(c.lineInPiece).textStart();
}

qsizetype RowModel::rowEnd(qsizetype position) const
{
    const Caret c = caretOf(position);
    const qsizetype length = m_buffer.lineLength(c.line);
    if (!m_wrap)
        return c.lineStart + length;
    const QTextLine tl = c.layout->layout->lineAt(c.lineInPiece);
    qsizetype end = c.lineStart + c.layout->start + tl.textStart() + tl.textLength();
    // A wrapped row ends before the space it broke at.
    if (c.lineInPiece < c.layout->layout->lineCount() - 1 && tl.textLength() > 0
        && QChar(m_buffer.at(end - 1)).isSpace())
        --end;
    // Clamped so the end never runs past the line's text.
    return std::min(end, c.lineStart + length);
}

RowModel::Range RowModel::wordAt(qsizetype position) const
{
    const qsizetype line = m_buffer.lineAt(position);
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = std::min(position - start, length);
    // Only the neighbourhood of the position matters for a word.
    const qsizetype from = std::max<qsizetype>(0, column - 256);
    // Reads a window of at most 512 units, starting up to 256 before the column; a word reaching
    // past the window ends at its edge.
    const QString text = m_buffer.lineText(line, from, std::min<qsizetype>(length - from, 512));
    const qsizetype len = text.size();
    const qsizetype rel = column - from;
    auto ws = [&](qsizetype i) { return text.at(i).isSpace(); };
    auto sep = [&](qsizetype i) { return isWordSeparator(text.at(i).unicode()); };
    Range r{position, position};
    // Start of the word.
    qsizetype begin = rel;
    if (rel > 0) {
        // A position at the window's end just after a space or separator gives an empty range.
        if (rel == len && (ws(rel - 1) || sep(rel - 1)))
            return r;
        // Stepping back one word from one unit past the caret finds the start of the caret's word,
        // even when the caret sits on that start. Example: in "foo bar" with the caret at 4, probe
        // 5 steps back to 4.
        qsizetype probe = rel < len ? rel + 1 : rel;
        QTextLayout layout(text, m_font);
        layout.setTextOption(style().option());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        begin = layout.previousCursorPosition(int(probe), QTextLayout::SkipWords);
    }
    // End of the word, from its start.
    qsizetype end = begin;
    if (begin >= len) {
        r.from = r.to = start + from + begin;
        return r;
    }
    // A run of separators counts as one word; otherwise the word runs to the next space or
    // separator.
    if (sep(end)) {
        ++end;
        while (end < len && sep(end))
            ++end;
    } else {
        while (end < len && !ws(end) && !sep(end))
            ++end;
    }
    r.from = start + from + begin;
    r.to = start + from + end;
    return r;
}

RowModel::Range RowModel::lineRangeAt(qsizetype position) const
{
    const qsizetype line = m_buffer.lineAt(position);
    Range r;
    r.from = m_buffer.lineStart(line);
    // The range includes the line's terminator, up to the next line's start; the last line ends at
    // the buffer's end.
    r.to = line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : m_buffer.size();
    return r;
}

qsizetype RowModel::normalized(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_buffer.size());
    // A position between CR and LF moves back before the CR, so the pair is never split.
    if (position > 0 && position < m_buffer.size() && m_buffer.at(position - 1) == u'\r'
        && m_buffer.at(position) == u'\n')
        --position;
    return position;
}

LayoutStyle RowModel::style() const
{
    // direction keeps its default; piece() sets the line's direction for long lines.
    LayoutStyle s;
    s.font = m_font;
    s.width = m_textWidth;
    s.wrap = m_wrap;
    s.rowHeight = m_rowHeight;
    // Tab stops every eight characters of the font, whatever its size.
    s.tabStop = 8 * m_charWidth;
    s.advances = m_advances;
    return s;
}

// ---- changes of the buffer -----------------------------------------------------------------

void RowModel::textChanged(const TextChange& c)
{
    ++m_revision;
    // Edits are logged only while a count runs, so receiveCounts can map lines of the older
    // snapshot.
    if (m_counter->isRunning())
        m_changeLog.push_back({m_revision, c});
    const qsizetype delta = c.linesAdded - c.linesRemoved;
    // An edit that changes the line count shifts every later line, so all cached layouts from its
    // first line on are dropped; otherwise only the edited lines' layouts go.
    if (delta != 0)
        m_cache.invalidate(c.firstLine, -1);
    else
        m_cache.invalidate(c.firstLine, c.linesAdded + 1);
    // Counted long lines before the edit, or after its removed range, keep their entries, shifted
    // by the line delta; the edited lines lose theirs.
    if (!m_longLineRows.isEmpty()) {
        QHash<qsizetype, LineRows> moved;
        for (auto it = m_longLineRows.begin(); it != m_longLineRows.end(); ++it) {
            const qsizetype l = it.key();
            if (l < c.firstLine)
                moved.insert(l, std::move(it.value()));
            else if (l > c.firstLine + c.linesRemoved)
                moved.insert(l + delta, std::move(it.value()));
        }
        m_longLineRows = std::move(moved);
    }
    if (!m_pieceWidths.isEmpty()) {
        // Pieces before the one edited keep their places and widths.
        QHash<qsizetype, std::map<qsizetype, qreal>> moved;
        for (auto it = m_pieceWidths.begin(); it != m_pieceWidths.end(); ++it) {
            const qsizetype l = it.key();
            if (l < c.firstLine) {
                moved.insert(l, std::move(it.value()));
            } else if (l > c.firstLine + c.linesRemoved) {
                moved.insert(l + delta, std::move(it.value()));
            } else if (l == c.firstLine && c.linesRemoved == 0 && c.linesAdded == 0) {
                // In a single-line edit, pieces from one before the edited column's nominal piece
                // onward lose their widths. Example: an edit at column 9000 gives kept = 1, so
                // only piece 0's width stays.
                const qsizetype kept = (c.position - m_buffer.lineStart(l)) / kPieceUnits - 1;
                auto& widths = it.value();
                widths.erase(widths.lower_bound(std::max<qsizetype>(kept, 0)), widths.end());
                if (!widths.empty())
                    moved.insert(l, std::move(widths));
            }
        }
        m_pieceWidths = std::move(moved);
    }
    if (m_wrap) {
        // The edited lines, the first line plus those removed, become the first line plus those
        // added.
        m_rows.replaceLines(c.firstLine, c.linesRemoved + 1, c.linesAdded + 1);
        m_settledSignalled = false;
        // A few short lines are counted at once; anything larger goes to the workers.
        if (c.linesAdded < 64) {
            for (qsizetype l = c.firstLine; l <= c.firstLine + c.linesAdded; ++l) {
                if (pieceCount(m_buffer.lineLength(l)) == 1) {
                    const LineRows rows = countLineRows(m_buffer.snapshot(), l, style());
                    m_rows.set(l, rows.rows.front(), true);
                }
            }
        }
        // A running count is left alone: its finished handler restarts counting for anything still
        // uncounted.
        if (!m_rows.allCounted() && !m_counter->isRunning())
            restartCounting();
        else if (m_rows.allCounted() && !m_counter->isRunning())
            settled();
    }
}

} // namespace ql
