#pragma once
// Line cleanup: delete empty, truly empty or repeated lines; trim every line.
#include "core/CommandResult.h"

namespace ql {

QString deletedLinesMessage(qsizetype count);

CommandResult DeleteEmptyLines(QStringView document);
CommandResult DeleteTrulyEmptyLines(QStringView document);
CommandResult DeleteSameLines(QStringView document);
CommandResult TrimBothLines(QStringView document);
CommandResult TrimLeftLines(QStringView document);
CommandResult TrimRightLines(QStringView document);

} // namespace ql
