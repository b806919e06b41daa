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
#include <optional>

namespace ql {

class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "cancelled"; }
};

class Progress {
public:
    // done of total, done never decreasing; called on the thread that runs the command.
    using Report = std::function<void(qint64 done, qint64 total)>;
    // Bytes of a download: received so far, of announced (0 while no size is announced).
    // Kept apart from Report, whose units are the command's own.
    using Transfer = std::function<void(qint64 received, qint64 announced)>;

    Progress() = default;
    explicit Progress(Report report, Transfer transfer = {})
        : m_report(std::move(report)), m_transfer(std::move(transfer)) {}
    // A phase of a longer command run as a command of its own: a stop asked of outer is seen
    // here, and done of total is reported to outer as from + span x done / total of
    // outerTotal. With span 0 the phase makes no reports, it only stops.
    Progress(const Progress& outer, qint64 from, qint64 span, qint64 outerTotal)
        : m_transfer([&outer](qint64 received, qint64 announced) { outer.transferred(received, announced); }),
          m_outer(&outer)
    {
        if (span > 0)
            m_report = [&outer, from, span, outerTotal](qint64 done, qint64 total) {
                // In floating point: no overflow, and a larger done never maps lower.
                outer.check(from + (total > 0 ? qint64(double(span) * (double(done) / double(total))) : span),
                            outerTotal);
            };
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // May be called from any thread (and from a signal handler: the flag is lock-free).
    void requestStop() noexcept { m_stop.store(true, std::memory_order_relaxed); }
    bool stopRequested() const noexcept
    {
        return m_stop.load(std::memory_order_relaxed) || (m_outer && m_outer->stopRequested());
    }

    // Throws Cancelled when a stop was asked for, otherwise reports done of total.
    void check(qint64 done, qint64 total) const
    {
        throwIfStopped();
        if (m_report)
            m_report(done, total);
    }
    // The same for the bytes of a download.
    void transferred(qint64 received, qint64 announced) const
    {
        throwIfStopped();
        if (m_transfer)
            m_transfer(received, announced);
    }
    // Only the stop request: safe on a helper thread, where no report may be made.
    void throwIfStopped() const
    {
        if (stopRequested())
            throw Cancelled();
    }

private:
    Report m_report;
    Transfer m_transfer;
    const Progress* m_outer = nullptr;
    std::atomic<bool> m_stop{false};
};

// The phase of a command that may run without a sink: no outer, no phase.
class ProgressPhase {
public:
    ProgressPhase(const Progress* outer, qint64 from, qint64 span, qint64 outerTotal)
    {
        if (outer)
            m_phase.emplace(*outer, from, span, outerTotal);
    }
    const Progress* get() const { return m_phase ? &*m_phase : nullptr; }

private:
    std::optional<Progress> m_phase;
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

// A pass that only looks at the stop request, every stride steps, and reports nothing: work
// inside a phase that a meter already counts, or on a helper thread.
class StopCheck {
public:
    explicit StopCheck(const Progress* progress, qint64 stride = ProgressMeter::kItemStride)
        : m_progress(progress), m_stride(stride) {}
    void step()
    {
        if (m_progress && ++m_steps == m_stride) {
            m_steps = 0;
            m_progress->throwIfStopped();
        }
    }

private:
    const Progress* m_progress;
    qint64 m_stride;
    qint64 m_steps = 0;
};

} // namespace ql
