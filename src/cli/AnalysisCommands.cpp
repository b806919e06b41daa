/*
 * Registers two command-line commands that compute text statistics. analyze reports on the current
 * document. compare reports on the document and on a second file read from disk, then lists the
 * words the two share. Each command first takes its options and arguments off the invocation,
 * rejects anything left over, and runs analyzeDocument on each text. It puts the general grid as
 * CSV into inv.output, so the document itself comes back unchanged. With --csv-dir, writeCsvPages
 * also writes one CSV file per page into that folder.
 */
#include "cli/CliCommand.h"
#include "core/LineList.h"
#include "core/TextComparison.h"
#include "core/TextStatistics.h"
#include "platform/DocumentFile.h"

#include <QDir>

namespace ql::cli {
namespace {

// Wraps AnalyzeText for one text. The line views point into document, and the lambda hands the
// whole text over by reference, so document must stay alive for the whole call. Progress, collator
// and locale come from the invocation of the running step.
TextStatistics analyzeDocument(const QString& document, bool withLineTable, const Invocation& inv)
{
    AnalysisOptions options;
    options.withLineTable = withLineTable;
    options.progress = inv.progress;
    return AnalyzeText(splitLineViews(document), [&] { return document; }, options, inv.collator,
                       inv.locale);
}

// The pages of one text as CSV files in dir: "general" and the frequency pages of the kinds
// given ("chars", "words", "lines"), each name followed by suffix and ".csv"; the frequency
// pages without their title rows.
void writeCsvPages(const QDir& dir, const TextStatistics& stats, const QString& suffix,
                   std::initializer_list<FrequencyKind> kinds, const Invocation& inv)
{
    // Builds DIR/NAME+suffix.csv; e.g. name "chars" with suffix "1" gives chars1.csv, and an empty
    // suffix gives chars.csv.
    const auto path = [&](const char* name) {
        return dir.filePath(QString::fromLatin1(name) + suffix + QStringLiteral(".csv"));
    };
    writeOwnFile(path("general"), csvText(generalGrid(stats)), inv.ansi);
    for (const FrequencyKind kind : kinds) {
        const char* name = kind == FrequencyKind::Chars ? "chars"
                         : kind == FrequencyKind::Words ? "words"
                                                        : "lines";
        // Every frequency page is built from the same statistics as the general page, which is
        // written first, once per call.
        writeOwnFile(path(name), csvText(frequencyGrid(frequencyTable(stats, kind), kind), 1),
                     inv.ansi);
    }
}

CommandResult analyze(Invocation& inv)
{
    // Options come off the arguments before expectNoMoreArguments, since option removes both the
    // option and its value from args; otherwise "--csv-dir DIR" would be taken as unexpected
    // arguments.
    const std::optional<QString> csvDir = inv.option(QStringLiteral("--csv-dir"));
    inv.expectNoMoreArguments();

    // The line figures are computed either way; the table only matters for lines.csv.
    const TextStatistics stats = analyzeDocument(inv.document, csvDir.has_value(), inv);
    if (csvDir) {
        writeCsvPages(QDir(*csvDir), stats, QString(),
                      {FrequencyKind::Chars, FrequencyKind::Words, FrequencyKind::Lines}, inv);
    }
    // The report goes into output, not into the document. In a chain, runChain hands inv.output to
    // the next step as its document.
    inv.output = csvText(generalGrid(stats));
    return CommandResult::unchanged();
}

CommandResult compare(Invocation& inv)
{
    const std::optional<QString> csvDir = inv.option(QStringLiteral("--csv-dir"));
    // Because option has already removed --csv-dir and its value, --csv-dir DIR may stand before
    // or after OTHER_FILE.
    const QString otherPath = inv.takeArgument(QStringLiteral("OTHER_FILE"));
    inv.expectNoMoreArguments();

    // The other file is read with the same code page as this step.
    const QString other = readDocumentFile(otherPath, inv.ansi);
    const TextStatistics first = analyzeDocument(inv.document, kComparisonLineTable, inv);
    const TextStatistics second = analyzeDocument(other, kComparisonLineTable, inv);
    const SharedWords shared = compareWords(first, second, inv.progress);
    if (csvDir) {
        const QDir dir(*csvDir);
        // Suffix 1 names the document's pages and 2 those of OTHER_FILE; no lines page is written
        // for either.
        for (const auto& [stats, suffix] : {std::pair{&first, "1"}, std::pair{&second, "2"}})
            writeCsvPages(dir, *stats, QString::fromLatin1(suffix),
                          {FrequencyKind::Chars, FrequencyKind::Words}, inv);
    }
    // The two general grids come back to back, then the line "Same Words:;" plus the summary ended
    // by CR LF, then the shared words joined by joinLines.
    inv.output = csvText(generalGrid(first)) + csvText(generalGrid(second))
        + QStringLiteral("Same Words:;") + shared.summary + QStringLiteral("\r\n")
        + joinLines(shared.words);
    return CommandResult::unchanged();
}

const CliRegistration registration{
    {QStringLiteral("analyze"), QStringLiteral("[--csv-dir DIR]"),
     QStringLiteral("Write the text's statistics as CSV lines; with --csv-dir also write general.csv, "
                    "chars.csv, words.csv and lines.csv into DIR"),
     analyze},
    {QStringLiteral("compare"), QStringLiteral("OTHER_FILE [--csv-dir DIR]"),
     QStringLiteral("Compare the text with OTHER_FILE: the General lines of each, then "
                    "\"Same Words:;SHARED / UNIQUE\" and the shared words, one a line; with --csv-dir "
                    "also write general1.csv, chars1.csv, words1.csv and the same with 2 into DIR"),
     compare},
};

} // namespace
} // namespace ql::cli
