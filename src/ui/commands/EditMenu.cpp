// The Edit menu. Undo, Cut, Copy, Paste, Delete and Select All act on the editor only while it
// has the keyboard focus; whether their items are enabled is decided in ItemStates.cpp.
// Find and Replace open the window's modeless dialogs; WordWrap is a stored view toggle
// (ViewToggles.h).
#include "ui/commands/EditMenu.h"

#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/FindReplaceDialogs.h"
#include "ui/window/AppForm.h"
#include "ui/window/ViewToggles.h"

namespace ql {

namespace {

TextView* focusedEditor(TAppForm& form)
{
    TextView* w = form.Memo1().widget();
    return form.focusWidget() == w ? w : nullptr;
}

} // namespace

namespace handler {

void EditUndo1Execute(TAppForm& form)
{
    if (focusedEditor(form) && form.Memo1().canUndo())
        form.Memo1().undo();
}

void EditCut1Execute(TAppForm& form)
{
    if (TextView* w = focusedEditor(form))
        w->cut();
}

void EditCopy1Execute(TAppForm& form)
{
    if (TextView* w = focusedEditor(form))
        w->copy();
}

void EditPaste1Execute(TAppForm& form)
{
    if (TextView* w = focusedEditor(form))
        w->paste();
}

void EditDelete1Execute(TAppForm& form)
{
    if (focusedEditor(form) && form.Memo1().selLength() > 0 && !form.Memo1().widget()->isReadOnly())
        form.Memo1().replaceSelection(QString());
}

void Find1Click(TAppForm& form)
{
    TFindDialog& d = FindDialog1(form);
    showModeless(d, d.findEdit());
}

void Replace1Click(TAppForm& form)
{
    TReplaceDialog& d = ReplaceDialog1(form);
    showModeless(d, d.findEdit());
}

void EditSelectAll1Execute(TAppForm& form)
{
    if (focusedEditor(form))
        form.Memo1().selectAll();
}

void Wordwrap1Click(TAppForm& form)
{
    applyWordWrap(form, !form.isChecked(QStringLiteral("Wordwrap1")), Store::Yes);
}

} // namespace handler

} // namespace ql
