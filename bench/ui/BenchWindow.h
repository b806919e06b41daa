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
// be the thread waiting for a core (run_delay in /proc/thread-self/schedstat): stop() also
// gives the longest gap less that wait, the time the thread ran or was blocked (a lock, a
// disk, a page fault) within one gap.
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
        m_longestOwn = 0;
        m_queued = queuedNs();
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        tick();
        return m_longest;
    }
    // After stop(): the longest gap without the thread's waits for a core in it.
    qint64 longestOwn() const { return m_longestOwn; }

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
        const qint64 gap = m_clock.restart();
        const qint64 queued = queuedNs();
        m_longest = std::max(m_longest, gap);
        m_longestOwn = std::max(m_longestOwn, gap - (queued - m_queued) / 1000000);
        m_queued = queued;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_queued = 0;
    qint64 m_longest = 0;
    qint64 m_longestOwn = 0;
};
