#include "ui/commands/ItemStates.h"

#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/commands/CommandRunner.h"
#include "ui/window/AppForm.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace ql {

namespace {

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

bool is(const CommandRow& row, const char* name) { return std::strcmp(row.name, name) == 0; }

const WindowSetup setup{[](TAppForm& form) {
    TextView* w = form.Memo1().widget();
    auto update = [&form] { updateItemStates(form); };
    QObject::connect(w, &TextView::undoAvailable, &form, update);
    QObject::connect(w, &TextView::selectionChanged, &form, update);
    QObject::connect(w, &TextView::textChanged, &form, update);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &form, update);
    update();
}};

} // namespace

bool itemEnabled(const CommandRow& row, const ItemState& s)
{
    if (s.running && !(row.flags & CommandRow::DuringRun))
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
    return true;
}

void updateItemStates(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    const TextView* w = memo.widget();
    ItemState s;
    s.running = form.runner().busy();
    s.writable = !w->isReadOnly();
    s.selection = w->hasSelection();
    s.canUndo = memo.canUndo();
    s.clipboardText = clipboardHasText();
    s.empty = memo.isEmpty();
    for (const CommandRow& row : commandTable()) {
        if (row.kind != CommandRow::Item && row.kind != CommandRow::Submenu)
            continue;
        QAction* a = form.menuAction(QString::fromLatin1(row.name));
        if (!a)
            continue;
        const bool runsSomething = row.kind == CommandRow::Submenu || row.handler;
        a->setEnabled(runsSomething && itemEnabled(row, s));
    }
}

} // namespace ql
