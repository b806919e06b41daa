#pragma once
// Lines that occur more than once: keep the first or the last copy, keep only the lines that
// occur once, or one copy of each that repeats, or count them. Lines are the same when their
// keys are (LineKeys: exact, or with case and blanks ignored).
#include "core/CommandResult.h"
#include "core/LineKeys.h"
#include "core/Progress.h"

#include <QStringView>

namespace ql {

// Every later (keepLast: every earlier) copy of a line deleted; "Deleted line number: N".
// Without options and with keepLast false, exactly DeleteSameLines.
CommandResult DeleteSameLines(QStringView document, const LineMatch& match, bool keepLast,
                              const Progress* progress = nullptr);
// Only the lines that occur once stay; "Deleted line number: N".
CommandResult KeepUniqueLines(QStringView document, const LineMatch& match, const Progress* progress = nullptr);
// One copy (the first, where it is) of every line that occurs more than once; "Deleted line
// number: N".
CommandResult KeepRepeatedLines(QStringView document, const LineMatch& match, const Progress* progress = nullptr);
// "COUNT<TAB>LINE" for every distinct line (as it first occurs), most frequent first, lines
// of the same count in the order they first occur.
CommandResult CountLines(QStringView document, const LineMatch& match, const Progress* progress = nullptr);

} // namespace ql
