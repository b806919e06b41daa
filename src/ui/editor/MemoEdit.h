#pragma once
// The editor widget of the main window: a text view that reports its key, click and drop
// events to its owner before handling them.
#include "ui/editor/TextView.h"

#include <QStringList>
#include <functional>

class QKeyEvent;
class QMimeData;

namespace ql {

class MemoEdit : public TextView {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    // Each returns true when it consumed the event.
    std::function<bool(QKeyEvent&)> onKeyDown;  // every key, before the editor sees it
    std::function<bool(QKeyEvent&)> onKeyPress; // keys that type a character
    std::function<bool(QKeyEvent&)> onEdit;     // last, before the editor's own handling
    std::function<void(QKeyEvent&)> onKeyUp;
    std::function<void()> onClick;              // mouse button released
    std::function<void(const QStringList&)> onFilesDropped; // local files, in drop order

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

// The local files of a drop, in the order it lists them; empty when it carries none.
QStringList droppedFiles(const QMimeData* data);

} // namespace ql
