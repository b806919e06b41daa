// quillory-text: runs one text command of the editor on standard input.
#include "cli/Chain.h"
#include "cli/CliCommand.h"
#include "cli/Documentation.h"
#include "cli/ExternalSort.h"
#include "cli/StreamedLists.h"
#include "cli/Streaming.h"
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
volatile std::sig_atomic_t stopOnlyOnInterrupt = 0;

extern "C" void onInterrupt(int sig)
{
    if (interruptible && (!interruptible->stopRequested() || stopOnlyOnInterrupt)) {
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
        std::optional<qint64> memory;
        bool encodingGiven = false; // --in-place keeps each file's own encoding unless told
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
            } else if (opt == QLatin1String("--memory")) {
                memory = memoryBudgetFromText(value);
            } else if (opt == QLatin1String("--encoding")) {
                encodingGiven = true;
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

        Progress progress;
        interruptible = &progress;
        const CodePage ansi = CodePage::forLocale(locale);
        std::vector<ChainStep> steps;
        QStringList files;
        QString backupSuffix;
        bool inPlace = false;
        if (args.first() == QLatin1String("run")) {
            const ArgumentValues run = parseArguments(runDescription(), args.mid(1));
            const QString recipePath = run.text(u"RECIPE");
            files = run.list(u"FILE");
            inPlace = run.given(u"--in-place");
            backupSuffix = run.text(u"--backup-suffix");
            checkRunOptions(run);
            std::vector<RecipeStep> recipe;
            try {
                recipe = parseRecipe(readRegularFile(recipePath));
            } catch (const RecipeError& e) {
                throw Error(QStringLiteral("%1:%2: %3").arg(recipePath, QString::number(e.line()), e.reason()));
            }
            steps = chainOf(recipe, locale, [&](int line) { return QStringLiteral("%1:%2").arg(recipePath, QString::number(line)); });
        } else if (args.contains(QStringLiteral("+"))) {
            std::vector<RecipeStep> chain;
            try {
                chain = chainSteps(args);
            } catch (const RecipeError& e) {
                throw Error(QStringLiteral("step %1: %2").arg(QString::number(e.line()), e.reason()));
            }
            steps = chainOf(chain, locale, [](int number) { return QStringLiteral("step %1").arg(number); });
        } else {
            // A lone command: its arguments are read when it runs, so a command that no
            // description covers yet still works on its own.
            const QString name = args.takeFirst();
            const CliCommand* command = findCliCommand(name);
            if (!command)
                throw Error(QStringLiteral("Unknown command: %1; see quillory-text --help").arg(name));
            // A sort, the duplicates and the set operations take the budget after their name too.
            if (const qsizetype at = args.indexOf(QStringLiteral("--memory"));
                at >= 0 && (command->sortOrder || listsPastMemory({{command, {}, locale, QString()}}))) {
                if (at + 1 >= args.size())
                    throw Error(QStringLiteral("Missing value for --memory"));
                memory = memoryBudgetFromText(args[at + 1]);
                args.remove(at, 2);
            }
            steps.push_back({command, args, locale, QString()});
        }
        if (memory && !sortsInRuns(steps) && !listsPastMemory(steps))
            throw Error(QStringLiteral("--memory goes with a sort, duplicates or set command alone"));

        if (inPlace) {
            // Every interrupt only asks to stop: a file being written is finished or left whole.
            stopOnlyOnInterrupt = true;
            std::signal(SIGINT, onInterrupt);
            const int status = runInPlace(steps, files, backupSuffix,
                                           encodingGiven ? std::optional(encoding) : std::nullopt, ansi, progress,
                                           writeMessage);
            std::signal(SIGINT, SIG_DFL);
            progress.throwIfStopped();
            return status;
        }
        // QUILLORY_TEXT_BLOCK: the bytes of a block for the tests' seams and the benchmarks; 0
        // reads the whole input first, as every command that needs the whole document does.
        const qsizetype block = qEnvironmentVariableIsSet("QUILLORY_TEXT_BLOCK")
                                    ? qsizetype(qEnvironmentVariableIntValue("QUILLORY_TEXT_BLOCK"))
                                    : kStreamBlock;
        // A sort goes in runs within its memory budget; an input that fits is one run, sorted
        // in memory. QUILLORY_TEXT_RUN: the units of text of a run, for the tests' merges.
        const RunLimit limit{memory.value_or(defaultMemoryBudget()),
                             qsizetype(qEnvironmentVariableIntValue("QUILLORY_TEXT_RUN"))};
        const bool inRuns = block > 0 && sortsInRuns(steps);
        // The duplicates and the set operations keep only the distinct lines, whatever the budget.
        const bool pastMemory = block > 0 && listsPastMemory(steps);
        if (inRuns || pastMemory || (block > 0 && streams(steps))) {
            std::signal(SIGINT, onInterrupt);
            const StreamOutcome outcome =
                inRuns       ? runSortInRuns(steps.front(), STDIN_FILENO, limit, encoding, ansi, progress, writeOutput, block)
                : pastMemory ? runListPastMemory(steps.front(), STDIN_FILENO, encoding, ansi, progress, writeOutput, block)
                             : runStreamed(steps, STDIN_FILENO, encoding, ansi, progress, writeOutput, block);
            std::signal(SIGINT, SIG_DFL);
            closeOutput();
            for (const QString& message : outcome.messages)
                writeMessage(message);
            return outcome.refused ? 1 : 0;
        }
        // A chain keeps the bytes read (not their larger text) for a refusal after its first step.
        QByteArray bytes;
        QString document;
        if (steps.front().command->input != CliCommand::Input::None)
            bytes = readAll(stdin);
        document = readInput(steps.front(), steps.size() > 1 ? QByteArray(bytes) : std::move(bytes), ansi);
        std::signal(SIGINT, onInterrupt);
        ChainOutcome outcome = runChain(steps, std::move(document), progress,
                                        [&] { return readInput(steps.front(), QByteArray(bytes), ansi); });
        std::signal(SIGINT, SIG_DFL);
        writeOutput(encodeText(outcome.text, outcome.encoding.value_or(encoding), ansi));
        closeOutput();
        for (const QString& message : std::as_const(outcome.messages))
            writeMessage(message);
        return outcome.refused ? 1 : 0;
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
