#pragma once
// Letting go of large values on a worker thread.
#include <QThreadPool>
#include <memory>
#include <utility>

namespace ql {

// Hands value to a worker thread that drops it, and leaves value empty: freeing hundreds of
// megabytes, or a million small blocks, takes tens of milliseconds that whoever waits for the
// caller (a key press, the window after Cancel) should not pay. Nothing else may still refer
// to what value holds, except through shared ownership.
template <typename T>
void releaseElsewhere(T& value)
{
    auto held = std::make_shared<T>(std::move(value));
    value = T();
    QThreadPool::globalInstance()->start([held] { *held = T(); });
}

} // namespace ql
