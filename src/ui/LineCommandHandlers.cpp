// The Reverse, Sort Lines, Randomize Lines, Combine/Separate Lines, Insert Text, Numbers,
// Clip Lines and Filter Lines items.
#include "core/CombineLines.h"
#include "core/LineOrder.h"
#include "core/Numbering.h"
#include "ui/AppForm.h"
#include "ui/CropForm.h"
#include "ui/EditorAdapter.h"
#include "ui/FilterLinesForm.h"
#include "ui/Handlers.h"
#include "ui/NumbersForm.h"
#include "ui/SeparateForm.h"

namespace ql {
namespace {

// The handler reads the editor's whole text, runs the command on it, and hands the result to the
// form to apply.
HandlerRegistration documentCommand(HandlerId id, CommandResult (*command)(QStringView))
{
    return HandlerRegistration(id, [command](TAppForm& form) { form.applyResult(command(form.Memo1().text())); });
}

// The sorts turn word wrap off first, through the word-wrap command, which stores the choice.
HandlerRegistration sortCommand(HandlerId id, CommandResult (*command)(QStringView, const TAppForm&))
{
    return HandlerRegistration(id, [command](TAppForm& form) {
        form.setWordWrap(false);
        // The form is passed through, so a sort can use the form's collator.
        form.applyResult(command(form.Memo1().text(), form));
    });
}

void showSeparate(TAppForm& form, SeparateMode mode)
{
    // A modal dialog on the stack: exec returns once it closes, and it is destroyed on return. The
    // mode chooses its title, label and starting text.
    TSeparate dialog(form.Memo1(), form.prompts(), mode, &form);
    dialog.exec();
}

template <class Window>
void showFilter(TAppForm& form)
{
    // A new window on every use; it deletes itself when closed.
    auto* window = new Window(form.Memo1(), form.prompts(), &form);
    // show does not block, so the handler returns while the window stays open.
    window->show();
}

// Ties each menu handler id to its action.
const HandlerRegistration registrations[] = {
    documentCommand(handler::ReverseLines1Click, ReverseLines),
    documentCommand(handler::ReverseLineContents1Click, ReverseLineContents),
    sortCommand(handler::SortLines1Click,
                [](QStringView text, const TAppForm& form) { return SortLinesAlphabetical(text, form.collator()); }),
    sortCommand(handler::LineLength1Click, [](QStringView text, const TAppForm&) { return SortLinesByLength(text); }),
    {handler::RandomizeLines1Click,
     [](TAppForm& form) {
         EditorAdapter& memo = form.Memo1();
         // Randomize is called on the form's generator before every shuffle. The row count goes
         // along with the text.
         form.random().Randomize();
         form.applyResult(RandomizeLines(memo.text(), memo.rowCount(), form.random()));
     }},
    {handler::SeparateLines1Click, [](TAppForm& form) { showSeparate(form, SeparateMode::Separate); }},
    {handler::oBeginningOfLines1Click, [](TAppForm& form) { showSeparate(form, SeparateMode::InsertBeginning); }},
    {handler::oEndOfLines1Click, [](TAppForm& form) { showSeparate(form, SeparateMode::InsertEnd); }},
    {handler::SeparateLines2Click, [](TAppForm& form) { form.applyResult(SeparateRows(form.Memo1().rows())); }},
    documentCommand(handler::oExistingLines1Click, NumberLines),
    {handler::InsertNumbers1Click,
     [](TAppForm& form) {
         // Unlike the other dialogs here, this one gets no prompts object.
         TNumberform dialog(form.Memo1(), &form);
         dialog.exec();
     }},
    {handler::CropLines1Click,
     [](TAppForm& form) {
         TCroplines dialog(form.Memo1(), form.prompts(), &form);
         dialog.exec();
     }},
    {handler::FilterLines1Click, showFilter<TFilter>},
    {handler::FilterLinesbyCharacters1Click, showFilter<TFilterCharacter>},
    {handler::FilterLinesbyLength1Click, showFilter<TFilterUsingLength>},
};

} // namespace
} // namespace ql
