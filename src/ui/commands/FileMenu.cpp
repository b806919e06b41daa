// The File menu: New, Open, Save and Save As go through the window's document
// (WindowDocument.h); Print Setup and Print put the document's counted lines on the plain-text
// printer layout.
#include "ui/commands/FileMenu.h"

#include "core/DocumentFlow.h"
#include "core/Error.h"
#include "platform/TextPrinter.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/AppForm.h"
#include "ui/window/Prompts.h"
#include "ui/window/WindowDocument.h"

#include <QPrinter>

namespace ql {

namespace {

void print(TAppForm& form)
{
    QPrinter& printer = form.printer();
    if (!form.prompts().printDialog(printer))
        return;
    EditorAdapter& memo = form.Memo1();
    if (!printPlainText(printer, memo.rows(), memo.font(), memo.palette().color(QPalette::Text)))
        throw Error(printerNotFoundMessage());
}

} // namespace

namespace handler {

void FileNew1Execute(TAppForm& form) { onWindowDocument(form, newDocument); }

void FileOpen1Execute(TAppForm& form) { onWindowDocument(form, openDocument); }

void FileSave1Execute(TAppForm& form) { onWindowDocument(form, saveDocument); }

void FileSaveAsItemClick(TAppForm& form) { onWindowDocument(form, saveDocumentAs); }

void FilePrintSetup1Execute(TAppForm& form)
{
    form.prompts().printSetupDialog(form.printer());
}

void FilePrint1Execute(TAppForm& form)
{
    // Whatever goes wrong, in the dialog or while printing, the user is told the same.
    try {
        print(form);
    } catch (...) {
        throw Error(printerNotFoundMessage());
    }
}

void FileExit1Execute(TAppForm& form) { form.close(); }

} // namespace handler

} // namespace ql
