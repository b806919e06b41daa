#include "cli/CliCommand.h"
#include "core/Error.h"
#include "core/ExtractTemplate.h"
#include "core/LineList.h"
#include "platform/AppPaths.h"
#include "platform/DocumentFile.h"
#include "platform/InetFile.h"
#include "platform/IniFile.h"
#include "platform/TemporaryFolder.h"

#include <QDir>
#include <cstdio>
#include <optional>

namespace ql::cli {
namespace {

// Downloads go to a private temporary folder (the tool's own folder may not be writable),
// made at the first download only: a template without one needs no writable temporary folder.
class TemporaryDownloader : public TemplateDownloader {
public:
    TemporaryDownloader(CodePage ansi) : m_ansi(ansi) {}
    QString download(const QString& url, const Progress* progress) override
    {
        if (!m_downloader) {
            // The same limit as the editor's, from its settings file (read only: no folder made).
            const QString settings = QDir(settingsFolderFor(executableDir())).filePath(QStringLiteral("settings.ini"));
            const qint64 limit = downloadLimit(IniFile(settings, m_ansi));
            m_downloader.emplace(m_folder.filePath(QStringLiteral("temp.txt")), m_ansi, limit);
        }
        return m_downloader->download(url, progress);
    }

private:
    CodePage m_ansi;
    TemporaryFolder m_folder{QStringLiteral("quillory-text")};
    std::optional<FileTemplateDownloader> m_downloader;
};

CommandResult runExtract(Invocation& inv)
{
    const QString templateFile = inv.takeArgument(QStringLiteral("TEMPLATE_FILE"));
    inv.expectNoMoreArguments();
    const QStringList templateLines = splitLines(readDocumentFile(templateFile, inv.ansi));
    TemporaryDownloader downloader(inv.ansi);
    const TemplateMessageSink toStderr = [](const QString& message) {
        const QByteArray line = (message + QLatin1Char('\n')).toUtf8();
        fwrite(line.constData(), 1, size_t(line.size()), stderr);
        fflush(stderr);
    };
    return CommandResult::replaced(
        RunExtractTemplate(templateLines, splitLines(inv.document), toStderr, downloader,
                           kMaxTemplateResultChars, inv.progress));
}

const CliRegistration registration{
    {QStringLiteral("extract"), QStringLiteral("TEMPLATE_FILE"),
     QStringLiteral("Run an extraction template ($GETLINE[n], $GETPARTOFLINE1..4[n;a,b], "
                    "$GETURL[url]) over the document"),
     runExtract},
};

} // namespace
} // namespace ql::cli
