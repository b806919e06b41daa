// The text view on a large document, offscreen: the document opened as the editor opens it
// (read, decoded, handed to the view) until the first screen is painted; resident memory;
// the longest gap of a 10 ms timer while the document is opened again on a worker thread with
// the window showing, while scrolling to the end, typing and counting wrapped rows; a key
// press at the end with the status figures read after it; undo and redo of a whole-document
// replacement; the time until every wrapped row is counted, against the opening time; and,
// with a screen reader listening, Shift+Left keys after Ctrl+A (on X11 each selection also
// becomes the primary selection) and the whole-document replacement again.
// Usage: QT_QPA_PLATFORM=offscreen bench_text_view DOCUMENT
//        bench_text_view DOCUMENT --first-paint   (opens, paints once and quits: timed whole,
//        from the command line, by bench/text_view.sh)
//        bench_text_view DOCUMENT --show SECONDS   (on a display: opens the document with word
//        wrap on, scrolls to the middle, selects with the mouse, types, and stays open)
#include "core/CodePage.h"
#include "platform/DocumentFile.h"
#include "platform/HugePages.h"
#include "ui/editor/TextView.h"
#include "ui/editor/TextViewAccessible.h"
#include "GapMeter.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

QElapsedTimer g_clock;

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Processor time of the whole process so far, in ms.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Runs each step from the event loop, one per turn, so timers fire between them.
// The most processor time one step of the last runSteps took, and which step it was.
double g_slowestStepMs = 0;
int g_slowestStep = -1;

void runSteps(int count, const std::function<void(int)>& step)
{
    QEventLoop loop;
    int i = 0;
    g_slowestStepMs = 0;
    g_slowestStep = -1;
    std::function<void()> next = [&] {
        if (i >= count) {
            loop.quit();
            return;
        }
        const qint64 cpu0 = threadCpuNs();
        step(i++);
        const double ms = (threadCpuNs() - cpu0) / 1e6;
        if (ms > g_slowestStepMs) {
            g_slowestStepMs = ms;
            g_slowestStep = i - 1;
        }
        QTimer::singleShot(0, next);
    };
    QTimer::singleShot(0, next);
    loop.exec();
}

void waitFor(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

void key(ql::TextView& v, int k, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(&v, &down);
    QKeyEvent up(QEvent::KeyRelease, k, mods, text);
    QApplication::sendEvent(&v, &up);
}

// What the status bar reads after a key: caret row and column, row length, row count, size.
qsizetype statusFigures(ql::TextView& v)
{
    const auto place = v.rowOfPosition(v.selectionEnd());
    return place.row + place.column + place.rowLength + v.rowCount() + v.buffer().size();
}

class PaintWatch : public QObject {
public:
    bool painted = false;
    qint64 at = 0;
    double cpu = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !painted) {
            // Stamped after the paint itself has run.
            QTimer::singleShot(0, this, [this] {
                if (!painted) {
                    painted = true;
                    at = g_clock.elapsed();
                    cpu = cpuMs();
                }
            });
        }
        return QObject::eventFilter(o, e);
    }
};

// Wall and processor time of each key: on a busy machine the wall clock includes the time
// other processes had the core.
struct KeyTimes {
    std::vector<qint64> ns;
    std::vector<qint64> cpuNs;
    static double at(std::vector<qint64>& v, double quantile)
    {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(quantile * double(v.size())))] / 1e6;
    }
    double ms(double quantile) { return at(ns, quantile); }
    double cpuMs(double quantile) { return at(cpuNs, quantile); }
};

// Typed keys at the caret, each timed with the status figures read after it, one per turn of
// the event loop and each followed by a paint, as a user's keys are.
KeyTimes typeKeys(ql::TextView& view, int count)
{
    KeyTimes t;
    runSteps(count, [&](int i) {
        QElapsedTimer k;
        const qint64 cpu0 = threadCpuNs();
        k.start();
        key(view, Qt::Key_A + i % 26, {}, QString(QChar(u'a' + i % 26)));
        statusFigures(view);
        t.ns.push_back(k.nsecsElapsed());
        t.cpuNs.push_back(threadCpuNs() - cpu0);
        view.viewport()->repaint();
    });
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    ql::restartWithHugePages(argv);
    g_clock.start();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_text_view DOCUMENT [--first-paint | --show SECONDS]\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const double fileMb = QFile(path).size() / 1e6;
    const ql::CodePage& ansi = ql::CodePage::byNumber(1254);

    ql::TextView view;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(13);
    view.setFont(f);
    view.resize(1200, 800);
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    view.loadText(ql::readDocumentFile(path, ansi));
    view.show();
    waitFor([&] { return watch.painted; });
    const qint64 firstPaint = watch.at;
    const double firstPaintCpu = watch.cpu;
    if (argc >= 3 && QByteArray(argv[2]) == "--first-paint")
        return 0;
    if (argc >= 4 && QByteArray(argv[2]) == "--show") {
        view.setWindowTitle(QStringLiteral("Quillory text view"));
        view.setWordWrap(true);
        view.setFocus();
        view.activateWindow();
        const qsizetype middle = view.buffer().lineStart(view.buffer().lineCount() / 2);
        view.setCursorPosition(middle);
        QTimer::singleShot(300, [&] {
            // A drag over three rows, then typing over the selection.
            const QPoint a = view.cursorRect().center();
            const QPoint b = a + QPoint(200, int(3 * view.cursorRect().height()));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(a), view.viewport()->mapToGlobal(QPointF(a)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &press);
            QMouseEvent move(QEvent::MouseMove, QPointF(b), view.viewport()->mapToGlobal(QPointF(b)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &move);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(b), view.viewport()->mapToGlobal(QPointF(b)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &release);
            view.copy();
            key(view, Qt::Key_Down);
            for (QChar c : QStringLiteral("Typed here: şğıİ مرحبا שלום "))
                key(view, 0, {}, QString(c));
            view.paste();
            key(view, Qt::Key_Up, Qt::ShiftModifier);
            key(view, Qt::Key_Up, Qt::ShiftModifier);
        });
        QTimer::singleShot(int(QByteArray(argv[3]).toDouble() * 1000), &app, &QApplication::quit);
        const int rc = app.exec();
        std::printf("first paint %lld ms, rows %lld (counted: %s)\n", static_cast<long long>(firstPaint),
                    static_cast<long long>(view.rowCount()), view.rowsCounted() ? "yes" : "no");
        return rc;
    }
    const long rssOpen = residentKb();

    GapMeter gap;
    QElapsedTimer t;
    // Opening again with the window showing: the file is read, decoded and indexed on a
    // worker thread and handed to the view, which paints it.
    qint64 reopenMs = 0, reopenGap = 0, readGap = 0, handMs = 0;
    double reopenBusy = 0, readBusy = 0;
    {
        view.loadText(QString()); // the old text goes first, as when a window opens a file
        watch.painted = false;
        gap.start();
        t.start();
        ql::TextSnapshot opened;
        bool ready = false;
        QThread* reader = QThread::create([&] { opened = ql::TextSnapshot(ql::readDocumentFile(path, ansi)); });
        QObject::connect(reader, &QThread::finished, &app, [&] { ready = true; });
        reader->start();
        waitFor([&] { return ready; });
        reader->wait();
        delete reader;
        readGap = gap.stop();
        readBusy = gap.busiest();
        gap.start();
        QElapsedTimer handing;
        handing.start();
        view.loadSnapshot(opened);
        opened = ql::TextSnapshot();
        handMs = handing.elapsed();
        waitFor([&] { return watch.painted; });
        reopenMs = t.elapsed();
        reopenGap = std::max(readGap, gap.stop());
        reopenBusy = std::max(readBusy, gap.busiest());
    }

    // Scrolling to the end: page by page for a while, then the scroll bar dragged down in
    // steps, then Ctrl+End.
    gap.start();
    t.start();
    runSteps(200, [&](int) {
        key(view, Qt::Key_PageDown);
        view.viewport()->repaint();
    });
    const double pageDownStepMs = g_slowestStepMs;
    runSteps(100, [&](int i) {
        QScrollBar* s = view.verticalScrollBar();
        s->setValue(int(qint64(s->maximum()) * (i + 1) / 100));
        view.viewport()->repaint();
    });
    const double dragStepMs = g_slowestStepMs;
    runSteps(1, [&](int) {
        key(view, Qt::Key_End, Qt::ControlModifier);
        view.viewport()->repaint();
    });
    const double endStepMs = g_slowestStepMs;
    const qint64 scrollMs = t.elapsed();
    const qint64 scrollGap = gap.stop();
    const double scrollBusy = gap.busiest();

    // Typing at the end.
    gap.start();
    KeyTimes keys = typeKeys(view, 300);
    const double typeStepMs = g_slowestStepMs;
    const qint64 typeGap = gap.stop();
    const double typeBusy = gap.busiest();

    // Whole-document replacement, undone and redone.
    QString reversed = view.buffer().text();
    std::reverse(reversed.begin(), reversed.end());
    view.buffer().replaceAll(reversed);
    reversed = QString();
    t.start();
    view.undo();
    const qint64 undoMs = t.elapsed();
    t.start();
    view.redo();
    const qint64 redoMs = t.elapsed();
    view.undo();

    // Word wrap on: rows counted on the workers while the window goes on.
    gap.start();
    t.start();
    const double wrapCpu0 = cpuMs();
    QElapsedTimer switching;
    switching.start();
    view.setWordWrap(true);
    const qint64 switchMs = switching.elapsed();
    waitFor([&] { return view.rowsCounted(); });
    const qint64 wrapMs = t.elapsed();
    const double wrapCpu = cpuMs() - wrapCpu0;
    const qint64 wrapGap = gap.stop();
    const double wrapBusy = gap.busiest();
    gap.start();
    runSteps(100, [&](int) { key(view, Qt::Key_PageUp); });
    const qint64 wrapScrollGap = gap.stop();
    const double wrapScrollBusy = gap.busiest();
    runSteps(1, [&](int) { key(view, Qt::Key_End, Qt::ControlModifier); });
    gap.start();
    KeyTimes wrapKeys = typeKeys(view, 300);
    const double wrapTypeStepMs = g_slowestStepMs;
    const int wrapTypeStep = g_slowestStep;
    const qint64 wrapTypeGap = gap.stop();
    const double wrapTypeBusy = gap.busiest();

    // A screen reader listening: the whole document selected, then grown key by key (each key
    // with the turn of the event loop that publishes the primary selection), then the
    // whole-document replacement redone and undone.
    ql::setAccessibleEventListener([](QAccessibleEvent*) {});
    runSteps(1, [&](int) { key(view, Qt::Key_A, Qt::ControlModifier); });
    KeyTimes selectKeys;
    runSteps(100, [&](int) {
        QElapsedTimer k;
        const qint64 cpu0 = threadCpuNs();
        k.start();
        key(view, Qt::Key_Left, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        selectKeys.ns.push_back(k.nsecsElapsed());
        selectKeys.cpuNs.push_back(threadCpuNs() - cpu0);
    });
    t.start();
    view.redo();
    view.undo();
    const qint64 listenedRedoUndoMs = t.elapsed();
    ql::setAccessibleEventListener(nullptr);
    const long rssEnd = residentKb();

    auto ll = [](qint64 v) { return static_cast<long long>(v); };
    std::printf("document                                  %s (%.1f MB, %lld lines)\n", argv[1], fileMb,
                ll(view.buffer().lineCount()));
    std::printf("first painted screen, from start          %lld ms (processor %.0f ms)\n", ll(firstPaint),
                firstPaintCpu);
    std::printf("resident after first paint                %.0f MB (%.2fx the file)\n", rssOpen / 1024.0,
                rssOpen / 1024.0 / fileMb * 1.048576);
    std::printf("longest gap of a 10 ms timer (and most processor time of the window's thread within one gap):\n");
    std::printf("  opened again on a worker, window showing %lld ms (%.1f ms); open took %lld ms, handing the text to the view %lld ms\n",
                ll(reopenGap), reopenBusy, ll(reopenMs), ll(handMs));
    std::printf("  scrolling to the end                     %lld ms (%.1f ms); took %lld ms; slowest step (processor): "
                "Page Down + paint %.1f ms, scroll bar moved + paint %.1f ms, Ctrl+End + paint %.1f ms\n",
                ll(scrollGap), scrollBusy, ll(scrollMs), pageDownStepMs, dragStepMs, endStepMs);
    std::printf("  typing at the end                        %lld ms (%.1f ms); slowest key + paint %.1f ms\n", ll(typeGap),
                typeBusy, typeStepMs);
    std::printf("  word wrap on, counting rows              %lld ms (%.1f ms)\n", ll(wrapGap), wrapBusy);
    std::printf("  word wrap on, 100 x Page Up              %lld ms (%.1f ms)\n", ll(wrapScrollGap), wrapScrollBusy);
    std::printf("  word wrap on, typing at the end          %lld ms (%.1f ms); slowest key + paint %.1f ms (key %d)\n",
                ll(wrapTypeGap), wrapTypeBusy, wrapTypeStepMs, wrapTypeStep);
    std::printf("key press at the end + status figures     median %.3f ms, 99th %.3f ms, max %.3f ms (processor: median %.3f, max %.3f ms)\n",
                keys.ms(0.5), keys.ms(0.99), keys.ms(1), keys.cpuMs(0.5), keys.cpuMs(1));
    std::printf("  the same with word wrap on               median %.3f ms, 99th %.3f ms, max %.3f ms (processor: median %.3f, max %.3f ms)\n",
                wrapKeys.ms(0.5), wrapKeys.ms(0.99), wrapKeys.ms(1), wrapKeys.cpuMs(0.5), wrapKeys.cpuMs(1));
    std::printf("undo / redo of a whole-text replacement   %lld ms / %lld ms\n", ll(undoMs), ll(redoMs));
    std::printf("word wrap on: all rows counted            %lld ms (%.2fx the first paint; processor %.0f ms), %lld rows; the switch itself %lld ms\n",
                ll(wrapMs), double(wrapMs) / double(std::max<qint64>(firstPaint, 1)), wrapCpu, ll(view.rowCount()),
                ll(switchMs));
    std::printf("screen reader listening%s:\n", QGuiApplication::clipboard()->supportsSelection() ? ", primary selection published" : "");
    std::printf("  Shift+Left after Ctrl+A                  median %.3f ms, max %.3f ms (processor: median %.3f, max %.3f ms)\n",
                selectKeys.ms(0.5), selectKeys.ms(1), selectKeys.cpuMs(0.5), selectKeys.cpuMs(1));
    std::printf("  redo + undo of a whole-text replacement  %lld ms\n", ll(listenedRedoUndoMs));
    std::printf("resident at the end                       %.0f MB\n", rssEnd / 1024.0);
    return 0;
}
