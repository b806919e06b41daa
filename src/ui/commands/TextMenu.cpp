// The TEXT menu. Each item reads the editor, calls core and writes the result back through
// the window's runner; Clip Lines, Combine Lines and Filter Lines open their dialog or window
// first.
#include "ui/commands/TextMenu.h"

#include "core/CaseConversion.h"
#include "core/CombineLines.h"
#include "core/EmailWordLists.h"
#include "core/EncodingRepair.h"
#include "core/LineCleanup.h"
#include "core/LineOrder.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/HandlerSteps.h"
#include "ui/tools/CropForm.h"
#include "ui/tools/FilterLinesForm.h"
#include "ui/window/AppForm.h"
#include "ui/window/ViewToggles.h"

namespace ql {

namespace {

// Opens a new window of type Window. show() returns at once, and the window gets the runner, so
// its results go through the same path as the menu commands.
template <class Window>
void showFilter(TAppForm& form)
{
    // A new window on every use; it deletes itself when closed.
    auto* window = new Window(form.runner(), &form);
    window->show();
}

// Only a ticked Turkish1 item gives Turkish; otherwise the result is English.
Alphabet alphabet(TAppForm& form)
{
    return form.isChecked(QStringLiteral("Turkish1")) ? Alphabet::Turkish : Alphabet::English;
}

void caseOfDocument(TAppForm& form, CaseStyle style)
{
    // Read on the window's thread before the run, so the worker captures the alphabet as a value.
    const Alphabet a = alphabet(form);
    form.runner().runCommand([style, a](const QString& document, const Progress& progress) {
        return ChangeCaseOfDocument(document, style, a, &progress);
    });
}

void caseOfSelection(TAppForm& form, CaseStyle style)
{
    // The selection is read once, at the click. [=] copies start, length, style and alphabet into
    // the worker, so later caret moves do not change what the command works on.
    const EditorAdapter& memo = form.Memo1();
    const qsizetype start = memo.selStart();
    const qsizetype length = memo.selLength();
    const Alphabet a = alphabet(form);
    form.runner().runCommand([=](const QString& document, const Progress& progress) {
        return ChangeCaseOfSelection(document, start, length, style, a, &progress);
    });
}

// The tick moves and the setting is written only when the choice changes.
void chooseAlphabet(TAppForm& form, Alphabet chosen)
{
    // The item name is chosen to match the alphabet, Turkish1 or English1, and that item's tick is
    // the test.
    const QString item = chosen == Alphabet::Turkish ? QStringLiteral("Turkish1") : QStringLiteral("English1");
    if (!form.isChecked(item))
        applyAlphabet(form, chosen, Store::Yes);
}

} // namespace

namespace handler {

void CropLines1Click(TAppForm& form)
{
    // A modal dialog on the stack: exec() returns only when it closes, and the dialog is destroyed
    // when the handler returns.
    TCroplines dialog(form.runner(), &form);
    dialog.exec();
}

// This item opens the separate tool in its Separate mode, while SeparateLines2Click below runs
// SeparateRows straight on the rows.
void SeparateLines1Click(TAppForm& form) { showSeparate(form, SeparateMode::Separate); }

void ConvertErroneousUTF8toANSI1Click(TAppForm& form)
{
    form.runner().runCommand(
        [](const QString& document, const Progress& progress) { return ConvertErroneousUtf8ToAnsi(document, &progress); });
}

void ConvertTurkishCharstoEnglishChars1Click(TAppForm& form)
{
    form.runner().runCommand([](const QString& document, const Progress& progress) {
        return ConvertTurkishCharsToEnglishChars(document, &progress);
    });
}

// Each of these hands its one core function to runDocumentCommand, together with the window.
void DeleteEmptyLines1Click(TAppForm& form) { runDocumentCommand(form, DeleteEmptyLines); }
void rulyEmptyLines1Click(TAppForm& form) { runDocumentCommand(form, DeleteTrulyEmptyLines); }
void DeleteSameLines1Click(TAppForm& form) { runDocumentCommand(form, DeleteSameLines); }

void GenerateEmailList1Click(TAppForm& form)
{
    // The reference means the worker uses the window's own collator, not a copy.
    const QCollator& collator = form.collator();
    form.runner().runCommand([&collator](const QString& document, const Progress& progress) {
        return GenerateEmailList(document, collator, &progress);
    });
}

void FindErroneousEmails1Click(TAppForm& form)
{
    // The worker asks rowsForWorker's callable for the rows and ignores the document string.
    // FindErroneousEmails gets the row views.
    const auto rows = form.Memo1().rowsForWorker();
    form.runner().runCommand([&rows](const QString&, const Progress& progress) {
        const EditorAdapter::RowViews r = rows();
        return FindErroneousEmails(r.rows, &progress);
    });
}

// Each filter item opens a new window of its own type through showFilter.
void FilterLines1Click(TAppForm& form) { showFilter<TFilter>(form); }
void FilterLinesbyCharacters1Click(TAppForm& form) { showFilter<TFilterCharacter>(form); }
void FilterLinesbyLength1Click(TAppForm& form) { showFilter<TFilterUsingLength>(form); }

void GenerateWordList1Click(TAppForm& form)
{
    // Row views and collator are both taken before the run. The worker builds one line from them,
    // and the second callback sets that line as the whole document.
    const auto rows = form.Memo1().rowsForWorker();
    const QCollator& collator = form.collator();
    // One replacement, so one undo brings the text back.
    EditorAdapter& memo = form.Memo1();
    form.runner().runCommand(
        [&rows, &collator](const QString&, const Progress& progress) {
            const EditorAdapter::RowViews r = rows();
            return CommandResult::replaced(WordListLine(r.rows, collator, &progress));
        },
        [&memo](const CommandResult& r) { memo.setSoleLine(*r.text); });
    form.ImlecNerede();
}

void HTTPEncode1Click(TAppForm& form) { runDocumentCommand(form, HTTPEncodeDocument); }

void ReverseLines1Click(TAppForm& form) { runDocumentCommand(form, ReverseLines); }
void ReverseLineContents1Click(TAppForm& form) { runDocumentCommand(form, ReverseLineContents); }

void SeparateLines2Click(TAppForm& form)
{
    // SeparateRows gets the rows as a list from rows().toList(), built inside the worker.
    const auto rows = form.Memo1().rowsForWorker();
    form.runner().runCommand(
        [&rows](const QString&, const Progress& progress) { return SeparateRows(rows().toList(), &progress); });
}

// The sorts turn word wrap off first, through the word-wrap command, which stores the choice.
void SortLines1Click(TAppForm& form)
{
    form.setWordWrap(false);
    const QCollator& collator = form.collator();
    // The sort uses the window's collator, so the order follows that collator's locale settings.
    form.runner().runCommand([&collator](const QString& text, const Progress& progress) {
        return SortLinesAlphabetical(text, collator, &progress);
    });
}

void LineLength1Click(TAppForm& form)
{
    form.setWordWrap(false);
    // The length sort needs no collator, so runDocumentCommand is enough.
    runDocumentCommand(form, SortLinesByLength);
}

void rimBoth1Click(TAppForm& form) { runDocumentCommand(form, TrimBothLines); }
void rimLeft1Click(TAppForm& form) { runDocumentCommand(form, TrimLeftLines); }
void rimRight1Click(TAppForm& form) { runDocumentCommand(form, TrimRightLines); }

// All2 and Selected2 give upper case, EntireDocument1 and Selected3 give first letters, and All1
// and Selected1 give lower case. The All and EntireDocument items work on the whole document, the
// Selected items on the selection.
void All2Click(TAppForm& form) { caseOfDocument(form, CaseStyle::Upper); }
void Selected2Click(TAppForm& form) { caseOfSelection(form, CaseStyle::Upper); }
void EntireDocument1Click(TAppForm& form) { caseOfDocument(form, CaseStyle::FirstLetters); }
void Selected3Click(TAppForm& form) { caseOfSelection(form, CaseStyle::FirstLetters); }
void All1Click(TAppForm& form) { caseOfDocument(form, CaseStyle::Lower); }
void Selected1Click(TAppForm& form) { caseOfSelection(form, CaseStyle::Lower); }

// Each alphabet item chooses its own alphabet; chooseAlphabet decides whether anything is written.
void English1Click(TAppForm& form) { chooseAlphabet(form, Alphabet::English); }
void Turkish1Click(TAppForm& form) { chooseAlphabet(form, Alphabet::Turkish); }

} // namespace handler

} // namespace ql
