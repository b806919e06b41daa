#pragma once
// The main window's client-area sizes, from the screen size in pixels.
#include <QSize>

namespace ql {

// At start: width = screen height, height = screen width / 2.3 to the nearest integer.
QSize initialClientSize(QSize screen);
// On leaving full screen: width = screen height, height = screen width / 2, remainder dropped.
QSize restoredClientSize(QSize screen);

} // namespace ql
