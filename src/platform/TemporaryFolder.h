#pragma once
// A private folder in the user's temporary folder for files a run needs for a while (a
// download). It is made only when a file in it is first asked for, and removed with those
// files when the object goes, also when the process is ended by SIGINT or SIGTERM.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace ql {

class TemporaryFolder {
public:
    // prefix: the start of the folder's name, e.g. "quillory-text".
    explicit TemporaryFolder(QString prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // The path of a file in the folder, made now if need be. Throws ql::Error when the
    // folder cannot be made.
    QString filePath(const QString& name);

private:
    QString m_prefix;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_names;
    QList<int> m_slots; // of the signal cleanup
};

} // namespace ql
