#pragma once
// The command-line face of core. Each file of this folder registers its commands with a
// static CliRegistration, so adding a command touches no shared file.
#include "core/CodePage.h"
#include "core/CommandParameters.h"
#include "core/CommandResult.h"
#include "core/ListSort.h"
#include "core/Progress.h"
#include "core/Random.h"

#include <QCollator>
#include <QLocale>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace ql::cli {

struct Invocation {
    QString document;   // standard input, decoded, every break CR LF
    QStringList args;   // the arguments after the command's name
    ArgumentValues values; // args read against the command's description (CommandParameters.h)
    QLocale locale;
    QCollator collator;
    CodePage ansi = CodePage::byNumber(1252);
    RandomGenerator random; // seeded once per run from the clock
    // Set by a command whose output is not the new document (a report, a table).
    std::optional<QString> output;
    // Set by a command whose output only one encoding can hold whole (a coded text).
    std::optional<TextEncoding> outputEncoding;
    // Asked to stop by an interrupt; commands that loop over the document check it.
    const Progress* progress = nullptr;

    // The value after --name, or nullopt; throws ql::Error when the option has no value.
    std::optional<QString> option(const QString& name);
    // Whether the option --name (one without a value) is given; it is taken off the arguments.
    bool flag(const QString& name);
    // The next positional argument, or throws "Missing argument: what".
    QString takeArgument(const QString& what);
    // Throws when arguments are left over.
    void expectNoMoreArguments() const;
};

struct CliCommand {
    QString name;
    QString synopsis;     // e.g. "--key TEXT | --key-file FILE"; may be empty
    QString description;  // one line for --help
    std::function<CommandResult(Invocation&)> run;
    // What standard input is: a document (decoded, every break CR LF), a text taken unit for
    // unit by its byte-order mark with its breaks as they are, or nothing (not read).
    enum class Input { Document, Exact, None };
    Input input = Input::Document;
    // Whether the command may run on the input block by block: its result on a text is the
    // concatenation of its results on the text's whole lines (each with its break), it refuses
    // no text that has a line, and it has no message. Lines: every line it writes ends with a
    // break. LastStep: it writes a text without breaks, so only a chain's last step may.
    enum class PerLine { No, Lines, LastStep };
    PerLine perLine = PerLine::No;
    // Set for a sort: its order, from the same invocation as run. An input larger than the
    // memory budget is sorted a run at a time and the runs merged by that order.
    std::function<LineSort(Invocation&)> sortOrder = nullptr;
};

// A sort of whole lines, ascending or with --descending.
inline LineSort wholeLineSort(LineSort::Kind kind, const Invocation& inv)
{
    LineSort sort;
    sort.kind = kind;
    sort.descending = inv.values.given(u"--descending");
    return sort;
}

// A sort command: run sorts the whole document by the order sort reads from the invocation.
inline CliCommand sortCommand(CliCommand command, std::function<LineSort(Invocation&)> sort)
{
    command.run = [sort](Invocation& inv) {
        return LineSortOrder(sort(inv), inv.collator).sort(inv.document, inv.progress);
    };
    command.sortOrder = std::move(sort);
    return command;
}

inline CliCommand perLine(CliCommand command, CliCommand::PerLine how = CliCommand::PerLine::Lines)
{
    command.perLine = how;
    return command;
}

std::vector<CliCommand>& commandRegistry();

// A command of the document alone, with no arguments.
inline CliCommand documentCommand(const char* name, const char* description,
                                  CommandResult (*fn)(QStringView, const Progress*))
{
    return {QString::fromLatin1(name), QString(), QString::fromUtf8(description),
            [fn](Invocation& inv) {
                inv.expectNoMoreArguments();
                return fn(inv.document, inv.progress);
            }};
}

// A command that takes one text argument, named synopsis in its description.
inline CliCommand textCommand(const char* name, const char* synopsis, const char* description,
                              CommandResult (*fn)(QStringView, QStringView, const Progress*))
{
    const QString what = QString::fromLatin1(synopsis);
    return {QString::fromLatin1(name), what, QString::fromUtf8(description),
            [fn, what](Invocation& inv) { return fn(inv.document, inv.values.text(what), inv.progress); }};
}

struct CliRegistration {
    explicit CliRegistration(std::initializer_list<CliCommand> commands)
    {
        for (const auto& c : commands)
            commandRegistry().push_back(c);
    }
};

} // namespace ql::cli
