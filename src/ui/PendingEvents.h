#pragma once
// Letting the window process its pending events during long work on its own thread.
#include <functional>

namespace ql {

// Processes the window's pending events; may be empty.
using PendingEvents = std::function<void()>;

} // namespace ql
