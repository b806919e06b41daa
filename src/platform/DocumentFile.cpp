#include "platform/DocumentFile.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "platform/FileAccess.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace ql {

QString readDocumentFile(const QString& path, const CodePage& ansi, TextEncoding* found)
{
    return decodeDocument(readRegularFile(path), ansi, found);
}

namespace {

bool asciiOnly(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; p < end; ++p)
        if (quint8(*p) >= 0x80)
            return false;
    return true;
}

// How many of bytes can be decoded on their own: up to the start of a character, and never
// between a CR and what follows it (an LF would make the pair). Single-byte code pages are
// cut by the UTF-8 rule too: any place suits them.
qsizetype pieceEnd(QByteArrayView bytes, ByteCoding coding, bool atEnd)
{
    if (atEnd)
        return bytes.size();
    const auto* b = reinterpret_cast<const quint8*>(bytes.data());
    qsizetype end = bytes.size();
    if (coding == ByteCoding::Utf16Le || coding == ByteCoding::Utf16Be) {
        const int low = coding == ByteCoding::Utf16Le ? 0 : 1;
        const auto unitBefore = [&](qsizetype at) { return quint16(b[at - 2 + low] | (b[at - 1 - low] << 8)); };
        // The last whole unit is kept back: an odd byte that ends the file decodes as a
        // replacement character only after one.
        end = std::max<qsizetype>(0, (end & ~qsizetype(1)) - 2);
        if (end >= 2 && unitBefore(end) >= 0xD800 && unitBefore(end) < 0xDC00)
            end -= 2;
        if (end >= 2 && unitBefore(end) == u'\r')
            end -= 2;
        return end;
    }
    // The last byte that starts a character, within a character's length of the end: cut
    // before it when its sequence is not all there.
    for (qsizetype at = end - 1; at >= 0 && at >= end - 4; --at) {
        const quint8 c = b[at];
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (at + length > end)
            end = at;
        break;
    }
    if (end > 0 && b[end - 1] == '\r')
        --end;
    return end;
}

TextSnapshot decodePiece(QByteArrayView bytes, ByteCoding coding, const CodePage& ansi)
{
    return TextSnapshot(normalizeLineBreaks(decodeAs(bytes, coding, ansi)));
}

} // namespace

TextSnapshot readDocumentInPieces(const QString& path, const CodePage& ansi, TextEncoding* found,
                                  const Progress& progress, const DocumentPieceSink& sink,
                                  qsizetype firstBlock, qsizetype block)
{
    RegularFileReader file(path);
    const qint64 size = file.size();
    QByteArray pending;
    bool atEnd = false;
    const auto fill = [&](qsizetype want) {
        while (!atEnd && pending.size() < want) {
            const qsizetype used = pending.size();
            pending.resize(want);
            const qint64 got = file.read(pending.data() + used, want - used);
            pending.resize(used + got);
            atEnd = got == 0;
        }
    };
    fill(std::max<qsizetype>(firstBlock, 3));
    qint64 offset = 0; // of pending's first byte in the file
    // The coding once it is known for certain: by the mark, or ANSI once a byte is no UTF-8.
    std::optional<ByteCoding> sure;
    const std::optional<ByteOrderMark> mark = byteOrderMark(pending);
    if (mark) {
        sure = mark->coding;
        pending.remove(0, mark->length);
        offset = mark->length;
    }
    // Without a mark: what each block was decoded as UTF-8, to read again if the file is ANSI.
    struct Block {
        qint64 offset;
        qsizetype bytes;
        bool ascii;
        TextSnapshot text;
    };
    std::vector<Block> blocks;
    bool guessed = false; // some block held bytes other than ASCII, decoded as UTF-8
    Utf8Check check;
    TextSnapshot document;
    // The file is ANSI after all: the blocks with other bytes than ASCII are read again.
    const auto becameAnsi = [&] {
        sure = ByteCoding::Ansi;
        if (!guessed) {
            blocks.clear();
            return; // ASCII reads the same either way
        }
        document = TextSnapshot();
        for (const Block& b : blocks) {
            progress.throwIfStopped();
            if (b.ascii) {
                document = TextSnapshot::joined(document, b.text);
                continue;
            }
            QByteArray bytes(b.bytes, Qt::Uninitialized);
            bytes.resize(file.readAt(b.offset, bytes.data(), b.bytes));
            document = TextSnapshot::joined(document, decodePiece(bytes, ByteCoding::Ansi, ansi));
        }
        blocks.clear();
        sink({document, true, offset, size});
    };
    qsizetype want = firstBlock;
    for (;;) {
        progress.check(offset, std::max(size, offset));
        fill(want);
        if (pending.isEmpty())
            break;
        const qsizetype cut = pieceEnd(pending, sure.value_or(ByteCoding::Utf8), atEnd);
        if (cut == 0) {
            want = pending.size() + std::max<qsizetype>(block, 4); // a character longer than a block
            continue;
        }
        const QByteArrayView piece = QByteArrayView(pending).first(cut);
        bool ascii = true;
        if (!sure) {
            check.feed(piece);
            ascii = asciiOnly(piece);
            if (check.invalid())
                becameAnsi();
        }
        const TextSnapshot text = decodePiece(piece, sure.value_or(ByteCoding::Utf8), ansi);
        document = TextSnapshot::joined(document, text);
        if (!sure) {
            blocks.push_back({offset, cut, ascii, text});
            guessed = guessed || !ascii;
        }
        pending.remove(0, cut);
        offset += cut;
        sink({text, false, offset, size});
        want = block;
    }
    // A sequence cut short by the end of the file is no UTF-8 either.
    if (!sure && !check.isUtf8())
        becameAnsi();
    if (found)
        *found = mark ? encodingOfMark(mark->coding) : sure ? TextEncoding::Ansi : TextEncoding::Utf8;
    progress.check(offset, std::max(size, offset));
    return document;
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
