/*
 * Decides whether each menu item is enabled from an ItemState snapshot. updateItemStates fills the
 * snapshot from the runner, the editor, the clipboard and documentOpening. It then walks the
 * command table and sets each Item or Submenu action it finds by name. followItemStates connects
 * the editor's and the clipboard's change signals to that update and runs it once at once.
 */
#include "ui/commands/ItemStates.h"

#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/window/AppForm.h"
#include "ui/window/WindowDocument.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace ql {

namespace {

bool clipboardHasText()
{
    // The clipboard may hold no data at all, so a null mimeData means no text.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// Row names are C strings, so they are compared by content, not by pointer.
bool is(const CommandRow& row, const char* name) { return std::strcmp(row.name, name) == 0; }

} // namespace

void followItemStates(TAppForm& form)
{
    EditorAdapter* w = &form.Memo1();
    auto update = [&form] { updateItemStates(form); };
    QObject::connect(w, &EditorAdapter::undoAvailable, &form, update);
    QObject::connect(w, &EditorAdapter::selectionChanged, &form, update);
    QObject::connect(w, &EditorAdapter::textChanged, &form, update);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &form, update);
    // Sets the items once now, before any signal has fired.
    update();
}

bool itemEnabled(const CommandRow& row, const ItemState& s)
{
    // The run check comes first: during a run, an item without DuringRun is off whatever the
    // editor's state.
    if (s.running && !(row.flags & CommandRow::DuringRun))
        return false;
    // The editor gets the text being opened only once it is whole: nothing acts on it before.
    if (s.opening && (is(row, "CopyItem") || is(row, "SelectAll1")))
        return false;
    if (is(row, "Undo1"))
        return s.writable && s.canUndo;
    if (is(row, "CutItem") || is(row, "Delete1"))
        return s.writable && s.selection;
    if (is(row, "CopyItem"))
        return s.selection;
    if (is(row, "PasteItem"))
        return s.writable && s.clipboardText;
    if (is(row, "SelectAll1"))
        return !s.empty;
    // Items with no rule here, such as Find or the line commands, are on unless a run blocks them.
    return true;
}

void updateItemStates(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    ItemState s;
    s.running = form.runner().busy();
    s.writable = !memo.isReadOnly();
    s.selection = memo.hasSelection();
    s.canUndo = memo.canUndo();
    s.clipboardText = clipboardHasText();
    s.empty = memo.isEmpty();
    s.opening = documentOpening(form);
    for (const CommandRow& row : commandTable()) {
        // Menus and separators have no enabled state to set.
        if (row.kind != CommandRow::Item && row.kind != CommandRow::Submenu)
            continue;
        QAction* a = form.menuAction(QString::fromLatin1(row.name));
        if (!a)
            continue;
        // A Submenu counts even without a handler, since opening it shows its items; an Item row
        // with a nullptr handler always stays disabled.
        const bool runsSomething = row.kind == CommandRow::Submenu || row.handler;
        a->setEnabled(runsSomething && itemEnabled(row, s));
    }
}

} // namespace ql
