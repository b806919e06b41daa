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
// window's thread was kept from its event loop at a time.

class GapMeter {
public:
    GapMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};
