#pragma once
// The editing widget over the document buffer.
//
// It paints only the rows on screen, each piece of a line through a QTextLayout kept in a
// cache of a few screens (see LineLayouts.h for long lines). With word wrap on, each line's
// row count is counted on worker threads over a snapshot and kept in a RowTable; lines not
// counted yet take one row, and lines that come on screen are counted as they are laid out.
// Without word wrap a row is a line and the view scrolls sideways.
//
// Positions are buffer positions (UTF-16 units, CR LF counts as two); the caret never stands
// between the CR and the LF of a pair. No key press, paint or scroll costs time proportional
// to the document.
//
// It is the widget over an EditController (the buffer, the selection, the edits and the keys) and
// its RowModel (the rows and the layouts): it paints, scrolls, takes the mouse, drag and
// drop, the input method's preedit and the context menu, and blinks the caret.
#include "core/TextBuffer.h"
#include "ui/editor/EditController.h"
#include "ui/editor/RowModel.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <QTextLayout>
#include <memory>

class QMenu;
class QMimeData;

namespace ql {

class TextView : public QAbstractScrollArea, private EditController::Host {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    EditController& controller() { return *m_ctl; }
    TextBuffer& buffer() { return m_ctl->buffer(); }
    const TextBuffer& buffer() const { return m_ctl->buffer(); }

    // A document read from a file: replaces the text and forgets the undo history.
    void loadText(const QString& text) { loadSnapshot(TextSnapshot(text)); }
    void loadSnapshot(const TextSnapshot& text) { m_ctl->loadSnapshot(text); }

    TextSelection selection() const { return m_ctl->selection(); }
    qsizetype cursorPosition() const { return m_ctl->selection().position; }
    qsizetype selectionStart() const { return m_ctl->selectionStart(); }
    qsizetype selectionEnd() const { return m_ctl->selectionEnd(); }
    bool hasSelection() const { return m_ctl->hasSelection(); }
    QString selectedText() const { return m_ctl->selectedText(); }
    // Positions inside a CR LF pair move to the end of the line; both are clamped.
    void setSelection(qsizetype anchor, qsizetype position) { m_ctl->setSelection(anchor, position); }
    void setCursorPosition(qsizetype position) { setSelection(position, position); }

    // Replaces the selection as typing does (merges into the undo step before it).
    void insertText(const QString& text) { m_ctl->replaceSelection(text, TextBuffer::Merge::Typing); }
    void undo() { m_ctl->undo(); }
    void redo() { m_ctl->redo(); }
    void cut() { m_ctl->cut(); }
    void copy() { m_ctl->copy(); }
    void paste() { m_ctl->paste(); }
    void deleteSelection() { m_ctl->deleteSelection(); }
    void selectAll() { m_ctl->selectAll(); }

    bool isReadOnly() const { return m_ctl->isReadOnly(); }
    void setReadOnly(bool on);
    bool wordWrap() const { return m_model.wordWrap(); }
    void setWordWrap(bool on);

    // Display rows: lines without word wrap. With word wrap, exact once rowsCounted().
    qsizetype rowCount() const { return m_model.rowCount(); }
    bool rowsCounted() const { return m_model.rowsCounted(); }
    using RowPlace = RowModel::RowPlace;
    RowPlace rowOfPosition(qsizetype position) { return m_model.rowOfPosition(position); }
    // Buffer range [start, start + length) of display row `row` (clamped).
    RowPlace rowRange(qsizetype row) { return m_model.rowRange(row); }
    // Lays out and counts on this thread every line the workers have not counted yet.
    void countAllRows();
    // The display rows of a line and the first of them, as known (exact once rowsCounted()).
    int lineRows(qsizetype line) const { return m_model.lineRows(line); }
    qsizetype firstRowOfLine(qsizetype line) const { return m_model.firstRowOfLine(line); }

    // A text still being read: the rows the vertical scroll bar allows for, when more than
    // the rows there are (0: none). Scrolling past the text shows its end.
    void setRowEstimate(qsizetype rows);

    // Geometry, in viewport coordinates.
    QRect cursorRect(qsizetype position) const;
    QRect cursorRect() const { return cursorRect(cursorPosition()); }
    qsizetype positionAt(const QPoint& viewportPoint) const;
    void ensureCursorVisible();

    // Size of the layout cache (for tests of the cost of a screen).
    int cachedLayouts() const { return m_model.cachedLayouts(); }

    // The standard edit menu (Undo, Redo, Cut, Copy, Paste, Delete, Select All), enabled as
    // each can act.
    QMenu* createStandardContextMenu(QWidget* parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged();
    void selectionChanged();
    void cursorPositionChanged();
    void undoAvailable(bool);
    void redoAvailable(bool);
    void copyAvailable(bool);
    // Every line's row count is exact (word wrap on).
    void rowsSettled();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* e) override;
    // Text dragged in is dropped at the position under the mouse; the selection dragged onto
    // another place of this view moves there (Ctrl copies). A subclass that takes other drops
    // (files) handles those and passes the rest on.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    using Spot = RowModel::Spot;
    using Caret = RowModel::Caret;
    using Range = RowModel::Range;
    // EditController::Host
    void caretMoved(bool selectionShown) override;
    void bufferChanged(const TextChange& change) override;
    int pageRows() const override { return visibleRows(); }
    void scrollRows(int rows) override;

    void updateGeometryCache();
    void styleChanged();
    int visibleRows() const;
    void updateScrollBars();
    // Puts the caret m_caretAnchor rows below the top of the window (rows not counted yet may
    // have moved it); once every row is counted the anchor is let go.
    void keepCaretAnchor();
    void restartBlink();
    // The caret's box on screen at x (from a piece's left edge) on a display row.
    QRect caretBox(qsizetype line, qsizetype piece, qreal xInPiece, qsizetype row) const;
    void startDrag();

    EditController* m_ctl;
    RowModel& m_model;
    static constexpr int kMargin = 4;
    // Where the caret was last brought on screen (its row from the top) while rows were still
    // being counted; -1: none, or the user scrolled since.
    qsizetype m_caretAnchor = -1;
    qsizetype m_rowEstimate = 0;
    // The line at the top of the window while counts arrive.
    qsizetype m_topRow = 0;
    Spot m_top;

    // Input method: the preedit text shown at the caret, its formats (from its start) and
    // where in it the method puts the caret.
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    int m_preeditCursor = 0;
    bool m_preeditCursorShown = true;
    // The caret's piece laid out with the preedit inserted at the caret (column in the piece).
    std::unique_ptr<QTextLayout> preeditLayout(const PieceLayout& piece, qsizetype pieceStart, int column) const;
    QRect preeditCursorRect() const;

    // Mouse.
    bool m_selecting = false;
    enum class Unit { Character, Word, Line } m_unit = Unit::Character;
    Range m_unitAnchor;
    QBasicTimer m_tripleClick;
    QPoint m_tripleClickPoint;
    QBasicTimer m_blink;
    bool m_caretShown = true;
    QBasicTimer m_autoScroll;
    QPoint m_lastMouse;
    // A press inside the selection: a drag once the mouse moves far enough, else a click.
    bool m_mayDrag = false;
    QPoint m_dragStartPoint;
    bool m_droppedOnSelf = false;
    qsizetype m_dropCaret = -1; // where a drop would go, shown while dragging over the view
};

} // namespace ql
