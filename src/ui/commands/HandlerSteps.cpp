/*
 * Wraps plain document commands so the window's runner can run them, and opens the modal one-text
 * dialog in a given mode.
 */
#include "ui/commands/HandlerSteps.h"

#include "ui/commands/CommandRunner.h"
#include "ui/tools/SeparateForm.h"
#include "ui/window/AppForm.h"

namespace ql {

void runDocumentCommand(TAppForm& form, DocumentCommand command)
{
    // The runner hands a Progress by reference; the command takes a pointer, so its address is
    // passed.
    form.runner().runCommand(
        [command](const QString& document, const Progress& progress) { return command(document, &progress); });
}

void showSeparate(TAppForm& form, SeparateMode mode)
{
    TSeparate dialog(form.runner(), mode, &form);
    dialog.exec();
}

} // namespace ql
