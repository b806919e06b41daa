#include "platform/InetFile.h"
#include "core/Error.h"
#include "core/Strings.h"
#include "platform/DocumentFile.h"
#include "platform/IniFile.h"

#include <QFile>
#include <curl/curl.h>
#include <memory>

namespace ql {

namespace {

const char kAgent[] = "Quillory/2.2 (Velbrook)";
const char kProtocols[] = "http,https,ftp";

void initCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// Only these schemes are fetched; anything else is a URL that cannot be opened.
bool hasAllowedScheme(const QString& url)
{
    for (const char* scheme : {"http://", "https://", "ftp://"}) {
        if (url.startsWith(QLatin1String(scheme), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

struct Sink {
    QFile* file;
    qint64 maxBytes;
    const DownloadProgress* progress;
    qint64 received = 0;
    bool failed = false;
    bool tooLarge = false;
};

size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const qint64 n = qint64(size * count);
    if (n > sink->maxBytes - sink->received) {
        sink->tooLarge = true;
        return 0; // ends the transfer
    }
    if (sink->file->write(data, n) != n) {
        sink->failed = true;
        return 0;
    }
    sink->received += n;
    if (*sink->progress && !(*sink->progress)(sink->received))
        return 0; // cancelled: what came stays
    return size_t(n);
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

} // namespace

bool GetInetFile(const QString& fileURL, const QString& FileAdi, qint64 maxBytes,
                 const DownloadProgress& progress)
{
    QFile file(FileAdi);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(cannotCreateFileMessage(FileAdi, file.errorString()));

    Sink sink{&file, maxBytes, &progress};
    if (hasAllowedScheme(fileURL)) {
        initCurlOnce();
        std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
        if (curl) {
            const QByteArray url = fileURL.toUtf8();
            CURL* c = curl.get();
            curl_easy_setopt(c, CURLOPT_URL, url.constData());
            curl_easy_setopt(c, CURLOPT_USERAGENT, kAgent);
            curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, kProtocols);
            curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
            curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(c, CURLOPT_MAXREDIRS, 20L);
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
            curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeToFile);
            curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
            // A body announced as too large is refused before any of it comes.
            curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
            // The outcome of the transfer is not examined otherwise: the file holds whatever
            // arrived.
            if (curl_easy_perform(c) == CURLE_FILESIZE_EXCEEDED)
                sink.tooLarge = true;
        }
    }
    if (sink.tooLarge) {
        file.resize(0); // nothing of a cut-off body is used, and the space is given back
        throw Error(QStringLiteral("The download of %1 is larger than the limit of %2 MB "
                                   "(DownloadLimit in settings.ini).")
                        .arg(fileURL)
                        .arg(maxBytes / double(kMegabyte)));
    }
    if (sink.failed)
        throw Error(cannotWriteFileMessage(FileAdi, file.errorString()));
    if (!file.flush()) {
        throw Error(cannotWriteFileMessage(FileAdi, file.errorString()));
    }
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw Error(cannotWriteFileMessage(FileAdi, file.errorString()));
    return true;
}

qint64 downloadLimit(const IniFile& settings)
{
    const QString value = settings.ReadString(QStringLiteral("Options"), QStringLiteral("DownloadLimit"));
    const qint64 megabytes = value.isEmpty() ? 0 : StrToInt(value);
    return (megabytes < 1 ? kDefaultDownloadLimitMegabytes : megabytes) * kMegabyte;
}

QString FileTemplateDownloader::download(const QString& url)
{
    GetInetFile(url, m_fileName, m_maxBytes);
    return readDocumentFile(m_fileName, m_ansi);
}

} // namespace ql
