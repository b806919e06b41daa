/*
 * Writes whole files through QSaveFile, which writes beside the target and replaces it only at
 * commit; writeOwnFile encodes the text first, then writes it the same way.
 */
#include "platform/OwnFiles.h"

#include "core/Error.h"

#include <QSaveFile>

namespace ql {

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(cannotCreateFileMessage(path, file.errorString()));
    // A short write and a failed commit give the same error; an uncommitted QSaveFile leaves the
    // target untouched.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw Error(cannotCreateFileMessage(path, file.errorString()));
}

void writeOwnFile(const QString& path, QStringView text, const CodePage& ansi)
{
    writeFileBytes(path, encodeOwnFile(text, ansi));
}

} // namespace ql
