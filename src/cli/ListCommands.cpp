// The list tools: sorts, duplicates, pattern filters, set operations with another list, and
// columns. Each command reads its own arguments here, in one place.
#include "cli/CliCommand.h"
#include "core/CsvFields.h"
#include "core/Error.h"
#include "core/ListSort.h"

namespace ql::cli {
namespace {

CliCommand command(const char* name, const char* synopsis, const QString& description,
                   std::function<CommandResult(Invocation&)> run)
{
    return {QString::fromLatin1(name), QString::fromLatin1(synopsis), description, std::move(run)};
}

QString described(const char* text, const char* more = "", const char* last = "")
{
    return QString::fromUtf8(text) + QString::fromUtf8(more) + QString::fromUtf8(last);
}

// Sorts.

const char* const kStable = " Stable: lines whose keys are equal keep their order, also with --descending.";

const CliRegistration sorts{
    command("sort-natural", "[--descending]",
            described("Sort the lines by the locale's case-insensitive order, runs of digits by their value "
                      "(file2 before file10).",
                      kStable),
            [](Invocation& inv) {
                const bool descending = inv.flag(QStringLiteral("--descending"));
                inv.expectNoMoreArguments();
                return SortLinesNatural(inv.document, inv.collator, descending, inv.progress);
            }),
    command("sort-numeric", "[--descending]",
            described("Sort the lines by the number they start with (after blanks: sign, the locale's group and "
                      "decimal separators, exponent); lines without one come first (last with --descending).",
                      kStable),
            [](Invocation& inv) {
                const bool descending = inv.flag(QStringLiteral("--descending"));
                inv.expectNoMoreArguments();
                return SortLinesNumeric(inv.document, inv.collator, descending, inv.progress);
            }),
    command("sort-by-field", "--delimiter D --field N [--natural] [--numeric] [--descending]",
            described("Sort the lines by field N (from 1) of the fields between the one-character delimiters D "
                      "(\"tab\" for a tab; quoted fields understood for comma, semicolon, tab and bar), "
                      "alphabetically, naturally or by number.",
                      kStable),
            [](Invocation& inv) {
                FieldSort sort;
                sort.delimiter = delimiterFromText(inv.option(QStringLiteral("--delimiter")).value_or(QString()));
                const auto field = inv.option(QStringLiteral("--field"));
                if (!field)
                    throw Error(QStringLiteral("Missing option: --field N"));
                sort.field = fieldNumberFromText(*field);
                const bool natural = inv.flag(QStringLiteral("--natural"));
                const bool numeric = inv.flag(QStringLiteral("--numeric"));
                if (natural && numeric)
                    throw Error(QStringLiteral("Give --natural or --numeric, not both"));
                sort.key = natural ? SortKey::Natural : (numeric ? SortKey::Numeric : SortKey::Alphabetical);
                sort.descending = inv.flag(QStringLiteral("--descending"));
                inv.expectNoMoreArguments();
                return SortLinesByField(inv.document, sort, inv.collator, inv.progress);
            }),
};

} // namespace
} // namespace ql::cli
