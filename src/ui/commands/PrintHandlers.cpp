// Print Setup and Print: the document's counted lines on the plain-text printer layout.
#include "core/Error.h"
#include "platform/TextPrinter.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/commands/Handlers.h"
#include "ui/window/Prompts.h"
#include "ui/editor/TextView.h"

#include <QPrinter>

namespace ql {

namespace {

// The printer and page settings chosen last, used by the next print.
struct PrinterChoice {
    QPrinter printer{QPrinter::HighResolution};
};

void print(TAppForm& form)
{
    QPrinter& printer = form.extension<PrinterChoice>().printer;
    if (!form.prompts().printDialog(printer))
        return;
    const TextView* w = form.Memo1().widget();
    if (!printPlainText(printer, form.Memo1().rows(), w->font(), w->palette().color(QPalette::Text)))
        throw Error(printerNotFoundMessage());
}

const HandlerRegistration handlers[] = {
    {handler::FilePrint1Execute, [](TAppForm& f) {
         // Whatever goes wrong, in the dialog or while printing, the user is told the same.
         try {
             print(f);
         } catch (...) {
             throw Error(printerNotFoundMessage());
         }
     }},
    {handler::FilePrintSetup1Execute, [](TAppForm& f) {
         f.prompts().printSetupDialog(f.extension<PrinterChoice>().printer);
     }},
};

} // namespace
} // namespace ql
