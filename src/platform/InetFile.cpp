#include "platform/InetFile.h"
#include "core/Error.h"
#include "core/Strings.h"
#include "platform/DocumentFile.h"
#include "platform/IniFile.h"

#include <QFile>
#include <curl/curl.h>
#include <exception>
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
    QFile* file = nullptr;
    qint64 maxBytes = 0;
    const Progress* progress = nullptr;
    qint64 received = 0;
    bool failed = false;
    bool tooLarge = false;
    bool stopped = false;
    std::exception_ptr reportFailure; // thrown by the report: libcurl's C frames stay out of it
    qint64 announced = 0;             // the body's size once the server has said it
    qint64 toldReceived = -1;
    qint64 toldAnnounced = -1;

    // False when the transfer is to end here.
    bool tell()
    {
        if (!progress)
            return true;
        if (progress->stopRequested()) {
            stopped = true;
            return false;
        }
        if (received == toldReceived && announced == toldAnnounced)
            return true;
        toldReceived = received;
        toldAnnounced = announced;
        try {
            progress->transferred(received, announced);
        } catch (const Cancelled&) {
            stopped = true;
            return false;
        } catch (...) {
            reportFailure = std::current_exception();
            return false;
        }
        return true;
    }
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
    if (!sink->tell())
        return 0;
    return size_t(n);
}

// Called by libcurl often while data comes and about once a second while none does, so that
// a stop is seen even when the server never answers.
int onTransfer(void* user, curl_off_t announced, curl_off_t, curl_off_t, curl_off_t)
{
    auto* sink = static_cast<Sink*>(user);
    sink->announced = qint64(announced);
    return sink->tell() ? 0 : 1;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

} // namespace

bool GetInetFile(const QString& fileURL, const QString& FileAdi, qint64 maxBytes,
                 const Progress* progress)
{
    if (progress)
        progress->throwIfStopped();
    QFile file(FileAdi);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(cannotCreateFileMessage(FileAdi, file.errorString()));

    Sink sink;
    sink.file = &file;
    sink.maxBytes = maxBytes;
    sink.progress = progress;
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
            if (progress) {
                curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onTransfer);
                curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
                curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
            }
            // A body announced as too large is refused before any of it comes.
            curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
            // The outcome of the transfer is not examined otherwise: the file holds whatever
            // arrived.
            if (curl_easy_perform(c) == CURLE_FILESIZE_EXCEEDED)
                sink.tooLarge = true;
        }
    }
    if (sink.stopped || sink.reportFailure) {
        // Nothing of a stopped download is left for anyone to read.
        file.close();
        file.remove();
        if (sink.reportFailure)
            std::rethrow_exception(sink.reportFailure);
        throw Cancelled();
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

QString FileTemplateDownloader::download(const QString& url, const Progress* progress)
{
    GetInetFile(url, m_fileName, m_maxBytes, progress);
    return readDocumentFile(m_fileName, m_ansi);
}

} // namespace ql
