#include "CliRunner.h"
#include "platform/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Runs "extract" with the template written to a file of its own.
CliRun runExtract(const QByteArray& templateBytes, const QByteArray& document)
{
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("template.txt"));
    QFile f(templateFile);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templateBytes);
    f.close();
    // Downloads go to the test's own server, never through a proxy of the machine.
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(v);
    return runCli({QStringLiteral("--locale"), QStringLiteral("en_US"), QStringLiteral("extract"), templateFile},
                  document);
}

TEST(ExtractCommand, RunsTheTemplateOverStandardInput)
{
    const CliRun r = runExtract("Head\n$GETLINE[1]\n$GETPARTOFLINE1[2;<b>,</b>]\n$GETPARTOFLINE4[2;q,3]\n",
                             "alpha\nx<b>bold</b>y\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("Head\r\nalpha\r\n<b>bold\r\nx<b\r\n"));
    EXPECT_EQ(r.err, QByteArray("q does not exist.\n"));
}

TEST(ExtractCommand, InvalidNumberExitsTwoWithItsMessage)
{
    const CliRun r = runExtract("kept?\n $GETLINE[2]\n", "a\nb\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(r.err, QByteArray("''[2'' is not a valid integer value\n"));
}

TEST(ExtractCommand, MissingTemplateFileIsAnError)
{
    const CliRun r = runCli({QStringLiteral("extract"), QStringLiteral("/nonexistent/template.txt")}, "a\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_TRUE(r.err.startsWith("Cannot open file \"/nonexistent/template.txt\". ")) << r.err.constData();
}

TEST(ExtractCommand, DownloadsWhatUrlLinesName)
{
    LocalHttpServer server;
    server.setResponse("/list", LocalHttpServer::ok("one\ntwo\n"));
    const CliRun r = runExtract("A\n$GETURL[" + server.url("/list") + "]\nB\n", "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("A\r\none\r\ntwo\r\n\r\nB\r\n"));
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
