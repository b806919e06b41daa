// The Edit menu. Undo, Cut, Copy, Paste, Delete and Select All act on the editor only while it
// has the keyboard focus; whether their items are enabled is decided in ItemStates.cpp.
// Find and Replace open the window's modeless dialogs. (Word wrap is a view toggle: ViewHandlers.)
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/editor/TextView.h"
#include "ui/tools/FindReplaceDialogs.h"

namespace ql {

namespace {

TextView* focusedEditor(TAppForm& form)
{
    TextView* w = form.Memo1().widget();
    return form.focusWidget() == w ? w : nullptr;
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

} // namespace
} // namespace ql
