/*
 * Passes the URL to Qt's desktop services to open.
 */
#include "platform/DesktopUrl.h"

#include <QDesktopServices>

namespace ql {

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

} // namespace ql
