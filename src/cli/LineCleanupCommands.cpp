/*
 * Registers the line cleanup commands, each built with documentCommand around a core function; the
 * three trims are also wrapped in perLine, while the two deletions of empty lines are not.
 */
#include "cli/CliCommand.h"
#include "core/LineCleanup.h"

namespace ql::cli {
namespace {

const CliRegistration registration{
    documentCommand("delete-empty-lines", "Delete every line that holds only spaces, tabs or other blanks", DeleteEmptyLines),
    documentCommand("delete-truly-empty-lines", "Delete every line of length 0", DeleteTrulyEmptyLines),
    perLine(documentCommand("trim-both", "Remove blanks (characters up to U+0020) at both ends of every line", TrimBothLines)),
    perLine(documentCommand("trim-left", "Remove blanks at the start of every line", TrimLeftLines)),
    perLine(documentCommand("trim-right", "Remove blanks at the end of every line", TrimRightLines)),
};

} // namespace
} // namespace ql::cli
