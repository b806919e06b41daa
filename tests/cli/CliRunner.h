#pragma once
// Runs the built quillory-text with arguments and standard input.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryFile>
#include <poll.h>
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

// Blocks until a file is made in the folder an inotify descriptor watches (or ten seconds
// pass): false on time-out.
inline bool waitForCreation(int watch)
{
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 10000) != 1)
        return false;
    char events[4096];
    return read(watch, events, sizeof events) > 0;
}
