#pragma once
// Replacing codes by the texts they stand for, from two parallel line lists.
#include "core/Progress.h"

#include <QString>
#include <QStringList>

namespace ql {

// For each input line, in order: the matching text of every abbreviation equal to it (whole
// line, exact, case and blanks counting; an abbreviation listed twice gives two lines), or
// one empty line when none is. Abbreviation lines beyond the last matching text are not
// looked at; with lists of the same length (idTransformPossible) there are none.
QStringList TransformIds(const QStringList& abbreviations, const QStringList& matchingTexts,
                         const QStringList& input, const Progress* progress = nullptr);

bool idTransformPossible(qsizetype abbreviationCount, qsizetype matchingTextCount);

// "4 lines": there is no singular form ("1 lines", "0 lines").
QString lineCountLabel(qsizetype count);

// Why a transformation cannot run, for the command line.
QString idCountMismatchMessage(qsizetype abbreviationCount, qsizetype matchingTextCount);

} // namespace ql
