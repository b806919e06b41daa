// The list tools: sorts, duplicates, pattern filters, set operations with another list, and
// columns. Their values were read and checked against the commands' descriptions
// (CommandParameters) before they run.
#include "cli/CliCommand.h"
#include "core/Columns.h"
#include "core/CsvFields.h"
#include "core/ListDuplicates.h"
#include "core/ListSets.h"
#include "core/ListSort.h"
#include "core/PatternFilter.h"
#include "platform/DocumentFile.h"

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

// A sort of whole lines: --descending alone.
CliCommand linesSortCommand(const char* name, const char* description, LineSort::Kind kind)
{
    return sortCommand(command(name, "[--descending]", described(description, kStable), {}), [kind](Invocation& inv) {
        return wholeLineSort(kind, inv);
    });
}

const CliRegistration sorts{
    linesSortCommand("sort-natural",
                     "Sort the lines by the locale's case-insensitive order, runs of digits by their value (file2 "
                     "before file10).",
                     LineSort::Kind::Natural),
    linesSortCommand("sort-numeric",
                     "Sort the lines by the number they start with (after blanks: sign, the locale's group and "
                     "decimal separators, exponent); lines without one come first (last with --descending).",
                     LineSort::Kind::Numeric),
    sortCommand(command("sort-by-field", "--delimiter D --field N [--natural | --numeric] [--descending]",
                        described("Sort the lines by field N (from 1) of the fields between the one-character "
                                  "delimiters D (\"tab\" for a tab; quoted fields understood for comma, semicolon, "
                                  "tab and bar), alphabetically, naturally or by number.",
                                  kStable),
                        {}),
                [](Invocation& inv) {
                    const ArgumentValues& v = inv.values;
                    LineSort sort;
                    sort.kind = LineSort::Kind::ByField;
                    sort.field.delimiter = delimiterFromText(v.text(u"--delimiter"));
                    sort.field.field = v.integer(u"--field");
                    sort.field.key = v.given(u"--natural")
                                         ? SortKey::Natural
                                         : (v.given(u"--numeric") ? SortKey::Numeric : SortKey::Alphabetical);
                    sort.field.descending = v.given(u"--descending");
                    return sort;
                }),
};

// Duplicates.

// --ignore-case (the locale's alphabet: Turkish for tr and az) and blanksFlag (--trim or
// --ignore-spaces).
LineMatch readMatch(const Invocation& inv, const QString& blanksFlag)
{
    LineMatch match;
    match.ignoreCase = inv.values.given(u"--ignore-case");
    match.alphabet = alphabetOfLocale(inv.locale);
    const bool blanks = inv.values.given(blanksFlag);
    (blanksFlag == QLatin1String("--trim") ? match.trim : match.ignoreSpaces) = blanks;
    return match;
}

const QString kIgnoreSpaces = QStringLiteral("--ignore-spaces");
const char* const kCaseHelp = " --ignore-case: letters of either case are the same (under the Turkish alphabet for "
                              "a Turkish locale).";
const char* const kSpacesHelp = " --ignore-spaces: blanks at the ends ignored and runs of blanks inside counted as one.";

// A command of the lines and their copies: the options of LineMatch alone.
CliCommand duplicateCommand(const char* name, const char* description,
                            CommandResult (*run)(QStringView, const LineMatch&, const Progress*))
{
    return command(name, "[--ignore-case] [--ignore-spaces]", described(description, kCaseHelp, kSpacesHelp),
                   [run](Invocation& inv) { return run(inv.document, readMatch(inv, kIgnoreSpaces), inv.progress); });
}

const CliRegistration duplicates{
    command("delete-same-lines", "[--ignore-case] [--ignore-spaces] [--keep-last]",
            described("Delete every later exact copy of an earlier line; --keep-last: every earlier copy of a "
                      "later line instead.",
                      kCaseHelp, kSpacesHelp),
            [](Invocation& inv) {
                return DeleteSameLines(inv.document, readMatch(inv, kIgnoreSpaces), inv.values.given(u"--keep-last"),
                                       inv.progress);
            }),
    duplicateCommand("keep-unique-lines", "Keep only the lines that occur once.", KeepUniqueLines),
    duplicateCommand("keep-repeated-lines",
                     "Keep one copy of every line that occurs more than once, where it first occurs.",
                     KeepRepeatedLines),
    duplicateCommand("count-lines",
                     "Write COUNT<TAB>LINE for every distinct line, most frequent first, equal counts in the order "
                     "the lines first occur.",
                     CountLines),
};

// Pattern filters.

const char* const kPatternHelp = " Each line is matched on its own; --ignore-case: letters of either case match. "
                                 "A pattern that backtracks without end stops the command with a message.";

// A filter of lines by a pattern.
CliCommand filterCommand(const char* name, const char* description,
                         CommandResult (*filter)(QStringView, const QString&, bool, const Progress*))
{
    return command(name, "[--ignore-case] PATTERN", described(description, kPatternHelp), [filter](Invocation& inv) {
        const ArgumentValues& v = inv.values;
        return filter(inv.document, v.text(u"PATTERN"), v.given(u"--ignore-case"), inv.progress);
    });
}

const CliRegistration patterns{
    filterCommand("keep-matching", "Keep only the lines in which the Perl-compatible PATTERN matches.",
                  KeepMatchingLines),
    filterCommand("delete-matching", "Delete the lines in which the Perl-compatible PATTERN matches.",
                  DeleteMatchingLines),
    command("replace-matching", "[--ignore-case] PATTERN REPLACEMENT",
            described("Replace every match of the Perl-compatible PATTERN in every line by REPLACEMENT, in which "
                      "$1, ${1} or \\1 is group 1 ($0 the whole match), $$ a dollar sign and \\\\ a backslash.",
                      kPatternHelp),
            [](Invocation& inv) {
                const ArgumentValues& v = inv.values;
                return ReplaceMatching(inv.document, v.text(u"PATTERN"), v.text(u"REPLACEMENT"),
                                       v.given(u"--ignore-case"), inv.progress);
            }),
};

// Set operations.

// A set operation with the list in FILE, read as a document is.
CliCommand listCommand(const char* name, const char* description, ListOperation operation)
{
    return command(name, "[--ignore-case] [--trim] FILE",
                   described(description, " Lines are compared whole and kept in their order, copies included.",
                             kCaseHelp)
                       + QStringLiteral(" --trim: blanks at the ends do not count."),
                   [operation](Invocation& inv) {
                       const LineMatch match = readMatch(inv, QStringLiteral("--trim"));
                       // The file is looked at now, when the step runs.
                       const QString other = readDocumentFile(inv.values.text(u"FILE"), inv.ansi);
                       return CombineLists(inv.document, other, operation, match, inv.progress);
                   });
}

const CliRegistration sets{
    listCommand("lines-also-in", "Keep the lines that also occur in FILE.", ListOperation::AlsoIn),
    listCommand("lines-not-in", "Keep the lines that do not occur in FILE.", ListOperation::NotIn),
    listCommand("add-lines-from", "Add the lines of FILE that do not occur in the document at its end.",
                ListOperation::Add),
    listCommand("lines-in-one-only",
                "The lines that do not occur in FILE, then the lines of FILE that do not occur in the document.",
                ListOperation::OneOnly),
};

// Columns.

// A column command: LIST, and the delimiter given or found.
CliCommand columnCommand(const char* name, const char* description, ColumnOperation operation)
{
    return command(name, "[--delimiter D] LIST",
                   described(description,
                             " LIST: field numbers from 1 and ranges, e.g. 3,1,2 or 2-4 or 5-. D: one character "
                             "(\"tab\" for a tab); without it the first of comma, tab, semicolon and bar that "
                             "splits the most lines. Quoted fields (RFC 4180) are understood and written back "
                             "as they were; a line is one record."),
                   [operation](Invocation& inv) {
                       const ArgumentValues& v = inv.values;
                       const QChar delimiter = v.given(u"--delimiter") ? delimiterFromText(v.text(u"--delimiter"))
                                                                       : detectDelimiter(inv.document);
                       return SelectColumns(inv.document, fieldListFromText(v.text(u"LIST")), operation, delimiter,
                                            inv.progress);
                   });
}

const CliRegistration columns{
    columnCommand("columns-keep", "Keep the listed fields of every line, in their order on the line; a listed "
                  "field a line lacks is written empty.", ColumnOperation::Keep),
    columnCommand("columns-delete", "Delete the listed fields of every line.", ColumnOperation::Delete),
    columnCommand("columns-reorder", "Write the listed fields of every line in the order of LIST (the others "
                  "are left out); a listed field a line lacks is written empty.", ColumnOperation::Reorder),
    textCommand("split-at", "DELIMITER",
                "Split every line at every DELIMITER (a text, no quoting): one line for each piece.", SplitLinesAt),
    textCommand("join-with", "SEPARATOR",
                "Join all lines into one with exactly SEPARATOR between every two; nothing is trimmed.",
                JoinLinesWith),
};

} // namespace
} // namespace ql::cli
