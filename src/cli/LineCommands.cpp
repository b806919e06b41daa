/*
 * Registers the command-line tools for lines: reordering, shuffling, joining, inserting,
 * numbering, clipping and filtering. Most are built by the shared helpers documentCommand,
 * textCommand and sortCommand around a core function. The rest are written out here: each takes
 * its own positional arguments with takeArgument, then calls expectNoMoreArguments, and only then
 * runs the core function on inv.document with inv.progress. Two local helpers add what the shared
 * ones lack: a CR LF rewrite of the new text, and a command that takes a single number N.
 */
#include "cli/CliCommand.h"
#include "core/CombineLines.h"
#include "core/LineFilters.h"
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/ListSort.h"
#include "core/Numbering.h"
#include "core/Strings.h"

namespace ql::cli {
namespace {

// A command whose text can hold line breaks of any kind: the new document is written as the
// editor writes it, every break CR LF.
CliCommand normalisedTextCommand(const char* name, const char* synopsis, const char* description,
                                 CommandResult (*fn)(QStringView, QStringView, const Progress*))
{
    // The run built by textCommand is captured by value into the new lambda, so the replacement
    // run calls the original and not itself.
    CliCommand command = textCommand(name, synopsis, description, fn);
    command.run = [run = command.run](Invocation& inv) {
        CommandResult result = run(inv);
        // Only a result that carries new text is rewritten; a result without text passes through
        // untouched.
        if (result.text)
            result.text = normalizeLineBreaks(std::move(*result.text));
        return result;
    };
    return command;
}

// A command that takes one number, read by the command itself.
CliCommand numberCommand(const char* name, const char* description,
                         CommandResult (*fn)(QStringView, const QString&, const Progress*))
{
    // The number stays text here and fn reads it, so what counts as a valid N is decided by the
    // core function, not by the command line.
    return {QString::fromLatin1(name), QStringLiteral("N"), QString::fromUtf8(description),
            [fn](Invocation& inv) {
                const QString value = inv.takeArgument(QStringLiteral("N"));
                inv.expectNoMoreArguments();
                return fn(inv.document, value, inv.progress);
            }};
}

const CliRegistration registration{
    documentCommand("reverse-lines", "Reverse the order of the lines", ReverseLines),
    perLine(documentCommand("reverse-line-contents", "Write every line back to front (UTF-16 code units)", ReverseLineContents)),
    sortCommand({QStringLiteral("sort-alphabetical"), QStringLiteral("[--descending]"),
                 QStringLiteral("Sort the lines by the locale's case-insensitive order; --descending: the reverse "
                                "order, stable (lines that compare equal keep their order)"),
                 {}},
                [](Invocation& inv) { return wholeLineSort(LineSort::Kind::Alphabetical, inv); }),
    sortCommand({QStringLiteral("sort-by-length"), QStringLiteral("[--descending]"),
                 QStringLiteral("Sort the lines from shortest to longest; --descending: longest first, stable "
                                "(lines that compare equal keep their order)"),
                 {}},
                [](Invocation& inv) { return wholeLineSort(LineSort::Kind::ByLength, inv); }),
    {QStringLiteral("randomize-lines"), QStringLiteral("[--seed N]"),
     QStringLiteral("Shuffle the lines by 2 x lines random exchanges; --seed N seeds the generator with N"),
     [](Invocation& inv) {
         // --seed is optional; without it inv.random keeps the seed it already has. The value is
         // cast to quint32, so a negative number wraps, e.g. -1 becomes 4294967295.
         if (const auto seed = inv.option(QStringLiteral("--seed")))
             inv.random.setSeed(quint32(StrToInt(*seed)));
         inv.expectNoMoreArguments();
         // The lines are counted in a separate forEachLine pass because RandomizeLines takes the
         // count as an argument.
         qsizetype rows = 0;
         forEachLine(inv.document, [&](QStringView) { ++rows; });
         return RandomizeLines(inv.document, rows, inv.random, inv.progress);
     }},
    {QStringLiteral("combine-lines"), QStringLiteral("[SEPARATOR]"),
     QStringLiteral("Join the trimmed lines into one line with SEPARATOR (default \", \") between them"),
     [](Invocation& inv) {
         // The default applies only when no argument is left; an explicit empty argument is taken
         // as an empty separator, not replaced by ", ".
         const QString separator = inv.args.isEmpty() ? QStringLiteral(", ") : inv.takeArgument(QString());
         inv.expectNoMoreArguments();
         return CombineLines(inv.document, separator, inv.progress);
     }},
    documentCommand("separate-lines", "Put an empty line after every line", SeparateLines),
    perLine(normalisedTextCommand("insert-beginning", "TEXT", "Put TEXT at the beginning of every line", InsertAtBeginning)),
    perLine(normalisedTextCommand("insert-end", "TEXT", "Put TEXT at the end of every line", InsertAtEnd)),
    documentCommand("number-lines", "Put \"1. \", \"2. \"... before the lines", NumberLines),
    {QStringLiteral("append-numbers"), QStringLiteral("START STOP"),
     QStringLiteral("Append the numbers START to STOP (-32767..32767) as new lines; what is no "
                    "integer counts as 0"),
     [](Invocation& inv) {
         // Read as the number dialog's arrows read their edits.
         const int start = numberArrowPosition(inv.takeArgument(QStringLiteral("START")));
         const int stop = numberArrowPosition(inv.takeArgument(QStringLiteral("STOP")));
         inv.expectNoMoreArguments();
         return AppendNumbers(inv.document, start, stop, inv.progress);
     }},
    {QStringLiteral("clip-lines"), QStringLiteral("START END"),
     QStringLiteral("Cut START characters off the beginning and END off the end of every line"),
     [](Invocation& inv) {
         // START and END are passed on as text for ClipLines to read; this command is registered
         // with Input::Document and PerLine::Lines written out instead of wrapped in perLine.
         const QString head = inv.takeArgument(QStringLiteral("START"));
         const QString tail = inv.takeArgument(QStringLiteral("END"));
         inv.expectNoMoreArguments();
         return ClipLines(inv.document, head, tail, inv.progress);
     }, CliCommand::Input::Document, CliCommand::PerLine::Lines},
    perLine(textCommand("filter-unwanted-text", "TEXT", "Empty every line that contains TEXT", FilterUnwantedText)),
    perLine(textCommand("filter-wanted-text", "TEXT", "Empty every line that does not contain TEXT", FilterWantedText)),
    perLine(textCommand("filter-unwanted-chars", "CHARS", "Empty every line that contains any of CHARS", FilterUnwantedCharacters)),
    perLine(textCommand("filter-wanted-chars", "CHARS", "Empty every line that contains none of CHARS", FilterWantedCharacters)),
    perLine(numberCommand("filter-more-than", "Empty every line of N characters or fewer", FilterMoreThan)),
    perLine(numberCommand("filter-no-more-than", "Empty every line of more than N characters", FilterNoMoreThan)),
};

} // namespace
} // namespace ql::cli
