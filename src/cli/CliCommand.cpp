/*
 * Holds the command registry and the helpers a command uses to take its arguments. option and flag
 * remove what they find from args, so expectNoMoreArguments, called afterwards, sees only what no
 * helper took.
 */
#include "cli/CliCommand.h"
#include "core/Error.h"

namespace ql::cli {

std::vector<CliCommand>& commandRegistry()
{
    // A function-local static, so registrations made by static objects in other files find the
    // vector already built, whatever order those files start in.
    static std::vector<CliCommand> commands;
    return commands;
}

std::optional<QString> Invocation::option(const QString& name)
{
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= args.size())
        throw Error(QStringLiteral("Missing value for %1").arg(name));
    QString value = args[i + 1];
    args.remove(i, 2);
    return value;
}

bool Invocation::flag(const QString& name)
{
    // Removes every copy, so a flag given twice counts once.
    return args.removeAll(name) > 0;
}

QString Invocation::takeArgument(const QString& what)
{
    if (args.isEmpty())
        throw Error(QStringLiteral("Missing argument: %1").arg(what));
    return args.takeFirst();
}

void Invocation::expectNoMoreArguments() const
{
    if (!args.isEmpty())
        throw Error(QStringLiteral("Unexpected argument: %1").arg(args.first()));
}

} // namespace ql::cli
