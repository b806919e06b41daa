/*
 * Maps whole-text, row, selection and caret requests onto the TextView and its TextBuffer, keeping
 * no text of its own. Its own edits run inside an Operation, so the view's textChanged signals
 * they cause become one changed signal after the caret is placed; outside one, each view change is
 * forwarded at once, and m_silent suppresses both. Whole-text replacement is split: prepare works
 * only on snapshots and the given string, and apply checks the result against the live buffer
 * before switching to it. Row reads cut lines from a snapshot by walking its chunks, and with word
 * wrap on they first make the view count every row.
 */
#include "ui/editor/EditorAdapter.h"

#include "core/Error.h"
#include "core/LineList.h"
#include "ui/editor/TextView.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <memory>
#include <limits>
#include <utility>

namespace ql {

// The adapter's own edits report their change once, when they are complete (caret placed).
class EditorAdapter::Operation {
public:
    explicit Operation(EditorAdapter& a) : m_a(a) { ++m_a.m_operation; }
    ~Operation()
    {
        // Only the outermost Operation acts: inner ones return before the flag is touched, so it
        // survives for the outer one. std::exchange clears the flag even when m_silent keeps the
        // signal back, so a silent edit cannot leave it set for the next one.
        if (--m_a.m_operation > 0 || !std::exchange(m_a.m_changedInOperation, false))
            return;
        if (!m_a.m_silent)
            emit m_a.changed();
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

private:
    EditorAdapter& m_a;
};

EditorAdapter::EditorAdapter(TextView* view, QObject* parent) : QObject(parent), m_view(view)
{
    connect(m_view, &TextView::textChanged, this, [this] {
        // Inside an Operation the change is only noted; the Operation's destructor emits it once
        // the edit is complete.
        if (m_operation > 0)
            m_changedInOperation = true;
        else if (!m_silent)
            emit changed();
    });
    connect(m_view, &TextView::rowsSettled, this, &EditorAdapter::layoutSettled);
}

EditorAdapter::~EditorAdapter() = default;

// ---- whole text ---------------------------------------------------------------------------

QString EditorAdapter::text() const { return m_view->buffer().text(); }

TextSnapshot EditorAdapter::snapshot() const { return m_view->buffer().snapshot(); }

qsizetype EditorAdapter::length() const { return m_view->buffer().size(); }

bool EditorAdapter::isEmpty() const { return m_view->buffer().isEmpty(); }

namespace {

bool holds(const TextSnapshot& document, QStringView t)
{
    // Equal sizes are checked first, so t.mid(at, piece.size()) always stays within t during the
    // walk.
    if (document.size() != t.size())
        return false;
    bool same = true;
    qsizetype at = 0;
    document.forEachChunk(0, document.size(), [&](QStringView piece) {
        same = piece == t.mid(at, piece.size());
        at += piece.size();
        return same;
    });
    return same;
}

void checkCapacity(qsizetype size)
{
    // The limit is int's maximum itself, so a text of exactly 2147483647 units is already refused.
    if (size >= qsizetype(std::numeric_limits<int>::max()))
        throw Error(QStringLiteral("Text exceeds memo capacity"));
}

} // namespace

EditorAdapter::Prepared EditorAdapter::prepare(const TextSnapshot& document, const QString& t,
                                               Breaks breaks, CaretAfter caret, const Progress* progress)
{
    // Each pass takes tens of milliseconds on a large text: a stop is looked at between them.
    const auto checkStop = [progress] {
        if (progress)
            progress->throwIfStopped();
    };
    Prepared p;
    p.document = document;
    p.caret = caret;
    checkStop();
    const QString text = breaks == Breaks::MakeCrLf ? normalizeLineBreaks(t) : t;
    // Checked after normalising, because turning lone breaks into CR LF can make the text longer
    // than t.
    checkCapacity(text.size());
    checkStop();
    // Equal to the document leaves p.text empty, which apply treats as no change at all.
    if (!holds(document, text)) {
        checkStop();
        p.text = TextSnapshot(text);
    }
    return p;
}

void EditorAdapter::apply(const Prepared& p)
{
    const Operation op(*this);
    TextBuffer& buffer = m_view->buffer();
    const TextSnapshot& target = p.text ? *p.text : p.document;
    // Prepared against another text (the document changed meanwhile): compared again here.
    const bool changes = p.document.sharesTreeWith(buffer.snapshot()) ? p.text.has_value()
                                                                      : !holds(buffer.snapshot(), target.text());
    if (changes) {
        // The current selection goes with the edit as the one before it; afterwards the caret is
        // put at 0.
        buffer.replaceAll(target, {m_view->selection(), {}});
        m_view->setCursorPosition(0);
    }
    // This runs whether or not the text changed, so setSoleLine always leaves the caret at the
    // end.
    if (p.caret == CaretAfter::End)
        m_view->setCursorPosition(length());
}

void EditorAdapter::setLinesText(const QString& t) { apply(prepare(snapshot(), t, Breaks::MakeCrLf)); }

void EditorAdapter::setText(const QString& t) { apply(prepare(snapshot(), t, Breaks::AsGiven)); }

void EditorAdapter::setSoleLine(const QString& line)
{
    apply(prepare(snapshot(), line + QStringLiteral("\r\n"), Breaks::AsGiven, CaretAfter::End));
}

void EditorAdapter::loadText(const QString& t)
{
    // Checked before building the snapshot, so a too-large string throws before that cost is paid.
    checkCapacity(t.size());
    loadText(TextSnapshot(t));
}

void EditorAdapter::loadText(const TextSnapshot& t)
{
    checkCapacity(t.size());
    const Operation op(*this);
    m_view->loadSnapshot(t);
}

// ---- line view ----------------------------------------------------------------------------

qsizetype EditorAdapter::trailingEmptyLine() const
{
    const TextBuffer& b = m_view->buffer();
    // Example: "a\r\nb\r\n" has lines "a", "b" and an empty third one, so this gives 1 and
    // rowCount gives 2. An empty document also ends in an empty line, which gives it 0 rows.
    return b.lineLength(b.lineCount() - 1) == 0 ? 1 : 0;
}

bool EditorAdapter::layoutPending() const { return !m_view->rowsCounted(); }

void EditorAdapter::ensureLaidOut()
{
    if (!layoutPending())
        return;
    // The lines the workers have not reached yet may be most of a large document.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor even when countAllRows throws.
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_view->countAllRows();
}

qsizetype EditorAdapter::rowCount()
{
    if (!wordWrap())
        return m_view->buffer().lineCount() - trailingEmptyLine();
    ensureLaidOut();
    return m_view->rowCount() - trailingEmptyLine();
}

QString EditorAdapter::row(qsizetype i)
{
    // rowCount lays out a wrapped document first, so the bounds and rowRange below use exact
    // counts.
    if (i < 0 || i >= rowCount())
        return QString();
    const TextBuffer& b = m_view->buffer();
    if (!wordWrap())
        return b.lineText(i);
    const TextView::RowPlace r = m_view->rowRange(i);
    return b.text(r.rowStart, r.rowLength);
}

QStringList EditorAdapter::rows() { return rowViews().toList(); }

QStringList EditorAdapter::RowViews::toList() const
{
    QStringList out;
    out.reserve(qsizetype(rows.size()));
    for (QStringView r : rows)
        out.append(r.toString());
    return out;
}

namespace {

// The lines of text as views into it; any thread.
EditorAdapter::RowViews lineViews(TextSnapshot text)
{
    EditorAdapter::RowViews out;
    out.text = std::move(text);
    // The lines, in one walk over the chunks. A line split over chunks is put together in
    // `joined`: moving a QString keeps its characters where they are, so views stay valid.
    std::vector<QStringView> lines;
    QString carry;
    bool carrying = false;
    bool crEndedChunk = false;
    auto emitLine = [&](QStringView line) {
        if (!carrying) {
            lines.push_back(line);
            return;
        }
        carry.append(line);
        out.joined.push_back(std::exchange(carry, QString()));
        lines.push_back(out.joined.back());
        carrying = false;
    };
    out.text.forEachChunk(0, out.text.size(), [&](QStringView chunk) {
        const char16_t* const begin = chunk.utf16();
        const char16_t* const end = begin + chunk.size();
        const char16_t* p = begin;
        // A CR that ended the previous chunk and an LF that starts this one are one break.
        // Example: chunks "ab\r" and "\ncd" give the lines "ab" and "cd", not "ab", "" and "cd".
        if (std::exchange(crEndedChunk, false) && *p == u'\n')
            ++p;
        while (p < end) {
            const char16_t* b = findLineBreak(p, end);
            if (b == end) {
                // No break in the rest of the chunk: the piece waits in carry, growing over as
                // many chunks as the line spans, until emitLine gets the part up to its break.
                carry.append(QStringView(p, end - p));
                carrying = true;
                break;
            }
            emitLine(QStringView(p, b - p));
            if (*b == u'\r' && b + 1 == end)
                crEndedChunk = true;
            // CR LF advances by two, a lone CR or LF by one; a final break leaves nothing behind,
            // so it starts no line.
            p = b + ((*b == u'\r' && b + 1 < end && b[1] == u'\n') ? 2 : 1);
        }
        return true;
    });
    if (carrying)
        emitLine(QStringView());
    out.rows = std::move(lines);
    return out;
}

} // namespace

std::function<EditorAdapter::RowViews()> EditorAdapter::rowsForWorker()
{
    // Without wrap only the snapshot is captured, so cutting the lines happens on the worker.
    if (!wordWrap())
        return [text = snapshot()] { return lineViews(text); };
    // With wrap the rows depend on the view's layout and are taken now, on this thread. The
    // shared_ptr lets std::function be copied without copying the rows; the call moves them out,
    // so a second call gets empty rows.
    auto ready = std::make_shared<RowViews>(rowViews());
    return [ready] { return std::move(*ready); };
}

EditorAdapter::RowViews EditorAdapter::rowViews()
{
    ensureLaidOut();
    RowViews out = lineViews(snapshot());
    if (!wordWrap())
        return out;
    // lineViews has no entry for the empty line after a final break, so that line is never
    // expanded into rows.
    const std::vector<QStringView> lines = std::exchange(out.rows, {});
    // Display rows: a line of one row is the line; the rows of a longer one come from its layout.
    out.rows.reserve(lines.size());
    const TextBuffer& buffer = m_view->buffer();
    for (qsizetype l = 0; l < qsizetype(lines.size()); ++l) {
        const int n = m_view->lineRows(l);
        if (n <= 1) {
            out.rows.push_back(lines[std::size_t(l)]);
            continue;
        }
        const qsizetype lineStart = buffer.lineStart(l);
        const qsizetype first = m_view->firstRowOfLine(l);
        for (int k = 0; k < n; ++k) {
            const TextView::RowPlace r = m_view->rowRange(first + k);
            // Row ranges are buffer positions; subtracting the line's start gives the offset in
            // its view. Example: a line starting at 100 whose row has rowStart 140 and rowLength
            // 20 yields mid(40, 20).
            out.rows.push_back(lines[std::size_t(l)].mid(r.rowStart - lineStart, r.rowLength));
        }
    }
    return out;
}

void EditorAdapter::addLine(const QString& s)
{
    const Operation op(*this);
    TextBuffer& b = m_view->buffer();
    // lineCount() > 1 tells a final break from an empty document, which also ends in an empty
    // line. Example: "a\r\n" becomes "a\r\ns\r\n", "a" becomes "a\r\ns".
    const bool endsWithBreak = b.lineCount() > 1 && trailingEmptyLine();
    const QString crlf = QStringLiteral("\r\n");
    const QString added = (isEmpty() || endsWithBreak) ? s + crlf : crlf + s;
    const qsizetype end = b.size() + added.size();
    // Merge::Never keeps the appended line an undo step of its own.
    b.insert(b.size(), added, TextBuffer::Merge::Never, {m_view->selection(), {end, end}});
    m_view->setCursorPosition(end);
}

void EditorAdapter::clear(Notify notify)
{
    // m_silent is restored only after the inner block, because the Operation's destructor reads it
    // when it decides whether to emit.
    const bool wasSilent = std::exchange(m_silent, notify == Notify::No);
    {
        const Operation op(*this);
        if (!isEmpty())
            m_view->buffer().replaceAll(TextSnapshot(), {m_view->selection(), {}});
    }
    m_silent = wasSilent;
}

// ---- selection ----------------------------------------------------------------------------

qsizetype EditorAdapter::selStart() const { return m_view->selectionStart(); }

qsizetype EditorAdapter::selLength() const { return m_view->selectionEnd() - m_view->selectionStart(); }

QString EditorAdapter::selText() const { return m_view->selectedText(); }

void EditorAdapter::setSelection(qsizetype start, qsizetype length)
{
    // A negative length counts as 0. Example: with a length of 10, start 8 and length 5 select 8
    // to 10.
    const qsizetype from = std::clamp<qsizetype>(start, 0, this->length());
    const qsizetype to = std::clamp<qsizetype>(from + std::max<qsizetype>(length, 0), 0, this->length());
    m_view->setSelection(from, to);
}

void EditorAdapter::replaceSelection(const QString& s)
{
    const Operation op(*this);
    const TextSelection before = m_view->selection();
    const qsizetype from = m_view->selectionStart();
    const qsizetype after = from + s.size();
    m_view->buffer().replace(from, m_view->selectionEnd() - from, s, TextBuffer::Merge::Never,
                             {before, {after, after}});
    m_view->setCursorPosition(after);
}

void EditorAdapter::selectAll() { m_view->selectAll(); }

// ---- caret --------------------------------------------------------------------------------

EditorAdapter::Caret EditorAdapter::caret()
{
    // selectionEnd is taken, not the caret's own position, so a selection made backwards still
    // reports its later end. The row count skips ensureLaidOut, so this stays cheap.
    const TextView::RowPlace place = m_view->rowOfPosition(m_view->selectionEnd());
    Caret r;
    r.row = place.row;
    r.column = place.column;
    r.rowLength = place.rowLength;
    r.rowCount = m_view->rowCount() - trailingEmptyLine();
    return r;
}

// ---- word wrap ----------------------------------------------------------------------------

bool EditorAdapter::wordWrap() const { return m_view->wordWrap(); }

void EditorAdapter::setWordWrap(bool on)
{
    m_view->setWordWrap(on);
    // Wrapped lines always fit the width, so the horizontal bar is hidden; unwrapped, it always
    // shows, like the vertical one.
    m_view->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

bool EditorAdapter::canUndo() const { return m_view->buffer().isUndoAvailable(); }

void EditorAdapter::undo() { m_view->undo(); }

} // namespace ql
