#include "cli/CliCommand.h"
#include "core/LineList.h"
#include "core/TextStatistics.h"
#include "platform/DocumentFile.h"

#include <QDir>

namespace ql::cli {
namespace {

CommandResult analyze(Invocation& inv)
{
    const std::optional<QString> csvDir = inv.option(QStringLiteral("--csv-dir"));
    inv.expectNoMoreArguments();

    AnalysisOptions options;
    // The line figures are computed either way; the table only matters for lines.csv.
    options.withLineTable = csvDir.has_value();
    const QString& document = inv.document;
    const TextStatistics stats = AnalyzeText(splitLineViews(document), [&] { return document; },
                                             options, inv.collator, inv.locale);
    const QString general = csvText(generalGrid(stats));
    if (csvDir) {
        const QDir dir(*csvDir);
        writeOwnFile(dir.filePath(QStringLiteral("general.csv")), general, inv.ansi);
        const std::pair<const char*, FrequencyKind> pages[] = {
            {"chars.csv", FrequencyKind::Chars},
            {"words.csv", FrequencyKind::Words},
            {"lines.csv", FrequencyKind::Lines},
        };
        for (const auto& [name, kind] : pages) {
            // The title row is not written.
            writeOwnFile(dir.filePath(QString::fromLatin1(name)),
                         csvText(frequencyGrid(frequencyTable(stats, kind), kind), 1), inv.ansi);
        }
    }
    inv.output = general;
    return CommandResult::unchanged();
}

const CliRegistration registration{
    {QStringLiteral("analyze"), QStringLiteral("[--csv-dir DIR]"),
     QStringLiteral("Write the text's statistics as CSV lines; with --csv-dir also write general.csv, "
                    "chars.csv, words.csv and lines.csv into DIR"),
     analyze},
};

} // namespace
} // namespace ql::cli
