#pragma once
// The fields of one line of a CSV or TSV file: split at a one-character delimiter, with
// RFC 4180 quoting for the delimiters of that family (comma, semicolon, tab, bar): a field
// that starts with a quote runs to the next quote not doubled, so it may hold delimiters, and
// "" inside it stands for one quote. A record is one line.
#include <QString>
#include <QStringView>
#include <limits>
#include <vector>

namespace ql {

// Whether fields split at delimiter may be quoted.
bool quotesFieldsAt(QChar delimiter);

// The fields of line as they are written (quotes included), into fields (cleared first). An
// empty line is one empty field. At most the first `most` fields: the rest of the line is not
// read.
void splitFields(QStringView line, QChar delimiter, std::vector<QStringView>& fields,
                 size_t most = std::numeric_limits<size_t>::max());

// What a written field stands for: without its quotes, "" read as one quote. Fields at a
// delimiter without quoting are their own value.
QString fieldValue(QStringView field, QChar delimiter);

// The delimiter a command line gives: one character, or "tab" / "\t" for a tab. Throws
// ql::Error for an empty or longer text.
QChar delimiterFromText(const QString& text);

// The highest field number a command takes: a list of fields writes the fields it names,
// empty where a line lacks them, so what it may name is bounded before the work starts.
constexpr int kMaxFieldNumber = 65535;

// A field number of a command line: a whole number from 1 to kMaxFieldNumber. Throws
// ql::Error otherwise.
int fieldNumberFromText(const QString& text);

// The delimiter of the first lines of a document: whichever of comma, tab, semicolon and bar
// (outside quotes) splits most of its non-empty lines, then most often; a comma when none
// occurs.
QChar detectDelimiter(QStringView document);

} // namespace ql
