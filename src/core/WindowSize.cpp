#include "core/WindowSize.h"

#include <cmath>

namespace ql {

QSize initialClientSize(QSize screen)
{
    // nearbyint rounds an exact half to the even neighbour.
    return QSize(screen.height(), int(std::nearbyint(screen.width() / 2.3)));
}

QSize restoredClientSize(QSize screen) { return QSize(screen.height(), screen.width() / 2); }

} // namespace ql
