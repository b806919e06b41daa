#pragma once
// Line cleanup: delete empty, truly empty or repeated lines; trim every line.
#include "core/CommandResult.h"
#include "core/Progress.h"

namespace ql {

QString deletedLinesMessage(qsizetype count);

CommandResult DeleteEmptyLines(QStringView document, const Progress* progress = nullptr);
CommandResult DeleteTrulyEmptyLines(QStringView document, const Progress* progress = nullptr);
CommandResult DeleteSameLines(QStringView document, const Progress* progress = nullptr);
CommandResult TrimBothLines(QStringView document, const Progress* progress = nullptr);
CommandResult TrimLeftLines(QStringView document, const Progress* progress = nullptr);
CommandResult TrimRightLines(QStringView document, const Progress* progress = nullptr);

} // namespace ql
