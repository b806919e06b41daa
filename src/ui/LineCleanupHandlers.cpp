// The Delete Unnecessary Lines and Trim Lines items: each rewrites the whole document.
#include "core/LineCleanup.h"
#include "ui/AppForm.h"
#include "ui/EditorAdapter.h"
#include "ui/Handlers.h"

namespace ql {
namespace {

HandlerRegistration documentCommand(const char* name, CommandResult (*command)(QStringView))
{
    return HandlerRegistration(name, [command](TAppForm& form) {
        form.applyResult(command(form.Memo1().text()));
    });
}

const HandlerRegistration registrations[] = {
    documentCommand("DeleteEmptyLines1Click", DeleteEmptyLines),
    documentCommand("rulyEmptyLines1Click", DeleteTrulyEmptyLines),
    documentCommand("DeleteSameLines1Click", DeleteSameLines),
    documentCommand("rimBoth1Click", TrimBothLines),
    documentCommand("rimLeft1Click", TrimLeftLines),
    documentCommand("rimRight1Click", TrimRightLines),
};

} // namespace
} // namespace ql
