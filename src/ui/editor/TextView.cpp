/*
 * Implements the editing widget over an EditController and the controller's RowModel. Keys, edits
 * and selection changes go to the controller, which calls back through the Host methods. Rows,
 * pieces and layouts come from the model, and paint draws only the rows from the vertical scroll
 * bar's value down to the bottom of the viewport. The scroll bar's value is the display row at the
 * top of the window. Rows counted late can shift that row, so the view keeps either the line at
 * the top (m_top, recorded on countsArriving and restored on countsArrived) or the caret a fixed
 * number of rows below the top (m_caretAnchor). Mouse selection works in characters, words or
 * lines through m_unit and m_unitAnchor, and m_droppedOnSelf tells startDrag that a move was
 * dropped on this view.
 */
#include "ui/editor/TextView.h"

#include "ui/editor/TextViewAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ql {

// m_model is a reference obtained from the controller, so m_ctl must be built first; the header
// declares m_ctl before m_model, which gives that order.
TextView::TextView(QWidget* parent)
    : QAbstractScrollArea(parent), m_ctl(new EditController(this)), m_model(m_ctl->rows())
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // paintEvent fills the whole viewport with the Base brush itself.
    viewport()->setAutoFillBackground(false);
    // Each key press arrives as its own event, so the controller sees every key.
    setAttribute(Qt::WA_KeyCompression, false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // From here on the controller calls caretMoved, bufferChanged, pageRows and scrollRows on this
    // widget.
    m_ctl->setHost(this);
    connect(m_ctl, &EditController::textChanged, this, &TextView::textChanged);
    connect(m_ctl, &EditController::selectionChanged, this, &TextView::selectionChanged);
    connect(m_ctl, &EditController::cursorPositionChanged, this, &TextView::cursorPositionChanged);
    connect(m_ctl, &EditController::undoAvailable, this, &TextView::undoAvailable);
    connect(m_ctl, &EditController::redoAvailable, this, &TextView::redoAvailable);
    connect(m_ctl, &EditController::copyAvailable, this, &TextView::copyAvailable);
    connect(&m_model, &RowModel::rowsSettled, this, &TextView::rowsSettled);
    // Taken before the counts change the rows, while the scroll bar's value still names the same
    // text.
    connect(&m_model, &RowModel::countsArriving, this, [this] {
        m_topRow = verticalScrollBar()->value();
        m_top = m_model.spotOfRow(m_topRow);
    });
    connect(&m_model, &RowModel::countsArrived, this, [this] {
        viewport()->update();
        if (m_caretAnchor >= 0) {
            keepCaretAnchor();
            return;
        }
        // Keep the line at the top of the window where it is.
        const qsizetype newTop = m_model.firstRowOfPiece(m_top.line, m_top.piece) + m_top.rowInPiece;
        // The range is widened first, because setValue clamps to the current range.
        updateScrollBars();
        if (newTop != m_topRow)
            verticalScrollBar()->setValue(int(std::min<qsizetype>(newTop, INT_MAX)));
    });
    // One scroll step is one display row.
    verticalScrollBar()->setSingleStep(1);
    // The user scrolled: the caret no longer holds the window.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { m_caretAnchor = -1; });
    // Sideways steps are 20 pixels.
    horizontalScrollBar()->setSingleStep(20);
    installTextViewAccessibility();
    // The model needs the font and text width before the first paint.
    updateGeometryCache();
}

// The controller is a QObject child, deleted after this body. Clearing the host keeps its
// callbacks away from a widget that is being torn down.
TextView::~TextView() { m_ctl->setHost(nullptr); }

// ---- what the controller asks of the widget -----------------------------------------------

void TextView::caretMoved(bool selectionShown)
{
    // Scroll bars are updated before ensureCursorVisible so that the range already includes the
    // caret's row.
    restartBlink();
    updateScrollBars();
    ensureCursorVisible();
    viewport()->update();
    if (accessibleEventsWanted())
        notifyAccessibleCaret(this, selectionShown);
}

void TextView::bufferChanged(const TextChange& change)
{
    // Accessibility events are built only when a client wants them.
    if (accessibleEventsWanted())
        notifyAccessibleTextChange(this, change);
}

void TextView::scrollRows(int rows)
{
    QScrollBar* v = verticalScrollBar();
    // Summed in qsizetype and clamped, so a large negative step stops at 0 and a large positive
    // one cannot overflow int.
    v->setValue(int(std::clamp<qsizetype>(qsizetype(v->value()) + rows, 0, INT_MAX)));
}

// The caret shows at once after it moves, then blinks at the desktop's rate.
void TextView::restartBlink()
{
    m_caretShown = true;
    // A half of the flash time is one on or off phase. A non-positive half falls back to 500 ms,
    // and the timer runs only with focus.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    if (hasFocus())
        m_blink.start(flash > 0 ? flash : 500, this);
}

// ---- layout -------------------------------------------------------------------------------

void TextView::updateGeometryCache()
{
    // The text width is the viewport width less both margins, but at least 1: an 8-pixel viewport
    // gives 1, not 0.
    m_model.setMetrics(font(), std::max(1, viewport()->width() - 2 * kMargin));
}

void TextView::styleChanged()
{
    m_model.restyle(font(), std::max(1, viewport()->width() - 2 * kMargin));
    updateScrollBars();
    viewport()->update();
}

// ---- keys ----------------------------------------------------------------------------------

void TextView::keyPressEvent(QKeyEvent* e)
{
    // Keys the controller does not handle are ignored so that they reach the parent widget.
    if (m_ctl->keyPress(e))
        e->accept();
    else
        e->ignore();
}

// ---- painting ------------------------------------------------------------------------------

void TextView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const QPalette pal = palette();
    p.fillRect(viewport()->rect(), pal.brush(QPalette::Base));
    p.setPen(pal.color(QPalette::Text));
    // The result is dropped here, so the call at the end reports only rows learned during this
    // paint.
    m_model.takeRowsLearned();

    const qsizetype topRow = verticalScrollBar()->value();
    // Without word wrap the text shifts left by the horizontal scroll value; with word wrap there
    // is no sideways scrolling.
    const qreal xOrigin = kMargin - (m_model.wordWrap() ? 0 : horizontalScrollBar()->value());
    const qreal bottom = viewport()->height();
    const qsizetype selFrom = selectionStart();
    const qsizetype selTo = selectionEnd();
    const bool showCaret = hasFocus() && m_caretShown && !isReadOnly();
    Spot s = m_model.spotOfRow(topRow);
    const qsizetype lines = buffer().lineCount();
    // The top piece may begin above the window. With rowInPiece 2 and a row height of 16, y starts
    // at 4 - 32 = -28, and the piece's first two rows are clipped off.
    qreal y = kMargin - s.rowInPiece * m_model.rowHeight();
    const QRectF clip(0, 0, viewport()->width(), bottom);

    for (qsizetype line = s.line; line < lines && y < bottom; ++line) {
        const qsizetype lineStart = buffer().lineStart(line);
        const qsizetype length = buffer().lineLength(line);
        const qsizetype pieces = pieceCount(length);
        qsizetype firstPiece = line == s.line ? s.piece : 0;
        qsizetype lastPiece = pieces - 1;
        // Without word wrap only the pieces that overlap [left, left + width] are laid out and
        // drawn; lastPiece takes one more, up to the line's last piece.
        if (!m_model.wordWrap() && pieces > 1) {
            const qreal left = horizontalScrollBar()->value();
            // Not the piece before the first one seen: measuring it would move what is seen.
            firstPiece = m_model.pieceAtX(line, left);
            lastPiece = std::min(m_model.pieceAtX(line, left + viewport()->width()) + 1, pieces - 1);
        }
        qreal rowHeightOfLine = m_model.rowHeight();
        for (qsizetype k = firstPiece; k <= lastPiece && y < bottom; ++k) {
            const PieceLayout& pl = m_model.piece(line, k);
            const qsizetype a = lineStart + pl.start;
            const qsizetype b = a + pl.length;
            QList<QTextLayout::FormatRange> sel;
            // Overlap test between the selection and the piece [a, b]. An empty overlap is dropped
            // below by the length check.
            if (selFrom < selTo && selFrom <= b && selTo > a) {
                QTextLayout::FormatRange r;
                // Offsets are relative to the piece: with a = 100, b = 140 and a selection of 90
                // to 120, start is 0 and length is 20.
                r.start = int(std::max(selFrom, a) - a);
                r.length = int(std::min(selTo, b) - a) - r.start;
                r.format.setBackground(pal.brush(QPalette::Highlight));
                r.format.setForeground(pal.brush(QPalette::HighlightedText));
                if (r.length > 0)
                    sel.append(r);
            }
            const QPointF at(xOrigin + m_model.pieceX(line, k), y);
            // A caret exactly at b belongs to this piece only if it is the line's last piece;
            // otherwise it is drawn at the start of the next piece.
            const bool caretHere = cursorPosition() >= a && (cursorPosition() < b || (cursorPosition() == b && k == pieces - 1));
            if (caretHere && !m_preedit.isEmpty()) {
                // The preedit text is shown at the caret, in a layout of its own.
                const int col = int(cursorPosition() - a);
                // The selection formats are shifted by the preedit's length so that they stay on
                // the same characters.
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
                                      m_model.charWidth() / 2, m_model.rowHeight()),
                               pal.brush(QPalette::Highlight));
                }
                if (caretHere && showCaret)
                    pl.layout->drawCursor(&p, at, int(cursorPosition() - a), 1);
            }
            // Without word wrap a line is one row, so y advances once per line, after its pieces;
            // each piece's right edge feeds the widest width seen. With word wrap, y advances by
            // each piece's wrapped rows.
            if (!m_model.wordWrap()) {
                m_model.noteWidth(m_model.pieceX(line, k) + pl.layout->lineAt(0).naturalTextWidth());
                rowHeightOfLine = m_model.rowHeight();
            } else {
                y += pl.layout->lineCount() * m_model.rowHeight();
            }
        }
        if (!m_model.wordWrap())
            y += rowHeightOfLine;
    }
    // The drop caret is two pixels wide: the one-pixel caret box widened by one.
    if (m_dropCaret >= 0)
        p.fillRect(cursorRect(m_dropCaret).adjusted(0, 0, 1, 0), pal.brush(QPalette::Text));
    // The scroll bars are updated after the paint, not during it. Rows learned while painting, or
    // text wider than the horizontal range allows, queue an update of the ranges and of the caret
    // anchor.
    if (m_model.takeRowsLearned() || (!m_model.wordWrap() && horizontalScrollBar()->maximum()
                                 < int(m_model.widestSeen() + 2 * kMargin - viewport()->width())))
        QMetaObject::invokeMethod(this, [this] { updateScrollBars(); keepCaretAnchor(); }, Qt::QueuedConnection);
}

void TextView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Compared as whole pixels: only a change of the text width re-lays out the lines, and a
    // height-only resize just updates the scroll bars.
    const int oldWidth = int(m_model.textWidth());
    updateGeometryCache();
    if (int(m_model.textWidth()) != oldWidth)
        styleChanged();
    else
        updateScrollBars();
}

// Paint reads the scroll bar values directly, so any scroll repaints the whole viewport instead of
// moving pixels.
void TextView::scrollContentsBy(int, int) { viewport()->update(); }

void TextView::changeEvent(QEvent* e)
{
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        styleChanged();
    else if (e->type() == QEvent::PaletteChange)
        viewport()->update();
}

// ---- geometry and scrolling ----------------------------------------------------------------

QRect TextView::caretBox(qsizetype line, qsizetype piece, qreal xInPiece, qsizetype row) const
{
    const qreal x = kMargin - (m_model.wordWrap() ? 0 : horizontalScrollBar()->value()) + m_model.pieceX(line, piece)
        + xInPiece;
    // Rows above the top of the window give a negative y.
    const qreal y = kMargin + (row - verticalScrollBar()->value()) * m_model.rowHeight();
    return QRect(qRound(x), qRound(y), 1, int(std::ceil(m_model.rowHeight())));
}

QRect TextView::cursorRect(qsizetype position) const
{
    const Caret c = m_model.caretOf(position);
    // A position beyond the line's text, such as one inside its line break, maps to the end of the
    // line.
    const qsizetype column = std::min(position - c.lineStart, buffer().lineLength(c.line));
    // lineInPiece is the wrapped row inside the piece's layout.
    const QTextLine tl = c.layout->layout->lineAt(c.lineInPiece);
    return caretBox(c.line, c.piece, tl.cursorToX(int(column - c.layout->start)), c.row);
}

qsizetype TextView::positionAt(const QPoint& point) const
{
    const qsizetype rows = rowCount();
    // floor rounds down, so a point in the top margin (y = 2 with margin 4) gives the row above
    // the top, before the clamp.
    qsizetype row = verticalScrollBar()->value() + qsizetype(std::floor((point.y() - kMargin) / m_model.rowHeight()));
    // With no rows the clamp's upper bound stays at 0.
    row = std::clamp<qsizetype>(row, 0, std::max<qsizetype>(rows - 1, 0));
    return m_model.positionAtRowX(row, point.x() - kMargin + (m_model.wordWrap() ? 0 : horizontalScrollBar()->value()));
}

void TextView::ensureCursorVisible()
{
    // An empty document at the top has nothing to scroll to.
    if (buffer().size() == 0 && verticalScrollBar()->value() == 0)
        return;
    const Caret c = m_model.caretOf(cursorPosition());
    // Laying out the caret's piece may have changed the row count.
    updateScrollBars();
    QScrollBar* v = verticalScrollBar();
    // Scrolls as little as possible. A caret below the window lands on its last row: with 20
    // visible rows and the caret on row 50, the value becomes 31.
    if (c.row < v->value())
        v->setValue(int(std::min<qsizetype>(c.row, INT_MAX)));
    else if (c.row >= v->value() + visibleRows())
        v->setValue(int(std::min<qsizetype>(c.row - visibleRows() + 1, INT_MAX)));
    // Rows still to be counted may move the caret: it is kept where it is now until they are.
    m_caretAnchor = rowsCounted() ? -1 : c.row - v->value();
    if (!m_model.wordWrap()) {
        // The piece before the caret's may show at the left edge: measured now, it moves
        // nothing once painted.
        if (c.piece > 0)
            m_model.piece(c.line, c.piece - 1);
        const qsizetype column = std::min(cursorPosition() - c.lineStart, buffer().lineLength(c.line));
        const qreal x = m_model.pieceX(c.line, c.piece)
            + c.layout->layout->lineAt(0).cursorToX(int(column - c.layout->start));
        m_model.noteWidth(x);
        QScrollBar* h = horizontalScrollBar();
        const int width = viewport()->width() - 2 * kMargin;
        // The range is widened first, or setValue would clamp x.
        if (h->maximum() < int(x))
            updateScrollBars();
        // After a jump the caret sits a quarter of the width from the left, or three quarters when
        // it went past the right. With width 800 and x = 1000, the value becomes 400.
        if (x < h->value())
            h->setValue(int(std::max<qreal>(0, x - width / 4)));
        else if (x > h->value() + width)
            h->setValue(int(x - width * 3 / 4));
    }
}

void TextView::setWordWrap(bool on)
{
    if (m_model.wordWrap() == on)
        return;
    // The caret's row keeps its height when it is on screen, else the first line shown goes to
    // the top.
    const qsizetype topRow = verticalScrollBar()->value();
    const qsizetype topLine = m_model.spotOfRow(topRow).line;
    const qsizetype caretRow = m_model.caretOf(cursorPosition()).row;
    const bool caretShown = caretRow >= topRow && caretRow < topRow + visibleRows();
    m_model.setWordWrap(on);
    // Word wrap needs no horizontal scroll bar, and its value is reset to 0.
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on)
        horizontalScrollBar()->setValue(0);
    styleChanged();
    if (caretShown) {
        m_caretAnchor = caretRow - topRow;
        keepCaretAnchor();
        ensureCursorVisible(); // sideways, when the line no longer wraps
    } else {
        m_caretAnchor = -1;
        // No caret to keep, so the line that was at the top goes to the top again.
        verticalScrollBar()->setValue(int(std::min<qsizetype>(m_model.firstRowOfLine(topLine), INT_MAX)));
    }
}

void TextView::keepCaretAnchor()
{
    if (m_caretAnchor < 0)
        return;
    if (m_model.wordWrap()) {
        // The pieces between the caret and the top are laid out, so that their rows are exact.
        const Caret c = m_model.caretOf(cursorPosition());
        // Starts with the caret's own wrapped rows above it in its piece, then lays out pieces
        // upward until the rows above reach the anchor.
        qsizetype above = c.lineInPiece;
        for (qsizetype l = c.line, k = c.piece - 1; l >= 0 && above < m_caretAnchor; --l) {
            if (l != c.line)
                k = pieceCount(buffer().lineLength(l)) - 1;
            for (; k >= 0 && above < m_caretAnchor; --k)
                above += std::max(1, m_model.piece(l, k).layout->lineCount());
        }
    }
    // Read again, since laying out the pieces above can move the caret's row.
    const qsizetype row = m_model.caretOf(cursorPosition()).row;
    updateScrollBars();
    verticalScrollBar()->setValue(int(std::clamp<qsizetype>(row - m_caretAnchor, 0, INT_MAX)));
    // Once every row is counted nothing can move the caret, so the anchor is let go.
    if (rowsCounted())
        m_caretAnchor = -1;
}

int TextView::visibleRows() const
{
    // Whole rows below the top margin, at least 1: a 404-pixel viewport with 16-pixel rows gives
    // 25.
    return std::max(1, int((viewport()->height() - kMargin) / m_model.rowHeight()));
}

void TextView::setRowEstimate(qsizetype rows)
{
    m_rowEstimate = rows;
    updateScrollBars();
}

void TextView::updateScrollBars()
{
    // While a text is still being read, its estimate can extend the range beyond the rows known.
    const qsizetype rows = std::max(rowCount(), m_rowEstimate);
    QScrollBar* v = verticalScrollBar();
    const int page = visibleRows();
    v->setPageStep(page);
    // The last page stays full: 1000 rows with 25 visible gives a maximum of 975.
    v->setRange(0, int(std::clamp<qsizetype>(rows - page, 0, INT_MAX)));
    QScrollBar* h = horizontalScrollBar();
    if (m_model.wordWrap()) {
        h->setRange(0, 0);
    } else {
        h->setPageStep(viewport()->width());
        h->setRange(0, int(std::max<qreal>(0, m_model.widestSeen() + 2 * kMargin - viewport()->width())));
    }
}

// ---- shortcuts -----------------------------------------------------------------------------

bool TextView::event(QEvent* e)
{
    // Tab is text here, not a move to the next widget.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override keeps the key from being taken as a shortcut, so it arrives as a
        // KeyPress.
        if (EditController::overridesShortcut(static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Tab without Ctrl or Alt goes straight to keyPressEvent and skips focus switching;
        // Backtab and Ctrl or Alt with Tab reach the base class, which moves the focus.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                keyPressEvent(k);
                return true;
            }
        }
    }
    return QAbstractScrollArea::event(e);
}

// ---- mouse ---------------------------------------------------------------------------------

void TextView::mousePressEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    if (e->button() == Qt::MiddleButton) {
        QClipboard* cb = QGuiApplication::clipboard();
        // Middle click pastes the primary selection at the click, only where the platform has one
        // and the view is editable.
        if (cb->supportsSelection() && !isReadOnly()) {
            m_ctl->selectForEdit({positionAt(pt), positionAt(pt)});
            m_ctl->pasteFrom(cb->mimeData(QClipboard::Selection));
        }
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    const qsizetype pos = positionAt(pt);
    m_lastMouse = pt;
    m_mayDrag = false;
    // A third press counts as a triple click only while the timer started by the double click runs
    // and within the drag distance of it.
    const bool tripleClick = m_tripleClick.isActive()
        && (pt - m_tripleClickPoint).manhattanLength() < QApplication::startDragDistance();
    if (!tripleClick && !(e->modifiers() & Qt::ShiftModifier) && hasSelection() && pos >= selectionStart()
        && pos < selectionEnd()) {
        // The selection stays as it is until the mouse moves (a drag) or is released (a click).
        m_mayDrag = true;
        m_dragStartPoint = pt;
        return;
    }
    TextSelection sel{pos, pos};
    if (tripleClick) {
        m_tripleClick.stop();
        m_unit = Unit::Line;
        m_unitAnchor = m_model.lineRangeAt(pos);
        sel = {m_unitAnchor.from, m_unitAnchor.to};
    } else {
        m_unit = Unit::Character;
        // Shift extends from the existing anchor.
        if (e->modifiers() & Qt::ShiftModifier)
            sel.anchor = selection().anchor;
    }
    m_selecting = true;
    m_ctl->select(sel);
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
    TextSelection sel{selection().anchor, pos};
    if (m_unit != Unit::Character) {
        // The selection grows by whole units. If the mouse is before the anchor unit, the
        // selection runs from the unit's end back to the start of the unit under the mouse;
        // otherwise it runs from the unit's start to the farther end. With an anchor word [10, 15)
        // and the mouse in word [28, 33), this gives [10, 33).
        const Range r = m_unit == Unit::Word ? m_model.wordAt(pos) : m_model.lineRangeAt(pos);
        if (pos < m_unitAnchor.from)
            sel = {m_unitAnchor.to, r.from};
        else
            sel = {m_unitAnchor.from, std::max(r.to, m_unitAnchor.to)};
    }
    // Outside the viewport a 50 ms timer keeps scrolling and extending the selection.
    if (!viewport()->rect().contains(m_lastMouse))
        m_autoScroll.start(50, this);
    else
        m_autoScroll.stop();
    m_ctl->select(sel);
}

void TextView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_mayDrag) {
        // A click inside the selection that did not become a drag.
        m_mayDrag = false;
        m_ctl->moveTo(positionAt(e->position().toPoint()), false);
        return;
    }
    if (e->button() == Qt::LeftButton) {
        m_selecting = false;
        m_autoScroll.stop();
        // After the mouse selection ends, the controller publishes the primary selection.
        m_ctl->publishPrimarySelection();
    }
}

void TextView::mouseDoubleClickEvent(QMouseEvent* e)
{
    // Double clicks of other buttons act as presses.
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e);
        return;
    }
    const QPoint pt = e->position().toPoint();
    const qsizetype pos = positionAt(pt);
    m_unit = Unit::Word;
    // The caret goes where the click was, then takes the word there (an empty line has none).
    m_unitAnchor = {pos, pos};
    // On an empty line the anchor stays at the click position.
    if (buffer().lineLength(buffer().lineAt(pos)) > 0)
        m_unitAnchor = m_model.wordAt(pos);
    m_selecting = true;
    m_tripleClickPoint = pt;
    // A triple click must follow within one double-click interval.
    m_tripleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
    m_ctl->select({m_unitAnchor.from, m_unitAnchor.to}, true);
}

// ---- timers and focus ----------------------------------------------------------------------

void TextView::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_tripleClick.timerId()) {
        m_tripleClick.stop();
    } else if (e->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        // Only the caret's box, widened slightly, is repainted on each blink.
        viewport()->update(cursorRect().adjusted(-1, -1, 2, 1));
    } else if (e->timerId() == m_autoScroll.timerId()) {
        QScrollBar* v = verticalScrollBar();
        // Auto-scroll moves one row per tick, then extends the selection to the position under the
        // mouse.
        if (m_lastMouse.y() < 0)
            v->setValue(v->value() - 1);
        else if (m_lastMouse.y() > viewport()->height())
            v->setValue(v->value() + 1);
        m_ctl->select({selection().anchor, positionAt(m_lastMouse)}, true);
    } else {
        QAbstractScrollArea::timerEvent(e);
    }
}

void TextView::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    m_blink.stop();
    viewport()->update();
}

// ---- drag and drop -------------------------------------------------------------------------

void TextView::startDrag()
{
    // Taken before exec, which runs its own event loop until the drop ends; removeDragged receives
    // them with the text as it was dragged.
    const TextSnapshot before = buffer().snapshot();
    const TextSelection dragged = selection();
    auto* drag = new QDrag(this);
    drag->setMimeData(m_ctl->mimeDataFromSelection());
    // Cleared here; a move dropped on this view sets it in dropEvent.
    m_droppedOnSelf = false;
    // A read-only view offers only copying.
    const Qt::DropAction done = drag->exec(isReadOnly() ? Qt::CopyAction : Qt::CopyAction | Qt::MoveAction,
                                           isReadOnly() ? Qt::CopyAction : Qt::MoveAction);
    // Moved somewhere else: the text leaves here, unless this document changed meanwhile.
    if (done == Qt::MoveAction && !m_droppedOnSelf)
        m_ctl->removeDragged(before, dragged);
}

void TextView::dragEnterEvent(QDragEnterEvent* e)
{
    if (isReadOnly() || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    e->accept();
    // The drop caret shows at once, not only after the first move.
    dragMoveEvent(e);
}

void TextView::dragMoveEvent(QDragMoveEvent* e)
{
    const qsizetype at = positionAt(e->position().toPoint());
    if (!m_ctl->acceptsDropAt(e->mimeData(), at)) {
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
    const qsizetype at = positionAt(e->position().toPoint());
    if (!m_ctl->acceptsDropAt(data, at)) {
        e->ignore();
        return;
    }
    // Only this view's own selection can move; any other drop, or a copy action, inserts text.
    const bool moveHere = m_ctl->isOwnSelection(data) && e->dropAction() == Qt::MoveAction;
    e->accept();
    if (moveHere)
        m_droppedOnSelf = true;
    // The view takes the focus after a drop that succeeded.
    if (m_ctl->drop(data, at, moveHere))
        setFocus(Qt::MouseFocusReason);
}

// ---- context menu --------------------------------------------------------------------------

QMenu* TextView::createStandardContextMenu(QWidget* parent)
{
    // Without a parent given, the menu is owned by this view.
    auto* menu = new QMenu(parent ? parent : this);
    const bool sel = hasSelection();
    auto add = [&](const QString& text, bool enabled, QKeySequence::StandardKey key, auto fn) {
        QAction* a = menu->addAction(text, this, fn);
        a->setEnabled(enabled);
        a->setShortcut(QKeySequence(key));
        return a;
    };
    add(tr("&Undo"), !isReadOnly() && buffer().isUndoAvailable(), QKeySequence::Undo, [this] { undo(); });
    add(tr("&Redo"), !isReadOnly() && buffer().isRedoAvailable(), QKeySequence::Redo, [this] { redo(); });
    menu->addSeparator();
    add(tr("Cu&t"), sel && !isReadOnly(), QKeySequence::Cut, [this] { cut(); });
    add(tr("&Copy"), sel, QKeySequence::Copy, [this] { copy(); });
    add(tr("&Paste"), m_ctl->canPaste(), QKeySequence::Paste, [this] { paste(); });
    // Delete has no standard key, so its shortcut stays empty.
    add(tr("Delete"), sel && !isReadOnly(), QKeySequence::UnknownKey, [this] { deleteSelection(); });
    menu->addSeparator();
    add(tr("Select All"), buffer().size() > 0, QKeySequence::SelectAll, [this] { selectAll(); });
    return menu;
}

void TextView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu(this);
    // popup does not block, and the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

// ---- state ---------------------------------------------------------------------------------

void TextView::setReadOnly(bool on)
{
    m_ctl->setReadOnly(on);
    // Input method events are not enabled while the text cannot be edited.
    setAttribute(Qt::WA_InputMethodEnabled, !on);
    viewport()->update();
}

void TextView::countAllRows()
{
    m_model.countAllRows();
    // Counting can change the row total, so the range follows it.
    updateScrollBars();
}

} // namespace ql
