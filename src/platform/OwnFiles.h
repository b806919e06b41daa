#pragma once
// Reading and writing the files the program keeps for itself (templates, downloads).
// Failures throw ql::Error with the platform's messages.
#include "core/CodePage.h"

#include <QByteArray>
#include <QString>

namespace ql {

// The whole file; throws "Cannot open file "path". reason".
QByteArray readFileBytes(const QString& path);
// The file read as text by its byte-order mark, else UTF-8 or the ANSI code page.
QString readTextFile(const QString& path, const CodePage& ansi);
// Replaces the file with the text, in the ANSI code page when every character fits and as
// UTF-8 with a byte-order mark otherwise. The old file stays whole when writing fails.
// Throws "Cannot create file "path". reason".
void writeOwnTextFile(const QString& path, QStringView text, const CodePage& ansi);

QString cannotWriteFileMessage(const QString& path, const QString& reason);

} // namespace ql
