#pragma once
// Reading and writing documents. Reading decodes by byte-order mark (see decodeText) and
// makes every line break CR LF; writing goes through writeFileContent (FileAccess.h), so a
// failed save never loses the previous file.
#include "core/CodePage.h"
#include "core/Progress.h"

#include <QString>
#include <QStringView>

namespace ql {

// Throws ql::Error("Cannot open file ...") when the file cannot be read. found, when given,
// gets the encoding the file was read in (see decodeText).
QString readDocumentFile(const QString& path, const CodePage& ansi, TextEncoding* found = nullptr);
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
