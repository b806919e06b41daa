// The text view on a large document, offscreen: time from start to the first painted screen,
// the longest gap of a 10 ms timer while scrolling to the end, typing and counting wrapped
// rows, one key press at the end with the status figures read after it, undo and redo of a
// whole-document replacement, and resident memory.
// Usage: QT_QPA_PLATFORM=offscreen bench_text_view DOCUMENT
//        bench_text_view DOCUMENT --show SECONDS   (on a display: opens the document with word
//        wrap on, scrolls to the middle, selects with the mouse, types, and stays open)
#include "core/CodePage.h"
#include "platform/DocumentFile.h"
#include "platform/HugePages.h"
#include "ui/TextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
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

// Records the longest gap between ticks of a 10 ms timer while it runs.
class GapMeter : public QObject {
public:
    GapMeter()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed() - m_last);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs each step from the event loop, one per turn, so timers fire between them.
void runSteps(int count, const std::function<void(int)>& step)
{
    QEventLoop loop;
    int i = 0;
    std::function<void()> next = [&] {
        if (i >= count) {
            loop.quit();
            return;
        }
        step(i++);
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
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !painted) {
            // Stamped after the paint itself has run.
            QTimer::singleShot(0, this, [this] {
                if (!painted) {
                    painted = true;
                    at = g_clock.elapsed();
                }
            });
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

int main(int argc, char** argv)
{
    ql::restartWithHugePages(argv);
    g_clock.start();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_text_view DOCUMENT\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const double fileMb = QFile(path).size() / 1e6;

    ql::TextView view;
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(13);
    view.setFont(f);
    view.resize(1200, 800);
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    {
        const QString text = ql::readDocumentFile(path, ql::CodePage::byNumber(1254));
        view.loadText(text);
    }
    view.show();
    waitFor([&] { return watch.painted; });
    const qint64 firstPaint = watch.at;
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
    // Scrolling to the end: page by page for a while, then the scroll bar dragged down in
    // steps, then Ctrl+End.
    gap.start();
    QElapsedTimer t;
    t.start();
    runSteps(200, [&](int) { key(view, Qt::Key_PageDown); });
    runSteps(100, [&](int i) {
        QScrollBar* s = view.verticalScrollBar();
        s->setValue(int(qint64(s->maximum()) * (i + 1) / 100));
        view.viewport()->repaint();
    });
    runSteps(1, [&](int) { key(view, Qt::Key_End, Qt::ControlModifier); });
    const qint64 scrollMs = t.elapsed();
    const qint64 scrollGap = gap.stop();

    // Typing at the end.
    std::vector<qint64> keyNs;
    gap.start();
    runSteps(300, [&](int i) {
        QElapsedTimer k;
        k.start();
        key(view, Qt::Key_A + i % 26, {}, QString(QChar(u'a' + i % 26)));
        statusFigures(view);
        keyNs.push_back(k.nsecsElapsed());
        view.viewport()->repaint();
    });
    const qint64 typeGap = gap.stop();
    std::sort(keyNs.begin(), keyNs.end());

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
    view.setWordWrap(true);
    const bool settledAtOnce = view.rowsCounted();
    waitFor([&] { return view.rowsCounted(); });
    const qint64 wrapMs = t.elapsed();
    const qint64 wrapGap = gap.stop();
    Q_UNUSED(settledAtOnce);
    gap.start();
    runSteps(100, [&](int) { key(view, Qt::Key_PageUp); });
    const qint64 wrapScrollGap = gap.stop();
    std::vector<qint64> wrapKeyNs;
    runSteps(100, [&](int i) {
        QElapsedTimer k;
        k.start();
        key(view, Qt::Key_A + i % 26, {}, QString(QChar(u'a' + i % 26)));
        statusFigures(view);
        wrapKeyNs.push_back(k.nsecsElapsed());
    });
    std::sort(wrapKeyNs.begin(), wrapKeyNs.end());
    const long rssEnd = residentKb();

    std::printf("document                                 %s (%.1f MB, %lld lines)\n", argv[1], fileMb,
                static_cast<long long>(view.buffer().lineCount()));
    std::printf("first painted screen, from start         %lld ms\n", static_cast<long long>(firstPaint));
    std::printf("resident after first paint               %.0f MB (%.1fx the file)\n", rssOpen / 1024.0,
                rssOpen / 1024.0 / fileMb * 1.048576);
    std::printf("scroll to the end                        %lld ms, longest 10 ms-timer gap %lld ms\n",
                static_cast<long long>(scrollMs), static_cast<long long>(scrollGap));
    std::printf("typing at the end (300 keys)             longest gap %lld ms\n", static_cast<long long>(typeGap));
    std::printf("key press at the end + status figures    median %.3f ms, max %.3f ms\n",
                keyNs[keyNs.size() / 2] / 1e6, keyNs.back() / 1e6);
    std::printf("undo / redo of a whole-text replacement  %lld ms / %lld ms\n", static_cast<long long>(undoMs),
                static_cast<long long>(redoMs));
    std::printf("word wrap on: all rows counted           %lld ms, longest gap %lld ms, %lld rows\n",
                static_cast<long long>(wrapMs), static_cast<long long>(wrapGap),
                static_cast<long long>(view.rowCount()));
    std::printf("word wrap on: 100 x Page Up              longest gap %lld ms\n",
                static_cast<long long>(wrapScrollGap));
    std::printf("word wrap on: key press + status figures median %.3f ms, max %.3f ms\n",
                wrapKeyNs[wrapKeyNs.size() / 2] / 1e6, wrapKeyNs.back() / 1e6);
    std::printf("resident at the end                      %.0f MB\n", rssEnd / 1024.0);
    return 0;
}
