#pragma once
// Writing files: whole or not at all. A failed write leaves an existing file as it was.
#include "core/CodePage.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ql {

// Replaces (or creates) the file with exactly these bytes. Throws ql::Error with
// "Cannot create file "path". reason" when the file cannot be written.
void writeFileBytes(const QString& path, const QByteArray& bytes);

// A file the program writes for itself (CSV, template, key): in the ANSI code page when every
// character fits, else UTF-8 with a byte-order mark, so that nothing is lost.
void writeOwnFile(const QString& path, QStringView text, const CodePage& ansi);

} // namespace ql
