#pragma once
// How a long command tells its caller how far it got, and how the caller stops it.
//
// A caller that wants either passes a Progress to the command; without one the command runs
// as before and pays one compare per loop step. The command checks the sink every few
// thousand items (or tens of thousands of characters), never per character. A stop asked
// for on any thread (requestStop) is noticed at the next check, which throws Cancelled: the
// commands are pure, so unwinding leaves the caller's document exactly as it was.
// Cancelled is not a ql::Error: the error guard does not show it; whoever asked for the
// stop catches it.
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <limits>

namespace ql {

class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class Progress {
public:
    // done of total, done never decreasing; called on the thread that runs the command.
    using Report = std::function<void(qint64 done, qint64 total)>;

    Progress() = default;
    explicit Progress(Report report) : m_report(std::move(report)) {}
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // May be called from any thread (and from a signal handler: the flag is lock-free).
    void requestStop() noexcept { m_stop.store(true, std::memory_order_relaxed); }
    bool stopRequested() const noexcept { return m_stop.load(std::memory_order_relaxed); }

    // Throws Cancelled when a stop was asked for, otherwise reports done of total.
    void check(qint64 done, qint64 total) const
    {
        throwIfStopped();
        if (m_report)
            m_report(done, total);
    }
    // Only the stop request: safe on a helper thread, where no report may be made.
    void throwIfStopped() const
    {
        if (stopRequested())
            throw Cancelled();
    }

private:
    Report m_report;
    std::atomic<bool> m_stop{false};
};

// One loop's view of a sink: checks it when the loop starts, each time done has moved on
// by stride, and at the end. Without a sink the next check never comes.
class ProgressMeter {
public:
    static constexpr qint64 kItemStride = 4096;   // lines, words, rows
    static constexpr qint64 kUnitStride = 65536;  // UTF-16 units

    ProgressMeter(const Progress* progress, qint64 total, qint64 stride = kItemStride)
        : m_progress(progress), m_total(total), m_stride(stride)
    {
        if (m_progress) {
            m_progress->check(0, m_total);
            m_next = m_stride;
        }
    }
    // The loop has got to done (of total).
    void at(qint64 done)
    {
        if (done >= m_next)
            reach(done);
    }
    // One more item done.
    void step() { at(++m_done); }
    // A check at done now, whatever the stride: between the phases of a command.
    void checkAt(qint64 done)
    {
        if (m_progress)
            reach(done);
    }
    // The loop is over: reports total.
    void finish()
    {
        if (m_progress)
            m_progress->check(m_total, m_total);
    }

private:
    void reach(qint64 done)
    {
        m_done = std::min(done, m_total);
        m_progress->check(m_done, m_total);
        m_next = done + m_stride;
    }

    const Progress* m_progress;
    qint64 m_total;
    qint64 m_stride;
    qint64 m_done = 0;
    qint64 m_next = std::numeric_limits<qint64>::max();
};

} // namespace ql
