#pragma once
// What the window benchmarks share: the editor window on a document, offscreen, and the
// stall meter.
#include "platform/DocumentFile.h"
#include "support/ScriptedPrompts.h"
#include "ui/TestWindow.h"
#include "ui/commands/TextMenu.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/AppForm.h"

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <time.h>

// A window with scripted prompts and its settings in a temporary folder, word wrap off and
// the English alphabet, shown; original is the document's text as File > Open reads it.
struct BenchWindow {
    explicit BenchWindow(const char* document)
    {
        form.setWordWrap(false);
        form.runHandler(ql::handler::English1Click);
        form.show();
        original = ql::readDocumentFile(QString::fromLocal8Bit(document), form.ansiCodePage());
    }
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    ql::TAppForm form{testWindowOptions(&prompts, dir.path())};
    ql::EditorAdapter& memo = form.Memo1();
    QString original;
};

// The longest time between two ticks of a 10 ms timer while it runs, that is how long the
// window's thread was kept from its event loop at a time. On a busy machine much of a gap can
// be the thread waiting for a core (run_delay in /proc/thread-self/schedstat), so it also
// gives, over all gaps, the most processor time the thread used within one gap (the window's
// own work) and the longest time within one gap that it neither ran nor waited for a core
// (blocked: a lock, a disk, a page fault; or idle until the tick was due).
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
        m_cpu = cpuNs();
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        tick();
        return m_longest;
    }
    // After stop(): the most processor time within one gap, and the longest time within one
    // gap neither running nor waiting for a core, in ms.
    qint64 busiest() const { return m_busiest; }
    qint64 blocked() const { return m_blocked; }

private:
    static qint64 queuedNs()
    {
        QFile f(QStringLiteral("/proc/thread-self/schedstat"));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return f.readAll().split(' ').value(1).toLongLong();
    }
    static qint64 cpuNs()
    {
        timespec c{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c);
        return qint64(c.tv_sec) * 1000000000 + c.tv_nsec;
    }
    void tick()
    {
        const qint64 gap = m_clock.restart();
        const qint64 queued = queuedNs();
        const qint64 cpu = cpuNs();
        const qint64 ran = (cpu - m_cpu) / 1000000;
        m_longest = std::max(m_longest, gap);
        m_busiest = std::max(m_busiest, ran);
        m_blocked = std::max(m_blocked, gap - ran - (queued - m_queued) / 1000000);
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
