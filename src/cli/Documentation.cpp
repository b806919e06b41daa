/*
 * Produces the tool's help text, version line, roff manual page and bash completion script, all
 * from the same command registry. sortedCommands copies the registry, adds an entry for run and
 * sorts by name, and each of the help, manual and completion outputs walks that list. The chain
 * and memory topics are written once and shared by --help and the manual page. The completion
 * script is a fixed template. Its command names, locale names, encoding choices, global options
 * and per-command cases are filled in, and the option cases come from each synopsis through
 * optionsOf.
 */
#include "cli/Documentation.h"
#include "cli/Chain.h"
#include "cli/CliCommand.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#ifndef QUILLORY_VERSION
#error "QUILLORY_VERSION comes from the project's version in CMake"
#endif

namespace ql::cli {

namespace {

// kUsage opens --help. kEncodings gives the completion choices after --encoding, and
// kGlobalOptions the words offered before a command is typed.
const QString kUsage =
    QStringLiteral("quillory-text [--locale NAME] [--encoding utf8|utf8-bom|ansi] [--memory SIZE] COMMAND [ARG...]");
const QStringList kEncodings = {QStringLiteral("utf8"), QStringLiteral("utf8-bom"), QStringLiteral("ansi")};
const QStringList kGlobalOptions = {QStringLiteral("--locale"), QStringLiteral("--encoding"), QStringLiteral("--memory"),
                                    QStringLiteral("--help"), QStringLiteral("--version")};

// Works on a copy, so adding run and sorting leave the real registry as it is. The added run entry
// has an empty function, and this list is only used for text here.
std::vector<CliCommand> sortedCommands()
{
    auto commands = commandRegistry();
    // run is no text command of its own: listed beside them, it runs them.
    commands.push_back({QStringLiteral("run"), runDescription().synopsis(),
                        QStringLiteral("Run the steps of the recipe file RECIPE on standard input, or with --in-place "
                                       "on every FILE (see Chains and recipes)"),
                        {}});
    // Orders by QString's operator<, which compares UTF-16 code units, not by any locale's
    // collation.
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    return commands;
}

// E.g. "compare" with synopsis "OTHER_FILE [--csv-dir DIR]" gives "compare OTHER_FILE [--csv-dir
// DIR]"; an empty synopsis adds no trailing space.
QString headLine(const CliCommand& c)
{
    return c.name + (c.synopsis.isEmpty() ? QString() : QLatin1Char(' ') + c.synopsis);
}

// Text for man(7): backslashes escaped, minus signs kept as ASCII hyphens, and no line that
// starts with a control character.
QString roff(QString text)
{
    // Backslashes are escaped first, so the backslashes added for hyphens are not escaped again;
    // e.g. "a-b" becomes "a\-b".
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    text.replace(QLatin1Char('-'), QLatin1String("\\-"));
    // Only the start of the whole text is checked. The zero-width \& placed before a leading "."
    // or "'" keeps the line from being read as a request.
    if (text.startsWith(QLatin1Char('.')) || text.startsWith(QLatin1Char('\'')))
        text.prepend(QLatin1String("\\&"));
    return text;
}

// What follows an option in a synopsis: a list of choices ("english|turkish"), a folder, or
// anything else (a file or a free text: left to the shell's file completion).
struct OptionValue {
    QString option;
    QStringList choices;
    bool folder = false;
};

std::vector<OptionValue> optionsOf(const CliCommand& c)
{
    // Splits on whitespace, brackets and parentheses; e.g. "[--csv-dir DIR]" gives "--csv-dir" and
    // "DIR". The expression is built once as a static.
    static const QRegularExpression separators(QStringLiteral("[\\s\\[\\]()]+"));
    const QStringList tokens = c.synopsis.split(separators, Qt::SkipEmptyParts);
    std::vector<OptionValue> result;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        // Only tokens starting with "--" become options, and the token after one is looked at as
        // its value.
        if (!tokens[i].startsWith(QLatin1String("--")))
            continue;
        OptionValue v{tokens[i], {}, false};
        if (i + 1 < tokens.size()) {
            // E.g. "english|turkish" becomes the choices english and turkish. The lowercase test
            // keeps capitalised placeholders that contain "|" from being taken as a list.
            const QString& value = tokens[i + 1];
            // "english|turkish" lists choices; a lone "|" parts options of which one is given.
            if (value.contains(QLatin1Char('|')) && value != QLatin1String("|") && value == value.toLower())
                v.choices = value.split(QLatin1Char('|'));
            // Only the exact placeholder DIR asks for folder completion; any other value is left
            // to the shell's file completion.
            v.folder = value == QLatin1String("DIR");
        }
        result.push_back(v);
    }
    return result;
}

// Every locale Qt knows except C, de-duplicated and sorted by the set, joined with spaces for the
// --locale word list.
QString localeNames()
{
    std::set<QString> names;
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.language() != QLocale::C)
            names.insert(l.name());
    }
    return QStringList(names.begin(), names.end()).join(QLatin1Char(' '));
}

// Chains and recipe files, said once for --help and the manual page: a title and its text.
struct Topic {
    const char* term;
    const char* text;
};
const Topic kChainTopics[] = {
    {"COMMAND [ARG...] + COMMAND [ARG...] ...",
     "Runs the commands one after the other on the document, in one process: it is decoded once and "
     "handed on in memory, each step reading it as its standard input after the step before would give "
     "it. A lone \"+\" separates the steps; an argument of two or more \"+\" and nothing else loses one "
     "(\"++\" passes \"+\"). A step may start with --locale NAME, for that step only; --encoding "
     "applies to the output of the whole chain."},
    {"run RECIPE",
     "Runs the steps of the recipe file RECIPE the same way. Every step is read and checked first (its "
     "command known, every value good); an error names the line (RECIPE:LINE: message) and nothing runs."},
    {"run RECIPE --in-place [--backup-suffix SUFFIX] FILE...",
     "Runs the recipe on every FILE instead of standard input and writes each back as the editor saves "
     "(owner, mode and hard links kept; nothing written on a failure), in the encoding it was read in "
     "(ANSI, UTF-8 with or without a byte-order mark, UTF-16 LE or BE) unless --encoding is given; a file "
     "read as ANSI whose new text the code page cannot hold is left as it was. The old bytes are copied "
     "first to FILE followed by SUFFIX when that is given. One line per file on standard error: \"FILE: N lines -> M lines\", or what went wrong; a "
     "file that fails or refuses is left as it was and the others go on. Nothing is written to standard "
     "output. Without --in-place, FILE arguments are refused: give the file on standard input to see the "
     "result. An interrupt stops the batch between two files or inside a write, which then leaves that "
     "file as it was: every file is either fully written or untouched."},
    {"Recipe files",
     "UTF-8 text (a leading byte-order mark is skipped), one step a line, each written exactly as a "
     "command line of this tool, e.g. trim-both, filter-wanted-text \"pay pal\", --locale tr_TR "
     "sort-alphabetical. Blank lines are ignored; # at the start of a word begins a comment up to the end "
     "of the line. A line is split into words as a POSIX shell splits it, with quoting and nothing else: "
     "blanks (space, tab) separate words; '...' keeps everything inside as it is, with no escape; \"...\" "
     "keeps everything inside except that a backslash before $, `, \" or \\ stands for that character "
     "(any other backslash stays); outside quotes a backslash stands for the character after it; quoted "
     "and plain pieces next to each other make one word, and '' or \"\" an empty one. Nothing is "
     "expanded ($, *, ~ are plain characters), a step cannot go on to the next line (a backslash at the "
     "end of a line is refused), and \"+\" is an ordinary argument in a recipe."},
};

// Sorting more than the memory budget, said once for --help and the manual page.
const Topic kMemoryTopic = {
    "--memory SIZE COMMAND",
    "The memory budget of a sort command run alone (sort-alphabetical, sort-by-length, sort-natural, "
    "sort-numeric, sort-by-field; the option may also follow the command's name): SIZE in bytes, or with "
    "K, M, G or T (powers of 1024), e.g. 512M; at least 64K; by default a quarter of the physical memory. "
    "A larger input is sorted a run at a time, each sorted run kept in a file of the user's alone in "
    "TMPDIR (else /tmp), and the runs merged at the end; the file is removed on every exit, an interrupt "
    "or termination too. The output is the same bytes as sorting in memory, except the order of lines "
    "that compare equal under the ascending sort-alphabetical and sort-by-length: in memory their "
    "quicksort leaves them in its own order; past the budget they come in that order within each run and "
    "the runs in input order. The other sorts, and both with --descending, are stable either way. "
    "The duplicates (delete-same-lines, keep-unique-lines, keep-repeated-lines, count-lines) and the set "
    "operations (lines-also-in, lines-not-in, add-lines-from, lines-in-one-only) take the option too, and "
    "always read their input as it comes, keeping only its distinct lines (or the other list); those that "
    "read it twice (--keep-last, keep-unique-lines, keep-repeated-lines) read a pipe from a copy in the "
    "same folder, removed as the sort's file is."};

} // namespace

// The version macro is joined into the literal at compile time; the #error above stops the build
// when it is missing.
QString versionText() { return QStringLiteral("quillory-text " QUILLORY_VERSION "\n"); }

// The commands come in sortedCommands order, so run sits among them by name. Each one is a head
// line with its description indented below, followed by the chain topics and the memory topic.
QString helpText()
{
    QString help = QStringLiteral("Usage: ") + kUsage + QStringLiteral(
        "\n       quillory-text [OPTIONS] COMMAND [ARG...] + COMMAND [ARG...] ...\n"
        "       quillory-text [OPTIONS] run RECIPE [--in-place [--backup-suffix SUFFIX] FILE...]\n"
        "Reads a document from standard input, runs COMMAND on it and writes the new document\n"
        "to standard output. Messages go to standard error. Exit status: 0 done, 1 the command\n"
        "refused (the document is written unchanged; in a chain, its input), 2 error (nothing is\n"
        "written; with --in-place, some file failed), 130 interrupted (nothing is written).\n\n"
        "Commands:\n");
    // E.g. "  analyze [--csv-dir DIR]" on one line, then its description six spaces in on the
    // next.
    for (const auto& c : sortedCommands())
        help += QStringLiteral("  %1\n      %2\n").arg(headLine(c), c.description);
    help += QStringLiteral("\nChains and recipes:\n");
    for (const Topic& t : kChainTopics)
        help += QStringLiteral("    %1\n        %2\n").arg(QString::fromUtf8(t.term), QString::fromUtf8(t.text));
    help += QStringLiteral("\nSorting past memory:\n    %1\n        %2\n")
                .arg(QString::fromUtf8(kMemoryTopic.term), QString::fromUtf8(kMemoryTopic.text));
    return help;
}

QString manualPage()
{
    // The fixed part of the page, up to the COMMANDS heading. Its hyphens and backslashes are
    // escaped by hand, because roff is not applied to this literal.
    QString page = QStringLiteral(
        ".TH QUILLORY-TEXT 1 \"\" \"Quillory " QUILLORY_VERSION "\" \"User Commands\"\n"
        ".SH NAME\n"
        "quillory-text \\- run a Quillory text command on standard input\n"
        ".SH SYNOPSIS\n"
        ".B quillory-text\n"
        "[\\fB\\-\\-locale\\fR \\fINAME\\fR]\n"
        "[\\fB\\-\\-encoding\\fR \\fButf8\\fR|\\fButf8\\-bom\\fR|\\fBansi\\fR]\n"
        "\\fICOMMAND\\fR [\\fIARG\\fR...] [\\fB+\\fR \\fICOMMAND\\fR [\\fIARG\\fR...]]...\n"
        ".br\n"
        ".B quillory-text\n"
        "[\\fIOPTIONS\\fR] \\fBrun\\fR \\fIRECIPE\\fR\n"
        "[\\fB\\-\\-in\\-place\\fR [\\fB\\-\\-backup\\-suffix\\fR \\fISUFFIX\\fR] \\fIFILE\\fR...]\n"
        ".br\n"
        ".B quillory-text \\-\\-help\n"
        ".br\n"
        ".B quillory-text \\-\\-version\n"
        ".SH DESCRIPTION\n"
        "Runs one of the text commands of the Quillory editor on the document read from standard\n"
        "input and writes the new document to standard output.\n"
        "A byte-order mark on the input decides its encoding; without one, input that is valid\n"
        "UTF\\-8 is read as UTF\\-8 and anything else in the single-byte code page of the locale.\n"
        "Commands that work on lines end every line of their output with CR LF.\n"
        "Messages go to standard error.\n"
        ".SH OPTIONS\n"
        ".TP\n"
        ".BI \\-\\-locale \" NAME\"\n"
        "The locale whose collation, date forms and code page the command uses, e.g.\n"
        ".BR tr_TR ;\n"
        "by default the user's.\n"
        ".TP\n"
        ".BI \\-\\-encoding \" NAME\"\n"
        "How the output is written:\n"
        ".B utf8\n"
        "(the default),\n"
        ".B utf8\\-bom\n"
        "(with a byte-order mark) or\n"
        ".B ansi\n"
        "(the locale's single-byte code page).\n"
        ".TP\n"
        ".BI \\-\\-memory \" SIZE\"\n"
        "The memory budget of a sort; see SORTING PAST MEMORY.\n"
        ".TP\n"
        ".B \\-\\-help\n"
        "Lists the commands and exits.\n"
        ".TP\n"
        ".B \\-\\-version\n"
        "Prints the version and exits.\n"
        ".SH COMMANDS\n");
    // Each command becomes a tagged paragraph: the name in bold, the synopsis in italics on the
    // same line, and the description below, all three passed through roff.
    for (const auto& c : sortedCommands()) {
        page += QStringLiteral(".TP\n.B %1").arg(roff(c.name));
        if (!c.synopsis.isEmpty())
            page += QStringLiteral(" \\fI%1\\fR").arg(roff(c.synopsis));
        page += QLatin1Char('\n') + roff(c.description) + QLatin1Char('\n');
    }
    page += QStringLiteral(".SH CHAINS AND RECIPES\n");
    // The same topics as --help, with term and text escaped for roff; the exit statuses and
    // examples that follow are escaped by hand.
    for (const Topic& t : kChainTopics)
        page += QStringLiteral(".TP\n.B %1\n%2\n").arg(roff(QString::fromUtf8(t.term)), roff(QString::fromUtf8(t.text)));
    page += QStringLiteral(".SH SORTING PAST MEMORY\n.TP\n.B %1\n%2\n")
                .arg(roff(QString::fromUtf8(kMemoryTopic.term)), roff(QString::fromUtf8(kMemoryTopic.text)));
    page += QStringLiteral(
        ".SH EXIT STATUS\n"
        ".TP\n.B 0\nThe command ran; the new document was written.\n"
        ".TP\n.B 1\nThe command refused (its message says why); the document was written unchanged. "
        "In a chain or recipe, a refusing step stops it and the chain's input is written unchanged; "
        "with \\-\\-in\\-place, a step refused for some file, which was left as it was.\n"
        ".TP\n.B 2\nAn error; nothing was written. With \\-\\-in\\-place: some file failed and was left "
        "as it was; the others were written.\n"
        ".TP\n.B 130\nInterrupted (SIGINT); nothing was written.\n"
        ".SH EXAMPLES\n"
        ".nf\n"
        "quillory\\-text sort\\-alphabetical < names.txt > sorted.txt\n"
        "quillory\\-text \\-\\-locale tr_TR uppercase \\-\\-alphabet turkish < in.txt\n"
        "quillory\\-text trim\\-both + delete\\-empty\\-lines + sort\\-alphabetical < in.txt\n"
        "quillory\\-text run tidy.recipe \\-\\-in\\-place \\-\\-backup\\-suffix .bak *.txt\n"
        ".fi\n"
        ".SH SEE ALSO\n"
        ".BR quillory (1)\n");
    return page;
}

// names lists every command. cases collects patterns matched on "command previous-word" that
// complete an option's value. optionLists collects patterns matched on the command alone that
// offer its options when the current word starts with "-".
QString bashCompletionScript()
{
    QStringList names;
    QString cases;
    QString optionLists;
    for (const auto& c : sortedCommands()) {
        names << c.name;
        QStringList options;
        for (const OptionValue& v : optionsOf(c)) {
            options << v.option;
            // E.g. a command C whose synopsis holds "--alphabet english|turkish" gets the case "C
            // --alphabet", completing english or turkish. An option whose value is DIR gets a case
            // that completes folders with compgen -d instead.
            if (!v.choices.isEmpty())
                cases += QStringLiteral("        \"%1 %2\") COMPREPLY=($(compgen -W \"%3\" -- \"$cur\")); return ;;\n")
                             .arg(c.name, v.option, v.choices.join(QLatin1Char(' ')));
            else if (v.folder)
                cases += QStringLiteral("        \"%1 %2\") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n")
                             .arg(c.name, v.option);
        }
        // A command without options gets no entry, so after it a word starting with "-" falls
        // through to the default completion that complete -o default asks for.
        if (!options.isEmpty())
            optionLists += QStringLiteral("            %1) COMPREPLY=($(compgen -W \"%2\" -- \"$cur\")) ;;\n")
                               .arg(c.name, options.join(QLatin1Char(' ')));
    }
    // The script scans the words before the cursor. It skips global options and the value after
    // --locale, --encoding or --memory, and takes the first other word as the command. Before a
    // command it completes locale names, encodings, global options or command names; after one it
    // tries the value cases, then the option lists. All six values go into one multi-argument arg
    // call, so a "%" inside a value is not substituted again.
    return QStringLiteral(
               "# bash completion for quillory-text; made by quillory-text --bash-completion\n"
               "_quillory_text_commands='%1'\n"
               "_quillory_text_locales='%2'\n"
               "_quillory_text()\n"
               "{\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} prev=\n"
               "    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}\n"
               "    COMPREPLY=()\n"
               "    local i command=\n"
               "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
               "        case ${COMP_WORDS[i]} in\n"
               "            --locale|--encoding|--memory) ((i++)) ;;\n"
               "            -*) ;;\n"
               "            *) command=${COMP_WORDS[i]}; break ;;\n"
               "        esac\n"
               "    done\n"
               "    if [[ -z $command ]]; then\n"
               "        case $prev in\n"
               "            --locale) COMPREPLY=($(compgen -W \"$_quillory_text_locales\" -- \"$cur\")); return ;;\n"
               "            --encoding) COMPREPLY=($(compgen -W \"%3\" -- \"$cur\")); return ;;\n"
               "        esac\n"
               "        if [[ $cur == -* ]]; then\n"
               "            COMPREPLY=($(compgen -W \"%4\" -- \"$cur\"))\n"
               "        else\n"
               "            COMPREPLY=($(compgen -W \"$_quillory_text_commands\" -- \"$cur\"))\n"
               "        fi\n"
               "        return\n"
               "    fi\n"
               "    case \"$command $prev\" in\n"
               "%5"
               "    esac\n"
               "    if [[ $cur == -* ]]; then\n"
               "        case $command in\n"
               "%6"
               "        esac\n"
               "    fi\n"
               "    # Otherwise an argument: a file name or a free text, left to the shell's file completion.\n"
               "}\n"
               "complete -o default -F _quillory_text quillory-text\n")
        .arg(names.join(QLatin1Char(' ')), localeNames(), kEncodings.join(QLatin1Char(' ')),
             kGlobalOptions.join(QLatin1Char(' ')), cases, optionLists);
}

} // namespace ql::cli
