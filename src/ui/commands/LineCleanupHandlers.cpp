// The Delete Unnecessary Lines and Trim Lines items: each rewrites the whole document.
#include "core/LineCleanup.h"
#include "ui/commands/CommandRunner.h"
#include "ui/commands/Handlers.h"

namespace ql {
namespace {

const HandlerRegistration registrations[] = {
    {handler::DeleteEmptyLines1Click, documentCommandHandler(DeleteEmptyLines)},
    {handler::rulyEmptyLines1Click, documentCommandHandler(DeleteTrulyEmptyLines)},
    {handler::DeleteSameLines1Click, documentCommandHandler(DeleteSameLines)},
    {handler::rimBoth1Click, documentCommandHandler(TrimBothLines)},
    {handler::rimLeft1Click, documentCommandHandler(TrimLeftLines)},
    {handler::rimRight1Click, documentCommandHandler(TrimRightLines)},
};

} // namespace
} // namespace ql
