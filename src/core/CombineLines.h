#pragma once
// Combine all lines into one, put an empty line after every line, or add a text at the
// beginning or the end of every line.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QStringList>
#include <QStringView>

namespace ql {

// The modes of the dialog that asks for the text.
enum class SeparateMode { Separate, InsertBeginning, InsertEnd, Other };
SeparateMode separateModeFromName(QStringView name); // "separate", "insertbeginning", "insertend"

// The trimmed lines with separator between them, as one line: the new document is this line
// followed by CR LF. Refused with "No lines exist!" on an empty document.
CommandResult CombineLines(QStringView document, QStringView separator,
                           const Progress* progress = nullptr);
CommandResult InsertAtBeginning(QStringView document, QStringView text,
                                const Progress* progress = nullptr);
CommandResult InsertAtEnd(QStringView document, QStringView text,
                          const Progress* progress = nullptr);
// Runs the action of mode with the dialog's text; Other leaves the document alone.
CommandResult runSeparateMode(SeparateMode mode, QStringView document, QStringView text,
                              const Progress* progress = nullptr);

// Every row followed by an empty line. rows are the editor's rows (display rows when word
// wrap is on); no rows leave the document alone.
CommandResult SeparateRows(const QStringList& rows, const Progress* progress = nullptr);
// The same on the lines of a text.
CommandResult SeparateLines(QStringView document);
CommandResult SeparateLines(QStringView document, const Progress* progress);

} // namespace ql
