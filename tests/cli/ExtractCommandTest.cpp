#include "platform/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    int exitCode;
    QByteArray out;
    QByteArray err;
};

ToolRun runExtract(const QByteArray& templateBytes, const QByteArray& document)
{
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("template.txt"));
    QFile f(templateFile);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(templateBytes);
    f.close();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILLORY_TEXT_PATH),
            {QStringLiteral("--locale"), QStringLiteral("en_US"), QStringLiteral("extract"), templateFile});
    p.write(document);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

TEST(ExtractCommand, RunsTheTemplateOverStandardInput)
{
    const ToolRun r = runExtract("Head\n$GETLINE[1]\n$GETPARTOFLINE1[2;<b>,</b>]\n$GETPARTOFLINE4[2;q,3]\n",
                             "alpha\nx<b>bold</b>y\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("Head\r\nalpha\r\n<b>bold\r\nx<b\r\n"));
    EXPECT_EQ(r.err, QByteArray("q does not exist.\n"));
}

TEST(ExtractCommand, InvalidNumberExitsTwoWithItsMessage)
{
    const ToolRun r = runExtract("kept?\n $GETLINE[2]\n", "a\nb\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(r.err, QByteArray("''[2'' is not a valid integer value\n"));
}

TEST(ExtractCommand, MissingTemplateFileIsAnError)
{
    QProcess p;
    p.start(QStringLiteral(QUILLORY_TEXT_PATH),
            {QStringLiteral("extract"), QStringLiteral("/nonexistent/template.txt")});
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(p.readAllStandardError().startsWith("Cannot open file \"/nonexistent/template.txt\". "));
}

TEST(ExtractCommand, DownloadsWhatUrlLinesName)
{
    LocalHttpServer server;
    server.setResponse("/list", LocalHttpServer::ok("one\ntwo\n"));
    const ToolRun r = runExtract("A\n$GETURL[" + server.url("/list") + "]\nB\n", "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("A\r\none\r\ntwo\r\n\r\nB\r\n"));
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace
