#pragma once
// Letting the window process its pending events during long work on its own thread.
#include "core/Progress.h"

#include <functional>

namespace ql {

// Processes the window's pending events; may be empty.
using PendingEvents = std::function<void()>;

// A report for a command's Progress that lets the events run at every report.
inline Progress::Report reportByPendingEvents(PendingEvents events)
{
    return [events = std::move(events)](qint64, qint64) {
        if (events)
            events();
    };
}

} // namespace ql
