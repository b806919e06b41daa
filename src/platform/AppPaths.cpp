/*
 * Finds the folders for settings, shipped data files and scratch files. It tries the executable's
 * folder first where that fits, then the XDG locations. settingsFolder and dataFile run the *For
 * functions on the running executable's folder, and privateTempFolder falls back on
 * bulkTempFolder.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace ql {

namespace {

const QString kSettingsFile = QStringLiteral("settings.ini");
const QString kOwnFolder = QStringLiteral("quillory");

bool writableFolder(const QString& path)
{
    // The folder needs write permission to create files in it and search permission to reach them;
    // access checks both with the real user and group IDs.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

} // namespace

QString executableDir() { return QCoreApplication::applicationDirPath(); }

QString settingsFolderFor(const QString& exeDir)
{
    // A settings.ini in a read-only folder does not count, so settings then go to the
    // configuration folder.
    if (QFileInfo(QDir(exeDir).filePath(kSettingsFile)).isFile() && writableFolder(exeDir))
        return exeDir;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(kOwnFolder);
}

QString settingsFolder()
{
    const QString folder = settingsFolderFor(executableDir());
    // A folder that cannot be made shows up as "Unable to write to" at the first setting stored.
    QDir().mkpath(folder);
    return folder;
}

QString dataFileFor(const QString& exeDir, const QString& name)
{
    const QDir dir(exeDir);
    // The first candidate that exists wins; cleanPath folds the "..", so "bin/../share/quillory/x"
    // becomes "share/quillory/x".
    for (const QString& candidate : {dir.filePath(name), dir.filePath(QStringLiteral("../share/quillory/") + name)}) {
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation, kOwnFolder + QLatin1Char('/') + name);
    // The path beside the executable is returned even when no file is there.
    return found.isEmpty() ? dir.filePath(name) : found;
}

QString dataFile(const QString& name) { return dataFileFor(executableDir(), name); }

QString privateTempFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // An empty path means Qt found no runtime folder.
    if (!runtime.isEmpty())
        return runtime;
    return bulkTempFolder();
}

QString bulkTempFolder()
{
    // Qt gives an empty temporary folder when TMPDIR names none: never the current folder.
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QStringLiteral("/tmp") : temp;
}

} // namespace ql
