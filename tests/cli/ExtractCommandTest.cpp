#include "support/TestFiles.h"
#include "CliRunner.h"
#include "platform/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Runs "extract" with the template written to a file of its own.
CliRun runExtract(const QByteArray& templateBytes, const QByteArray& document)
{
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("template.txt"));
    writeBytes(templateFile, templateBytes);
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

// Starts "extract" with its own temporary folder; the template goes to a file of its own.
class ExtractProcess {
public:
    ExtractProcess(const QByteArray& templateBytes, const QString& tempFolder)
    {
        EXPECT_TRUE(m_dir.isValid());
        const QString templateFile = m_dir.filePath(QStringLiteral("template.txt"));
        writeBytes(templateFile, templateBytes);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tempFolder);
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            env.remove(QString::fromLatin1(v));
        process.setProcessEnvironment(env);
        // As from a terminal, whatever the test runner ignores.
        process.setChildProcessModifier([] {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        });
        process.start(QStringLiteral(QUILLORY_TEXT_PATH), {QStringLiteral("extract"), templateFile});
        EXPECT_TRUE(process.waitForStarted());
        process.write("line one\n");
        // Written now: the test may block on the server before any event loop runs.
        EXPECT_TRUE(process.waitForBytesWritten(30000));
        process.closeWriteChannel();
    }

    QProcess process;

private:
    QTemporaryDir m_dir;
};

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Ended by a signal in the middle of a download, the run leaves no temporary folder behind.
class ExtractSignal : public ::testing::TestWithParam<int> {};

TEST_P(ExtractSignal, RemovesTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    LocalHttpServer server;
    server.setResponse("/slow", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nthe first bytes\n",
                       LocalHttpServer::Then::Stall);
    ExtractProcess run("$GETURL[" + server.url("/slow") + "]\n", temp.path());
    // The request comes after the folder and its file were made.
    ASSERT_TRUE(server.waitForRequests(1));
    const QStringList during = entries(temp.path());
    ASSERT_EQ(during.size(), 1);
    EXPECT_TRUE(during[0].startsWith(QStringLiteral("quillory-text-"))) << during[0].toStdString();

    ASSERT_EQ(::kill(pid_t(run.process.processId()), GetParam()), 0);
    ASSERT_TRUE(run.process.waitForFinished(60000));
    EXPECT_EQ(run.process.exitStatus(), QProcess::CrashExit); // ended by the signal, as without us
    EXPECT_EQ(entries(temp.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(ExtractCommand, ExtractSignal, ::testing::Values(SIGINT, SIGTERM));

TEST(ExtractCommand, NormalEndRemovesTheTemporaryFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    LocalHttpServer server;
    server.setResponse("/page", LocalHttpServer::ok("page\n"));
    ExtractProcess run("$GETURL[" + server.url("/page") + "]\n", temp.path());
    ASSERT_TRUE(run.process.waitForFinished(60000));
    EXPECT_EQ(run.process.exitCode(), 0);
    EXPECT_EQ(run.process.readAllStandardOutput(), QByteArray("page\r\n"));
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(entries(temp.path()), QStringList());
}

// No download, no temporary folder: a temporary folder that cannot be used does not matter.
TEST(ExtractCommand, UnusableTemporaryFolderMattersOnlyForADownload)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A file where the folder should be: nothing can be made in it, whoever runs the test.
    const QString missing = temp.filePath(QStringLiteral("not-a-folder"));
    writeBytes(missing, QByteArray());
    {
        ExtractProcess run("head\n$GETLINE[1]\n", missing);
        ASSERT_TRUE(run.process.waitForFinished(60000));
        EXPECT_EQ(run.process.exitCode(), 0);
        EXPECT_EQ(run.process.readAllStandardOutput(), QByteArray("head\r\nline one\r\n"));
        EXPECT_EQ(run.process.readAllStandardError(), QByteArray());
    }
    {
        ExtractProcess run("$GETURL[http://127.0.0.1:1/]\n", missing);
        ASSERT_TRUE(run.process.waitForFinished(60000));
        EXPECT_EQ(run.process.exitCode(), 2);
        EXPECT_EQ(run.process.readAllStandardOutput(), QByteArray());
        EXPECT_TRUE(run.process.readAllStandardError().startsWith(
            "Cannot create a temporary folder in \"" + QFile::encodeName(missing) + "\". "));
    }
    EXPECT_EQ(entries(temp.path()), QStringList{QStringLiteral("not-a-folder")});
}

} // namespace
