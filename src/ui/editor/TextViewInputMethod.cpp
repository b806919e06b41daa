// The text view's side of input methods: the preedit text shown at the caret while it is
// composed, and what the method may ask of the text around the caret.
#include "ui/editor/TextView.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTextCharFormat>

#include <algorithm>

namespace ql {

void TextView::inputMethodEvent(QInputMethodEvent* e)
{
    if (isReadOnly()) {
        e->ignore();
        return;
    }
    // Composing over a selection takes the selection away first, an undo step of its own.
    if (hasSelection() && (!e->commitString().isEmpty() || e->replacementLength() > 0 || e->preeditString() != m_preedit))
        m_ctl->replaceSelection(QStringView(), TextBuffer::Merge::Never);
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        if (e->replacementLength() > 0) {
            const qsizetype from = m_model.normalized(cursorPosition() + e->replacementStart());
            m_ctl->selectForEdit({from, m_model.normalized(from + e->replacementLength())});
        }
        // A commit is an undo step of its own, as a paste: typing after it continues it.
        m_ctl->replaceSelection(e->commitString(), TextBuffer::Merge::Typing, true);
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

std::unique_ptr<QTextLayout> TextView::preeditLayout(const PieceLayout& pl, qsizetype pieceStart, int column) const
{
    QList<QTextLayout::FormatRange> formats;
    for (QTextLayout::FormatRange r : m_preeditFormats) {
        r.start += column;
        formats.append(r);
    }
    return layOutText(buffer().text(pieceStart, pl.length), m_model.style(), column, m_preedit, formats);
}

QRect TextView::preeditCursorRect() const
{
    const Caret c = m_model.caretOf(cursorPosition());
    const qsizetype a = c.lineStart + c.layout->start;
    const int col = int(cursorPosition() - a);
    const auto layout = preeditLayout(*c.layout, a, col);
    const int at = col + m_preeditCursor;
    QTextLine tl = layout->lineForTextPosition(at);
    if (!tl.isValid())
        tl = layout->lineAt(layout->lineCount() - 1);
    const qsizetype row = (m_model.wordWrap() ? m_model.firstRowOfPiece(c.line, c.piece) : c.line) + tl.lineNumber();
    return caretBox(c.line, c.piece, tl.cursorToX(at), row);
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // What the method sees of the text: the caret's line, or a window of a few thousand units
    // of it around the caret; positions count from the window's start.
    const qsizetype line = buffer().lineAt(cursorPosition());
    const qsizetype lineStart = buffer().lineStart(line);
    const qsizetype length = buffer().lineLength(line);
    const qsizetype column = std::min(cursorPosition() - lineStart, length);
    qsizetype from = std::max<qsizetype>(0, column - kPieceUnits / 2);
    if (from > 0 && QChar::isLowSurrogate(buffer().at(lineStart + from)))
        --from;
    qsizetype to = std::min(length, from + kPieceUnits);
    if (to < length && to > from && QChar::isHighSurrogate(buffer().at(lineStart + to - 1)))
        --to;
    switch (query) {
    case Qt::ImEnabled: return !isReadOnly();
    case Qt::ImCursorRectangle: return m_preedit.isEmpty() ? cursorRect() : preeditCursorRect();
    case Qt::ImFont: return font();
    case Qt::ImHints: return int(inputMethodHints() | Qt::ImhMultiLine);
    case Qt::ImCursorPosition: return int(column - from);
    case Qt::ImAnchorPosition:
        return int(std::clamp<qsizetype>(selection().anchor - lineStart, from, to) - from);
    case Qt::ImSurroundingText: return buffer().lineText(line, from, to - from);
    case Qt::ImTextBeforeCursor: return buffer().lineText(line, from, column - from);
    case Qt::ImTextAfterCursor: return buffer().lineText(line, column, to - column);
    case Qt::ImAbsolutePosition: return QVariant::fromValue<qlonglong>(cursorPosition());
    case Qt::ImCurrentSelection: return selectionEnd() - selectionStart() > kPieceUnits ? QString() : selectedText();
    case Qt::ImMaximumTextLength: return QVariant(); // no limit
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace ql
