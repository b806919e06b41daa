#pragma once
// How long the window's thread is kept from its event loop: the stall meter the window
// benchmarks share.
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <time.h>

// Processor time of the calling thread, in ns.
inline qint64 threadCpuNs()
{
    timespec c{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
    return qint64(c.tv_sec) * 1000000000 + c.tv_nsec;
}

// The longest time between two ticks of a 10 ms timer while it runs. On a busy machine much
// of a gap can be the thread waiting for a core (run_delay in /proc/thread-self/schedstat),
// so it also gives, over all gaps, the most processor time the thread used within one gap (the
// window's own work) and the longest time within one gap that it neither ran nor waited for a
// core (blocked: a lock, a disk, a page fault; or idle until the tick was due).
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_busiest = 0;
        m_blocked = 0;
        m_queued = queuedNs();
        m_cpu = threadCpuNs();
        m_clock.start();
        m_timer.start();
    }
    // Stops and gives the longest gap, in ms.
    qint64 stop()
    {
        m_timer.stop();
        tick();
        return m_longest;
    }
    // After stop(), in ms: the most processor time within one gap, and the longest time within
    // one gap neither running nor waiting for a core.
    double busiest() const { return m_busiest / 1e6; }
    double blocked() const { return m_blocked / 1e6; }

private:
    static qint64 queuedNs()
    {
        QFile f(QStringLiteral("/proc/thread-self/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().split(' ').value(1).toLongLong();
    }
    void tick()
    {
        const qint64 gap = m_clock.nsecsElapsed();
        m_clock.restart();
        const qint64 queued = queuedNs();
        const qint64 cpu = threadCpuNs();
        const qint64 ran = cpu - m_cpu;
        m_longest = std::max(m_longest, gap / 1000000);
        m_busiest = std::max(m_busiest, ran);
        m_blocked = std::max(m_blocked, gap - ran - (queued - m_queued));
        m_queued = queued;
        m_cpu = cpu;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_queued = 0;
    qint64 m_cpu = 0;
    qint64 m_longest = 0;
    qint64 m_busiest = 0;
    qint64 m_blocked = 0;
};
