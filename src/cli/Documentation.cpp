#include "cli/Documentation.h"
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

const QString kUsage = QStringLiteral("quillory-text [--locale NAME] [--encoding utf8|utf8-bom|ansi] COMMAND [ARG...]");
const QStringList kEncodings = {QStringLiteral("utf8"), QStringLiteral("utf8-bom"), QStringLiteral("ansi")};
const QStringList kGlobalOptions = {QStringLiteral("--locale"), QStringLiteral("--encoding"), QStringLiteral("--help"),
                                    QStringLiteral("--version")};

std::vector<CliCommand> sortedCommands()
{
    auto commands = commandRegistry();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    return commands;
}

QString headLine(const CliCommand& c)
{
    return c.name + (c.synopsis.isEmpty() ? QString() : QLatin1Char(' ') + c.synopsis);
}

// Text for man(7): backslashes escaped, minus signs kept as ASCII hyphens, and no line that
// starts with a control character.
QString roff(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\e"));
    text.replace(QLatin1Char('-'), QLatin1String("\\-"));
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
    static const QRegularExpression separators(QStringLiteral("[\\s\\[\\]()]+"));
    const QStringList tokens = c.synopsis.split(separators, Qt::SkipEmptyParts);
    std::vector<OptionValue> result;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].startsWith(QLatin1String("--")))
            continue;
        OptionValue v{tokens[i], {}, false};
        if (i + 1 < tokens.size()) {
            const QString& value = tokens[i + 1];
            if (value.contains(QLatin1Char('|')) && value == value.toLower())
                v.choices = value.split(QLatin1Char('|'));
            v.folder = value == QLatin1String("DIR");
        }
        result.push_back(v);
    }
    return result;
}

QString localeNames()
{
    std::set<QString> names;
    for (const QLocale& l : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        if (l.language() != QLocale::C)
            names.insert(l.name());
    }
    return QStringList(names.begin(), names.end()).join(QLatin1Char(' '));
}

} // namespace

QString versionText() { return QStringLiteral("quillory-text " QUILLORY_VERSION "\n"); }

QString helpText()
{
    QString help = QStringLiteral("Usage: ") + kUsage + QStringLiteral(
        "\n"
        "Reads a document from standard input, runs COMMAND on it and writes the new document\n"
        "to standard output. Messages go to standard error. Exit status: 0 done, 1 the command\n"
        "refused (the document is written unchanged), 2 error (nothing is written), 130\n"
        "interrupted (nothing is written).\n\n"
        "Commands:\n");
    for (const auto& c : sortedCommands())
        help += QStringLiteral("  %1\n      %2\n").arg(headLine(c), c.description);
    return help;
}

QString manualPage()
{
    QString page = QStringLiteral(
        ".TH QUILLORY-TEXT 1 \"\" \"Quillory " QUILLORY_VERSION "\" \"User Commands\"\n"
        ".SH NAME\n"
        "quillory-text \\- run a Quillory text command on standard input\n"
        ".SH SYNOPSIS\n"
        ".B quillory-text\n"
        "[\\fB\\-\\-locale\\fR \\fINAME\\fR]\n"
        "[\\fB\\-\\-encoding\\fR \\fButf8\\fR|\\fButf8\\-bom\\fR|\\fBansi\\fR]\n"
        "\\fICOMMAND\\fR [\\fIARG\\fR...]\n"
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
        ".B \\-\\-help\n"
        "Lists the commands and exits.\n"
        ".TP\n"
        ".B \\-\\-version\n"
        "Prints the version and exits.\n"
        ".SH COMMANDS\n");
    for (const auto& c : sortedCommands()) {
        page += QStringLiteral(".TP\n.B %1").arg(roff(c.name));
        if (!c.synopsis.isEmpty())
            page += QStringLiteral(" \\fI%1\\fR").arg(roff(c.synopsis));
        page += QLatin1Char('\n') + roff(c.description) + QLatin1Char('\n');
    }
    page += QStringLiteral(
        ".SH EXIT STATUS\n"
        ".TP\n.B 0\nThe command ran; the new document was written.\n"
        ".TP\n.B 1\nThe command refused (its message says why); the document was written unchanged.\n"
        ".TP\n.B 2\nAn error; nothing was written.\n"
        ".TP\n.B 130\nInterrupted (SIGINT); nothing was written.\n"
        ".SH EXAMPLES\n"
        ".nf\n"
        "quillory\\-text sort\\-alphabetical < names.txt > sorted.txt\n"
        "quillory\\-text \\-\\-locale tr_TR uppercase \\-\\-alphabet turkish < in.txt\n"
        ".fi\n"
        ".SH SEE ALSO\n"
        ".BR quillory (1)\n");
    return page;
}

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
            if (!v.choices.isEmpty())
                cases += QStringLiteral("        \"%1 %2\") COMPREPLY=($(compgen -W \"%3\" -- \"$cur\")); return ;;\n")
                             .arg(c.name, v.option, v.choices.join(QLatin1Char(' ')));
            else if (v.folder)
                cases += QStringLiteral("        \"%1 %2\") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n")
                             .arg(c.name, v.option);
        }
        if (!options.isEmpty())
            optionLists += QStringLiteral("            %1) COMPREPLY=($(compgen -W \"%2\" -- \"$cur\")) ;;\n")
                               .arg(c.name, options.join(QLatin1Char(' ')));
    }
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
               "            --locale|--encoding) ((i++)) ;;\n"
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
