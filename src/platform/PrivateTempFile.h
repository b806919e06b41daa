#pragma once
// A scratch file of the program's own: created exclusively under a unique name in the user's
// runtime or temporary folder, readable by the user alone, and removed when the object goes
// and when the process is ended by SIGINT or SIGTERM. No fixed name in a shared folder.
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

namespace ql {

class PrivateTempFile {
public:
    // nameTemplate: a file name whose XXXXXX becomes unique, e.g. "quillory-XXXXXX.txt".
    explicit PrivateTempFile(const QString& nameTemplate);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    // Replaces the whole content. Throws ql::Error("Cannot create file ...").
    void write(const QByteArray& bytes);
    // Empty until the first write.
    QString fileName() const;

private:
    QTemporaryFile m_file;
    int m_slot = -1; // in the list the signal handler removes
};

} // namespace ql
