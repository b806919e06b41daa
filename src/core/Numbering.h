#pragma once
// Number the lines, append a run of numbers as new lines, clip characters off every line.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QStringView>

namespace ql {

// The range of the number dialog's arrows; a number outside counts as the nearer bound.
constexpr int kNumberArrowMin = -32767;
constexpr int kNumberArrowMax = 32767;
int clampToNumberArrows(qint64 value);
// The arrows' position for an edit's text: StrToInt of it, 0 when it is no integer, clamped.
int numberArrowPosition(const QString& text);

// "1. " before the first line, "2. " before the second...; an empty document stays as it is.
CommandResult NumberLines(QStringView document);
CommandResult NumberLines(QStringView document, const Progress* progress);
// Appends start, start +/- 1, ..., stop as lines (both clamped to the arrows' range);
// nothing when they are equal. The document is rewritten in every case.
CommandResult AppendNumbers(QStringView document, int start, int stop,
                            const Progress* progress = nullptr);
// Removes StrToInt(headText) characters at the start and StrToInt(tailText) at the end of
// every line; a line too short becomes empty; a count of 0 or less clips nothing. Throws
// ql::Error for a text that is no integer, unless the document is empty.
CommandResult ClipLines(QStringView document, const QString& headText, const QString& tailText,
                        const Progress* progress = nullptr);

} // namespace ql
