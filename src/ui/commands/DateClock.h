#pragma once
// The clock the Date submenu reads, kept per window (TAppForm::dateClock); tests replace it
// to fix the moment.
#include <QDateTime>
#include <functional>

namespace ql {

struct DateClock {
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace ql
