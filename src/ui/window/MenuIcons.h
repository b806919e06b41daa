#pragma once
// The menu icons by index: the desktop theme's icon where it has one, else a small drawn one.
#include <QIcon>

namespace ql {

constexpr int kMenuIconCount = 37;
QIcon menuIcon(int index);

} // namespace ql
