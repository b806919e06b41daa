#pragma once
// The editor's own icon, at every size the desktop asks for: the window icon of every window
// and the picture of the about window.
#include <QIcon>

namespace ql {

QIcon applicationIcon();

} // namespace ql
