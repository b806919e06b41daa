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
    // nameTemplate: a file name whose XXXXXX becomes unique, e.g. "quillory-XXXXXX.txt", in
    // the private folder; or such a path in another folder (bulkTempFolder()).
    explicit PrivateTempFile(const QString& nameTemplate);
    ~PrivateTempFile();
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;

    // Replaces the whole content. Throws ql::Error("Cannot create file ...").
    void write(const QByteArray& bytes);
    // Adds bytes at the end (a file filled block by block). Throws as write.
    void append(QByteArrayView bytes);
    // Makes the file (when nothing was written yet) and writes out what is buffered, so that
    // it can be opened by its name. Throws as write.
    void flush();
    // Up to size bytes from offset into data; 0 at the end. Throws ql::Error when reading fails.
    qint64 read(qint64 offset, char* data, qint64 size);
    // Empty until the first write.
    QString fileName() const;

private:
    void open();
    [[noreturn]] void fail();
    QTemporaryFile m_file;
    int m_slot = -1; // in the list the signal handler removes
};

} // namespace ql
