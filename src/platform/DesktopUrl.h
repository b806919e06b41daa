#pragma once
// Opening a page or an address with the desktop's own program (the browser for web pages).
#include <QUrl>

namespace ql {

// False when the desktop could not open it.
bool openWithDesktop(const QUrl& url);

} // namespace ql
