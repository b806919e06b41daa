// The Delete Unnecessary Lines and Trim Lines items: each rewrites the whole document.
#include "core/LineCleanup.h"
#include "ui/AppForm.h"
#include "ui/EditorAdapter.h"
#include "ui/Handlers.h"

namespace ql {
namespace {

// Wraps a core command that maps the whole document text to a CommandResult into a handler, which
// reads Memo1's text and passes the result to applyResult.
HandlerRegistration documentCommand(HandlerId id, CommandResult (*command)(QStringView))
{
    return HandlerRegistration(id, [command](TAppForm& form) {
        form.applyResult(command(form.Memo1().text()));
    });
}

// Each element's constructor registers its handler when this array is initialised.
const HandlerRegistration registrations[] = {
    documentCommand(handler::DeleteEmptyLines1Click, DeleteEmptyLines),
    documentCommand(handler::rulyEmptyLines1Click, DeleteTrulyEmptyLines),
    documentCommand(handler::DeleteSameLines1Click, DeleteSameLines),
    documentCommand(handler::rimBoth1Click, TrimBothLines),
    documentCommand(handler::rimLeft1Click, TrimLeftLines),
    documentCommand(handler::rimRight1Click, TrimRightLines),
};

} // namespace
} // namespace ql
