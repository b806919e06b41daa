// The list tools: sorts, duplicates, pattern filters, set operations with another list, and
// columns. Their values were read and checked against the commands' descriptions
// (CommandParameters) before they run; core's runListTool runs them, as it does for the window.
#include "cli/CliCommand.h"
#include "core/ListSort.h"
#include "core/ListTools.h"
#include "platform/DocumentFile.h"

namespace ql::cli {
namespace {

// The list tool name, its other list (set operations) read from FILE as a document is, when
// the step runs.
CliCommand command(const char* name, const char* synopsis, const QString& description)
{
    // The command's name is also the tool key given to runListTool, so every name registered here
    // must be one runListTool knows; it is captured by value so the run can use it after this call
    // returns.
    const QString tool = QString::fromLatin1(name);
    return {tool, QString::fromLatin1(synopsis), description, [tool](Invocation& inv) {
                // The reader captures inv by reference, so it is only usable while this run is in
                // progress, which is when runListTool can ask it to read FILE.
                const ListToolContext context{inv.collator, inv.locale, [&inv](const QString& file) {
                                                  return readDocumentFile(file, inv.ansi);
                                              }};
                return runListTool(tool, inv.values, inv.document, context, inv.progress);
            }};
}

// Joins up to three pieces of help text; the empty defaults let one- and two-piece descriptions
// use the same call.
QString described(const char* text, const char* more = "", const char* last = "")
{
    return QString::fromUtf8(text) + QString::fromUtf8(more) + QString::fromUtf8(last);
}

// Sorts.

const char* const kStable = " Stable: lines whose keys are equal keep their order, also with --descending.";

// A sort of whole lines: --descending alone.
CliCommand linesSortCommand(const char* name, const char* description, LineSort::Kind kind)
{
    // The sort itself is wholeLineSort for the given kind; sortCommand wraps the list tool command
    // with it, and kStable is appended to the description.
    return sortCommand(command(name, "[--descending]", described(description, kStable)), [kind](Invocation& inv) {
        return wholeLineSort(kind, inv);
    });
}

// sort-by-field runs fieldSortOf on the read values instead of wholeLineSort, since its key is one
// field of the line rather than the whole line.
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
                                  kStable)),
                [](Invocation& inv) { return fieldSortOf(inv.values); }),
};

// Duplicates.

const char* const kCaseHelp = " --ignore-case: letters of either case are the same (under the Turkish alphabet for "
                              "a Turkish locale).";
// Like kStable and kCaseHelp, it begins with a space so described can append it straight after a
// sentence.
const char* const kSpacesHelp = " --ignore-spaces: blanks at the ends ignored and runs of blanks inside counted as one.";

// A command of the lines and their copies: the options of LineMatch alone.
CliCommand duplicateCommand(const char* name, const char* description)
{
    // The synopsis offers only the two matching options; delete-same-lines is built with command
    // directly because it adds --keep-last.
    return command(name, "[--ignore-case] [--ignore-spaces]", described(description, kCaseHelp, kSpacesHelp));
}

const CliRegistration duplicates{
    command("delete-same-lines", "[--ignore-case] [--ignore-spaces] [--keep-last]",
            described("Delete every later exact copy of an earlier line; --keep-last: every earlier copy of a "
                      "later line instead.",
                      kCaseHelp, kSpacesHelp)),
    duplicateCommand("keep-unique-lines", "Keep only the lines that occur once."),
    duplicateCommand("keep-repeated-lines",
                     "Keep one copy of every line that occurs more than once, where it first occurs."),
    duplicateCommand("count-lines",
                     "Write COUNT<TAB>LINE for every distinct line, most frequent first, equal counts in the order "
                     "the lines first occur."),
};

// Pattern filters.

const char* const kPatternHelp = " Each line is matched on its own; --ignore-case: letters of either case match. "
                                 "A pattern that backtracks without end stops the command with a message.";

// All three share kPatternHelp; replace-matching takes REPLACEMENT as a second positional argument
// after PATTERN.
const CliRegistration patterns{
    command("keep-matching", "[--ignore-case] PATTERN",
            described("Keep only the lines in which the Perl-compatible PATTERN matches.", kPatternHelp)),
    command("delete-matching", "[--ignore-case] PATTERN",
            described("Delete the lines in which the Perl-compatible PATTERN matches.", kPatternHelp)),
    command("replace-matching", "[--ignore-case] PATTERN REPLACEMENT",
            described("Replace every match of the Perl-compatible PATTERN in every line by REPLACEMENT, in which "
                      "$1, ${1} or \\1 is group 1 ($0 the whole match), $$ a dollar sign and \\\\ a backslash.",
                      kPatternHelp)),
};

// Set operations.

// A set operation with the list in FILE, read as a document is.
CliCommand listCommand(const char* name, const char* description)
{
    // The four set operations share this synopsis and help and differ only in the first sentence;
    // the --trim text is added with + because described takes at most three pieces.
    return command(name, "[--ignore-case] [--trim] FILE",
                   described(description, " Lines are compared whole and kept in their order, copies included.",
                             kCaseHelp)
                       + QStringLiteral(" --trim: blanks at the ends do not count."));
}

const CliRegistration sets{
    listCommand("lines-also-in", "Keep the lines that also occur in FILE."),
    listCommand("lines-not-in", "Keep the lines that do not occur in FILE."),
    listCommand("add-lines-from", "Add the lines of FILE that do not occur in the document at its end."),
    listCommand("lines-in-one-only",
                "The lines that do not occur in FILE, then the lines of FILE that do not occur in the document."),
};

// Columns.

// A column command: LIST, and the delimiter given or found.
CliCommand columnCommand(const char* name, const char* description)
{
    // Every column command shares this synopsis and the help on LIST and the delimiter; only the
    // name decides, inside runListTool, whether fields are kept, deleted or reordered.
    return command(name, "[--delimiter D] LIST",
                   described(description,
                             " LIST: field numbers from 1 and ranges, e.g. 3,1,2 or 2-4 or 5-. D: one character "
                             "(\"tab\" for a tab); without it the first of comma, tab, semicolon and bar that "
                             "splits the most lines. Quoted fields (RFC 4180) are understood and written back "
                             "as they were; a line is one record."));
}

// split-at and join-with are built with command and no options; their single argument is plain
// text, not a one-character delimiter.
const CliRegistration columns{
    columnCommand("columns-keep", "Keep the listed fields of every line, in their order on the line; a listed "
                  "field a line lacks is written empty."),
    columnCommand("columns-delete", "Delete the listed fields of every line."),
    columnCommand("columns-reorder", "Write the listed fields of every line in the order of LIST (the others "
                  "are left out); a listed field a line lacks is written empty."),
    command("split-at", "DELIMITER",
            described("Split every line at every DELIMITER (a text, no quoting): one line for each piece.")),
    command("join-with", "SEPARATOR",
            described("Join all lines into one with exactly SEPARATOR between every two; nothing is trimmed.")),
};

} // namespace
} // namespace ql::cli
