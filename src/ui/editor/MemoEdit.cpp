/*
 * Passes the editor widget's key, mouse and drag events to the owner's optional callbacks around
 * the text view's own handling. A key press tries onKeyDown, then onKeyPress for keys that carry
 * text, then onEdit, and stops at the first that returns true. Releases go to the view first and
 * then to the callback. Drags are taken over only while onFilesDropped is set and the drop carries
 * local files; anything else goes to the view.
 */
#include "ui/editor/MemoEdit.h"
#include "platform/FileAccess.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace ql {

QStringList droppedFiles(const QMimeData* data)
{
    QStringList files;
    // A null mime data, or one with no URLs, gives an empty list.
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile())
            files.append(localFileOfUrl(u));
    return files;
}

MemoEdit::MemoEdit(QWidget* parent) : TextView(parent)
{
    // Files dropped on the text open; the view itself takes no drops.
    viewport()->setAcceptDrops(true);
}

void MemoEdit::keyPressEvent(QKeyEvent* e)
{
    // The chain stops at the first callback that consumes the key, so the view never sees it.
    if (onKeyDown && onKeyDown(*e))
        return;
    if (!e->text().isEmpty() && onKeyPress && onKeyPress(*e))
        return;
    if (onEdit && onEdit(*e))
        return;
    TextView::keyPressEvent(e);
}

void MemoEdit::keyReleaseEvent(QKeyEvent* e)
{
    TextView::keyReleaseEvent(e);
    if (onKeyUp)
        onKeyUp(*e);
}

void MemoEdit::mouseReleaseEvent(QMouseEvent* e)
{
    TextView::mouseReleaseEvent(e);
    if (onClick)
        onClick();
}

void MemoEdit::dragEnterEvent(QDragEnterEvent* e)
{
    if (onFilesDropped && !droppedFiles(e->mimeData()).isEmpty()) {
        e->acceptProposedAction();
        return;
    }
    TextView::dragEnterEvent(e);
}

void MemoEdit::dragMoveEvent(QDragMoveEvent* e)
{
    if (onFilesDropped && !droppedFiles(e->mimeData()).isEmpty()) {
        e->acceptProposedAction();
        return;
    }
    TextView::dragMoveEvent(e);
}

void MemoEdit::dropEvent(QDropEvent* e)
{
    // With no callback the list stays empty, so the drop falls through to the view.
    const QStringList files = onFilesDropped ? droppedFiles(e->mimeData()) : QStringList();
    if (files.isEmpty()) {
        TextView::dropEvent(e);
        return;
    }
    e->acceptProposedAction();
    onFilesDropped(files);
}

} // namespace ql
