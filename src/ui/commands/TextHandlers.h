#pragma once
// What the text command handlers keep per window: the clock the Date submenu reads, which
// tests replace to fix the moment.
#include <QDateTime>
#include <functional>

namespace ql {

struct DateClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace ql
