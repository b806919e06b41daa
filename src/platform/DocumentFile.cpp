#include "platform/DocumentFile.h"
#include "core/Error.h"
#include "platform/FileAccess.h"

#include <unistd.h>

#include <algorithm>

namespace ql {

QString readDocumentFile(const QString& path, const CodePage& ansi, TextEncoding* found)
{
    return decodeDocument(readRegularFile(path), ansi, found);
}

namespace {
void writeEncodedFile(const QString& path, QStringView text, TextEncoding encoding, const CodePage& ansi,
                      const Progress* progress = nullptr)
{
    // Encoded piece by piece into the file: the bytes of a large document are never all in
    // memory at once. A stop refuses the next piece, which fails the write the way a full
    // disk would: the temporary file goes and the old file stays.
    const qint64 total = text.size();
    qint64 done = 0;
    const WriteOutcome outcome = writeFileContent(path, [&](const ByteSink& sink) {
        return encodeTextInPieces(text, encoding, ansi, [&](const QByteArray& bytes) {
            if (progress) {
                try {
                    progress->check(done, total);
                } catch (const Cancelled&) {
                    return false;
                }
            }
            done = std::min(total, done + qint64(bytes.size())); // bytes against units: a guide
            return sink(bytes);
        });
    });
    if (!outcome.ok && progress && progress->stopRequested())
        throw Cancelled();
    if (!outcome.ok)
        throw Error(cannotCreateFileMessage(path, outcome.reason));
}
} // namespace

void writeDocumentFile(const QString& path, QStringView text, TextEncoding encoding,
                       const CodePage& ansi)
{
    writeEncodedFile(path, text, encoding, ansi);
}

void writeDocumentFile(const QString& path, QStringView text, TextEncoding encoding,
                       const CodePage& ansi, const Progress* progress)
{
    writeEncodedFile(path, text, encoding, ansi, progress);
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
