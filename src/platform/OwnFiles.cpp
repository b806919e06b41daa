#include "platform/OwnFiles.h"
#include "core/Error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace ql {

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(cannotOpenFileMessage(QDir::toNativeSeparators(path), f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(cannotOpenFileMessage(QDir::toNativeSeparators(path), f.errorString()));
    return bytes;
}

QString readTextFile(const QString& path, const CodePage& ansi)
{
    return decodeText(readFileBytes(path), ansi);
}

void writeOwnTextFile(const QString& path, QStringView text, const CodePage& ansi)
{
    QSaveFile f(path);
    const auto fail = [&] {
        throw Error(cannotCreateFileMessage(QDir::toNativeSeparators(path), f.errorString()));
    };
    if (!f.open(QIODevice::WriteOnly))
        fail();
    const QByteArray bytes = encodeOwnFile(text, ansi);
    if (f.write(bytes) != bytes.size())
        fail();
    if (!f.commit())
        fail();
}

QString cannotWriteFileMessage(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason);
}

} // namespace ql
