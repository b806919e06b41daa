/*
 * Exposes TextView to Qt accessibility as a widget interface that also implements the text and
 * editable-text interfaces, created by a factory that matches the class name "ql::TextView". Reads
 * go to the view's buffer by range, or by the single line around an offset. Character, word and
 * sentence boundaries come from the text interface's inherited implementations, run over that one
 * line by a small local helper. Edits go through the view's selection and insertText. Caret,
 * selection and text-change events go to an installed listener when one is set, and to Qt's
 * accessibility layer otherwise.
 */
#include "ui/editor/TextViewAccessible.h"

#include "ui/editor/TextView.h"

#include <QAccessibleWidget>
#include <QScrollBar>

namespace ql {

class TextViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
public:
    explicit TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    TextView* view() const { return static_cast<TextView*>(widget()); }
    const TextBuffer& buf() const { return view()->buffer(); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        // The editable interface is offered only while the view is writable, so a reader is not
        // offered editing on a read-only view.
        if (t == QAccessible::EditableTextInterface && !view()->isReadOnly())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !view()->isReadOnly();
        s.readOnly = view()->isReadOnly();
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        // The value is the caret's line: a whole large document is no value to announce.
        if (t == QAccessible::Value)
            return buf().lineText(buf().lineAt(view()->cursorPosition()));
        return QAccessibleWidget::text(t);
    }

    // selection
    void selection(int index, int* start, int* end) const override
    {
        *start = *end = 0;
        // There is at most one selection, at index 0; any other index, or no selection, reports
        // 0..0.
        if (index == 0 && view()->hasSelection()) {
            *start = int(view()->selectionStart());
            *end = int(view()->selectionEnd());
        }
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override
    {
        if (index == 0)
            view()->setCursorPosition(view()->cursorPosition());
    }
    void setSelection(int index, int start, int end) override
    {
        if (index == 0)
            view()->setSelection(start, end);
    }

    // caret
    int cursorPosition() const override { return int(view()->cursorPosition()); }
    void setCursorPosition(int position) override { view()->setCursorPosition(position); }

    // text
    QString text(int start, int end) const override
    {
        start = std::max(start, 0);
        // A negative start is clamped to 0, and an end at or before start gives an empty string;
        // for example, text(-3, 5) reads 5 units from offset 0.
        return end > start ? buf().text(start, end - start) : QString();
    }
    // The buffer's size is a qsizetype but the interface counts in int, so sizes past INT_MAX are
    // reported as INT_MAX.
    int characterCount() const override { return int(std::min<qsizetype>(buf().size(), INT_MAX)); }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return around(offset, type, start, end, 0);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return around(offset, type, start, end, -1);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return around(offset, type, start, end, 1);
    }

    QRect characterRect(int offset) const override
    {
        const QRect r = view()->cursorRect(offset);
        const QRect next = view()->cursorRect(std::min<qsizetype>(offset + 1, buf().size()));
        // The width is the distance to the next caret position on the same row; for example,
        // carets at x 40 and 47 give 7. If the next position is on another row, the width is 1. At
        // the buffer's end both rects are the same, giving 0, which the max below raises to 1.
        const int width = next.top() == r.top() ? std::abs(next.left() - r.left()) : 1;
        // Taking the smaller left keeps the box correct when the next caret lies to the left, as
        // in right-to-left text.
        const QPoint global = view()->viewport()->mapToGlobal(QPoint(std::min(r.left(), next.left()), r.top()));
        return QRect(global, QSize(std::max(width, 1), r.height()));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return int(view()->positionAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int) override
    {
        // Scrolling works by moving the caret, so the selection is saved and restored around it;
        // the end argument is not used.
        const TextSelection keep = view()->selection();
        view()->setCursorPosition(start);
        view()->ensureCursorVisible();
        view()->setSelection(keep.anchor, keep.position);
    }
    // Plain text has no attributes: the whole text is one run. A reader walks the runs from
    // the offset it asked about to the run's end, so the run must contain that offset.
    QString attributes(int offset, int* start, int* end) const override
    {
        const int count = characterCount();
        if (offset == -2) // at the caret
            offset = cursorPosition();
        else if (offset == -1) // at the end
            offset = count;
        // Empty text, or an offset outside 0..count, reports -1..-1, meaning there is no run.
        if (count == 0 || offset < 0 || offset > count) {
            *start = *end = -1;
            return QString();
        }
        *start = 0;
        *end = count;
        return QString();
    }

    // editing
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override
    {
        if (view()->isReadOnly())
            return;
        // Every edit selects the range and then inserts over it, so a delete inserts an empty
        // string and an insert uses a zero-length range.
        view()->setSelection(start, end);
        view()->insertText(text);
    }

private:
    // One line (or less) around offset is enough for every boundary but the whole text.
    QString around(int offset, QAccessible::TextBoundaryType type, int* start, int* end, int dir) const
    {
        *start = *end = -1;
        const qsizetype size = buf().size();
        // An offset equal to the size is accepted; it is the position at the end of the text.
        if (offset < 0 || offset > size)
            return QString();
        if (type == QAccessible::NoBoundary) {
            // The whole text has nothing before or after it.
            if (dir != 0)
                return QString();
            *start = 0;
            *end = int(std::min<qsizetype>(size, INT_MAX));
            return buf().text();
        }
        qsizetype line = buf().lineAt(offset);
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            line += dir;
            if (line < 0 || line >= buf().lineCount())
                return QString();
            const qsizetype s = buf().lineStart(line);
            // The range includes the line break, so a line's end equals the next line's start.
            const qsizetype e = s + buf().lineLength(line) + buf().lineBreakLength(line);
            *start = int(s);
            *end = int(e);
            return buf().text(s, e - s);
        }
        // Characters, words and sentences: the interface's own rules over the line's text.
        const qsizetype s = buf().lineStart(line);
        const qsizetype e = s + buf().lineLength(line) + buf().lineBreakLength(line);
        const QString local = buf().text(s, e - s);
        // Local fills in only the pure virtuals over its string t, so the inherited
        // textBefore/At/AfterOffset apply their boundary rules to this line alone.
        struct Local : QAccessibleTextInterface {
            QString t;
            void selection(int, int*, int*) const override {}
            int selectionCount() const override { return 0; }
            void addSelection(int, int) override {}
            void removeSelection(int) override {}
            void setSelection(int, int, int) override {}
            int cursorPosition() const override { return 0; }
            void setCursorPosition(int) override {}
            QString text(int a, int b) const override { return t.mid(a, b - a); }
            int characterCount() const override { return int(t.size()); }
            QRect characterRect(int) const override { return {}; }
            int offsetAtPoint(const QPoint&) const override { return -1; }
            void scrollToSubstring(int, int) override {}
            QString attributes(int, int*, int*) const override { return {}; }
        } helper;
        helper.t = local;
        // Offsets are made relative to the line and mapped back below. For example, a line
        // starting at 100 with offset 105 gives rel 5, and a word found at 3..8 becomes 103..108.
        // A failed search leaves -1 unshifted.
        const int rel = int(offset - s);
        QString r = dir < 0 ? helper.textBeforeOffset(rel, type, start, end)
                  : dir > 0 ? helper.textAfterOffset(rel, type, start, end)
                            : helper.textAtOffset(rel, type, start, end);
        if (*start >= 0) {
            *start += int(s);
            *end += int(s);
        }
        return r;
    }
};

namespace {
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    // The widget-type check guards the static cast.
    if (className == QLatin1String("ql::TextView") && object && object->isWidgetType())
        return new TextViewAccessible(static_cast<TextView*>(object));
    return nullptr;
}
} // namespace

void installTextViewAccessibility()
{
    // The static flag makes repeated calls install the factory only once per process.
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

namespace {
AccessibleEventListener g_listener = nullptr;

void send(QAccessibleEvent* e)
{
    // An installed listener replaces delivery to Qt entirely; events do not reach both.
    if (g_listener)
        g_listener(e);
    else
        QAccessible::updateAccessibility(e);
}
} // namespace

// Callers can skip building events when neither a listener nor an active accessibility layer would
// receive them.
bool accessibleEventsWanted() { return g_listener || QAccessible::isActive(); }

void setAccessibleEventListener(AccessibleEventListener listener) { g_listener = listener; }

void notifyAccessibleCaret(TextView* view, bool selectionChanged)
{
    // The AT-SPI bridge follows the caret by its own event only; a selection event is not
    // read as a caret move.
    QAccessibleTextCursorEvent caret(view, int(std::min<qsizetype>(view->cursorPosition(), INT_MAX)));
    send(&caret);
    if (selectionChanged) {
        // A selection that ended is an empty one at the caret.
        QAccessibleTextSelectionEvent e(view, int(std::min<qsizetype>(view->selectionStart(), INT_MAX)),
                                        int(std::min<qsizetype>(view->selectionEnd(), INT_MAX)));
        // The selection event also carries the caret position just sent, so both events agree.
        e.setCursorPosition(caret.cursorPosition());
        send(&e);
    }
}

void notifyAccessibleTextChange(TextView* view, const TextChange& change)
{
    // Bridges take the event's text whole and send it over the bus; past this many units an
    // assistive technology is better served reading the text it wants itself. The removed
    // text is gone from the buffer: as QPlainTextEdit does, spaces stand for it.
    constexpr qsizetype kMostUnits = 4096;
    const int at = int(std::min<qsizetype>(change.position, INT_MAX));
    // Removed text is stood in for by spaces, capped at kMostUnits; for example, removing 10000
    // units sends 4096 spaces.
    const QString removed(std::min(change.removed, kMostUnits), u' ');
    // The inserted text is read back from the buffer at the change's position, up to kMostUnits
    // units.
    const QString inserted = view->buffer().text(change.position, std::min(change.inserted, kMostUnits));
    // A change that both removed and inserted text is sent as a single update event; a change with
    // neither sends nothing.
    if (change.inserted > 0 && change.removed > 0) {
        QAccessibleTextUpdateEvent e(view, at, removed, inserted);
        send(&e);
    } else if (change.inserted > 0) {
        QAccessibleTextInsertEvent e(view, at, inserted);
        send(&e);
    } else if (change.removed > 0) {
        QAccessibleTextRemoveEvent e(view, at, removed);
        send(&e);
    }
}

} // namespace ql
