#pragma once
// Line filters: a line that fails is emptied, never deleted, so the line count stays.
// Comparisons are case sensitive; characters are UTF-16 code units. An empty document is
// left alone. The results are joins (CR LF only), written with the plain replacement.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QStringView>

namespace ql {

// Lines that contain text fail; an empty text occurs nowhere, so every line passes.
CommandResult FilterUnwantedText(QStringView document, QStringView text,
                                 const Progress* progress = nullptr);
// Lines that contain text pass; with an empty text every line fails.
CommandResult FilterWantedText(QStringView document, QStringView text,
                                 const Progress* progress = nullptr);
// Lines holding any of chars fail.
CommandResult FilterUnwantedCharacters(QStringView document, QStringView chars,
                                       const Progress* progress = nullptr);
// Lines holding at least one of chars pass.
CommandResult FilterWantedCharacters(QStringView document, QStringView chars,
                                       const Progress* progress = nullptr);
// Lines longer than StrToInt(numberText) pass; throws ql::Error for a text that is no
// integer, unless the document is empty.
CommandResult FilterMoreThan(QStringView document, const QString& numberText,
                                const Progress* progress = nullptr);
// Lines of at most StrToInt(numberText) characters pass.
CommandResult FilterNoMoreThan(QStringView document, const QString& numberText,
                                const Progress* progress = nullptr);

} // namespace ql
