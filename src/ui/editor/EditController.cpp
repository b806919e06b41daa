/*
 * Keeps a text buffer, its row model and the current selection, and turns keys, clipboard data and
 * drops into edits of that buffer. Each edit runs inside editBuffer and then finishEdit, which
 * normalizes the new selection through the row model and calls selectionMoved, the place that
 * tells the host and emits the Qt signals. Changes made on the buffer from outside arrive through
 * the change listener in onBufferChanged, which updates the rows first and then carries the
 * selection along. Clipboard and drag data are SnapshotMime objects holding a snapshot and a
 * range, so the text is cut out only when read.
 */
#include "ui/editor/EditController.h"

#include "core/LineList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <climits>

namespace ql {

namespace {

// Clipboard and drag data that keeps a snapshot of the whole text plus a range, instead of the
// text itself. The range is cut out only when the data is asked for. m_origin is the controller it
// came from, or null for the primary selection.
class SnapshotMime : public QMimeData {
public:
    SnapshotMime(TextSnapshot text, qsizetype from, qsizetype count, const EditController* origin = nullptr)
        : m_text(std::move(text)), m_from(from), m_count(count), m_origin(origin) {}
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    // The selection [from, from + count) of `view` as it is now, when this is that very text.
    bool isSelectionOf(const EditController* view) const
    {
        // All three must match: the same controller, a snapshot that still shares its tree with
        // the current buffer, and the same start and length as the present selection.
        return view == m_origin && m_text.sharesTreeWith(view->buffer().snapshot())
            && m_from == view->selectionStart() && m_count == view->selectionEnd() - view->selectionStart();
    }
    bool hasFormat(const QString& f) const override { return f == QLatin1String("text/plain"); }
    // The range as stored, with its own line breaks; for example, CR LF stays as two units.
    QString exactText() const { return m_text.text(m_from, m_count); }

protected:
    // What other programs read: line breaks are turned into LF, given as UTF-8 bytes when a byte
    // array is asked for and as a string otherwise. Any other format falls through to QMimeData.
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
    const EditController* m_origin;
};

QString insertedText(const QMimeData* data)
{
    // Data from this editor keeps its exact line breaks; anything else passes through
    // normalizeLineBreaks.
    if (const auto* own = dynamic_cast<const SnapshotMime*>(data))
        return own->exactText();
    return normalizeLineBreaks(data->text());
}

// Decides whether a key's text should be typed. Format characters such as a zero-width joiner are
// typed even with Ctrl. Otherwise Ctrl or Ctrl+Shift rejects the key, so shortcuts are not typed.
// Printable, private-use and tab characters are accepted, and a high surrogate only when its low
// half follows.
bool acceptableInput(const QKeyEvent* e)
{
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    // The keypad flag is masked off, so Ctrl on the number pad counts as plain Ctrl.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint() || c.category() == QChar::Other_PrivateUse || c == u'\t')
        return true;
    return c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
}

} // namespace

EditController::EditController(QObject* parent) : QObject(parent)
{
    // The buffer reports every change here, and the destructor removes this listener again.
    m_listener = m_buffer.addChangeListener([this](const TextChange& c) { onBufferChanged(c); });
}

EditController::~EditController() { m_buffer.removeChangeListener(m_listener); }

// ---- document -----------------------------------------------------------------------------

void EditController::loadSnapshot(const TextSnapshot& text)
{
    m_buffer.reset(text);
    // As QPlainTextEdit after a new text: the first Up or Down goes to the left edge.
    finishEdit({}, kLeftEdge);
}

QString EditController::selectedText() const
{
    return m_buffer.text(selectionStart(), selectionEnd() - selectionStart());
}

void EditController::onBufferChanged(const TextChange& c)
{
    // Rows are updated first, so the host and the selection mapping below see the new layout.
    m_rows.textChanged(c);
    if (m_host)
        m_host->bufferChanged(c);
    if (!m_editing) {
        // An edit made straight on the buffer: the selection follows the text around it.
        auto map = [&](qsizetype p) {
            // Positions after the change shift by its net length; positions inside it fall back to
            // its start. With 2 units removed and 5 inserted at 10: 15 becomes 18, 11 becomes 10,
            // and 10 stays.
            if (p >= c.position + c.removed)
                return p + c.inserted - c.removed;
            if (p > c.position)
                return c.position;
            return p;
        };
        finishEdit({map(m_sel.anchor), map(m_sel.position)});
    }
}

void EditController::finishEdit(TextSelection s, qreal preferredX)
{
    // Both ends go through the row model's normalized. preferredX is set rather than cleared, so
    // loadSnapshot can ask for the left edge. selectionMoved(true) also sends the text and undo
    // signals.
    m_sel = {m_rows.normalized(s.anchor), m_rows.normalized(s.position)};
    m_preferredX = preferredX;
    selectionMoved(true);
}

// ---- selection ----------------------------------------------------------------------------

void EditController::setSelection(qsizetype anchor, qsizetype position)
{
    select({m_rows.normalized(anchor), m_rows.normalized(position)});
}

void EditController::select(TextSelection s, bool keepColumn)
{
    m_sel = s;
    // A move that does not keep the column forgets the remembered x, so the next Up or Down
    // measures it anew from the caret.
    if (!keepColumn)
        m_preferredX = -1;
    selectionMoved();
}

void EditController::moveTo(qsizetype position, bool extend, bool keepColumn)
{
    position = m_rows.normalized(position);
    // Extending keeps the anchor and moves only the position; otherwise both ends land on the new
    // place.
    select({extend ? m_sel.anchor : position, position}, keepColumn);
}

void EditController::selectAll() { select({0, m_buffer.size()}); }

qsizetype EditController::verticalMove(qsizetype position, int rows)
{
    const RowModel::Caret c = m_rows.caretOf(position);
    // A negative x other than kLeftEdge means none is remembered. It is then measured from the
    // caret's column in its layout line, with the column clamped to the line's length, and kept
    // for the moves that follow.
    if (m_preferredX < 0 && m_preferredX != kLeftEdge) {
        const qsizetype column = std::min(position - c.lineStart, m_buffer.lineLength(c.line));
        m_preferredX = m_rows.pieceX(c.line, c.piece)
            + c.layout->layout->lineAt(c.lineInPiece).cursorToX(int(column - c.layout->start));
    }
    const qsizetype target = c.row + rows;
    // A move above the first row or below the last returns -1, and the callers decide what that
    // means.
    if (target < 0 || target >= m_rows.rowCount())
        return -1;
    return m_rows.positionAtRowX(target, m_preferredX == kLeftEdge ? -1 : m_preferredX);
}

// ---- edits --------------------------------------------------------------------------------

void EditController::replaceSelection(QStringView text, TextBuffer::Merge merge, bool wholeEdit)
{
    if (m_readOnly)
        return;
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    if (from == to && text.isEmpty())
        return;
    // What undo shows, as QPlainTextEdit does: the caret after the text it puts back.
    const TextSelection before{to, to};
    // For a selection from 3 to 7 replaced by two units, undo leaves the caret at 7 and redo at 5.
    const qsizetype at = from + text.size();
    const TextSelection after{at, at};
    editBuffer([&] {
        // replace() is typing over a selection; a bare insertion may continue the typing
        // before it.
        if (from == to) {
            // A paste never continues the typing before it; typing after it continues the paste.
            if (wholeEdit)
                m_buffer.closeUndoStep();
            m_buffer.insert(from, text, merge, {before, after});
        } else {
            m_buffer.replace(from, to - from, text, merge, {before, after});
        }
    });
    finishEdit(after);
}

void EditController::removeRange(qsizetype from, qsizetype to, TextBuffer::Merge merge)
{
    if (m_readOnly || from == to)
        return;
    // Undo puts the caret back at the end of the removed range, and redo at its start.
    editBuffer([&] { m_buffer.remove(from, to - from, merge, {{to, to}, {from, from}}); });
    finishEdit({from, from});
}

void EditController::applyHistory(bool undoing)
{
    if (m_readOnly)
        return;
    TextBuffer::UndoResult r;
    editBuffer([&] { r = undoing ? m_buffer.undo() : m_buffer.redo(); });
    // With nothing to undo or redo, the selection stays as it was.
    if (r.valid)
        finishEdit(r.selection);
}

void EditController::undo() { applyHistory(true); }

void EditController::redo() { applyHistory(false); }

void EditController::deleteSelection()
{
    if (hasSelection())
        replaceSelection(QStringView(), TextBuffer::Merge::Typing);
}

// ---- clipboard, primary selection, drag and drop ------------------------------------------

QMimeData* EditController::mimeDataFromSelection() const
{
    // A new object on each call, owned by the caller; its text is read from the snapshot only when
    // it is pasted.
    return new SnapshotMime(m_buffer.snapshot(), selectionStart(), selectionEnd() - selectionStart(), this);
}

void EditController::copy()
{
    if (!hasSelection())
        return;
    QGuiApplication::clipboard()->setMimeData(mimeDataFromSelection());
}

void EditController::cut()
{
    // Read-only is tested here, before copy, so a read-only cut neither copies nor removes.
    if (!hasSelection() || m_readOnly)
        return;
    copy();
    replaceSelection(QStringView(), TextBuffer::Merge::Typing);
}

bool EditController::canPaste() const
{
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    return !m_readOnly && d && d->hasText();
}

void EditController::pasteFrom(const QMimeData* data)
{
    if (m_readOnly || !data || !data->hasText())
        return;
    const QString t = insertedText(data);
    if (t.isEmpty())
        return;
    // Passing true marks this as a paste; it is the only caller in this file that does.
    replaceSelection(t, TextBuffer::Merge::Typing, true);
}

void EditController::paste() { pasteFrom(QGuiApplication::clipboard()->mimeData()); }

void EditController::publishPrimarySelection()
{
    QClipboard* cb = QGuiApplication::clipboard();
    // Only where the system has a primary selection, as X11 does, and only when something is
    // selected.
    if (!cb->supportsSelection() || !hasSelection())
        return;
    // No origin is given, so isSelectionOf never matches this data.
    cb->setMimeData(new SnapshotMime(m_buffer.snapshot(), selectionStart(), selectionEnd() - selectionStart()),
                    QClipboard::Selection);
}

bool EditController::isOwnSelection(const QMimeData* data) const
{
    const auto* own = dynamic_cast<const SnapshotMime*>(data);
    return own && own->isSelectionOf(this);
}

bool EditController::acceptsDropAt(const QMimeData* data, qsizetype position) const
{
    if (m_readOnly || !data || !data->hasText())
        return false;
    // Into the dragged selection itself: nothing to do.
    return !(isOwnSelection(data) && position > selectionStart() && position < selectionEnd());
}

bool EditController::drop(const QMimeData* data, qsizetype at, bool move)
{
    const QString text = insertedText(data);
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    if (move && (at == from || at == to))
        return false; // dropped where it already is
    // One undo step: the text leaves its place (a move) and arrives at the drop.
    qsizetype end = 0;
    editBuffer([&] {
        m_buffer.beginGroup({m_sel, m_sel});
        if (move) {
            m_buffer.remove(from, to - from, TextBuffer::Merge::Never);
            // The removal shifts later text left: moving the range 5 to 8 to position 12 inserts
            // at 9.
            if (at > to)
                at -= to - from;
        }
        m_buffer.insert(at, text, TextBuffer::Merge::Never);
        // The caret ends after the inserted text, and the group records it as the redo selection.
        // m_sel before the edit serves as the undo one.
        end = m_rows.normalized(at + text.size());
        m_buffer.endGroup({end, end});
    });
    finishEdit({end, end});
    return true;
}

void EditController::removeDragged(const TextSnapshot& before, TextSelection dragged)
{
    // Acts only when the buffer still shares its tree with the snapshot taken at the drag's start,
    // so a text changed since then is left alone.
    if (m_readOnly || !m_buffer.snapshot().sharesTreeWith(before))
        return;
    // The dragged selection may run backwards, so min and max give the range.
    const qsizetype from = std::min(dragged.anchor, dragged.position);
    const qsizetype to = std::max(dragged.anchor, dragged.position);
    editBuffer([&] { m_buffer.remove(from, to - from, TextBuffer::Merge::Never, {dragged, {from, from}}); });
    finishEdit({from, from});
}

// ---- keys ---------------------------------------------------------------------------------

bool EditController::overridesShortcut(QKeyEvent* k)
{
    using K = QKeySequence;
    // Standard keys the editor handles itself, so a window shortcut bound to the same keys does
    // not take them.
    static const K::StandardKey keys[] = {
        K::Copy, K::Paste, K::Cut, K::Undo, K::Redo, K::SelectAll, K::Delete,
        K::MoveToStartOfDocument, K::MoveToEndOfDocument, K::MoveToNextWord, K::MoveToPreviousWord,
        K::SelectNextWord, K::SelectPreviousWord, K::SelectStartOfDocument, K::SelectEndOfDocument,
        K::DeleteStartOfWord, K::DeleteEndOfWord};
    return std::any_of(std::begin(keys), std::end(keys), [k](K::StandardKey key) { return k->matches(key); });
}

bool EditController::handleMoveKey(QKeyEvent* e)
{
    using K = QKeySequence;
    struct Move {
        K::StandardKey move;
        K::StandardKey select;
        int op;
    };
    enum { Left, Right, WordLeft, WordRight, Up, Down, Home, End, DocStart, DocEnd, PageUp, PageDown };
    // Checked row by row, move before select. Home and End appear twice because line and block
    // starts are treated alike.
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
    // The direction comes from the line that holds the caret position, not the anchor.
    const bool rtl = m_rows.lineIsRightToLeft(m_buffer.lineAt(pos));
    // In a right-to-left line the arrow keys move the other way through the text.
    if (rtl && op == WordLeft)
        op = WordRight + 100;
    else if (rtl && op == WordRight)
        op = WordLeft + 100;
    else if (rtl && op == Left)
        op = Right + 100;
    else if (rtl && op == Right)
        op = Left + 100;
    // The swapped codes carry +100, and the remainder restores the operation: Right + 100 gives
    // Right.
    const int logical = op % 100;
    switch (logical) {
    case Left:
        // A plain arrow with a selection only collapses it to that end, without moving further.
        if (hasSelection() && !extend)
            moveTo(selectionStart(), false);
        else
            moveTo(m_rows.previousCursorPosition(pos, false), extend);
        return true;
    case Right:
        if (hasSelection() && !extend)
            moveTo(selectionEnd(), false);
        else
            moveTo(m_rows.nextCursorPosition(pos, false), extend);
        return true;
    case WordLeft: moveTo(m_rows.previousCursorPosition(pos, true), extend); return true;
    case WordRight: moveTo(m_rows.nextCursorPosition(pos, true), extend); return true;
    case Up:
    case Down: {
        const qsizetype to = verticalMove(pos, logical == Up ? -1 : 1);
        // keepColumn is true, so repeated Up or Down keep the first x even through short lines.
        if (to >= 0)
            moveTo(to, extend, true);
        else if (extend)
            // Selecting past the first or last row takes the rest of the text.
            moveTo(logical == Up ? 0 : m_buffer.size(), true);
        return true;
    }
    case PageUp:
    case PageDown: {
        // Without a host, a page is one row. Example: caret on row 3, a page of 20, PageUp. The
        // target clamps to 0, the view scrolls up 20, and the caret moves up three rows. When the
        // caret is already on row 0, the target equals the row and the caret goes to the start of
        // the text.
        const int n = m_host ? m_host->pageRows() : 1;
        const int dir = logical == PageUp ? -1 : 1;
        const qsizetype row = m_rows.caretOf(pos).row;
        const qsizetype target = std::clamp<qsizetype>(row + dir * n, 0, std::max<qsizetype>(m_rows.rowCount() - 1, 0));
        if (m_host)
            m_host->scrollRows(dir * n);
        const qsizetype to = target == row ? (dir < 0 ? 0 : m_buffer.size()) : verticalMove(pos, int(target - row));
        if (to >= 0)
            moveTo(to, extend, true);
        return true;
    }
    case Home: moveTo(m_rows.rowHome(pos), extend); return true;
    case End: moveTo(m_rows.rowEnd(pos), extend); return true;
    case DocStart: moveTo(0, extend); return true;
    case DocEnd: moveTo(m_buffer.size(), extend); return true;
    default: return false;
    }
}

bool EditController::handleEditKey(QKeyEvent* e)
{
    using K = QKeySequence;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool plainEnter = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter);
    // Shift is allowed with Backspace; any other modifier leaves the key to the rest of this
    // method.
    if (e->key() == Qt::Key_Backspace && !(mods & ~Qt::ShiftModifier)) {
        if (hasSelection()) {
            replaceSelection(QStringView(), TextBuffer::Merge::Typing);
        } else if (m_sel.position > 0) {
            // One unit, or a whole surrogate pair, or a whole line break.
            qsizetype from = m_sel.position - 1;
            // With CR LF or a surrogate pair just before the caret, both units go in one step.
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
    static const std::pair<K::StandardKey, void (EditController::*)()> commands[] = {
        {K::Undo, &EditController::undo}, {K::Redo, &EditController::redo}, {K::Cut, &EditController::cut}, {K::Paste, &EditController::paste}};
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
            removeRange(m_sel.position, m_rows.nextCursorPosition(m_sel.position, false), TextBuffer::Merge::Typing);
        return true;
    }
    if (e->matches(K::DeleteEndOfWord) || e->matches(K::DeleteStartOfWord)) {
        if (!hasSelection()) {
            // The word range is made into the selection, so replaceSelection removes it and
            // records it for undo like any other edit.
            const qsizetype to = e->matches(K::DeleteEndOfWord) ? m_rows.nextCursorPosition(m_sel.position, true)
                                                                 : m_rows.previousCursorPosition(m_sel.position, true);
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
            // At the end of its line the key removes the line break instead, up to the next cursor
            // position.
            m_sel.position = m_sel.position == end ? m_rows.nextCursorPosition(end, false) : end;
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

bool EditController::keyPress(QKeyEvent* e)
{
    // Select all, copy and the moves work even when read-only; the edit keys work only when the
    // editor is writable.
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return true;
    }
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return true;
    }
    if (handleMoveKey(e))
        return true;
    return !m_readOnly && handleEditKey(e);
}

// ---- notification --------------------------------------------------------------------------

void EditController::selectionMoved(bool changedText)
{
    const bool had = m_lastHadSelection;
    m_lastHadSelection = hasSelection();
    if (m_host)
        m_host->caretMoved(m_lastHadSelection || had);
    if (changedText) {
        emit textChanged();
        emit undoAvailable(m_buffer.isUndoAvailable());
        emit redoAvailable(m_buffer.isRedoAvailable());
    }
    // copyAvailable fires only when having a selection flips, while selectionChanged fires
    // whenever a selection exists now or existed before.
    if (had != m_lastHadSelection)
        emit copyAvailable(m_lastHadSelection);
    if (m_lastHadSelection || had)
        emit selectionChanged();
    // Every selection becomes the primary selection, once per turn of the event loop however
    // often it changed (a selection grown key by key, a drag of the mouse).
    if (m_lastHadSelection && !m_primaryPending && QGuiApplication::clipboard()->supportsSelection()) {
        // The flag stops a second queued publication while one is pending, and the queued call
        // then publishes the selection as it is by then.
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

} // namespace ql
