/*
 * Turns read recipe steps into runnable commands and runs them one after another over a document
 * held in memory. chainOf resolves each step's command and locale up front. invocationOf builds a
 * fresh invocation per step. runChain passes the text from step to step in the form the next
 * command reads. runOnFile wraps runChain with reading, backing up and writing one file and turns
 * every ql::Error into a per-file outcome. runInPlace loops that over a batch and folds the
 * outcomes into an exit status. runDescription and checkRunOptions describe and cross-check the
 * run command's own arguments.
 */
#include "cli/Chain.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"
#include "platform/DocumentFile.h"
#include "platform/FileAccess.h"

#include <algorithm>

namespace ql::cli {

namespace {

// Prefixes a message with its place; e.g. "recipe.txt:3" and "bad value" give "recipe.txt:3: bad
// value". An empty where, as for a lone command, leaves the text as it is.
QString named(const QString& where, const QString& text)
{
    return where.isEmpty() ? text : where + QStringLiteral(": ") + text;
}

// Counts lines by visiting each one with forEachLine; it gives the before and after figures of a
// batch report.
qsizetype lineCount(QStringView text)
{
    qsizetype n = 0;
    forEachLine(text, [&](QStringView) { ++n; });
    return n;
}

} // namespace

// A linear search for an exact name over the registry that the static CliRegistration objects
// fill; the result points into the registry's vector.
const CliCommand* findCliCommand(QStringView name)
{
    const auto& registry = commandRegistry();
    const auto it = std::find_if(registry.begin(), registry.end(), [&](const CliCommand& c) { return c.name == name; });
    return it == registry.end() ? nullptr : &*it;
}

std::vector<ChainStep> chainOf(const std::vector<RecipeStep>& steps, const QLocale& locale,
                               const std::function<QString(int line)>& where)
{
    // Every step is resolved before the vector is returned, so one unknown command on any line
    // throws and no chain comes back at all.
    std::vector<ChainStep> chain;
    for (const RecipeStep& step : steps) {
        const CliCommand* command = findCliCommand(step.command);
        if (!command)
            throw Error(named(where(step.line), QStringLiteral("Unknown command: %1").arg(step.command)));
        // A step's own --locale replaces the chain's locale for that step only. where is called
        // again to store the step's label for later messages.
        chain.push_back({command, step.arguments,
                         step.localeName.isEmpty() ? locale : localeFromName(step.localeName),
                         where(step.line)});
    }
    return chain;
}

QString readInput(const ChainStep& first, QByteArray&& bytes, const CodePage& ansi, TextEncoding* found)
{
    // The bytes read are not kept beside the document.
    switch (first.command->input) {
    // Exact: the bytes are decoded as they are, and the byte buffer is then emptied, so the raw
    // bytes and the text are not held side by side.
    case CliCommand::Input::Exact: {
        QString text = decodeText(bytes, ansi, found);
        bytes = QByteArray();
        return text;
    }
    // Document: the bytes are moved into decodeDocument, which gives the document form.
    case CliCommand::Input::Document:
        return decodeDocument(std::move(bytes), ansi, found);
    // None: nothing is decoded. The result is an empty string, and found keeps whatever value the
    // caller set.
    case CliCommand::Input::None:
        break;
    }
    return QString();
}

namespace {

// A command with no description keeps values empty and reads inv.args itself through option, flag
// and takeArgument.
void readValues(Invocation& inv, const CliCommand& command)
{
    if (const CommandDescription* description = findCommandDescription(command.name))
        inv.values = parseArguments(*description, inv.args);
}

} // namespace

// Gives each step its own invocation: collator and ANSI code page follow the step's locale, the
// random generator is reseeded, and progress points at the caller's object, which must outlive the
// invocation.
Invocation invocationOf(const ChainStep& step, const Progress& progress)
{
    Invocation inv;
    inv.locale = step.locale;
    inv.collator = makeCollator(step.locale);
    inv.ansi = CodePage::forLocale(step.locale);
    inv.args = step.args;
    inv.random.Randomize();
    inv.progress = &progress;
    return inv;
}

// Used to check a step without running it; argument errors come back prefixed with the step's
// where, the same way runChain reports them.
Invocation invocationWithValues(const ChainStep& step, const Progress& progress)
{
    Invocation inv = invocationOf(step, progress);
    try {
        readValues(inv, *step.command);
    } catch (const Error& e) {
        throw Error(named(step.where, e.text()));
    }
    return inv;
}

ChainOutcome runChain(const std::vector<ChainStep>& steps, QString document, const Progress& progress,
                      const std::function<QString()>& input)
{
    ChainOutcome outcome;
    for (size_t k = 0; k < steps.size(); ++k) {
        const ChainStep& step = steps[k];
        const CliCommand& command = *step.command;
        // One bar over the whole chain: each step fills its share.
        constexpr qint64 kShare = 1000;
        // Step k of n reports with offset k*1000, width 1000 and total n*1000; e.g. step 1 of 3
        // covers 1000 to 2000 of 3000.
        const Progress share(progress, qint64(k) * kShare, kShare, qint64(steps.size()) * kShare);
        Invocation inv = invocationOf(step, share);
        // What the step reads, as its standard input after the step before would give it.
        if (k == 0 || command.input == CliCommand::Input::Exact)
            inv.document = std::move(document);
        else if (command.input == CliCommand::Input::Document)
            inv.document = normalizeLineBreaks(std::move(document));
        // The first step and an exact step take the text as it is, and a later document step gets
        // its breaks normalized. For a later step that reads nothing, the previous step's text is
        // dropped here, so what follows is only what that step produces.
        document = QString();

        CommandResult result;
        // readValues sits inside the try, so bad arguments are named after the step just like
        // errors thrown by run.
        try {
            readValues(inv, command);
            result = command.run(inv);
        } catch (const Error& e) {
            throw Error(named(step.where, e.text()));
        }
        // A command that does not look at the request still stops the chain once asked to.
        progress.throwIfStopped();
        // A non-empty message is split into lines and joined again with plain LF breaks before
        // being named after the step.
        if (!result.message.isEmpty())
            outcome.messages << named(step.where, splitLines(result.message).join(QLatin1Char('\n')));
        // A refusal ends the chain at once; no later step runs.
        if (result.refused) {
            outcome.refused = true;
            if (k == 0) { // as the command alone: what it says it writes
                // Output wins over the result text, which wins over the document: the same order
                // as the hand-on below.
                outcome.text = inv.output ? *inv.output : (result.text ? *result.text : inv.document);
                outcome.encoding = inv.outputEncoding;
            } else { // the chain is one command: its whole input comes back
                outcome.text = input();
            }
            return outcome;
        }
        // The next step's input is the report if the command set one, else the result text, else
        // the invocation's document, each moved rather than copied.
        document = inv.output ? std::move(*inv.output) : (result.text ? std::move(*result.text) : std::move(inv.document));
        // Overwritten on every step, so only the last step's request reaches the outcome; a step
        // that sets none clears an earlier request.
        outcome.encoding = inv.outputEncoding;
    }
    outcome.text = std::move(document);
    return outcome;
}

FileOutcome runOnFile(const std::vector<ChainStep>& steps, const QString& path, const QString& backupSuffix,
                      std::optional<TextEncoding> encoding, const CodePage& ansi, const Progress& progress)
{
    FileOutcome file;
    try {
        // The bytes are kept for the backup and for re-reading the input after a late refusal;
        // each use passes readInput its own copy, because readInput takes its argument by rvalue
        // reference.
        const QByteArray bytes = readRegularFile(path);
        // The starting value of found. When the first step reads no input, readInput leaves it as
        // it is, so such a file counts as UTF-8.
        TextEncoding found = TextEncoding::Utf8;
        QString document = readInput(steps.front(), QByteArray(bytes), ansi, &found);
        file.linesBefore = lineCount(document);
        ChainOutcome outcome = runChain(steps, std::move(document), progress,
                                        [&] { return readInput(steps.front(), QByteArray(bytes), ansi); });
        if (outcome.refused) {
            file.kind = FileOutcome::Kind::Refused;
            // The refusing step's message is the last one; the steps before it changed nothing.
            file.message = outcome.messages.value(outcome.messages.size() - 1);
            file.linesAfter = file.linesBefore;
            return file;
        }
        // Encoding order: the last step's demand, then --encoding, then the encoding found on
        // reading. E.g. a file read as ANSI, with no --encoding and no step demand, is written
        // back as ANSI.
        const TextEncoding written = outcome.encoding.value_or(encoding.value_or(found));
        // What the code page cannot hold would be written as "?": the file is left alone instead.
        if (written == TextEncoding::Ansi && !ansi.canEncode(outcome.text))
            throw Error(QStringLiteral("left unchanged, the new text has characters that the file's ANSI code page "
                                       "cannot hold; give --encoding utf8 to write it as UTF-8"));
        // The backup is written before the document, so a failed backup throws here and the file
        // itself is never written.
        if (!backupSuffix.isEmpty()) {
            const QString backupPath = path + backupSuffix;
            const WriteOutcome backup = writeFileContent(backupPath, bytes);
            if (!backup.ok)
                throw Error(cannotCreateFileMessage(backupPath, backup.reason));
        }
        // progress is passed in so that a stop can interrupt the write too.
        writeDocumentFile(path, outcome.text, written, ansi, &progress);
        file.kind = FileOutcome::Kind::Written;
        file.linesAfter = lineCount(outcome.text);
    } catch (const Error& e) {
        file.kind = FileOutcome::Kind::Failed;
        file.message = e.text();
    }
    return file;
}

int runInPlace(const std::vector<ChainStep>& steps, const QStringList& files, const QString& backupSuffix,
               std::optional<TextEncoding> encoding, const CodePage& ansi, const Progress& progress,
               const MessageSink& report)
{
    bool failed = false;
    bool refused = false;
    // Files run in the order given, one runOnFile each, and each gets exactly one report line.
    for (const QString& path : files) {
        const FileOutcome file = runOnFile(steps, path, backupSuffix, encoding, ansi, progress);
        switch (file.kind) {
        case FileOutcome::Kind::Written:
            // E.g. "a.txt: 10 lines -> 8 lines".
            report(named(path, QStringLiteral("%1 lines -> %2 lines").arg(file.linesBefore).arg(file.linesAfter)));
            break;
        case FileOutcome::Kind::Refused:
            refused = true;
            report(named(path, QStringLiteral("left unchanged, ") + file.message));
            break;
        case FileOutcome::Kind::Failed:
            failed = true;
            report(named(path, file.message));
            break;
        }
    }
    // Failure outranks refusal: a batch with one file written, one refused and one failed returns
    // 2.
    return failed ? 2 : refused ? 1 : 0;
}

// quillory-text run RECIPE [FILE...] [--in-place] [--backup-suffix SUFFIX]
const CommandDescription& runDescription()
{
    // Built on the first call as a function-local static and returned by reference afterwards.
    static const CommandDescription run = [] {
        CommandDescription d;
        d.name = QStringLiteral("run");
        ParameterDescription recipe;
        recipe.name = QStringLiteral("RECIPE");
        recipe.type = ParameterType::File;
        ParameterDescription files;
        files.name = QStringLiteral("FILE");
        files.type = ParameterType::File;
        files.required = false;
        files.repeated = true;
        ParameterDescription inPlace;
        inPlace.name = QStringLiteral("--in-place");
        inPlace.type = ParameterType::Flag;
        inPlace.required = false;
        ParameterDescription suffix;
        suffix.name = QStringLiteral("--backup-suffix");
        suffix.valueName = QStringLiteral("SUFFIX");
        suffix.required = false;
        // FILE is optional and repeated, so it collects every path given; --backup-suffix has a
        // value name, and --in-place is a flag.
        d.parameters = {recipe, files, inPlace, suffix};
        return d;
    }();
    return run;
}

// Checks the combinations of already-parsed run values that the description alone does not state.
void checkRunOptions(const ArgumentValues& run)
{
    const bool inPlace = run.given(u"--in-place");
    if (!inPlace && !run.list(u"FILE").isEmpty())
        throw Error(QStringLiteral("run: FILE arguments are changed only with --in-place; to see the result "
                                   "without changing a file, give it on standard input"));
    if (inPlace && run.list(u"FILE").isEmpty())
        throw Error(QStringLiteral("run: --in-place needs at least one FILE"));
    if (run.given(u"--backup-suffix")) {
        const QString suffix = run.text(u"--backup-suffix");
        if (!inPlace)
            throw Error(QStringLiteral("run: --backup-suffix goes with --in-place"));
        // The suffix is appended to the file's path. An empty one would make the backup path the
        // file itself, and a "/" would turn it into a further path component.
        if (suffix.isEmpty() || suffix.contains(QLatin1Char('/')))
            throw Error(QStringLiteral("run: the backup suffix must be a non-empty text without \"/\""));
    }
}

} // namespace ql::cli
