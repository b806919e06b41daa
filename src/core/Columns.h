#pragma once
// Columns of CSV or TSV text (CsvFields: one record a line, RFC 4180 quoting): keep, delete or
// reorder fields by number; and lines split at a text or joined with one.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <climits>
#include <vector>

namespace ql {

// Field numbers from first to last, both included; last is INT_MAX for "to the end".
struct FieldRange {
    int first = 1;
    int last = 1;
};

// "3,1,2", "2-4", "5-" (5 to the end), "-3" (1 to 3), or such items separated by commas,
// numbers up to kMaxFieldNumber. Throws ql::Error for anything else.
std::vector<FieldRange> fieldListFromText(const QString& text);

enum class ColumnOperation {
    Keep,    // the listed fields, in their order on the line
    Delete,  // the fields not listed
    Reorder, // the listed fields in the list's order
};

// Fields are written back as they were, quotes included, with the delimiter between them. A
// field listed by number that a line lacks is written empty, so that the columns stay in
// line; an empty line stays empty.
CommandResult SelectColumns(QStringView document, const std::vector<FieldRange>& fields, ColumnOperation operation,
                            QChar delimiter, const Progress* progress = nullptr);

// One line for each piece of every line between occurrences of delimiter (not empty: throws
// ql::Error); no quoting.
CommandResult SplitLinesAt(QStringView document, QStringView delimiter, const Progress* progress = nullptr);
// All lines as one line with separator between every two, nothing trimmed.
CommandResult JoinLinesWith(QStringView document, QStringView separator, const Progress* progress = nullptr);

} // namespace ql
