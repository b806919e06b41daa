#pragma once
// Runs the built quillory-text with arguments and standard input.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryFile>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline CliRun runCli(const QStringList& args, const QByteArray& input)
{
    QProcess p;
    p.start(QStringLiteral(QUILLORY_TEXT_PATH), args);
    p.waitForStarted();
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// With variables added to the environment; fromFile: standard input is a regular file, else a
// pipe.
inline CliRun runCliWith(const QStringList& args, const QByteArray& input,
                         const std::vector<std::pair<QString, QString>>& variables, bool fromFile)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    QTemporaryFile file;
    if (fromFile) {
        if (!file.open() || file.write(input) != input.size() || !file.flush())
            return {};
        p.setStandardInputFile(file.fileName());
    }
    p.start(QStringLiteral(QUILLORY_TEXT_PATH), args);
    p.waitForStarted();
    if (!fromFile)
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Everything in a folder, hidden files too.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// quillory-text with TMPDIR in a folder of its own, SIGINT and SIGTERM at their default
// actions, fed through a pipe that stays open: a signal while its scratch file exists.
class ScratchRun {
public:
    ScratchRun(const QString& folder, const QStringList& args,
               const std::vector<std::pair<QString, QString>>& variables, const QByteArray& input)
        : m_watch(inotify_init1(IN_CLOEXEC))
    {
        inotify_add_watch(m_watch, QFile::encodeName(folder).constData(), IN_CREATE);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), folder);
        for (const auto& [name, value] : variables)
            env.insert(name, value);
        process.setProcessEnvironment(env);
        process.setChildProcessModifier([] {
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
        });
        process.start(QStringLiteral(QUILLORY_TEXT_PATH), args);
        process.waitForStarted();
        process.write(input);
        process.waitForBytesWritten(30000);
    }
    ~ScratchRun() { close(m_watch); }
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;

    // Whether a file was made in the folder within ten seconds.
    bool scratchMade()
    {
        pollfd p{m_watch, POLLIN, 0};
        if (poll(&p, 1, 10000) != 1)
            return false;
        char events[4096];
        return read(m_watch, events, sizeof events) > 0;
    }
    // Sends sig and waits for the end. After an interrupt the pipe closes too, as the writer
    // of a pipe ends on the terminal's interrupt.
    bool end(int sig)
    {
        if (::kill(pid_t(process.processId()), sig) != 0)
            return false;
        if (sig == SIGINT)
            process.closeWriteChannel();
        return process.waitForFinished(60000);
    }
    // An interrupt stops the run (130), a termination ends it at once.
    bool endedAsSignalled(int sig) const
    {
        return sig == SIGINT ? process.exitStatus() == QProcess::NormalExit && process.exitCode() == 130
                             : process.exitStatus() == QProcess::CrashExit;
    }

    QProcess process;

private:
    int m_watch;
};

// A run that makes one private scratch file (named prefix..., mode 0600) and is ended by sig
// while it exists: it ends as signalled, writes nothing and leaves no file behind.
inline void expectScratchGoneAfterSignal(const QStringList& args,
                                         const std::vector<std::pair<QString, QString>>& variables,
                                         const QByteArray& input, const QString& prefix, int sig)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScratchRun run(temp.path(), args, variables, input);
    ASSERT_TRUE(run.scratchMade());
    const QStringList made = folderEntries(temp.path());
    ASSERT_EQ(made.size(), 1);
    EXPECT_TRUE(made.first().startsWith(prefix));
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(temp.filePath(made.first())).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(run.end(sig));
    EXPECT_TRUE(run.endedAsSignalled(sig));
    EXPECT_EQ(run.process.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(folderEntries(temp.path()), QStringList());
}
