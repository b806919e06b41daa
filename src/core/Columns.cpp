/*
 * Parses field lists such as "1,3-" into ranges and rewrites documents line by line. SelectColumns
 * splits each line into fields and writes back the chosen ones with the delimiter; SplitLinesAt
 * cuts lines at a text; JoinLinesWith joins all lines with one. Each walks the document with
 * forEachLine, reports progress by the offset of each line's end, and returns the whole new text.
 * An empty document is left unchanged.
 */
#include "core/Columns.h"
#include "core/CsvFields.h"
#include "core/Error.h"
#include "core/LineList.h"

#include <algorithm>

namespace ql {

namespace {

// Every parse failure gives the same message, which names the whole list rather than the bad item.
[[noreturn]] void invalidFieldList(const QString& text)
{
    throw Error(QStringLiteral("Invalid field list: %1 (field numbers from 1 to %2 and ranges such as 2-4 or "
                               "5-, separated by commas)")
                    .arg(text)
                    .arg(kMaxFieldNumber));
}

// toInt accepts a leading '+', so it is refused here. Zero, negatives, non-numbers and values
// above kMaxFieldNumber also throw.
int fieldNumber(QStringView item, const QString& whole)
{
    bool ok = false;
    const int n = item.toInt(&ok);
    if (!ok || n < 1 || n > kMaxFieldNumber || item.startsWith(u'+'))
        invalidFieldList(whole);
    return n;
}

} // namespace

// Examples: "-3" gives 1..3, "5-" gives 5..INT_MAX, and "2-4" gives 2..4. "-", "4-2", "1,,2" and
// "2-4-6" all throw; the last fails because "4-6" is not a number. Items keep the text's order,
// and duplicates are kept.
std::vector<FieldRange> fieldListFromText(const QString& text)
{
    std::vector<FieldRange> list;
    if (text.isEmpty())
        invalidFieldList(text);
    for (QStringView item : QStringView(text).split(u',')) {
        const qsizetype dash = item.indexOf(u'-');
        FieldRange r;
        if (dash < 0) {
            r.first = r.last = fieldNumber(item, text);
        } else {
            const QStringView from = item.left(dash);
            const QStringView to = item.mid(dash + 1);
            if (from.isEmpty() && to.isEmpty())
                invalidFieldList(text);
            r.first = from.isEmpty() ? 1 : fieldNumber(from, text);
            r.last = to.isEmpty() ? INT_MAX : fieldNumber(to, text);
            if (r.last < r.first)
                invalidFieldList(text);
        }
        list.push_back(r);
    }
    return list;
}

CommandResult SelectColumns(QStringView document, const std::vector<FieldRange>& list, ColumnOperation operation,
                            QChar delimiter, const Progress* progress)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    if (document.isEmpty())
        return CommandResult::unchanged();
    // The highest field any line shows when a list names it: beyond a line's own fields,
    // those are written empty.
    int named = 0;
    for (const FieldRange& r : list)
        named = std::max(named, r.last == INT_MAX ? r.first - 1 : r.last);
    auto listed = [&list](int k) {
        return std::any_of(list.begin(), list.end(), [k](const FieldRange& r) { return k >= r.first && k <= r.last; });
    };
    QString out;
    out.reserve(document.size() + document.size() / 16);
    std::vector<QStringView> fields;
    forEachLine(document, [&](QStringView line) {
        // Progress is the offset just past this line within document.
        meter.at(line.data() + line.size() - document.data());
        if (!line.isEmpty()) {
            splitFields(line, delimiter, fields);
            const int count = int(fields.size());
            bool first = true;
            auto put = [&](int k) {
                if (!first)
                    out += delimiter;
                first = false;
                if (k <= count)
                    out += fields[size_t(k - 1)];
            };
            // Keep walks up to the larger of the line's field count and named, padding as it goes.
            // Delete never goes past the line's own fields. Reorder follows the list, ends an open
            // range at the line's last field, and writes a field listed twice twice.
            switch (operation) {
            case ColumnOperation::Keep:
                for (int k = 1, end = std::max(count, named); k <= end; ++k) {
                    if (listed(k))
                        put(k);
                }
                break;
            case ColumnOperation::Delete:
                for (int k = 1; k <= count; ++k) {
                    if (!listed(k))
                        put(k);
                }
                break;
            case ColumnOperation::Reorder:
                for (const FieldRange& r : list) {
                    for (int k = r.first, end = r.last == INT_MAX ? count : r.last; k <= end; ++k)
                        put(k);
                }
                break;
            }
        }
        // Every line, empty or not, ends in CR LF.
        out += QLatin1String("\r\n");
    });
    meter.finish();
    return CommandResult::replaced(out);
}

// An empty delimiter is refused before anything else, even on an empty document. Example with ";":
// the line "a;;b" gives three lines, "a", "" and "b". A line without the delimiter stays one line.
// The pieces are views into document, joined once at the end.
CommandResult SplitLinesAt(QStringView document, QStringView delimiter, const Progress* progress)
{
    if (delimiter.isEmpty())
        throw Error(QStringLiteral("The delimiter is empty"));
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    if (document.isEmpty())
        return CommandResult::unchanged();
    std::vector<QStringView> pieces;
    pieces.reserve(size_t(document.size() / 16 + 16));
    forEachLine(document, [&](QStringView line) {
        qsizetype from = 0;
        for (qsizetype at; (at = line.indexOf(delimiter, from)) >= 0; from = at + delimiter.size())
            pieces.push_back(line.mid(from, at - from));
        pieces.push_back(line.mid(from));
        meter.at(line.data() + line.size() - document.data());
    });
    meter.finish();
    return CommandResult::replaced(joinLines(pieces, progress));
}

// Unlike CombineLines, this does not trim lines. Example: the lines "a" and "b" with ", " give "a,
// b" followed by CR LF.
CommandResult JoinLinesWith(QStringView document, QStringView separator, const Progress* progress)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    if (document.isEmpty())
        return CommandResult::unchanged();
    QString out;
    out.reserve(document.size() + 2);
    bool first = true;
    forEachLine(document, [&](QStringView line) {
        if (!first)
            out += separator;
        first = false;
        out += line;
        meter.at(line.data() + line.size() - document.data());
    });
    out += QLatin1String("\r\n");
    meter.finish();
    // A separator with line breaks makes lines of its own, ended CR LF as every line.
    return CommandResult::replaced(normalizeLineBreaks(std::move(out)));
}

} // namespace ql
