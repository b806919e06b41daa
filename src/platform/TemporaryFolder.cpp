/*
 * Makes the folder on the first filePath call, registers the folder and each distinct file name
 * with the signal cleanup, and on destruction withdraws every registration before QTemporaryDir
 * deletes the folder and its contents.
 */
#include "platform/TemporaryFolder.h"
#include "core/Error.h"
#include "platform/SignalCleanup.h"

#include <QDir>
#include <QTemporaryDir>

namespace ql {

TemporaryFolder::TemporaryFolder(QString prefix) : m_prefix(std::move(prefix)) {}

TemporaryFolder::~TemporaryFolder()
{
    for (int slot : m_slots)
        keepOnSignal(slot);
    m_dir.reset(); // removes the folder and everything in it
}

QString TemporaryFolder::filePath(const QString& name)
{
    if (!m_dir) {
        // Qt gives an empty temporary folder when TMPDIR names none: never the current folder.
        const QString temp = QDir::tempPath();
        if (temp.isEmpty())
            throw Error(QStringLiteral("Cannot create a temporary folder in \"%1\". No such folder")
                            .arg(qEnvironmentVariable("TMPDIR")));
        auto dir = std::make_unique<QTemporaryDir>(QDir(temp).filePath(m_prefix + QStringLiteral("-XXXXXX")));
        if (!dir->isValid())
            throw Error(QStringLiteral("Cannot create a temporary folder in \"%1\". %2").arg(temp, dir->errorString()));
        // A slot of -1 (the path is too long or no slot is free) is stored as well; keepOnSignal
        // ignores it, and the folder is then removed only at a normal end.
        m_slots.append(removeOnSignal(dir->path(), true));
        m_dir = std::move(dir);
    }
    const QString file = m_dir->filePath(name);
    // Each name is registered once, so asking for the same name again returns the same path
    // without using up another slot.
    if (!m_names.contains(name)) {
        m_names.append(name);
        m_slots.append(removeOnSignal(file));
    }
    return file;
}

} // namespace ql
