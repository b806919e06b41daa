/*
 * Tests GetInetFile, which fetches an http address into a local file, against a LocalHttpServer
 * that each test starts on a free loopback port. Each test registers raw responses by path,
 * downloads into target inside a fresh temporary folder, then compares the file's bytes with the
 * request heads the server logged. The tests cover exact bodies, redirects, broken and unlengthed
 * transfers, addresses that give an empty file, the byte limit with its error text, progress and
 * cancelling, the DownloadLimit setting, and FileTemplateDownloader decoding what it fetched.
 */
#include "support/TestFiles.h"
#include "LocalHttpServer.h"

#include "core/Error.h"
#include "platform/InetFile.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <QFile>
#include <QTemporaryDir>

using namespace ql;

namespace {

// Members are built in declaration order, so the folder exists before the server starts, and the
// server is destroyed before the folder. Each test therefore gets its own server, its own port and
// its own request log.
class InetFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests talk to their own server only, never through a proxy of the machine.
        for (const char* v : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(v);
        ASSERT_TRUE(dir.isValid());
        target = dir.filePath(QStringLiteral("temp.txt"));
    }

    QByteArray fileBytes() const { return readBytes(target); }

    QTemporaryDir dir;
    QString target;
    LocalHttpServer server;
};

// Because 7 is odd, i*7 walks all 256 byte values. For example, i=38 gives 266 & 0xFF = 10 (LF),
// i=75 gives 525 & 0xFF = 13 (CR), and i=0 gives NUL.
QByteArray binaryBody(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF); // every byte value, CR, LF and NUL included
    return b;
}

TEST_F(InetFile, BodyArrivesByteForByte)
{
    const QByteArray body = binaryBody(2500);
    ASSERT_TRUE(body.contains('\r') && body.contains('\n') && body.contains('\0'));
    server.setResponse("/page", LocalHttpServer::ok(body));
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/page")), target));
    EXPECT_EQ(fileBytes(), body);
    // There must be exactly one request, a GET for the path over HTTP/1.1 that carries the
    // program's User-Agent.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /page HTTP/1.1\r\n"));
    EXPECT_TRUE(server.requests()[0].contains("User-Agent: Quillory"));
}

TEST_F(InetFile, LargeBodyIsStreamedWhole)
{
    // The body is just over 3 MB, so the file must hold every byte, not only a first part.
    const QByteArray body = binaryBody(3 * 1024 * 1024 + 17);
    server.setResponse("/big", LocalHttpServer::ok(body));
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/big")), target));
    EXPECT_EQ(fileBytes(), body);
}

TEST_F(InetFile, ErrorPageIsWrittenAsItComes)
{
    const QByteArray page = "<html><body>Gone, sorry.</body></html>\n";
    // A 410 status still counts as success, and the error page's body is written like any other.
    server.setResponse("/gone", LocalHttpServer::ok(page, "410 Gone"));
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/gone")), target));
    EXPECT_EQ(fileBytes(), page);
}

TEST_F(InetFile, BodyWithoutLengthEndsWithTheConnection)
{
    // This is HTTP/1.0 with no Content-Length, so the body is whatever comes until the server
    // closes.
    server.setResponse("/stream", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nline one\nline two\n");
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/stream")), target));
    EXPECT_EQ(fileBytes(), QByteArray("line one\nline two\n"));
}

TEST_F(InetFile, TransferBrokenOffKeepsWhatCame)
{
    const QByteArray part = binaryBody(3000);
    // The response announces 5000 bytes but the server closes after 3000. The download still
    // returns true and keeps those 3000 bytes.
    server.setResponse("/cut", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + part);
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/cut")), target));
    EXPECT_EQ(fileBytes(), part);
}

TEST_F(InetFile, RedirectIsFollowed)
{
    // The 302 carries its own five-byte body. The file must hold only the target page, and the log
    // must show two requests.
    server.setResponse("/old", "HTTP/1.1 302 Found\r\nLocation: /new\r\nContent-Length: 5\r\n\r\nmoved");
    server.setResponse("/new", LocalHttpServer::ok("the new page"));
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/old")), target));
    EXPECT_EQ(fileBytes(), QByteArray("the new page"));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(InetFile, RedirectToAnotherSchemeIsNotFollowed)
{
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    writeBytes(secret, "private");
    // The Location points at a local file. The download neither follows it nor copies the file, so
    // the target is left empty and the call still returns true.
    server.setResponse("/sly", "HTTP/1.1 302 Found\r\nLocation: file://" + secret.toUtf8()
                                   + "\r\nContent-Length: 0\r\n\r\n");
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/sly")), target));
    EXPECT_EQ(fileBytes(), QByteArray());
}

TEST_F(InetFile, ExistingFileIsReplaced)
{
    // The file holds 10000 bytes before and five after, so it is truncated, not overwritten in
    // place.
    writeBytes(target, QByteArray(10000, 'o'));
    server.setResponse("/short", LocalHttpServer::ok("short"));
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/short")), target));
    EXPECT_EQ(fileBytes(), QByteArray("short"));
}

// Every address that cannot be fetched leaves an empty file (an old one emptied) and true.
TEST_F(InetFile, UnfetchableAddressesGiveAnEmptyFile)
{
    const QString unrelated = dir.filePath(QStringLiteral("local.txt"));
    writeBytes(unrelated, "local file");
    // closedPort binds a loopback port and releases it at once, so a connection there is refused.
    const QString closed = QStringLiteral("http://127.0.0.1:%1/").arg(LocalHttpServer::closedPort());
    const QString urls[] = {
        closed,
        QString(),
        QStringLiteral("not a url"),
        QStringLiteral("127.0.0.1:%1/page").arg(server.port()), // no scheme
        QStringLiteral("file://") + unrelated,
        QStringLiteral("gopher://127.0.0.1:%1/").arg(server.port()),
        QStringLiteral("http://[::1"),
    };
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        // The target is refilled each round, so an empty result proves the old file was emptied
        // rather than left alone.
        writeBytes(target, "previous download");
        EXPECT_TRUE(GetInetFile(url, target));
        EXPECT_EQ(fileBytes(), QByteArray());
    }
    // None of these reached the server, not even the schemeless and gopher addresses that name its
    // port.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(InetFile, FileThatCannotBeCreatedRaises)
{
    server.setResponse("/page", LocalHttpServer::ok("body"));
    const QString bad = dir.filePath(QStringLiteral("no-such-folder/temp.txt"));
    try {
        GetInetFile(QString::fromLatin1(server.url("/page")), bad);
        ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(bad))) << e.what();
    }
    // No request was logged, which shows the target is created before the network is touched.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(InetFile, TemplateDownloaderReadsTheFileAsText)
{
    // UTF-8 with a mark, then the ANSI code page without one.
    server.setResponse("/utf8", LocalHttpServer::ok("\xEF\xBB\xBFG\xC3\xBCl\r\nsecond"));
    server.setResponse("/ansi", LocalHttpServer::ok("G\xFCl"));
    // download fetches into target and returns the decoded text. With a leading UTF-8 mark the
    // mark is dropped; without one, the bytes are read in code page 1252, where 0xFC becomes ü.
    FileTemplateDownloader downloader(target, CodePage::byNumber(1252));
    EXPECT_EQ(downloader.download(QString::fromLatin1(server.url("/utf8"))), QStringLiteral(u"Gül\r\nsecond"));
    EXPECT_EQ(downloader.download(QString::fromLatin1(server.url("/ansi"))), QStringLiteral(u"Gül"));
    // The file keeps the raw bytes of the last download, not the decoded text.
    EXPECT_EQ(fileBytes(), QByteArray("G\xFCl"));
}

// A body beyond the limit stops the download with a message naming the address and the
// limit, and nothing of it is kept; a body of exactly the limit arrives whole.
struct LimitCase {
    const char* name;
    QByteArray response;
    LocalHttpServer::Then then;
    qint64 maxBytes;
    bool refused;
};

// This is 102400 bytes, and every case except the endless one sends it as the body.
const QByteArray kHundredK(100 * 1024, 'h');

// The first pair puts a Content-Length one byte over the limit and exactly at it. The second pair
// sends no length, so the bytes must be counted as they come. The endless case can end only at its
// 1048576-byte limit.
const LimitCase kLimitCases[] = {
    {"announced_length_over_the_limit", LocalHttpServer::ok(kHundredK), LocalHttpServer::Then::Close,
     100 * 1024 - 1, true},
    {"announced_length_at_the_limit", LocalHttpServer::ok(kHundredK), LocalHttpServer::Then::Close,
     100 * 1024, false},
    {"unannounced_body_over_the_limit", "HTTP/1.0 200 OK\r\n\r\n" + kHundredK, LocalHttpServer::Then::Close,
     64 * 1024, true},
    {"unannounced_body_at_the_limit", "HTTP/1.0 200 OK\r\n\r\n" + kHundredK, LocalHttpServer::Then::Close,
     100 * 1024, false},
    {"endless_body", "HTTP/1.0 200 OK\r\n\r\n", LocalHttpServer::Then::Endless, 1024 * 1024, true},
};

class InetFileLimit : public InetFile, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InetFileLimit, StopsAtTheLimit)
{
    const LimitCase& c = GetParam();
    server.setResponse("/body", c.response, c.then);
    const QString url = QString::fromLatin1(server.url("/body"));
    if (!c.refused) {
        EXPECT_TRUE(GetInetFile(url, target, c.maxBytes));
        EXPECT_EQ(fileBytes(), kHundredK);
        return;
    }
    try {
        GetInetFile(url, target, c.maxBytes);
        ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
        // The limit is shown in MB as maxBytes / 1048576.0. For the endless case, 1048576 bytes
        // gives 1, so the text reads "limit of 1 MB".
        EXPECT_EQ(e.text(), QStringLiteral("The download of %1 is larger than the limit of %2 MB "
                                           "(DownloadLimit in settings.ini).")
                                .arg(url)
                                .arg(c.maxBytes / 1048576.0));
    }
    // A refused download leaves the file empty, so no part of the over-limit body is kept.
    EXPECT_EQ(fileBytes(), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Limit, InetFileLimit, ::testing::ValuesIn(kLimitCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST_F(InetFile, ProgressIsToldAndCanCancel)
{
    const QByteArray body = binaryBody(3 * 1024 * 1024);
    server.setResponse("/big", LocalHttpServer::ok(body));
    QList<qint64> told;
    // The limit equals the body size, so the whole body is allowed. The callback gets the running
    // byte count, and returning true lets the download go on.
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/big")), target, body.size(), [&](qint64 received) {
        told.append(received);
        return true;
    }));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), body.size());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));

    // Cancelled after the first piece: what came stays, as for a transfer broken off.
    server.setResponse("/endless", "HTTP/1.0 200 OK\r\n\r\n", LocalHttpServer::Then::Endless);
    qint64 atCancel = 0;
    // Returning false stops the download. atCancel holds the last count told, and the file holds
    // exactly that many of the server's 'e' filler bytes, while the call still returns true.
    EXPECT_TRUE(GetInetFile(QString::fromLatin1(server.url("/endless")), target, body.size(), [&](qint64 received) {
        atCancel = received;
        return false;
    }));
    EXPECT_GT(atCancel, 0);
    EXPECT_EQ(fileBytes(), QByteArray(atCancel, 'e'));
}

// downloadLimit reads DownloadLimit in megabytes from [Options] and returns bytes, so 64 gives
// 67108864. A missing file, section or key, an empty value, zero or a negative number gives 512
// MB. Names match without regard to case, and blanks around the value are trimmed.
TEST(DownloadLimitSetting, ReadFromOptions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const struct {
        const char* file;
        qint64 megabytes;
    } cases[] = {
        {nullptr, 512},
        {"[Options]\r\nWordWrap=False\r\n", 512},
        {"[Options]\r\nDownloadLimit=64\r\n", 64},
        {"[options]\r\ndownloadlimit= 3 \r\n", 3},
        {"[Options]\r\nDownloadLimit=0\r\n", 512},
        {"[Options]\r\nDownloadLimit=-5\r\n", 512},
        {"[Options]\r\nDownloadLimit=\r\n", 512},
        {"[Settings]\r\nDownloadLimit=64\r\n", 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        QFile::remove(path);
        if (c.file)
            writeBytes(path, c.file);
        EXPECT_EQ(downloadLimit(IniFile(path, CodePage::byNumber(1252))), c.megabytes * 1024 * 1024);
    }
    writeBytes(path, "[Options]\r\nDownloadLimit=lots\r\n");
    try {
        downloadLimit(IniFile(path, CodePage::byNumber(1252)));
        ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), QStringLiteral("''lots'' is not a valid integer value"));
    }
}

TEST_F(InetFile, TemplateDownloaderKeepsToItsLimit)
{
    server.setResponse("/page", LocalHttpServer::ok(QByteArray(2000, 'x')));
    // The third argument is the byte limit, so a 2000-byte page over a 1000-byte limit throws.
    FileTemplateDownloader downloader(target, CodePage::byNumber(1252), 1000);
    EXPECT_THROW(downloader.download(QString::fromLatin1(server.url("/page"))), Error);
}

} // namespace
