#include "platform/DocumentFile.h"
#include "core/Error.h"
#include "platform/FileAccess.h"

#include <unistd.h>

namespace ql {

QString readDocumentFile(const QString& path, const CodePage& ansi)
{
    return decodeDocument(readRegularFile(path), ansi);
}

namespace {
void writeEncodedFile(const QString& path, QStringView text, TextEncoding encoding, const CodePage& ansi)
{
    // Encoded piece by piece into the file: the bytes of a large document are never all in
    // memory at once.
    const WriteOutcome outcome = writeFileContent(path, [&](const ByteSink& sink) {
        return encodeTextInPieces(text, encoding, ansi,
                                  [&sink](const QByteArray& bytes) { return sink(bytes); });
    });
    if (!outcome.ok)
        throw Error(cannotCreateFileMessage(path, outcome.reason));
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
    const QByteArray name = nativeFileName(path);
    ::unlink(name.constData());
}

} // namespace ql
