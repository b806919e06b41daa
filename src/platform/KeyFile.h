#pragma once
// Key files ("*.key"): plain text holding exactly the key.
#include "core/CodePage.h"

#include <QString>

namespace ql {

// By byte-order mark, else the ANSI code page; lone CR and lone LF become CR LF, a final
// line break stays part of the key.
QString readKeyFile(const QString& path, const CodePage& ansi);
// The key exactly, no break added: in the ANSI code page when every character fits, else as
// UTF-8 with a mark, so that the key read back is the key written.
void writeKeyFile(const QString& path, const QString& key, const CodePage& ansi);

QString keyFileFilter();        // "Key Files (*.key)"
QString keyFileExtension();     // "key"

} // namespace ql
