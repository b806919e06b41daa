// The Edit menu. Undo, Cut, Copy, Paste, Delete and Select All act on the editor only while it
// has the keyboard focus, and each of their items is enabled only while its command can act.
// Find and Replace open the window's modeless dialogs. (Word wrap is a view toggle: ViewHandlers.)
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/TextView.h"
#include "ui/tools/FindReplaceDialogs.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ql {

namespace {

TextView* focusedEditor(TAppForm& form)
{
    TextView* w = form.Memo1().widget();
    return form.focusWidget() == w ? w : nullptr;
}

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void enable(TAppForm& form, const char* item, bool on)
{
    if (QAction* a = form.menuAction(QString::fromLatin1(item)))
        a->setEnabled(on);
}

void updateEditItems(TAppForm& form)
{
    EditorAdapter& memo = form.Memo1();
    const TextView* w = memo.widget();
    const bool writable = !w->isReadOnly();
    const bool selection = w->hasSelection();
    enable(form, "Undo1", writable && memo.canUndo());
    enable(form, "CutItem", writable && selection);
    enable(form, "CopyItem", selection);
    enable(form, "PasteItem", writable && clipboardHasText());
    enable(form, "Delete1", writable && selection);
    enable(form, "SelectAll1", !memo.isEmpty());
}

const HandlerRegistration handlers[] = {
    {handler::EditUndo1Execute, [](TAppForm& f) {
         if (focusedEditor(f) && f.Memo1().canUndo())
             f.Memo1().undo();
     }},
    {handler::EditCut1Execute, [](TAppForm& f) {
         if (TextView* w = focusedEditor(f))
             w->cut();
     }},
    {handler::EditCopy1Execute, [](TAppForm& f) {
         if (TextView* w = focusedEditor(f))
             w->copy();
     }},
    {handler::EditPaste1Execute, [](TAppForm& f) {
         if (TextView* w = focusedEditor(f))
             w->paste();
     }},
    {handler::EditDelete1Execute, [](TAppForm& f) {
         if (focusedEditor(f) && f.Memo1().selLength() > 0 && !f.Memo1().widget()->isReadOnly())
             f.Memo1().replaceSelection(QString());
     }},
    {handler::Find1Click, [](TAppForm& f) {
         TFindDialog& d = FindDialog1(f);
         showModeless(d, d.findEdit());
     }},
    {handler::Replace1Click, [](TAppForm& f) {
         TReplaceDialog& d = ReplaceDialog1(f);
         showModeless(d, d.findEdit());
     }},
    {handler::EditSelectAll1Execute, [](TAppForm& f) {
         if (focusedEditor(f))
             f.Memo1().selectAll();
     }},
};

const WindowSetup setup{[](TAppForm& form) {
    TextView* w = form.Memo1().widget();
    auto update = [&form] { updateEditItems(form); };
    QObject::connect(w, &TextView::undoAvailable, &form, update);
    QObject::connect(w, &TextView::selectionChanged, &form, update);
    QObject::connect(w, &TextView::textChanged, &form, update);
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &form, update);
    // The editor is read-only during a run and the selection may have moved meanwhile.
    QObject::connect(&form.runner(), &CommandRunner::runningChanged, &form, update);
    update();
}};

} // namespace
} // namespace ql
