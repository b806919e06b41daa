#include "ui/editor/TextView.h"

#include "core/LineList.h"
#include "ui/editor/RowCounter.h"
#include "ui/editor/TextViewAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace ql {

namespace {

// Text the user may type: printable characters, format characters, private use, a whole
// surrogate pair and a tab; nothing typed with Ctrl (except AltGr combinations).
bool acceptableInput(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t')
        return true;
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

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

// A mime payload whose text is read from a snapshot only when somebody asks for it: making a
// selection of the whole document the primary selection costs nothing until it is pasted.
// Other programs get LF breaks, as text on this desktop has them; a paste or drop into a view
// takes the text exactly as it was held.
class SnapshotMime : public QMimeData {
public:
    SnapshotMime(TextSnapshot text, qsizetype from, qsizetype count, const TextView* origin = nullptr)
        : m_text(std::move(text)), m_from(from), m_count(count), m_origin(origin) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    // The selection [from, from + count) of `view` as it is now, when this is that very text.
    bool isSelectionOf(const TextView* view) const
    {
        return view == m_origin && m_text.sharesTreeWith(view->buffer().snapshot())
            && m_from == view->selectionStart() && m_count == view->selectionEnd() - view->selectionStart();
    }
    bool hasFormat(const QString& f) const override { return f == QLatin1String("text/plain"); }
    QString exactText() const { return m_text.text(m_from, m_count); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override
    {
        if (mimeType != QLatin1String("text/plain"))
            return QMimeData::retrieveData(mimeType, type);
        const QString s = lfLineBreaks(exactText());
        if (type.id() == QMetaType::QByteArray)
            return s.toUtf8();
        return s;
    }

private:
    TextSnapshot m_text;
    qsizetype m_from;
    qsizetype m_count;
    const TextView* m_origin;
};

// The text a paste or a drop puts in: our own copy exactly as it was held; text from elsewhere
// (LF breaks on this desktop) with every break made CR LF, as the document has them.
QString insertedText(const QMimeData* data)
{
    if (const auto* own = dynamic_cast<const SnapshotMime*>(data))
        return own->exactText();
    return normalizeLineBreaks(data->text());
}

} // namespace

TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_KeyCompression, false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    m_listener = m_buffer.addChangeListener([this](const TextChange& c) { onBufferChanged(c); });
    m_counter = new RowCounter(
        [this](RowCounter::Batch&& b) { receiveCounts(std::move(b.rows), b.tag, b.firstLine); }, this);
    connect(m_counter, &RowCounter::finished, this, [this] {
        if (m_wrap && !m_rows.allCounted())
            restartCounting();
        else if (m_wrap && !m_settledSignalled) {
            m_settledSignalled = true;
            emit rowsSettled();
        }
    });
    verticalScrollBar()->setSingleStep(1);
    // The user scrolled: the caret no longer holds the window.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_caretAnchor = -1; });
    horizontalScrollBar()->setSingleStep(20);
    installTextViewAccessibility();
    updateGeometryCache();
}

TextView::~TextView()
{
    m_counter->cancel();
    m_buffer.removeChangeListener(m_listener);
}

// ---- document -----------------------------------------------------------------------------

void TextView::loadText(const QString& text) { loadSnapshot(TextSnapshot(text)); }

void TextView::loadSnapshot(const TextSnapshot& text)
{
    m_buffer.reset(text);
    m_sel = {};
    // As QPlainTextEdit after a new text: the first Up or Down goes to the left edge.
    m_preferredX = kLeftEdge;
    selectionMoved(true);
}

QString TextView::selectedText() const
{
    return m_buffer.text(selectionStart(), selectionEnd() - selectionStart());
}

qsizetype TextView::normalized(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_buffer.size());
    if (position > 0 && position < m_buffer.size() && m_buffer.at(position - 1) == u'\r'
        && m_buffer.at(position) == u'\n')
        --position;
    return position;
}

void TextView::setSelection(qsizetype anchor, qsizetype position)
{
    m_sel = {normalized(anchor), normalized(position)};
    m_preferredX = -1;
    selectionMoved();
}

void TextView::onBufferChanged(const TextChange& c)
{
    ++m_revision;
    if (m_counter->isRunning())
        m_changeLog.push_back({m_revision, c});
    const qsizetype delta = c.linesAdded - c.linesRemoved;
    if (delta != 0)
        m_cache.invalidate(c.firstLine, -1);
    else
        m_cache.invalidate(c.firstLine, c.linesAdded + 1);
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
        if (!m_rows.allCounted() && !m_counter->isRunning())
            restartCounting();
        else if (m_rows.allCounted() && !m_counter->isRunning()) {
            m_settledSignalled = true;
            emit rowsSettled();
        }
    }
    if (accessibleEventsWanted())
        notifyAccessibleTextChange(this, c);
    if (!m_editing) {
        // An edit made straight on the buffer: the selection follows the text around it.
        auto map = [&](qsizetype p) {
            if (p >= c.position + c.removed)
                return p + c.inserted - c.removed;
            if (p > c.position)
                return c.position;
            return p;
        };
        m_sel = {normalized(map(m_sel.anchor)), normalized(map(m_sel.position))};
        m_preferredX = -1;
        selectionMoved(true);
    }
}

// ---- edits --------------------------------------------------------------------------------

void TextView::replaceSelection(QStringView text, TextBuffer::Merge merge, bool wholeEdit)
{
    if (m_readOnly)
        return;
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    if (from == to && text.isEmpty())
        return;
    // What undo shows, as QPlainTextEdit does: the caret after the text it puts back.
    const TextSelection before{to, to};
    const qsizetype at = from + text.size();
    const TextSelection after{at, at};
    m_editing = true;
    // replace() is typing over a selection; a bare insertion may continue the typing before it.
    if (from == to) {
        // A paste never continues the typing before it; typing after it continues the paste.
        if (wholeEdit)
            m_buffer.closeUndoStep();
        m_buffer.insert(from, text, merge, {before, after});
    } else {
        m_buffer.replace(from, to - from, text, merge, {before, after});
    }
    m_editing = false;
    m_sel = {normalized(at), normalized(at)};
    m_preferredX = -1;
    selectionMoved(true);
}

void TextView::removeRange(qsizetype from, qsizetype to, TextBuffer::Merge merge)
{
    if (m_readOnly || from == to)
        return;
    const TextSelection before{to, to};
    const TextSelection after{from, from};
    m_editing = true;
    m_buffer.remove(from, to - from, merge, {before, after});
    m_editing = false;
    m_sel = {normalized(from), normalized(from)};
    m_preferredX = -1;
    selectionMoved(true);
}

void TextView::insertText(const QString& text) { replaceSelection(text, TextBuffer::Merge::Typing); }

void TextView::applyHistory(bool undoing)
{
    if (m_readOnly)
        return;
    m_editing = true;
    const auto r = undoing ? m_buffer.undo() : m_buffer.redo();
    m_editing = false;
    if (!r.valid)
        return;
    m_sel = {normalized(r.selection.anchor), normalized(r.selection.position)};
    m_preferredX = -1;
    selectionMoved(true);
}

void TextView::undo() { applyHistory(true); }

void TextView::redo() { applyHistory(false); }

void TextView::copy()
{
    if (!hasSelection())
        return;
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
}

void TextView::cut()
{
    if (!hasSelection() || m_readOnly)
        return;
    copy();
    replaceSelection(QStringView(), TextBuffer::Merge::Typing);
}

bool TextView::canPaste() const
{
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return !m_readOnly && d && d->hasText();
}

void TextView::pasteFrom(const QMimeData* data)
{
    if (m_readOnly || !data || !data->hasText())
        return;
    const QString t = insertedText(data);
    if (t.isEmpty())
        return;
    replaceSelection(t, TextBuffer::Merge::Typing, true);
}

void TextView::paste() { pasteFrom(QGuiApplication::clipboard()->mimeData()); }

void TextView::deleteSelection()
{
    if (hasSelection())
        replaceSelection(QStringView(), TextBuffer::Merge::Typing);
}

void TextView::selectAll()
{
    m_sel = {0, m_buffer.size()};
    m_preferredX = -1;
    selectionMoved();
}

void TextView::setReadOnly(bool on)
{
    m_readOnly = on;
    setAttribute(Qt::WA_InputMethodEnabled, !on);
    viewport()->update();
}

// ---- notification -------------------------------------------------------------------------

void TextView::selectionMoved(bool changedText)
{
    static_assert(sizeof(qsizetype) == 8);
    const bool had = m_lastHadSelection;
    m_lastHadSelection = hasSelection();
    m_caretShown = true;
    if (hasFocus())
        m_blink.start(QGuiApplication::styleHints()->cursorFlashTime() / 2 > 0
                          ? QGuiApplication::styleHints()->cursorFlashTime() / 2 : 500, this);
    updateScrollBars();
    ensureCursorVisible();
    viewport()->update();
    if (accessibleEventsWanted())
        notifyAccessibleCaret(this, m_lastHadSelection || had);
    if (changedText) {
        emit textChanged();
        emit undoAvailable(m_buffer.isUndoAvailable());
        emit redoAvailable(m_buffer.isRedoAvailable());
    }
    if (had != m_lastHadSelection)
        emit copyAvailable(m_lastHadSelection);
    if (m_lastHadSelection || had)
        emit selectionChanged();
    // Every selection becomes the primary selection, once per turn of the event loop however
    // often it changed (a selection grown key by key, a drag of the mouse).
    if (m_lastHadSelection && !m_primaryPending && QGuiApplication::clipboard()->supportsSelection()) {
        m_primaryPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_primaryPending = false;
                publishPrimarySelection();
            },
            Qt::QueuedConnection);
    }
    emit cursorPositionChanged();
    QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
}

void TextView::publishPrimarySelection()
{
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb->supportsSelection() || !hasSelection())
        return;
    cb->setMimeData(new SnapshotMime(m_buffer.snapshot(), selectionStart(), selectionEnd() - selectionStart()),
                    QClipboard::Selection);
}

// ---- layout -------------------------------------------------------------------------------

LayoutStyle TextView::style() const
{
    LayoutStyle s;
    s.font = font();
    s.width = m_textWidth;
    s.wrap = m_wrap;
    s.rowHeight = m_rowHeight;
    // Tab stops every eight characters of the font, whatever its size.
    s.tabStop = 8 * m_charWidth;
    s.advances = m_advances;
    return s;
}

void TextView::updateGeometryCache()
{
    QTextLayout probe(QStringLiteral("X"), font());
    probe.beginLayout();
    QTextLine l = probe.createLine();
    probe.endLayout();
    m_rowHeight = std::max<qreal>(1, l.height());
    const QFontMetricsF fm(font());
    m_charWidth = std::max<qreal>(1, fm.averageCharWidth());
    m_advances = std::make_shared<const AdvanceBounds>(makeAdvanceBounds(font(), style().option()));
    m_textWidth = std::max(1, viewport()->width() - 2 * kMargin);
}

void TextView::styleChanged()
{
    m_cache.clear();
    m_longLineRows.clear();
    m_pieceWidths.clear();
    m_widestSeen = 0;
    updateGeometryCache();
    if (m_wrap) {
        m_rows.markAllUncounted();
        restartCounting();
    }
    updateScrollBars();
    viewport()->update();
}

void TextView::setWordWrap(bool on)
{
    if (m_wrap == on)
        return;
    // The caret's row keeps its height when it is on screen, else the first line shown goes to
    // the top.
    const qsizetype topRow = verticalScrollBar()->value();
    const qsizetype topLine = spotOfRow(topRow).line;
    const qsizetype caretRow = caretOf(m_sel.position).row;
    const bool caretShown = caretRow >= topRow && caretRow < topRow + visibleRows();
    m_wrap = on;
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on)
        horizontalScrollBar()->setValue(0);
    if (!on) {
        m_counter->cancel();
        m_changeLog.clear();
        m_rows.reset(0);
    }
    styleChanged();
    if (caretShown) {
        m_caretAnchor = caretRow - topRow;
        keepCaretAnchor();
        ensureCursorVisible(); // sideways, when the line no longer wraps
    } else {
        m_caretAnchor = -1;
        verticalScrollBar()->setValue(int(std::min<qsizetype>(firstRowOfLine(topLine), INT_MAX)));
    }
}

void TextView::keepCaretAnchor()
{
    if (m_caretAnchor < 0)
        return;
    if (m_wrap) {
        // The pieces between the caret and the top are laid out, so that their rows are exact.
        const Caret c = caretOf(m_sel.position);
        qsizetype above = c.lineInPiece;
        for (qsizetype l = c.line, k = c.piece - 1; l >= 0 && above < m_caretAnchor; --l) {
            if (l != c.line)
                k = pieceCount(m_buffer.lineLength(l)) - 1;
            for (; k >= 0 && above < m_caretAnchor; --k)
                above += std::max(1, piece(l, k).layout->lineCount());
        }
    }
    const qsizetype row = caretOf(m_sel.position).row;
    updateScrollBars();
    verticalScrollBar()->setValue(int(std::clamp<qsizetype>(row - m_caretAnchor, 0, INT_MAX)));
    if (rowsCounted())
        m_caretAnchor = -1;
}

void TextView::restartCounting()
{
    if (!m_wrap) {
        m_counter->cancel();
        return;
    }
    if (m_rows.lineCount() != m_buffer.lineCount()) {
        m_rows.reset(m_buffer.lineCount());
        m_longLineRows.clear();
    }
    m_settledSignalled = false;
    std::vector<RowCounter::Span> spans;
    for (const auto& [a, b] : m_rows.uncountedSpans(100000))
        spans.push_back({a, b});
    m_changeLog.clear();
    m_countRevision = m_revision;
    m_counter->start(m_buffer.snapshot(), style(), spans, m_countRevision);
}

void TextView::receiveCounts(std::vector<LineRows>&& rows, quint64 tag, qsizetype firstLine)
{
    if (!m_wrap || tag != m_countRevision)
        return;
    const qsizetype topRow = verticalScrollBar()->value();
    const Spot top = spotOfRow(topRow);
    const qsizetype topOffset = topRow - firstRowOfPiece(top.line, top.piece) - top.rowInPiece;
    Q_UNUSED(topOffset);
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
        if (gone || line >= m_rows.lineCount())
            continue;
        LineRows& pieces = rows[i];
        const qint64 total = pieces.total();
        if (pieces.rows.size() > 1) {
            // Its pieces now start where its rows do: laid out again from there.
            m_longLineRows.insert(line, std::move(pieces));
            m_cache.invalidate(line, 1);
        }
        if (run.empty() || runFirst + qsizetype(run.size()) != line) {
            flush();
            runFirst = line;
        }
        run.push_back(qint32(std::min<qint64>(total, INT_MAX)));
    }
    flush();
    viewport()->update();
    if (m_caretAnchor >= 0) {
        keepCaretAnchor();
        return;
    }
    // Keep the line at the top of the window where it is.
    const qsizetype newTop = firstRowOfPiece(top.line, top.piece) + top.rowInPiece;
    updateScrollBars();
    if (newTop != topRow)
        verticalScrollBar()->setValue(int(std::min<qsizetype>(newTop, INT_MAX)));
}

void TextView::countAllRows()
{
    if (!m_wrap)
        return;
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
    updateScrollBars();
    if (!m_settledSignalled) {
        m_settledSignalled = true;
        emit rowsSettled();
    }
}

int TextView::lineRows(qsizetype line) const { return m_wrap ? m_rows.rows(line) : 1; }

qsizetype TextView::firstRowOfLine(qsizetype line) const { return m_wrap ? m_rows.firstRow(line) : line; }

qsizetype TextView::rowCount() const { return m_wrap ? m_rows.rowCount() : m_buffer.lineCount(); }

bool TextView::rowsCounted() const { return !m_wrap || m_rows.allCounted(); }

int TextView::pieceRows(qsizetype line, qsizetype piece, qsizetype pieces)
{
    if (!m_wrap)
        return 1;
    if (pieces == 1)
        return m_rows.rows(line);
    auto it = m_longLineRows.find(line);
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

qsizetype TextView::firstRowOfPiece(qsizetype line, qsizetype piece)
{
    qsizetype row = firstRowOfLine(line);
    if (!m_wrap || piece == 0)
        return row;
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    for (qsizetype k = 0; k < piece; ++k)
        row += pieceRows(line, k, pieces);
    return row;
}

void TextView::noteLaidOut(qsizetype line, qsizetype piece, const PieceLayout& p)
{
    if (!m_wrap) {
        // Pieces of a long line sit side by side: each at the measured widths before it.
        if (p.length < m_buffer.lineLength(line))
            m_pieceWidths[line][piece] = p.layout->lineAt(0).naturalTextWidth() - p.length * m_charWidth;
        return;
    }
    const int rows = std::max(1, p.layout->lineCount());
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    if (pieces == 1) {
        if (!m_rows.isCounted(line) || m_rows.rows(line) != rows) {
            m_rows.set(line, rows, true);
            m_rowsChangedInPaint = true;
        }
        return;
    }
    pieceRows(line, piece, pieces);
    auto& v = m_longLineRows[line].rows;
    if (v[std::size_t(piece)] != rows) {
        m_rows.set(line, m_rows.rows(line) + rows - v[std::size_t(piece)], m_rows.isCounted(line));
        v[std::size_t(piece)] = rows;
        m_rowsChangedInPaint = true;
    }
}

qsizetype TextView::pieceBegin(qsizetype line, qsizetype k) const
{
    const qsizetype length = m_buffer.lineLength(line);
    if (k <= 0)
        return 0;
    if (k >= pieceCount(length))
        return length;
    if (m_wrap) {
        const auto it = m_longLineRows.constFind(line);
        if (it != m_longLineRows.cend() && !it->starts.empty())
            return it->starts[std::size_t(k)];
    }
    return pieceStart(m_buffer.snapshot(), m_buffer.lineStart(line), length, k);
}

qsizetype TextView::pieceAt(qsizetype line, qsizetype column) const
{
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    if (pieces == 1)
        return 0;
    if (m_wrap) {
        const auto it = m_longLineRows.constFind(line);
        if (it != m_longLineRows.cend() && !it->starts.empty())
            return pieceOfColumn(it->starts, column);
    }
    // A piece starts within half a piece before its nominal place.
    qsizetype k = std::clamp<qsizetype>(column / kPieceUnits, 0, pieces - 1);
    if (k + 1 < pieces && pieceBegin(line, k + 1) <= column)
        ++k;
    else if (pieceBegin(line, k) > column)
        --k;
    return k;
}

const PieceLayout& TextView::piece(qsizetype line, qsizetype k)
{
    const qsizetype length = m_buffer.lineLength(line);
    LayoutStyle s = style();
    // Every piece of a long line in the line's direction.
    if (pieceCount(length) > 1)
        s.direction = lineDirection(m_buffer.snapshot(), m_buffer.lineStart(line), length);
    const PieceLayout& p = m_cache.get(m_buffer.snapshot(), line, k, pieceBegin(line, k), pieceBegin(line, k + 1), s);
    noteLaidOut(line, k, p);
    return p;
}

TextView::Spot TextView::spotOfRow(qsizetype row)
{
    Spot s;
    if (!m_wrap) {
        s.line = std::clamp<qsizetype>(row, 0, m_buffer.lineCount() - 1);
        return s;
    }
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

qreal TextView::pieceX(qsizetype line, qsizetype piece) const
{
    // Pieces of one long line sit side by side (no wrap only): each piece not laid out yet
    // takes the average character width for each of its units.
    if (m_wrap || piece == 0)
        return 0;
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

qsizetype TextView::pieceAtX(qsizetype line, qreal x) const
{
    const qsizetype pieces = pieceCount(m_buffer.lineLength(line));
    qsizetype k = pieceAt(line, qsizetype(std::max<qreal>(0, x) / m_charWidth));
    while (k > 0 && x < pieceX(line, k))
        --k;
    while (k + 1 < pieces && x >= pieceX(line, k + 1))
        ++k;
    return k;
}

TextView::Caret TextView::caretOf(qsizetype position)
{
    Caret c;
    position = std::clamp<qsizetype>(position, 0, m_buffer.size());
    c.line = m_buffer.lineAt(position);
    c.lineStart = m_buffer.lineStart(c.line);
    const qsizetype length = m_buffer.lineLength(c.line);
    const qsizetype column = std::min(position - c.lineStart, length);
    c.piece = pieceAt(c.line, column);
    c.layout = &piece(c.line, c.piece);
    const QTextLine tl = c.layout->layout->lineForTextPosition(int(column - c.layout->start));
    c.lineInPiece = tl.isValid() ? tl.lineNumber() : 0;
    c.row = m_wrap ? firstRowOfPiece(c.line, c.piece) + c.lineInPiece : c.line;
    return c;
}

TextView::RowPlace TextView::rowOfPosition(qsizetype position)
{
    RowPlace r;
    const Caret c = caretOf(position);
    const QTextLine tl = c.layout->layout->lineAt(c.lineInPiece);
    r.row = c.row;
    const qsizetype column = std::min(position - c.lineStart, m_buffer.lineLength(c.line));
    if (!m_wrap) {
        r.rowStart = c.lineStart;
        r.column = column;
        r.rowLength = m_buffer.lineLength(c.line);
        return r;
    }
    r.rowStart = c.lineStart + c.layout->start + tl.textStart();
    r.column = c.lineStart + column - r.rowStart;
    r.rowLength = tl.textLength();
    return r;
}

TextView::RowPlace TextView::rowRange(qsizetype row)
{
    RowPlace r;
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
    const QTextLine tl = p.layout->lineAt(std::min(s.rowInPiece, p.layout->lineCount() - 1));
    r.rowStart = lineStart + p.start + tl.textStart();
    r.rowLength = tl.textLength();
    return r;
}

int TextView::visibleRows() const
{
    return std::max(1, int((viewport()->height() - kMargin) / m_rowHeight));
}

void TextView::updateScrollBars()
{
    const qsizetype rows = rowCount();
    QScrollBar* v = verticalScrollBar();
    const int page = visibleRows();
    v->setPageStep(page);
    v->setRange(0, int(std::clamp<qsizetype>(rows - page, 0, INT_MAX)));
    QScrollBar* h = horizontalScrollBar();
    if (m_wrap) {
        h->setRange(0, 0);
    } else {
        h->setPageStep(viewport()->width());
        h->setRange(0, int(std::max<qreal>(0, m_widestSeen + 2 * kMargin - viewport()->width())));
    }
}

// ---- painting -----------------------------------------------------------------------------

void TextView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette pal = palette();
    p.fillRect(viewport()->rect(), pal.brush(QPalette::Base));
    p.setPen(pal.color(QPalette::Text));
    m_rowsChangedInPaint = false;

    const qsizetype topRow = verticalScrollBar()->value();
    const qreal xOrigin = kMargin - (m_wrap ? 0 : horizontalScrollBar()->value());
    const qreal bottom = viewport()->height();
    const qsizetype selFrom = selectionStart();
    const qsizetype selTo = selectionEnd();
    const bool showCaret = hasFocus() && m_caretShown && !m_readOnly;
    Spot s = spotOfRow(topRow);
    const qsizetype lines = m_buffer.lineCount();
    qreal y = kMargin - s.rowInPiece * m_rowHeight;
    const QRectF clip(0, 0, viewport()->width(), bottom);

    for (qsizetype line = s.line; line < lines && y < bottom; ++line) {
        const qsizetype lineStart = m_buffer.lineStart(line);
        const qsizetype length = m_buffer.lineLength(line);
        const qsizetype pieces = pieceCount(length);
        qsizetype firstPiece = line == s.line ? s.piece : 0;
        qsizetype lastPiece = pieces - 1;
        if (!m_wrap && pieces > 1) {
            const qreal left = horizontalScrollBar()->value();
            // Not the piece before the first one seen: measuring it would move what is seen.
            firstPiece = pieceAtX(line, left);
            lastPiece = std::min(pieceAtX(line, left + viewport()->width()) + 1, pieces - 1);
        }
        qreal rowHeightOfLine = m_rowHeight;
        for (qsizetype k = firstPiece; k <= lastPiece && y < bottom; ++k) {
            const PieceLayout& pl = piece(line, k);
            const qsizetype a = lineStart + pl.start;
            const qsizetype b = a + pl.length;
            QList<QTextLayout::FormatRange> sel;
            if (selFrom < selTo && selFrom <= b && selTo > a) {
                QTextLayout::FormatRange r;
                r.start = int(std::max(selFrom, a) - a);
                r.length = int(std::min(selTo, b) - a) - r.start;
                r.format.setBackground(pal.brush(QPalette::Highlight));
                r.format.setForeground(pal.brush(QPalette::HighlightedText));
                if (r.length > 0)
                    sel.append(r);
            }
            const QPointF at(xOrigin + pieceX(line, k), y);
            const bool caretHere = m_sel.position >= a && (m_sel.position < b || (m_sel.position == b && k == pieces - 1));
            if (caretHere && !m_preedit.isEmpty()) {
                // The preedit text is shown at the caret, in a layout of its own.
                const int col = int(m_sel.position - a);
                auto withPreedit = preeditLayout(pl, a, col);
                for (QTextLayout::FormatRange& r : sel) {
                    // Selected text after the caret moves along with the preedit.
                    if (r.start >= col)
                        r.start += int(m_preedit.size());
                }
                withPreedit->draw(&p, at, sel, clip);
                if (hasFocus() && m_preeditCursorShown)
                    withPreedit->drawCursor(&p, at, col + m_preeditCursor, 1);
            } else {
                pl.layout->draw(&p, at, sel, clip);
                // A selected line break shows as a little selected space after the line.
                if (k == pieces - 1 && selFrom <= b && selTo > b && line + 1 < lines) {
                    const QTextLine last = pl.layout->lineAt(pl.layout->lineCount() - 1);
                    p.fillRect(QRectF(at.x() + last.naturalTextRect().right(), at.y() + last.y(),
                                      m_charWidth / 2, m_rowHeight),
                               pal.brush(QPalette::Highlight));
                }
                if (caretHere && showCaret)
                    pl.layout->drawCursor(&p, at, int(m_sel.position - a), 1);
            }
            if (!m_wrap) {
                m_widestSeen = std::max(m_widestSeen, pieceX(line, k) + pl.layout->lineAt(0).naturalTextWidth());
                rowHeightOfLine = m_rowHeight;
            } else {
                y += pl.layout->lineCount() * m_rowHeight;
            }
        }
        if (!m_wrap)
            y += rowHeightOfLine;
    }
    if (m_dropCaret >= 0)
        p.fillRect(cursorRect(m_dropCaret).adjusted(0, 0, 1, 0), pal.brush(QPalette::Text));
    if (m_rowsChangedInPaint || (!m_wrap && horizontalScrollBar()->maximum()
                                 < int(m_widestSeen + 2 * kMargin - viewport()->width())))
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); keepCaretAnchor(); }, Qt::QueuedConnection);
}

void TextView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    const int oldWidth = int(m_textWidth);
    updateGeometryCache();
    if (int(m_textWidth) != oldWidth)
        styleChanged();
    else
        updateScrollBars();
}

void TextView::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        styleChanged();
    else if (e->type() == QEvent::PaletteChange)
        viewport()->update();
}

void TextView::scrollContentsBy(int, int) { viewport()->update(); }

QRect TextView::cursorRect(qsizetype position)
{
    const Caret c = caretOf(position);
    const qsizetype column = std::min(position - c.lineStart, m_buffer.lineLength(c.line));
    const QTextLine tl = c.layout->layout->lineAt(c.lineInPiece);
    const qreal x = kMargin - (m_wrap ? 0 : horizontalScrollBar()->value()) + pieceX(c.line, c.piece)
        + tl.cursorToX(int(column - c.layout->start));
    const qreal y = kMargin + (c.row - verticalScrollBar()->value()) * m_rowHeight;
    return QRect(qRound(x), qRound(y), 1, int(std::ceil(m_rowHeight)));
}

qsizetype TextView::positionAt(const QPoint& point)
{
    const qsizetype rows = rowCount();
    qsizetype row = verticalScrollBar()->value() + qsizetype(std::floor((point.y() - kMargin) / m_rowHeight));
    row = std::clamp<qsizetype>(row, 0, std::max<qsizetype>(rows - 1, 0));
    return positionAtRowX(row, point.x() - kMargin + (m_wrap ? 0 : horizontalScrollBar()->value()));
}

// The position nearest to x (from the line's left edge) on a display row.
qsizetype TextView::positionAtRowX(qsizetype row, qreal x)
{
    const Spot s = spotOfRow(row);
    const qsizetype lineStart = m_buffer.lineStart(s.line);
    qsizetype k = s.piece;
    if (!m_wrap) {
        k = pieceAtX(s.line, x);
    }
    const PieceLayout& pl = piece(s.line, k);
    x -= pieceX(s.line, k);
    const QTextLine tl = pl.layout->lineAt(std::min(s.rowInPiece, pl.layout->lineCount() - 1));
    return normalized(lineStart + pl.start + tl.xToCursor(x));
}

void TextView::ensureCursorVisible()
{
    if (m_buffer.size() == 0 && verticalScrollBar()->value() == 0)
        return;
    const Caret c = caretOf(m_sel.position);
    // Laying out the caret's piece may have changed the row count.
    updateScrollBars();
    QScrollBar* v = verticalScrollBar();
    if (c.row < v->value())
        v->setValue(int(std::min<qsizetype>(c.row, INT_MAX)));
    else if (c.row >= v->value() + visibleRows())
        v->setValue(int(std::min<qsizetype>(c.row - visibleRows() + 1, INT_MAX)));
    // Rows still to be counted may move the caret: it is kept where it is now until they are.
    m_caretAnchor = rowsCounted() ? -1 : c.row - v->value();
    if (!m_wrap) {
        // The piece before the caret's may show at the left edge: measured now, it moves
        // nothing once painted.
        if (c.piece > 0)
            piece(c.line, c.piece - 1);
        const qsizetype column = std::min(m_sel.position - c.lineStart, m_buffer.lineLength(c.line));
        const qreal x = pieceX(c.line, c.piece)
            + c.layout->layout->lineAt(0).cursorToX(int(column - c.layout->start));
        m_widestSeen = std::max(m_widestSeen, x);
        QScrollBar* h = horizontalScrollBar();
        const int width = viewport()->width() - 2 * kMargin;
        if (h->maximum() < int(x))
            updateScrollBars();
        if (x < h->value())
            h->setValue(int(std::max<qreal>(0, x - width / 4)));
        else if (x > h->value() + width)
            h->setValue(int(x - width * 3 / 4));
    }
}

// ---- movement -----------------------------------------------------------------------------

qsizetype TextView::nextCursorPosition(qsizetype position, bool words) const
{
    auto* self = const_cast<TextView*>(this);
    const qsizetype line = m_buffer.lineAt(position);
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = position - start;
    if (column >= length)
        return line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : position;
    const qsizetype k = pieceAt(line, column);
    const PieceLayout& p = self->piece(line, k);
    const int to = p.layout->nextCursorPosition(int(column - p.start),
                                                words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    return start + p.start + to;
}

qsizetype TextView::previousCursorPosition(qsizetype position, bool words) const
{
    auto* self = const_cast<TextView*>(this);
    const qsizetype line = m_buffer.lineAt(position);
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = std::min(position - start, length);
    if (column == 0)
        return line > 0 ? m_buffer.lineStart(line - 1) + m_buffer.lineLength(line - 1) : position;
    const qsizetype k = pieceAt(line, column - 1);
    const PieceLayout& p = self->piece(line, k);
    const int to = p.layout->previousCursorPosition(int(column - p.start),
                                                    words ? QTextLayout::SkipWords : QTextLayout::SkipCharacters);
    return start + p.start + to;
}

bool TextView::lineIsRightToLeft(qsizetype line) const
{
    const qsizetype length = m_buffer.lineLength(line);
    return m_buffer.lineText(line, 0, std::min<qsizetype>(length, kPieceUnits)).isRightToLeft();
}

qsizetype TextView::verticalMove(qsizetype position, int rows)
{
    Caret c = caretOf(position);
    if (m_preferredX < 0 && m_preferredX != kLeftEdge) {
        const qsizetype column = std::min(position - c.lineStart, m_buffer.lineLength(c.line));
        m_preferredX = pieceX(c.line, c.piece)
            + c.layout->layout->lineAt(c.lineInPiece).cursorToX(int(column - c.layout->start));
    }
    const qsizetype target = c.row + rows;
    if (target < 0 || target >= rowCount())
        return -1;
    return positionAtRowX(target, m_preferredX == kLeftEdge ? -1 : m_preferredX);
}

qsizetype TextView::lineHome(qsizetype position)
{
    const Caret c = caretOf(position);
    if (!m_wrap)
        return c.lineStart;
    return c.lineStart + c.layout->start + c.layout->layout->lineAt(c.lineInPiece).textStart();
}

qsizetype TextView::lineEnd(qsizetype position)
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
    return std::min(end, c.lineStart + length);
}

TextView::Range TextView::wordAt(qsizetype position) const
{
    const qsizetype line = m_buffer.lineAt(position);
    const qsizetype start = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = std::min(position - start, length);
    // Only the neighbourhood of the position matters for a word.
    const qsizetype from = std::max<qsizetype>(0, column - 256);
    const QString text = m_buffer.lineText(line, from, std::min<qsizetype>(length - from, 512));
    const qsizetype len = text.size();
    const qsizetype rel = column - from;
    auto ws = [&](qsizetype i) { return text.at(i).isSpace(); };
    auto sep = [&](qsizetype i) { return isWordSeparator(text.at(i).unicode()); };
    Range r{position, position};
    // Start of the word.
    qsizetype begin = rel;
    if (rel > 0) {
        if (rel == len && (ws(rel - 1) || sep(rel - 1)))
            return r;
        qsizetype probe = rel < len ? rel + 1 : rel;
        QTextLayout layout(text, font());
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

TextView::Range TextView::lineRangeAt(qsizetype position) const
{
    const qsizetype line = m_buffer.lineAt(position);
    Range r;
    r.from = m_buffer.lineStart(line);
    r.to = line + 1 < m_buffer.lineCount() ? m_buffer.lineStart(line + 1) : m_buffer.size();
    return r;
}

void TextView::moveTo(qsizetype position, bool extend, bool keepColumn)
{
    position = normalized(position);
    m_sel.position = position;
    if (!extend)
        m_sel.anchor = position;
    if (!keepColumn)
        m_preferredX = -1;
    selectionMoved();
}

// ---- keys ---------------------------------------------------------------------------------

bool TextView::handleMoveKey(QKeyEvent* e)
{
    using K = QKeySequence;
    struct Move {
        K::StandardKey move;
        K::StandardKey select;
        int op;
    };
    enum { Left, Right, WordLeft, WordRight, Up, Down, Home, End, DocStart, DocEnd, PageUp, PageDown };
    static const Move moves[] = {
        {K::MoveToPreviousChar, K::SelectPreviousChar, Left},
        {K::MoveToNextChar, K::SelectNextChar, Right},
        {K::MoveToPreviousWord, K::SelectPreviousWord, WordLeft},
        {K::MoveToNextWord, K::SelectNextWord, WordRight},
        {K::MoveToPreviousLine, K::SelectPreviousLine, Up},
        {K::MoveToNextLine, K::SelectNextLine, Down},
        {K::MoveToStartOfLine, K::SelectStartOfLine, Home},
        {K::MoveToEndOfLine, K::SelectEndOfLine, End},
        {K::MoveToStartOfBlock, K::SelectStartOfBlock, Home},
        {K::MoveToEndOfBlock, K::SelectEndOfBlock, End},
        {K::MoveToStartOfDocument, K::SelectStartOfDocument, DocStart},
        {K::MoveToEndOfDocument, K::SelectEndOfDocument, DocEnd},
        {K::MoveToPreviousPage, K::SelectPreviousPage, PageUp},
        {K::MoveToNextPage, K::SelectNextPage, PageDown},
    };
    int op = -1;
    bool extend = false;
    for (const Move& m : moves) {
        if (e->matches(m.move)) {
            op = m.op;
            break;
        }
        if (e->matches(m.select)) {
            op = m.op;
            extend = true;
            break;
        }
    }
    if (op < 0)
        return false;
    const qsizetype pos = m_sel.position;
    const bool rtl = lineIsRightToLeft(m_buffer.lineAt(pos));
    // In a right-to-left line the arrow keys move the other way through the text.
    if (rtl && op == WordLeft)
        op = WordRight + 100;
    else if (rtl && op == WordRight)
        op = WordLeft + 100;
    else if (rtl && op == Left)
        op = Right + 100;
    else if (rtl && op == Right)
        op = Left + 100;
    const int logical = op % 100;
    switch (logical) {
    case Left:
        if (hasSelection() && !extend)
            moveTo(selectionStart(), false);
        else
            moveTo(previousCursorPosition(pos, false), extend);
        return true;
    case Right:
        if (hasSelection() && !extend)
            moveTo(selectionEnd(), false);
        else
            moveTo(nextCursorPosition(pos, false), extend);
        return true;
    case WordLeft: moveTo(previousCursorPosition(pos, true), extend); return true;
    case WordRight: moveTo(nextCursorPosition(pos, true), extend); return true;
    case Up:
    case Down: {
        const qsizetype to = verticalMove(pos, logical == Up ? -1 : 1);
        if (to >= 0)
            moveTo(to, extend, true);
        else if (extend)
            // Selecting past the first or last row takes the rest of the text.
            moveTo(logical == Up ? 0 : m_buffer.size(), true);
        return true;
    }
    case PageUp:
    case PageDown: {
        const int n = visibleRows();
        const int dir = logical == PageUp ? -1 : 1;
        const qsizetype row = caretOf(pos).row;
        const qsizetype target = std::clamp<qsizetype>(row + dir * n, 0, std::max<qsizetype>(rowCount() - 1, 0));
        QScrollBar* v = verticalScrollBar();
        v->setValue(int(std::clamp<qsizetype>(v->value() + dir * n, 0, INT_MAX)));
        const qsizetype to = target == row ? (dir < 0 ? 0 : m_buffer.size()) : verticalMove(pos, int(target - row));
        if (to >= 0)
            moveTo(to, extend, true);
        return true;
    }
    case Home: moveTo(lineHome(pos), extend); return true;
    case End: moveTo(lineEnd(pos), extend); return true;
    case DocStart: moveTo(0, extend); return true;
    case DocEnd: moveTo(m_buffer.size(), extend); return true;
    default: return false;
    }
}

bool TextView::handleEditKey(QKeyEvent* e)
{
    using K = QKeySequence;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool plainEnter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
    if (e->key() == Qt::Key_Backspace && !(mods & ~Qt::ShiftModifier)) {
        if (hasSelection()) {
            replaceSelection(QStringView(), TextBuffer::Merge::Typing);
        } else if (m_sel.position > 0) {
            // One unit, or a whole surrogate pair, or a whole line break.
            qsizetype from = m_sel.position - 1;
            const char16_t u = m_buffer.at(from);
            if (from > 0 && ((QChar::isLowSurrogate(u) && QChar::isHighSurrogate(m_buffer.at(from - 1)))
                             || (u == u'\n' && m_buffer.at(from - 1) == u'\r')))
                --from;
            removeRange(from, m_sel.position, TextBuffer::Merge::Typing);
        }
        return true;
    }
    if (plainEnter && !(mods & ~Qt::ShiftModifier)) {
        // Every Enter breaks the line with CR LF.
        replaceSelection(u"\r\n", TextBuffer::Merge::Typing);
        return true;
    }
    static const std::pair<K::StandardKey, void (TextView::*)()> commands[] = {
        {K::Undo, &TextView::undo}, {K::Redo, &TextView::redo}, {K::Cut, &TextView::cut}, {K::Paste, &TextView::paste}};
    for (const auto& [key, command] : commands) {
        if (e->matches(key)) {
            (this->*command)();
            return true;
        }
    }
    if (e->matches(K::Delete)) {
        if (hasSelection())
            replaceSelection(QStringView(), TextBuffer::Merge::Typing);
        else
            removeRange(m_sel.position, nextCursorPosition(m_sel.position, false), TextBuffer::Merge::Typing);
        return true;
    }
    if (e->matches(K::DeleteEndOfWord) || e->matches(K::DeleteStartOfWord)) {
        if (!hasSelection()) {
            const qsizetype to = e->matches(K::DeleteEndOfWord) ? nextCursorPosition(m_sel.position, true)
                                                                 : previousCursorPosition(m_sel.position, true);
            m_sel.anchor = m_sel.position;
            m_sel.position = to;
        }
        replaceSelection(QStringView(), TextBuffer::Merge::Typing);
        return true;
    }
    if (e->matches(K::DeleteEndOfLine)) {
        if (!hasSelection()) {
            const qsizetype line = m_buffer.lineAt(m_sel.position);
            const qsizetype end = m_buffer.lineStart(line) + m_buffer.lineLength(line);
            m_sel.position = m_sel.position == end ? nextCursorPosition(end, false) : end;
        }
        replaceSelection(QStringView(), TextBuffer::Merge::Typing);
        return true;
    }
    if (acceptableInput(e)) {
        replaceSelection(e->text(), TextBuffer::Merge::Typing);
        return true;
    }
    return false;
}

void TextView::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        e->accept();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        copy();
        e->accept();
        return;
    }
    if (handleMoveKey(e)) {
        e->accept();
        return;
    }
    if (m_readOnly) {
        e->ignore();
        return;
    }
    if (handleEditKey(e)) {
        e->accept();
        return;
    }
    e->ignore();
}

bool TextView::event(QEvent* e)
{
    // Tab is text here, not a move to the next widget.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->matches(QKeySequence::Copy) || k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Cut)
            || k->matches(QKeySequence::Undo) || k->matches(QKeySequence::Redo)
            || k->matches(QKeySequence::SelectAll) || k->matches(QKeySequence::Delete)
            || k->matches(QKeySequence::MoveToStartOfDocument) || k->matches(QKeySequence::MoveToEndOfDocument)
            || k->matches(QKeySequence::MoveToNextWord) || k->matches(QKeySequence::MoveToPreviousWord)
            || k->matches(QKeySequence::SelectNextWord) || k->matches(QKeySequence::SelectPreviousWord)
            || k->matches(QKeySequence::SelectStartOfDocument) || k->matches(QKeySequence::SelectEndOfDocument)
            || k->matches(QKeySequence::DeleteStartOfWord) || k->matches(QKeySequence::DeleteEndOfWord)) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(k);
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(e);
}

// ---- mouse --------------------------------------------------------------------------------

void TextView::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        QClipboard* cb = QGuiApplication::clipboard();
        if (cb->supportsSelection() && !m_readOnly) {
            m_sel = {positionAt(pt), positionAt(pt)};
            pasteFrom(cb->mimeData(QClipboard::Selection));
        }
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    const qsizetype pos = positionAt(pt);
    m_lastMouse = pt;
    m_mayDrag = false;
    const bool tripleClick = m_tripleClick.isActive()
        && (pt - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance();
    if (!tripleClick && !(e->modifiers() & Qt::ShiftModifier) && hasSelection() && pos >= selectionStart()
        && pos < selectionEnd()) {
        // The selection stays as it is until the mouse moves (a drag) or is released (a click).
        m_mayDrag = true;
        m_dragStartPoint = pt;
        return;
    }
    if (tripleClick) {
        m_tripleClick.stop();
        m_unit = Unit::Line;
        m_unitAnchor = lineRangeAt(pos);
        m_sel = {m_unitAnchor.from, m_unitAnchor.to};
    } else {
        m_unit = Unit::Character;
        const bool extend = e->modifiers() & Qt::ShiftModifier;
        m_sel.position = pos;
        if (!extend)
            m_sel.anchor = pos;
    }
    m_selecting = true;
    m_preferredX = -1;
    selectionMoved();
}

void TextView::mouseMoveEvent(QMouseEvent* e)
{
    if (m_mayDrag && (e->buttons() & Qt::LeftButton)) {
        if ((e->position().toPoint() - m_dragStartPoint).manhattanLength() >= QApplication::startDragDistance()) {
            m_mayDrag = false;
            startDrag();
        }
        return;
    }
    if (!m_selecting || !(e->buttons() & Qt::LeftButton))
        return;
    m_lastMouse = e->position().toPoint();
    const qsizetype pos = positionAt(m_lastMouse);
    m_preferredX = -1;
    if (m_unit == Unit::Character) {
        m_sel.position = pos;
    } else {
        const Range r = m_unit == Unit::Word ? wordAt(pos) : lineRangeAt(pos);
        if (pos < m_unitAnchor.from) {
            m_sel = {m_unitAnchor.to, r.from};
        } else {
            m_sel = {m_unitAnchor.from, std::max(r.to, m_unitAnchor.to)};
        }
    }
    if (!viewport()->rect().contains(m_lastMouse))
        m_autoScroll.start(50, this);
    else
        m_autoScroll.stop();
    selectionMoved();
}

void TextView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_mayDrag) {
        // A click inside the selection that did not become a drag.
        m_mayDrag = false;
        moveTo(positionAt(e->position().toPoint()), false);
        return;
    }
    if (e->button() == Qt::LeftButton) {
        m_selecting = false;
        m_autoScroll.stop();
        publishPrimarySelection();
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    const QPoint pt = e->position().toPoint();
    const qsizetype pos = positionAt(pt);
    m_unit = Unit::Word;
    // The caret goes where the click was, then takes the word there (an empty line has none).
    m_sel = {pos, pos};
    m_unitAnchor = {pos, pos};
    if (m_buffer.lineLength(m_buffer.lineAt(pos)) > 0) {
        m_unitAnchor = wordAt(pos);
        m_sel = {m_unitAnchor.from, m_unitAnchor.to};
    }
    m_selecting = true;
    m_tripleClickPoint = pt;
    m_tripleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    selectionMoved();
}

void TextView::wheelEvent(QWheelEvent* e)
{
    QAbstractScrollArea::wheelEvent(e);
}

void TextView::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else if (e->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(cursorRect().adjusted(-1, -1, 2, 1));
    } else if (e->timerId() == m_autoScroll.timerId()) {
        QScrollBar* v = verticalScrollBar();
        if (m_lastMouse.y() < 0)
            v->setValue(v->value() - 1);
        else if (m_lastMouse.y() > viewport()->height())
            v->setValue(v->value() + 1);
        m_sel.position = positionAt(m_lastMouse);
        selectionMoved();
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

void TextView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    m_caretShown = true;
    m_blink.start(500, this);
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    m_blink.stop();
    viewport()->update();
}

// ---- drag and drop ------------------------------------------------------------------------

QMimeData* TextView::createMimeDataFromSelection() const
{
    return new SnapshotMime(m_buffer.snapshot(), selectionStart(), selectionEnd() - selectionStart(), this);
}

void TextView::startDrag()
{
    const TextSnapshot before = m_buffer.snapshot();
    const TextSelection dragged = m_sel;
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    auto* drag = new QDrag(this);
    drag->setMimeData(createMimeDataFromSelection());
    m_droppedOnSelf = false;
    const Qt::DropAction done = drag->exec(m_readOnly ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction,
                                           m_readOnly ? Qt::CopyAction : Qt::MoveAction);
    // Moved somewhere else: the text leaves here, unless this document changed meanwhile.
    if (done == Qt::MoveAction && !m_droppedOnSelf && !m_readOnly && m_buffer.snapshot().sharesTreeWith(before)) {
        m_editing = true;
        m_buffer.remove(from, to - from, TextBuffer::Merge::Never, {dragged, {from, from}});
        m_editing = false;
        m_sel = {normalized(from), normalized(from)};
        m_preferredX = -1;
        selectionMoved(true);
    }
}

bool TextView::acceptsDropAt(const QMimeData* data, qsizetype position) const
{
    if (m_readOnly || !data || !data->hasText())
        return false;
    const auto* own = dynamic_cast<const SnapshotMime*>(data);
    // Into the dragged selection itself: nothing to do.
    return !(own && own->isSelectionOf(this) && position > selectionStart() && position < selectionEnd());
}

void TextView::dragEnterEvent(QDragEnterEvent* e)
{
    if (m_readOnly || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    e->accept();
    dragMoveEvent(e);
}

void TextView::dragMoveEvent(QDragMoveEvent* e)
{
    const qsizetype at = positionAt(e->position().toPoint());
    if (!acceptsDropAt(e->mimeData(), at)) {
        e->ignore();
        if (m_dropCaret >= 0) {
            m_dropCaret = -1;
            viewport()->update();
        }
        return;
    }
    e->accept(); // with the action the drag proposes or the user chose
    if (at != m_dropCaret) {
        m_dropCaret = at;
        viewport()->update();
    }
}

void TextView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropCaret = -1;
    viewport()->update();
}

void TextView::dropEvent(QDropEvent* e)
{
    m_dropCaret = -1;
    viewport()->update();
    const QMimeData* data = e->mimeData();
    qsizetype at = positionAt(e->position().toPoint());
    if (!acceptsDropAt(data, at)) {
        e->ignore();
        return;
    }
    const auto* own = dynamic_cast<const SnapshotMime*>(data);
    const bool moveHere = own && own->isSelectionOf(this) && e->dropAction() == Qt::MoveAction;
    const QString text = insertedText(data);
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    e->accept();
    if (moveHere) {
        m_droppedOnSelf = true;
        if (at == from || at == to)
            return; // dropped where it already is
    }
    // One undo step: the text leaves its place (a move) and arrives at the drop.
    m_editing = true;
    m_buffer.beginGroup({m_sel, m_sel});
    if (moveHere) {
        m_buffer.remove(from, to - from, TextBuffer::Merge::Never);
        if (at > to)
            at -= to - from;
    }
    m_buffer.insert(at, text, TextBuffer::Merge::Never);
    const qsizetype end = normalized(at + text.size());
    m_sel = {end, end};
    m_buffer.endGroup(m_sel);
    m_editing = false;
    m_preferredX = -1;
    selectionMoved(true);
    setFocus(Qt::MouseFocusReason);
}

// ---- context menu -------------------------------------------------------------------------

QMenu* TextView::createStandardContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent ? parent : this);
    const bool sel = hasSelection();
    auto add = [&](const QString& text, bool enabled, QKeySequence::StandardKey key, auto fn) {
        QAction* a = menu->addAction(text, this, fn);
        a->setEnabled(enabled);
        a->setShortcut(QKeySequence(key));
        return a;
    };
    add(tr("&Undo"), !m_readOnly && m_buffer.isUndoAvailable(), QKeySequence::Undo, [this] { undo(); });
    add(tr("&Redo"), !m_readOnly && m_buffer.isRedoAvailable(), QKeySequence::Redo, [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), sel && !m_readOnly, QKeySequence::Cut, [this] { cut(); });
    add(tr("&Copy"), sel, QKeySequence::Copy, [this] { copy(); });
    add(tr("&Paste"), canPaste(), QKeySequence::Paste, [this] { paste(); });
    add(tr("Delete"), sel && !m_readOnly, QKeySequence::UnknownKey, [this] { deleteSelection(); });
    menu->addSeparator();
    add(tr("Select All"), m_buffer.size() > 0, QKeySequence::SelectAll, [this] { selectAll(); });
    return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- input methods ------------------------------------------------------------------------

void TextView::inputMethodEvent(QInputMethodEvent* e)
{
    if (m_readOnly) {
        e->ignore();
        return;
    }
    // Composing over a selection takes the selection away first, an undo step of its own.
    if (hasSelection() && (!e->commitString().isEmpty() || e->replacementLength() > 0 || e->preeditString() != m_preedit))
        replaceSelection(QStringView(), TextBuffer::Merge::Never);
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        if (e->replacementLength() > 0) {
            const qsizetype from = normalized(m_sel.position + e->replacementStart());
            m_sel = {from, normalized(from + e->replacementLength())};
        }
        // A commit is an undo step of its own, as a paste: typing after it continues it.
        replaceSelection(e->commitString(), TextBuffer::Merge::Typing, true);
    }
    m_preedit = e->preeditString();
    m_preeditCursor = int(m_preedit.size());
    m_preeditCursorShown = true;
    m_preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            m_preeditCursor = std::clamp(a.start, 0, int(m_preedit.size()));
            m_preeditCursorShown = a.length != 0;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (f.isValid() && a.length > 0)
                m_preeditFormats.append({a.start, a.length, f});
        }
    }
    // A method that says nothing of the look gets the usual underline.
    if (m_preeditFormats.isEmpty() && !m_preedit.isEmpty()) {
        QTextCharFormat u;
        u.setFontUnderline(true);
        m_preeditFormats.append({0, int(m_preedit.size()), u});
    }
    viewport()->update();
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    e->accept();
}

std::unique_ptr<QTextLayout> TextView::preeditLayout(const PieceLayout& pl, qsizetype pieceStart, int column)
{
    QList<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange r : m_preeditFormats) {
        r.start += column;
        formats.append(r);
    }
    return layOutText(m_buffer.text(pieceStart, pl.length), style(), column, m_preedit, formats);
}

// Where the caret inside the preedit is drawn: candidate windows open under it.
QRect TextView::preeditCursorRect()
{
    const Caret c = caretOf(m_sel.position);
    const qsizetype a = c.lineStart + c.layout->start;
    const int col = int(m_sel.position - a);
    const auto layout = preeditLayout(*c.layout, a, col);
    const int at = col + m_preeditCursor;
    QTextLine tl = layout->lineForTextPosition(at);
    if (!tl.isValid())
        tl = layout->lineAt(layout->lineCount() - 1);
    const qsizetype row = (m_wrap ? firstRowOfPiece(c.line, c.piece) : c.line) + tl.lineNumber();
    const qreal x = kMargin - (m_wrap ? 0 : horizontalScrollBar()->value()) + pieceX(c.line, c.piece)
        + tl.cursorToX(at);
    const qreal y = kMargin + (row - verticalScrollBar()->value()) * m_rowHeight;
    return QRect(qRound(x), qRound(y), 1, int(std::ceil(m_rowHeight)));
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto* self = const_cast<TextView*>(this);
    // What the method sees of the text: the caret's line, or a window of a few thousand units
    // of it around the caret; positions count from the window's start.
    const qsizetype line = m_buffer.lineAt(m_sel.position);
    const qsizetype lineStart = m_buffer.lineStart(line);
    const qsizetype length = m_buffer.lineLength(line);
    const qsizetype column = std::min(m_sel.position - lineStart, length);
    qsizetype from = std::max<qsizetype>(0, column - kPieceUnits / 2);
    if (from > 0 && QChar::isLowSurrogate(m_buffer.at(lineStart + from)))
        --from;
    qsizetype to = std::min(length, from + kPieceUnits);
    if (to < length && to > from && QChar::isHighSurrogate(m_buffer.at(lineStart + to - 1)))
        --to;
    switch (query) {
    case Qt::ImEnabled: return !m_readOnly;
    case Qt::ImCursorRectangle: return m_preedit.isEmpty() ? self->cursorRect() : self->preeditCursorRect();
    case Qt::ImFont: return font();
    case Qt::ImHints: return int(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImCursorPosition: return int(column - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp<qsizetype>(m_sel.anchor - lineStart, from, to) - from);
    case Qt::ImSurroundingText: return m_buffer.lineText(line, from, to - from);
    case Qt::ImTextBeforeCursor: return m_buffer.lineText(line, from, column - from);
    case Qt::ImTextAfterCursor: return m_buffer.lineText(line, column, to - column);
    case Qt::ImAbsolutePosition: return QVariant::fromValue<qlonglong>(m_sel.position);
    case Qt::ImCurrentSelection: return selectionEnd() - selectionStart() > kPieceUnits ? QString() : selectedText();
    case Qt::ImMaximumTextLength: return QVariant(); // no limit
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace ql
