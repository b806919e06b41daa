#pragma once
// Copies what a URL delivers into a local file, byte for byte.
#include "core/CodePage.h"
#include "core/ExtractTemplate.h"

#include <QString>
#include <functional>

namespace ql {

class IniFile;

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;
constexpr qint64 kDefaultDownloadLimitMegabytes = 512;
constexpr qint64 kMegabyte = 1024 * 1024;

// Told the bytes received so far as they arrive; answering false cancels the download.
using DownloadProgress = std::function<bool(qint64 received)>;

// Writes the body fileURL delivers to FileAdi as it arrives, whatever the status: an error
// page is written like any other. A URL that cannot be fetched (malformed, no connection,
// not http, https or ftp) leaves the file empty; a transfer that breaks off, or is cancelled
// by progress, keeps what came. Both end with true. Redirects are followed. Gives up on a
// server that does not answer within kConnectTimeoutSeconds or sends nothing for
// kStallSeconds. A body larger than maxBytes (announced or arriving) empties the file and
// throws ql::Error. The file is replaced; failing to create or write it throws ql::Error.
bool GetInetFile(const QString& fileURL, const QString& FileAdi,
                 qint64 maxBytes = kDefaultDownloadLimitMegabytes * kMegabyte,
                 const DownloadProgress& progress = {});

// The largest download the settings allow, in bytes: key DownloadLimit of section Options,
// in megabytes; absent, empty or below 1 gives the default. A value that is no integer throws
// the usual conversion error.
qint64 downloadLimit(const IniFile& settings);

// The downloader of "$GETURL[" template lines: fetches into a file, then reads it back as text.
class FileTemplateDownloader : public TemplateDownloader {
public:
    FileTemplateDownloader(QString fileName, CodePage ansi,
                           qint64 maxBytes = kDefaultDownloadLimitMegabytes * kMegabyte)
        : m_fileName(std::move(fileName)), m_ansi(ansi), m_maxBytes(maxBytes) {}
    QString download(const QString& url) override;

private:
    QString m_fileName;
    CodePage m_ansi;
    qint64 m_maxBytes;
};

} // namespace ql
