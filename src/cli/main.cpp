// quillory-text: runs one text command of the editor on standard input.
#include "cli/CliCommand.h"
#include "cli/Documentation.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"
#include "platform/FileAccess.h"
#include "platform/HugePages.h"
#include "platform/SignalCleanup.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace ql;
using namespace ql::cli;

namespace ql::cli {

std::vector<CliCommand>& commandRegistry()
{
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

namespace {

QByteArray readAll(FILE* f)
{
    // One allocation when the input is a file of known size.
    struct stat st {};
    qsizetype capacity = 1 << 16;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        capacity = qsizetype(st.st_size) + 1;
    QByteArray data(capacity, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const size_t n = fread(data.data() + used, 1, size_t(data.size() - used), f);
        if (n == 0)
            break;
        used += qsizetype(n);
    }
    data.truncate(used);
    return data;
}

[[noreturn]] void outputFailed(int error)
{
    throw Error(QStringLiteral("Unable to write to standard output. %1")
                    .arg(QString::fromLocal8Bit(std::strerror(error))));
}

// A short write (a full disk, a file-size limit, /dev/full) throws: the output is incomplete
// and the run must not end with success.
void writeOutput(const QByteArray& bytes)
{
    errno = 0;
    if (fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())
        || fflush(stdout) != 0)
        outputFailed(errno ? errno : EIO);
}

// Closing reports what the last flush could not (a delayed write error of the file system).
void closeOutput()
{
    errno = 0;
    if (fclose(stdout) != 0)
        outputFailed(errno ? errno : EIO);
}

// Messages: nothing more can be said when standard error itself fails.
void writeMessage(const QString& text)
{
    const QByteArray line = (text + QLatin1Char('\n')).toUtf8();
    fwrite(line.constData(), 1, size_t(line.size()), stderr);
    fflush(stderr);
}

// The run's stop request: an interrupt asks the command to stop (a download sees it within
// about a second), and a second one ends the program at once, its scratch files removed.
Progress* interruptible = nullptr;

extern "C" void onInterrupt(int sig)
{
    if (interruptible && !interruptible->stopRequested()) {
        interruptible->requestStop();
        return;
    }
    if (scratchPathsLive()) {
        removeScratchPathsAndRaise(sig);
        return;
    }
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

// The exit status of a command ended by an interrupt, as the shell gives it.
constexpr int kInterrupted = 130;

} // namespace

int main(int argc, char** argv)
{
    restartWithHugePages(argv);
    QCoreApplication app(argc, argv);
    QStringList args = commandLineArguments(argc, argv);
    try {
        QLocale locale = QLocale::system();
        TextEncoding encoding = TextEncoding::Utf8;
        while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
            const QString opt = args.takeFirst();
            // Texts made from the command registry: the help, the manual page, the completion.
            const std::pair<const char*, QString (*)()> documents[] = {
                {"--help", helpText}, {"--version", versionText}, {"--man", manualPage},
                {"--bash-completion", bashCompletionScript}};
            for (const auto& [name, text] : documents) {
                if (opt == QLatin1String(name)) {
                    writeOutput(text().toUtf8());
                    closeOutput();
                    return 0;
                }
            }
            if (args.isEmpty())
                throw Error(QStringLiteral("Missing value for %1").arg(opt));
            const QString value = args.takeFirst();
            if (opt == QLatin1String("--locale")) {
                locale = localeFromName(value);
            } else if (opt == QLatin1String("--encoding")) {
                if (value == QLatin1String("utf8"))
                    encoding = TextEncoding::Utf8;
                else if (value == QLatin1String("utf8-bom"))
                    encoding = TextEncoding::Utf8Bom;
                else if (value == QLatin1String("ansi"))
                    encoding = TextEncoding::Ansi;
                else
                    throw Error(QStringLiteral("Unknown encoding: %1").arg(value));
            } else {
                throw Error(QStringLiteral("Unknown option: %1").arg(opt));
            }
        }
        if (args.isEmpty())
            throw Error(QStringLiteral("No command given; see quillory-text --help"));
        const QString name = args.takeFirst();
        const auto& registry = commandRegistry();
        const auto it = std::find_if(registry.begin(), registry.end(),
                                     [&](const CliCommand& c) { return c.name == name; });
        if (it == registry.end())
            throw Error(QStringLiteral("Unknown command: %1; see quillory-text --help").arg(name));

        Invocation inv;
        inv.locale = locale;
        inv.collator = makeCollator(locale);
        inv.ansi = CodePage::forLocale(locale);
        inv.args = args;
        inv.random.Randomize();
        // The bytes read are not kept beside the document.
        if (it->input == CliCommand::Input::Exact)
            inv.document = decodeText(readAll(stdin), inv.ansi);
        else if (it->input == CliCommand::Input::Document)
            inv.document = decodeDocument(readAll(stdin), inv.ansi);

        Progress progress;
        inv.progress = &progress;
        interruptible = &progress;
        std::signal(SIGINT, onInterrupt);
        CommandResult result = it->run(inv);
        std::signal(SIGINT, SIG_DFL);
        // A command that does not look at the request still writes nothing once asked to stop.
        if (progress.stopRequested())
            return kInterrupted;
        if (inv.output || result.text)
            inv.document = QString(); // no longer needed: keep the peak memory down
        const QString& out = inv.output ? *inv.output : (result.text ? *result.text : inv.document);
        writeOutput(encodeText(out, inv.outputEncoding.value_or(encoding), inv.ansi));
        closeOutput();
        if (!result.message.isEmpty())
            writeMessage(splitLines(result.message).join(QLatin1Char('\n'))); // a CR in a message starts a line
        return result.refused ? 1 : 0;
    } catch (const Cancelled&) {
        return kInterrupted;
    } catch (const Error& e) {
        writeMessage(e.text());
        return 2;
    } catch (const std::exception& e) {
        writeMessage(QString::fromUtf8(e.what()));
        return 2;
    }
}
