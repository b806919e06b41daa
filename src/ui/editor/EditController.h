#pragma once
// The editing of a text view, without its widget: it owns the document buffer and its rows,
// holds the selection, the column Up and Down keep and the read-only flag, makes every edit
// (typing, deleting, undo, the clipboard, the primary selection, drops) and maps the keys to
// them. The widget that shows it answers through Host: bring the caret on screen, page size.
//
// Positions are buffer positions (UTF-16 units, CR LF counts as two); the caret never stands
// between the CR and the LF of a pair.
#include "core/TextBuffer.h"
#include "ui/editor/RowModel.h"

#include <QObject>

class QKeyEvent;
class QMimeData;

namespace ql {

class EditController : public QObject {
    Q_OBJECT
public:
    // What the widget showing the text does for the controller.
    class Host {
    public:
        virtual ~Host() = default;
        // The caret or the selection moved, or the text changed: show it. selectionShown: a
        // selection is there now or was there before.
        virtual void caretMoved(bool selectionShown) = 0;
        // The buffer changed (before the selection follows it).
        virtual void bufferChanged(const TextChange& change) = 0;
        // Rows a page key moves by, and scrolling the window by rows.
        virtual int pageRows() const = 0;
        virtual void scrollRows(int rows) = 0;
    };

    explicit EditController(QObject* parent = nullptr);
    ~EditController() override;
    void setHost(Host* host) { m_host = host; }

    TextBuffer& buffer() { return m_buffer; }
    const TextBuffer& buffer() const { return m_buffer; }
    RowModel& rows() { return m_rows; }
    const RowModel& rows() const { return m_rows; }

    // A document read from a file: replaces the text and forgets the undo history.
    void loadSnapshot(const TextSnapshot& text);

    TextSelection selection() const { return m_sel; }
    qsizetype selectionStart() const { return std::min(m_sel.anchor, m_sel.position); }
    qsizetype selectionEnd() const { return std::max(m_sel.anchor, m_sel.position); }
    bool hasSelection() const { return m_sel.anchor != m_sel.position; }
    QString selectedText() const;
    // Positions inside a CR LF pair move to the end of the line; both are clamped.
    void setSelection(qsizetype anchor, qsizetype position);
    // A selection made with the mouse (positions already in place); keepColumn: Up and Down
    // keep the column they had.
    void select(TextSelection s, bool keepColumn = false);
    // Sets the selection an edit that follows at once replaces: nothing is told of it.
    void selectForEdit(TextSelection s) { m_sel = s; }
    void moveTo(qsizetype position, bool extend, bool keepColumn = false);
    void selectAll();

    // Replaces the selection; wholeEdit: an undo step of its own even without a selection
    // (a paste), as typing over a selection is.
    void replaceSelection(QStringView text, TextBuffer::Merge merge, bool wholeEdit = false);
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    bool canPaste() const;
    void pasteFrom(const QMimeData* data);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    // What copying or dragging the selection carries.
    QMimeData* mimeDataFromSelection() const;
    void publishPrimarySelection();
    // Drag and drop: whether a drop at position would act (text to drop, not read-only, not
    // into the selection being dragged); the drop itself (false: it was dropped on the
    // selection it moves, where it already is); the dragged text leaving after a move to
    // another place, unless the document changed meanwhile.
    bool acceptsDropAt(const QMimeData* data, qsizetype position) const;
    bool drop(const QMimeData* data, qsizetype position, bool move);
    bool isOwnSelection(const QMimeData* data) const;
    void removeDragged(const TextSnapshot& before, TextSelection dragged);

    // The keys of the editor: true when the key was used.
    bool keyPress(QKeyEvent* e);
    // Keys the editor takes before any shortcut of the window.
    static bool overridesShortcut(QKeyEvent* e);

    // Rows from the caret's to the one `rows` away, in the column Up and Down keep; -1 past
    // the text.
    qsizetype verticalMove(qsizetype position, int rows);

signals:
    void textChanged();
    void selectionChanged();
    void cursorPositionChanged();
    void undoAvailable(bool);
    void redoAvailable(bool);
    void copyAvailable(bool);

private:
    void onBufferChanged(const TextChange& change);
    // Ends every edit: the selection placed after it, shown and told.
    void finishEdit(TextSelection s, qreal preferredX = -1);
    template <class Edit>
    void editBuffer(Edit edit)
    {
        m_editing = true;
        edit();
        m_editing = false;
    }
    void removeRange(qsizetype from, qsizetype to, TextBuffer::Merge merge);
    void applyHistory(bool undoing);
    void selectionMoved(bool changedText = false);
    bool handleEditKey(QKeyEvent* e);
    bool handleMoveKey(QKeyEvent* e);

    TextBuffer m_buffer;
    RowModel m_rows{m_buffer};
    Host* m_host = nullptr;
    int m_listener = 0;
    TextSelection m_sel;
    bool m_editing = false; // our own edit: the selection is set by the edit itself
    bool m_lastHadSelection = false;
    bool m_primaryPending = false; // the selection is to be published to the primary selection
    qreal m_preferredX = -1;       // x that Up and Down keep; -1: take it from the caret
    static constexpr qreal kLeftEdge = -2;
    bool m_readOnly = false;
};

} // namespace ql
