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
#include "core/TextBuffer.h"
#include "ui/editor/LineLayouts.h"
#include "ui/editor/RowTable.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPoint>
#include <map>
#include <memory>
#include <vector>

class QMenu;
class QMimeData;

namespace ql {

class RowCounter;

class TextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    TextBuffer& buffer() { return m_buffer; }
    const TextBuffer& buffer() const { return m_buffer; }

    // A document read from a file: replaces the text and forgets the undo history.
    void loadText(const QString& text);
    void loadSnapshot(const TextSnapshot& text);

    TextSelection selection() const { return m_sel; }
    qsizetype cursorPosition() const { return m_sel.position; }
    qsizetype selectionStart() const { return std::min(m_sel.anchor, m_sel.position); }
    qsizetype selectionEnd() const { return std::max(m_sel.anchor, m_sel.position); }
    bool hasSelection() const { return m_sel.anchor != m_sel.position; }
    QString selectedText() const;
    // Positions inside a CR LF pair move to the end of the line; both are clamped.
    void setSelection(qsizetype anchor, qsizetype position);
    void setCursorPosition(qsizetype position) { setSelection(position, position); }

    // Replaces the selection as typing does (merges into the undo step before it).
    void insertText(const QString& text);
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool wordWrap() const { return m_wrap; }
    void setWordWrap(bool on);

    // Display rows: lines without word wrap. With word wrap, exact once rowsCounted().
    qsizetype rowCount() const;
    bool rowsCounted() const;
    // The display row of a position and its column in that row, and that row's length.
    struct RowPlace {
        qsizetype row = 0;
        qsizetype column = 0;
        qsizetype rowLength = 0;
        qsizetype rowStart = 0; // buffer position of the row's first unit
    };
    RowPlace rowOfPosition(qsizetype position);
    // Buffer range [start, start + length) of display row `row` (clamped).
    RowPlace rowRange(qsizetype row);
    // Lays out and counts on this thread every line the workers have not counted yet.
    void countAllRows();
    // The display rows of a line and the first of them, as known (exact once rowsCounted()).
    int lineRows(qsizetype line) const;
    qsizetype firstRowOfLine(qsizetype line) const;

    // Geometry, in viewport coordinates.
    QRect cursorRect(qsizetype position);
    QRect cursorRect() { return cursorRect(m_sel.position); }
    qsizetype positionAt(const QPoint& viewportPoint);
    void ensureCursorVisible();

    // Size of the layout cache (for tests of the cost of a screen).
    int cachedLayouts() const { return m_cache.size(); }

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
    void wheelEvent(QWheelEvent* e) override;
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
    // What copying or dragging the selection carries.
    virtual QMimeData* createMimeDataFromSelection() const;

private:
    friend class TextViewAccessible;
    // A place on screen: line, piece and the QTextLine index within the piece.
    struct Spot {
        qsizetype line = 0;
        qsizetype piece = 0;
        int rowInPiece = 0;
    };
    void onBufferChanged(const TextChange& change);
    void styleChanged();
    void restartCounting();
    void receiveCounts(std::vector<LineRows>&& rows, quint64 tag, qsizetype firstLine);
    // Rows of each piece of a line, as known (exact or estimated).
    int pieceRows(qsizetype line, qsizetype piece, qsizetype pieces);
    void noteLaidOut(qsizetype line, qsizetype piece, const PieceLayout& p);
    const PieceLayout& piece(qsizetype line, qsizetype k);
    // Where piece k of a line starts (k == pieces: the line's length), and the piece that holds
    // a column: with word wrap at rows of the whole line once the line is counted.
    qsizetype pieceBegin(qsizetype line, qsizetype k) const;
    qsizetype pieceAt(qsizetype line, qsizetype column) const;
    LayoutStyle style() const;
    qreal rowHeight() const { return m_rowHeight; }
    int visibleRows() const;
    qsizetype firstRowOfPiece(qsizetype line, qsizetype piece);
    Spot spotOfRow(qsizetype row);
    qsizetype positionAtRowX(qsizetype row, qreal x);
    // The display row of position and where the caret's piece is.
    struct Caret {
        qsizetype line = 0;
        qsizetype piece = 0;
        qsizetype lineStart = 0;
        const PieceLayout* layout = nullptr;
        int lineInPiece = 0;
        qsizetype row = 0;
    };
    Caret caretOf(qsizetype position);
    qreal pieceX(qsizetype line, qsizetype piece) const;
    qsizetype pieceAtX(qsizetype line, qreal x) const; // no wrap: the piece drawn at x
    void updateScrollBars();
    void updateGeometryCache();
    // Puts the caret m_caretAnchor rows below the top of the window (rows not counted yet may
    // have moved it); once every row is counted the anchor is let go.
    void keepCaretAnchor();

    // Editing.
    // wholeEdit: an edit of its own even without a selection (a paste), as typing over a
    // selection is.
    void replaceSelection(QStringView text, TextBuffer::Merge merge, bool wholeEdit = false);
    void removeRange(qsizetype from, qsizetype to, TextBuffer::Merge merge);
    void applyHistory(bool undoing);
    void moveTo(qsizetype position, bool extend, bool keepColumn = false);
    qsizetype normalized(qsizetype position) const;
    // Movement over the text (logical or visual, as the caret keys move).
    qsizetype nextCursorPosition(qsizetype position, bool words) const;
    qsizetype previousCursorPosition(qsizetype position, bool words) const;
    bool lineIsRightToLeft(qsizetype line) const;
    qsizetype verticalMove(qsizetype position, int rows);
    qsizetype lineHome(qsizetype position);
    qsizetype lineEnd(qsizetype position);
    struct Range {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    Range wordAt(qsizetype position) const;
    Range lineRangeAt(qsizetype position) const;
    void selectionMoved(bool changedText = false);
    void publishPrimarySelection();
    bool canPaste() const;
    void pasteFrom(const QMimeData* data);
    void startDrag();
    // Whether a drop at position would act (text to drop, not read-only, not into the
    // selection being dragged).
    bool acceptsDropAt(const QMimeData* data, qsizetype position) const;
    bool handleEditKey(QKeyEvent* e);
    bool handleMoveKey(QKeyEvent* e);

    TextBuffer m_buffer;
    int m_listener = 0;
    TextSelection m_sel;
    bool m_editing = false; // our own edit: the selection is set by the edit itself
    bool m_lastHadSelection = false;
    bool m_primaryPending = false; // the selection is to be published to the primary selection
    qreal m_preferredX = -1; // x that Up and Down keep; -1: take it from the caret
    static constexpr qreal kLeftEdge = -2;
    bool m_readOnly = false;
    bool m_wrap = false;

    // Layout state.
    LayoutCache m_cache;
    RowTable m_rows;
    // Rows of each piece of lines longer than one piece (word wrap on), and where the pieces
    // start once counted.
    QHash<qsizetype, LineRows> m_longLineRows;
    // Without word wrap: how much wider than the average character width each laid-out piece
    // of a long line is.
    QHash<qsizetype, std::map<qsizetype, qreal>> m_pieceWidths;
    qreal m_rowHeight = 14;
    qreal m_charWidth = 7;
    std::shared_ptr<const AdvanceBounds> m_advances;
    qreal m_widestSeen = 0;
    static constexpr int kMargin = 4;
    qreal m_textWidth = 1;
    bool m_rowsChangedInPaint = false;
    // Where the caret was last brought on screen (its row from the top) while rows were still
    // being counted; -1: none, or the user scrolled since.
    qsizetype m_caretAnchor = -1;

    // Counting on the workers. The change log maps lines of the snapshot a count started on
    // to today's lines.
    RowCounter* m_counter = nullptr;
    quint64 m_revision = 0;
    quint64 m_countRevision = 0;
    struct LoggedChange {
        quint64 revision;
        TextChange change;
    };
    std::vector<LoggedChange> m_changeLog;
    bool m_settledSignalled = false;

    // Input method: the preedit text shown at the caret, its formats (from its start) and
    // where in it the method puts the caret.
    QString m_preedit;
    QList<QTextLayout::FormatRange> m_preeditFormats;
    int m_preeditCursor = 0;
    bool m_preeditCursorShown = true;
    // The caret's piece laid out with the preedit inserted at the caret (column in the piece).
    std::unique_ptr<QTextLayout> preeditLayout(const PieceLayout& piece, qsizetype pieceStart, int column);
    QRect preeditCursorRect();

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
