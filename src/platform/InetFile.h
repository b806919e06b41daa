#pragma once
// Copies what a URL delivers into a local file, byte for byte.
#include "core/CodePage.h"
#include "core/ExtractTemplate.h"

#include <QString>

namespace ql {

// Writes the body fileURL delivers to FileAdi as it arrives, whatever the status: an error
// page is written like any other. A URL that cannot be fetched (malformed, no connection,
// not http, https or ftp) leaves the file empty; a transfer that breaks off keeps what came.
// Both end with true. Redirects are followed. Gives up on a server that does not answer
// within kConnectTimeoutSeconds or sends nothing for kStallSeconds.
// The file is replaced; failing to create or write it throws ql::Error.
bool GetInetFile(const QString& fileURL, const QString& FileAdi);

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;

// The downloader of "$GETURL[" template lines: fetches into a file, then reads it back as text.
class FileTemplateDownloader : public TemplateDownloader {
public:
    FileTemplateDownloader(QString fileName, CodePage ansi)
        : m_fileName(std::move(fileName)), m_ansi(ansi) {}
    QString download(const QString& url) override;

private:
    QString m_fileName;
    CodePage m_ansi;
};

} // namespace ql
