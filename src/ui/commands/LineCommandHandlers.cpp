// The Reverse, Sort Lines, Combine/Separate Lines, Insert Text, Numbers,
// Clip Lines and Filter Lines items.
#include "core/CombineLines.h"
#include "core/LineOrder.h"
#include "core/Numbering.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/tools/CropForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/FilterLinesForm.h"
#include "ui/commands/Handlers.h"
#include "ui/tools/NumbersForm.h"
#include "ui/tools/SeparateForm.h"

namespace ql {
namespace {

// exec blocks until the dialog closes; the dialog gets the runner and starts its own command
// through it.
void showSeparate(TAppForm& form, SeparateMode mode)
{
    TSeparate dialog(form.runner(), mode, &form);
    dialog.exec();
}

// Window must be constructible from the runner and a parent form.
template <class Window>
void showFilter(TAppForm& form)
{
    // A new window on every use; it deletes itself when closed.
    auto* window = new Window(form.runner(), &form);
    // show, not exec: the window is non-modal, so the handler returns at once and several may be
    // open.
    window->show();
}

// Maps each handler to its code; documentCommandHandler turns a whole-document function into a
// handler.
const HandlerRegistration registrations[] = {
    {handler::ReverseLines1Click, documentCommandHandler(ReverseLines)},
    {handler::ReverseLineContents1Click, documentCommandHandler(ReverseLineContents)},
    // The sorts turn word wrap off first, through the word-wrap command, which stores the choice.
    {handler::SortLines1Click,
     [](TAppForm& form) {
         form.setWordWrap(false);
         // The collator is captured by reference, so the form owning it must outlive the sort.
         const QCollator& collator = form.collator();
         form.runner().runCommand([&collator](const QString& text, const Progress& progress) {
             return SortLinesAlphabetical(text, collator, &progress);
         });
     }},
    {handler::LineLength1Click,
     [](TAppForm& form) {
         form.setWordWrap(false);
         // Builds the handler for SortLinesByLength and calls it at once with this form.
         documentCommandHandler(SortLinesByLength)(form);
     }},
    {handler::SeparateLines1Click, [](TAppForm& form) { showSeparate(form, SeparateMode::Separate); }},
    {handler::oBeginningOfLines1Click, [](TAppForm& form) { showSeparate(form, SeparateMode::InsertBeginning); }},
    {handler::oEndOfLines1Click, [](TAppForm& form) { showSeparate(form, SeparateMode::InsertEnd); }},
    {handler::SeparateLines2Click,
     [](TAppForm& form) {
         // SeparateRows works on the editor's rows, not on the text the runner passes in, which is
         // ignored.
         const auto rows = form.Memo1().rowsForWorker();
         form.runner().runCommand(
             [&rows](const QString&, const Progress& progress) { return SeparateRows(rows().toList(), &progress); });
     }},
    {handler::oExistingLines1Click, documentCommandHandler(NumberLines)},
    {handler::InsertNumbers1Click,
     [](TAppForm& form) {
         // A modal dialog; it gets the runner and starts its numbering command through it.
         TNumberform dialog(form.runner(), &form);
         dialog.exec();
     }},
    {handler::CropLines1Click,
     [](TAppForm& form) {
         // Modal like the numbers dialog; clipping runs through the runner it is given.
         TCroplines dialog(form.runner(), &form);
         dialog.exec();
     }},
    {handler::FilterLines1Click, showFilter<TFilter>},
    {handler::FilterLinesbyCharacters1Click, showFilter<TFilterCharacter>},
    {handler::FilterLinesbyLength1Click, showFilter<TFilterUsingLength>},
};

} // namespace
} // namespace ql
