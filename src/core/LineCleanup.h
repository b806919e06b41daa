/*
 * Declares the line cleanup commands, each in two forms, with and without progress reports, all
 * taking the document text and returning a command result.
 */
#pragma once
// Line cleanup: delete empty, truly empty or repeated lines; trim every line.
#include "core/CommandResult.h"
#include "core/Progress.h"

namespace ql {

// The text for a count of deleted lines: 3 gives "Deleted line number: 3".
QString deletedLinesMessage(qsizetype count);

CommandResult DeleteEmptyLines(QStringView document);
CommandResult DeleteEmptyLines(QStringView document, const Progress* progress);
CommandResult DeleteTrulyEmptyLines(QStringView document);
CommandResult DeleteTrulyEmptyLines(QStringView document, const Progress* progress);
CommandResult DeleteSameLines(QStringView document);
CommandResult DeleteSameLines(QStringView document, const Progress* progress);
CommandResult TrimBothLines(QStringView document);
CommandResult TrimBothLines(QStringView document, const Progress* progress);
CommandResult TrimLeftLines(QStringView document);
CommandResult TrimLeftLines(QStringView document, const Progress* progress);
CommandResult TrimRightLines(QStringView document);
CommandResult TrimRightLines(QStringView document, const Progress* progress);

} // namespace ql
