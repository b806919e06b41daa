#pragma once
// Several commands run one after the other in one process: a recipe file or steps joined by
// "+" on the command line. The document is decoded once and handed from step to step in
// memory; each step reads it as it would read its standard input after the step before
// (line breaks made CR LF for a document command, the text as it is for an exact one).
#include "cli/CliCommand.h"
#include "core/Recipe.h"

#include <functional>

namespace ql::cli {

// The registered command of that name, or null.
const CliCommand* findCliCommand(QStringView name);

struct ChainStep {
    const CliCommand* command = nullptr;
    QStringList args;
    QLocale locale;
    QString where; // how messages name the step ("recipe.txt:3", "step 2"); empty for a lone command
};

// Ready-to-run steps from read ones; locale for the steps without their own --locale.
// Throws ql::Error (prefixed with the step's where) for a command this tool does not have.
std::vector<ChainStep> chainOf(const std::vector<RecipeStep>& steps, const QLocale& locale,
                               const std::function<QString(int line)>& where);

// The input bytes as the first step reads them; found, when given, gets the encoding they
// were read in (left as it was when the first step reads no input).
QString readInput(const ChainStep& first, QByteArray&& bytes, const CodePage& ansi, TextEncoding* found = nullptr);

// The invocation of a step before its document is given (its locale, collator, code page and
// arguments); the second also reads the arguments against the command's description, and
// throws ql::Error (prefixed with the step's where) when they do not fit it.
Invocation invocationOf(const ChainStep& step, const Progress& progress);
Invocation invocationWithValues(const ChainStep& step, const Progress& progress);

struct ChainOutcome {
    QString text;                            // the document to write
    std::optional<TextEncoding> encoding;    // set by the last step when only one encoding holds it
    bool refused = false;                    // a step refused: text is the chain's input, unchanged
    QStringList messages;                    // every step's message, each named by its step
};

// Runs every step on document. A refusal stops the chain; an error is thrown as ql::Error
// with the step's where in front; a stop throws Cancelled. input gives the chain's input
// again, for a refusal after the first step (the input's bytes cost less to keep than its
// text); a lone step does not need it.
ChainOutcome runChain(const std::vector<ChainStep>& steps, QString document, const Progress& progress,
                      const std::function<QString()>& input = {});

// One line for standard error.
using MessageSink = std::function<void(const QString& line)>;

// What the chain did to one file of a batch.
struct FileOutcome {
    enum class Kind { Written, Refused, Failed };
    Kind kind = Kind::Failed;
    qsizetype linesBefore = 0;
    qsizetype linesAfter = 0;
    QString message; // the refusing step's message, or the error
};

// One file of a batch: read, changed by the steps and written back through the editor's safe
// writer (first copied to path + backupSuffix when that is not empty). The file is written in
// encoding when given, else in the one it was read in (as a save writes a document back), or in
// the one the last step asks for. A refusal or failure leaves the file as it was; a
// stop throws Cancelled, inside the write too, and the file then stays as it was.
FileOutcome runOnFile(const std::vector<ChainStep>& steps, const QString& path, const QString& backupSuffix,
                      std::optional<TextEncoding> encoding, const CodePage& ansi, const Progress& progress);

// The batch of quillory-text run --in-place: runOnFile for every file, a line per file on
// report. A file that fails or refuses is left as it was and the others go on. Returns the
// exit status: 2 when a file failed, else 1 when a step refused for some file, else 0. A stop
// throws Cancelled between two files or inside one.
int runInPlace(const std::vector<ChainStep>& steps, const QStringList& files, const QString& backupSuffix,
               std::optional<TextEncoding> encoding, const CodePage& ansi, const Progress& progress,
               const MessageSink& report);

// quillory-text run RECIPE [FILE...] [--in-place] [--backup-suffix SUFFIX], and the checks of
// the values together (FILE only with --in-place, a suffix without "/").
const CommandDescription& runDescription();
void checkRunOptions(const ArgumentValues& run);

} // namespace ql::cli
