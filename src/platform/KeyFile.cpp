/*
 * Key files are read like any document and written like any of the program's own files; the filter
 * and extension name them in file dialogs.
 */
#include "platform/KeyFile.h"
#include "platform/DocumentFile.h"

namespace ql {

QString readKeyFile(const QString& path, const CodePage& ansi)
{
    return readDocumentFile(path, ansi);
}

void writeKeyFile(const QString& path, const QString& key, const CodePage& ansi)
{
    writeOwnFile(path, key, ansi);
}

QString keyFileFilter() { return QStringLiteral("Key Files (*.key)"); }
QString keyFileExtension() { return QStringLiteral("key"); }

} // namespace ql
