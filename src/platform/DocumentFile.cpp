#include "platform/DocumentFile.h"
#include "core/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace ql {

QByteArray readFileBytes(const QString& path)
{
    // QFile opens a folder without complaint on Linux; reading it would give nothing.
    if (QFileInfo(path).isDir())
        throw Error(cannotOpenFileMessage(path, QString::fromLocal8Bit(std::strerror(EISDIR))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFileMessage(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(cannotOpenFileMessage(path, file.errorString()));
    return bytes;
}

QString readDocumentFile(const QString& path, const CodePage& ansi)
{
    return decodeDocument(readFileBytes(path), ansi);
}

namespace {
void writeEncodedFile(const QString& path, QStringView text, TextEncoding encoding, const CodePage& ansi)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannotCreateFileMessage(path, file.errorString()));
    // Encoded piece by piece into the file: the bytes of a large document are never all in
    // memory at once.
    const bool written = encodeTextInPieces(text, encoding, ansi, [&file](const QByteArray& bytes) {
        return file.write(bytes) == bytes.size();
    });
    if (!written || !file.commit())
        throw Error(cannotCreateFileMessage(path, file.errorString()));
}
} // namespace

void writeDocumentFile(const QString& path, QStringView text, TextEncoding encoding,
                       const CodePage& ansi)
{
    writeEncodedFile(path, text, encoding, ansi);
}

void writeOwnFile(const QString& path, QStringView text, const CodePage& ansi)
{
    writeEncodedFile(path, text, ownFileEncoding(text, ansi), ansi);
}

void deleteFileIfPresent(const QString& path)
{
    if (QFileInfo::exists(path))
        QFile::remove(path);
}

} // namespace ql
