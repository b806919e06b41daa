// The recovery journal while typing into a large document, offscreen: the document is opened
// through File > Open, then a key is typed every 100 ms in the middle of it for SECONDS without
// the journal and SECONDS with it, kept as the editor keeps it (its own timers, its own writer
// thread). For each, prints the longest gap between two ticks of a 10 ms timer, the most
// processor time the window's thread spent within one gap, and the longest time within one gap
// it was blocked (neither running nor waiting for a core); then the journal's writes (whole
// copies and appends to the log of edits) and their bytes per minute of typing. Before the
// typing, one whole copy of the document is written and read back alone, timed.
// Usage: QT_QPA_PLATFORM=offscreen bench_recovery DOCUMENT [SECONDS]
#include "platform/HugePages.h"
#include "platform/RecoveryWriter.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/window/RecoveryKeeper.h"
#include "ui/TestWindow.h"
#include "ui/editor/TextView.h"
#include "ui/commands/FileMenu.h"
#include "ui/EditorView.h"
#include "GapMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <time.h>

namespace {

long long ll(qint64 v) { return v; }

struct Gaps {
    qint64 longestMs = 0;
    double busiestMs = 0;
    // The longest time within one gap that the thread neither ran nor waited for a core: it
    // was blocked (a lock, a disk, a page fault).
    double blockedMs = 0;
};

// Types one key every 100 ms for seconds, with a 10 ms timer measuring the gaps.
Gaps typeFor(ql::TAppForm& form, int seconds)
{
    ql::TextView* view = editorView(form);
    const ql::TextSnapshot text = view->buffer().snapshot();
    view->setCursorPosition(text.lineStart(text.lineCount() / 2));
    GapMeter gaps;
    QTimer keys;
    keys.setInterval(100);
    int typed = 0;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        const QString ch(QChar(char16_t(u'a' + typed++ % 26)));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, ch);
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, ch);
        QApplication::sendEvent(view, &release);
    });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    gaps.start();
    keys.start();
    loop.exec();
    keys.stop();
    Gaps g;
    g.longestMs = gaps.stop();
    g.busiestMs = gaps.busiest();
    g.blockedMs = gaps.blocked();
    return g;
}

} // namespace

int main(int argc, char** argv)
{
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT [SECONDS]\n", argv[0]);
        return 2;
    }
    const QString document = QString::fromLocal8Bit(argv[1]);
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 60;
    QTemporaryDir dir;
    ql::ScriptedPrompts prompts;
    ql::TAppForm form(testWindowOptions(&prompts, dir.path()));
    form.setWordWrap(false);
    form.show();
    prompts.fileNames.push_back(document);
    QElapsedTimer t;
    t.start();
    form.runHandler(ql::handler::FileOpen1Execute);
    std::printf("document %s: %lld bytes, %lld lines, opened in %lld ms\n", argv[1],
                ll(QFileInfo(document).size()), ll(form.Memo1().snapshot().lineCount()), ll(t.elapsed()));

    {
        // One whole copy of the document as the journal writes it, and its reading back, alone.
        const QString copy = dir.filePath(QStringLiteral("copy.qlr"));
        ql::JournalHeader header;
        header.fileName = document;
        header.encoding = QStringLiteral("UTF-8");
        header.time = QDateTime::currentDateTimeUtc();
        qint64 bytes = 0;
        QElapsedTimer c;
        c.start();
        qint64 cpu = threadCpuNs();
        const bool written = ql::writeJournal(copy, header, form.Memo1().snapshot(), nullptr, &bytes).ok;
        std::printf("one whole copy: %.1f MB written in %lld ms (%.0f ms of processor time)%s\n", bytes / 1e6,
                    ll(c.elapsed()), (threadCpuNs() - cpu) / 1e6, written ? "" : ", FAILED");
        c.restart();
        cpu = threadCpuNs();
        const bool read = ql::readJournal(copy).ok;
        std::printf("read back in %lld ms (%.0f ms of processor time)%s\n", ll(c.elapsed()), (threadCpuNs() - cpu) / 1e6,
                    read ? "" : ", FAILED");
        QFile::remove(copy);
    }

    const Gaps off = typeFor(form, seconds);
    std::printf("journal off, typing %2d s:  longest gap %lld ms (window's thread busy %.1f ms within one gap, "
                "blocked %.1f ms)\n",
                seconds, ll(off.longestMs), off.busiestMs, off.blockedMs);

    auto* keeper = new ql::RecoveryKeeper(form, dir.filePath(QStringLiteral("recovery")));
    const Gaps on = typeFor(form, seconds);
    ql::RecoveryWriter* writer = keeper->writer();
    const int writes = writer->writesDone();
    const qint64 bytes = writer->bytesWritten();
    std::printf("journal on,  typing %2d s:  longest gap %lld ms (window's thread busy %.1f ms within one gap, "
                "blocked %.1f ms)\n",
                seconds, ll(on.longestMs), on.busiestMs, on.blockedMs);
    const int copies = writer->copiesDone();
    const qint64 copyBytes = writer->copyBytesWritten();
    std::printf("journal writes: %d, %.1f MB, %.1f MB per minute of typing: %d whole copies (%.1f MB), "
                "%d appends to the log of edits (%.3f MB, %.3f MB per minute)\n",
                writes, bytes / 1e6, bytes / 1e6 * 60.0 / seconds, copies, copyBytes / 1e6, writes - copies,
                (bytes - copyBytes) / 1e6, (bytes - copyBytes) / 1e6 * 60.0 / seconds);
    std::fflush(stdout);
    form.setModified(false); // the entry goes; nothing is asked at exit
    writer->waitIdle();
    return 0;
}
