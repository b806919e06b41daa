#pragma once
// Reading and writing documents. Reading decodes by byte-order mark (see decodeText) and
// makes every line break CR LF; writing goes through writeFileContent (FileAccess.h), so a
// failed save never loses the previous file.
#include "core/CodePage.h"
#include "core/Progress.h"
#include "core/TextBuffer.h"

#include <QString>
#include <QStringView>
#include <functional>

namespace ql {

// Throws ql::Error("Cannot open file ...") when the file cannot be read. found, when given,
// gets the encoding the file was read in (see decodeText).
QString readDocumentFile(const QString& path, const CodePage& ansi, TextEncoding* found = nullptr);

// An open that shows the text before the whole file is read. The file is read and decoded
// block by block on the calling thread; each block's text goes to the sink as soon as it is
// decoded, so the whole file is never held twice. The result (and found) is unit for unit
// what readDocumentFile gives.
//
// Without a byte-order mark, whether the file is UTF-8 or ANSI is known only at its end: the
// blocks are decoded as UTF-8 while every byte so far is, and when a later byte (or a
// sequence cut by the end) says ANSI, the blocks that held other bytes than ASCII are read
// again and the sink gets the whole text so far with restart set.
// progress gets the bytes read of the file's size; a stop throws Cancelled.
struct DocumentPiece {
    TextSnapshot text;
    bool restart = false; // text replaces everything handed on before
    qint64 bytesRead = 0;
    qint64 fileSize = 0;  // when opened (a file that grows is read on to its end)
};
using DocumentPieceSink = std::function<void(const DocumentPiece& piece)>;
constexpr qsizetype kDocumentFirstBlock = qsizetype(64) << 10;
constexpr qsizetype kDocumentBlock = qsizetype(4) << 20;
TextSnapshot readDocumentInPieces(const QString& path, const CodePage& ansi, TextEncoding* found,
                                  const Progress& progress, const DocumentPieceSink& sink,
                                  qsizetype firstBlock = kDocumentFirstBlock,
                                  qsizetype block = kDocumentBlock);

// Throws ql::Error("Cannot create file ...").
void writeDocumentFile(const QString& path, QStringView text, TextEncoding encoding,
                       const CodePage& ansi);
// The same, reporting the units written to progress; a stop asked for before the last byte
// throws Cancelled and leaves the old file as it was.
void writeDocumentFile(const QString& path, QStringView text, TextEncoding encoding,
                       const CodePage& ansi, const Progress* progress);
// Files the program keeps for itself: in the ANSI code page when every character fits, else
// as UTF-8 with a byte-order mark (encodeOwnFile). Throws ql::Error("Cannot create file ...").
void writeOwnFile(const QString& path, QStringView text, const CodePage& ansi);
// Deletes the file when it is there; a failure is ignored.
void deleteFileIfPresent(const QString& path);

} // namespace ql
