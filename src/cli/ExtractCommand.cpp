#include "cli/CliCommand.h"
#include "core/Error.h"
#include "core/ExtractTemplate.h"
#include "core/LineList.h"
#include "platform/InetFile.h"
#include "platform/DocumentFile.h"

#include <QTemporaryDir>
#include <cstdio>

namespace ql::cli {
namespace {

CommandResult runExtract(Invocation& inv)
{
    const QString templateFile = inv.takeArgument(QStringLiteral("TEMPLATE_FILE"));
    inv.expectNoMoreArguments();
    const QStringList templateLines = splitLines(readDocumentFile(templateFile, inv.ansi));
    // Downloads go to a private folder: the tool's own folder may not be writable.
    QTemporaryDir downloads;
    if (!downloads.isValid())
        throw Error(downloads.errorString());
    FileTemplateDownloader downloader(downloads.filePath(QStringLiteral("temp.txt")), inv.ansi);
    const TemplateMessageSink toStderr = [](const QString& message) {
        const QByteArray line = (message + QLatin1Char('\n')).toUtf8();
        fwrite(line.constData(), 1, size_t(line.size()), stderr);
        fflush(stderr);
    };
    return CommandResult::replaced(
        RunExtractTemplate(templateLines, splitLines(inv.document), toStderr, downloader));
}

const CliRegistration registration{
    {QStringLiteral("extract"), QStringLiteral("TEMPLATE_FILE"),
     QStringLiteral("Run an extraction template ($GETLINE[n], $GETPARTOFLINE1..4[n;a,b], "
                    "$GETURL[url]) over the document"),
     runExtract},
};

} // namespace
} // namespace ql::cli
