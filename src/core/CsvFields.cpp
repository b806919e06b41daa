/*
 * Splits one delimited line into fields, reads a field's value, parses the delimiter and field
 * numbers a command line gives, and guesses a document's delimiter. splitFields returns views into
 * the line with their quotes kept, and fieldValue is the step that turns such a view into its
 * value. detectDelimiter counts with splitFields itself, so a delimiter inside quotes never counts
 * toward its guess. Only comma, semicolon, tab and bar honour quotes; with any other delimiter a
 * quote is an ordinary character.
 */
#include "core/CsvFields.h"
#include "core/Error.h"
#include "core/LineList.h"

#include <algorithm>
#include <array>

namespace ql {

namespace {
constexpr char16_t kQuote = u'"';
} // namespace

bool quotesFieldsAt(QChar delimiter)
{
    const char16_t d = delimiter.unicode();
    return d == u',' || d == u';' || d == u'\t' || d == u'|';
}

void splitFields(QStringView line, QChar delimiter, std::vector<QStringView>& fields, size_t most)
{
    fields.clear();
    const char16_t d = delimiter.unicode();
    const bool quoting = quotesFieldsAt(delimiter);
    const char16_t* p = line.utf16();
    const char16_t* const end = p + line.size();
    for (;;) {
        const char16_t* start = p;
        // A quote that is never closed takes the field to the end of the line.
        if (quoting && p < end && *p == kQuote) {
            // To the closing quote (a doubled one is a quote of the value), then on to the
            // delimiter: text after the closing quote belongs to the field too.
            ++p;
            while (p < end) {
                if (*p == kQuote) {
                    if (p + 1 < end && p[1] == kQuote) {
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                ++p;
            }
        }
        while (p < end && *p != d)
            ++p;
        fields.emplace_back(start, p - start);
        // When `most` fields are reached, the last view ends before the next delimiter and the
        // rest of the line is left unread.
        if (p == end || fields.size() == most)
            return;
        // Example with a comma: a,"b,c"x, gives a, "b,c"x and a last empty field; an empty line
        // reaches the return at once and gives one empty field.
        ++p; // past the delimiter: a field follows, if only an empty one
    }
}

QString fieldValue(QStringView field, QChar delimiter)
{
    if (!quotesFieldsAt(delimiter) || !field.startsWith(QChar(kQuote)))
        return field.toString();
    QString value;
    value.reserve(field.size());
    qsizetype i = 1;
    for (; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c == QChar(kQuote)) {
            if (i + 1 < field.size() && field[i + 1] == QChar(kQuote)) {
                value += c;
                ++i;
                continue;
            }
            ++i;
            break;
        }
        value += c;
    }
    // Text after the closing quote is kept as written, just as splitFields keeps it inside the
    // field: "a""b"x gives a"bx. The min guards the unclosed case, where i has already reached the
    // end.
    value += field.mid(std::min(i, field.size()));
    return value;
}

QChar delimiterFromText(const QString& text)
{
    if (text.isEmpty())
        throw Error(QStringLiteral("The delimiter is empty"));
    // Both words are checked before the length rule, because each is longer than one character.
    if (text == QLatin1String("tab") || text == QLatin1String("\\t"))
        return QChar(u'\t');
    if (text.size() != 1)
        throw Error(QStringLiteral("The delimiter must be one character: %1").arg(text));
    return text[0];
}

int fieldNumberFromText(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || n > kMaxFieldNumber)
        throw Error(QStringLiteral("Invalid field number: %1 (fields are counted from 1 to %2)")
                        .arg(text)
                        .arg(kMaxFieldNumber));
    return n;
}

QChar detectDelimiter(QStringView document)
{
    constexpr std::array<char16_t, 4> candidates = {u',', u'\t', u';', u'|'};
    constexpr int kLinesLooked = 100;
    std::array<qsizetype, 4> linesSplit{};
    std::array<qsizetype, 4> splits{};
    int looked = 0;
    std::vector<QStringView> fields;
    // The first lines are enough: a cut last line only counts once among a hundred.
    forEachLine(document.left(std::min<qsizetype>(document.size(), 1 << 16)), [&](QStringView line) {
        // After the hundredth non-empty line, the walk still runs on to the end of the window, but
        // each further line returns here at once.
        if (looked == kLinesLooked || line.isEmpty())
            return;
        ++looked;
        for (size_t k = 0; k < candidates.size(); ++k) {
            splitFields(line, QChar(candidates[k]), fields);
            if (fields.size() > 1) {
                ++linesSplit[k];
                splits[k] += qsizetype(fields.size()) - 1;
            }
        }
    });
    size_t best = 0;
    for (size_t k = 1; k < candidates.size(); ++k) {
        // Lines split come first and total splits second. A full tie keeps the earlier candidate,
        // so with nothing split anywhere the comma at index 0 stays. Example: a comma splitting 2
        // of 3 lines into three fields each (2 lines, 4 splits) loses to a semicolon splitting all
        // 3 lines once (3 lines, 3 splits).
        if (linesSplit[k] > linesSplit[best] || (linesSplit[k] == linesSplit[best] && splits[k] > splits[best]))
            best = k;
    }
    return QChar(candidates[best]);
}

} // namespace ql
