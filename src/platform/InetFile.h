#pragma once
// Copies what a URL delivers into a local file, byte for byte.
#include "core/CodePage.h"
#include "core/ExtractTemplate.h"

#include <QString>

namespace ql {

class IniFile;

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;
constexpr qint64 kDefaultDownloadLimitMegabytes = 512;
constexpr qint64 kMegabyte = 1024 * 1024;

// Writes the body fileURL delivers to FileAdi as it arrives, whatever the status: an error
// page is written like any other. A URL that cannot be fetched (malformed, no connection,
// not http, https or ftp) leaves the file empty; a transfer that breaks off keeps what came.
// Both end with true. Redirects are followed. Gives up on a server that does not answer
// within kConnectTimeoutSeconds or sends nothing for kStallSeconds. A body larger than
// maxBytes (announced or arriving) empties the file and throws ql::Error. The file is
// replaced; failing to create or write it throws ql::Error.
// progress is told the bytes written so far (transferred) while the transfer goes on, also
// while the server sends nothing; a stop it asks for ends the transfer, removes the file and
// throws Cancelled.
bool GetInetFile(const QString& fileURL, const QString& FileAdi,
                 qint64 maxBytes = kDefaultDownloadLimitMegabytes * kMegabyte,
                 const Progress* progress = nullptr);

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
    QString download(const QString& url, const Progress* progress = nullptr) override;

private:
    QString m_fileName;
    CodePage m_ansi;
    qint64 m_maxBytes;
};

} // namespace ql
