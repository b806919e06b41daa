#include "platform/DocumentFile.h"
#include "core/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace ql {

QString readDocumentFile(const QString& path, const CodePage& ansi)
{
    // QFile opens a folder without complaint on Linux; reading it would give nothing.
    if (QFileInfo(path).isDir())
        throw Error(cannotOpenFileMessage(path, QString::fromLocal8Bit(std::strerror(EISDIR))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFileMessage(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(cannotOpenFileMessage(path, file.errorString()));
    return decodeDocument(bytes, ansi);
}

void writeDocumentFile(const QString& path, QStringView text, TextEncoding encoding,
                       const CodePage& ansi)
{
    const QByteArray bytes = encodeText(text, encoding, ansi);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannotCreateFileMessage(path, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(cannotCreateFileMessage(path, file.errorString()));
}

void deleteFileIfPresent(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

} // namespace ql
