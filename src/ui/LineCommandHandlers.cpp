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

HandlerRegistration documentCommand(const char* name, CommandResult (*command)(QStringView))
{
    return HandlerRegistration(name, [command](TAppForm& form) { form.applyResult(command(form.Memo1().text())); });
}

// The sorts turn word wrap off first, through the word-wrap command, which stores the choice.
HandlerRegistration sortCommand(const char* name, CommandResult (*command)(QStringView, const TAppForm&))
{
    return HandlerRegistration(name, [command](TAppForm& form) {
        form.setWordWrap(false);
        form.applyResult(command(form.Memo1().text(), form));
    });
}

void showSeparate(TAppForm& form, SeparateMode mode)
{
    TSeparate dialog(form.Memo1(), form.prompts(), mode, &form);
    dialog.exec();
}

template <class Window>
void showFilter(TAppForm& form)
{
    // A new window on every use; it deletes itself when closed.
    auto* window = new Window(form.Memo1(), form.prompts(), &form);
    window->show();
}

const HandlerRegistration registrations[] = {
    documentCommand("ReverseLines1Click", ReverseLines),
    documentCommand("ReverseLineContents1Click", ReverseLineContents),
    sortCommand("SortLines1Click",
                [](QStringView text, const TAppForm& form) { return SortLinesAlphabetical(text, form.collator()); }),
    sortCommand("LineLength1Click", [](QStringView text, const TAppForm&) { return SortLinesByLength(text); }),
    {"RandomizeLines1Click",
     [](TAppForm& form) {
         EditorAdapter& memo = form.Memo1();
         form.random().Randomize();
         form.applyResult(RandomizeLines(memo.text(), memo.rowCount(), form.random()));
     }},
    {"SeparateLines1Click", [](TAppForm& form) { showSeparate(form, SeparateMode::Separate); }},
    {"oBeginningOfLines1Click", [](TAppForm& form) { showSeparate(form, SeparateMode::InsertBeginning); }},
    {"oEndOfLines1Click", [](TAppForm& form) { showSeparate(form, SeparateMode::InsertEnd); }},
    {"SeparateLines2Click", [](TAppForm& form) { form.applyResult(SeparateRows(form.Memo1().rows())); }},
    documentCommand("oExistingLines1Click", NumberLines),
    {"InsertNumbers1Click",
     [](TAppForm& form) {
         TNumberform dialog(form.Memo1(), &form);
         dialog.exec();
     }},
    {"CropLines1Click",
     [](TAppForm& form) {
         TCroplines dialog(form.Memo1(), form.prompts(), &form);
         dialog.exec();
     }},
    {"FilterLines1Click", showFilter<TFilter>},
    {"FilterLinesbyCharacters1Click", showFilter<TFilterCharacter>},
    {"FilterLinesbyLength1Click", showFilter<TFilterUsingLength>},
};

} // namespace
} // namespace ql
