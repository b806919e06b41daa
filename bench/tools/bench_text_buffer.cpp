// The document buffer on a real file: building it, its memory, line and position look-ups, a
// key press at the end, and undo of a whole-document replacement, with
// `quillory-text reverse-lines < FILE > /dev/null` timed in the same run for comparison.
// Usage: bench_text_buffer FILE [QUILLORY_TEXT]
//        bench_text_buffer --long-line UNITS
#include "core/CodePage.h"
#include "core/TextBuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLocale>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <time.h>
#include <vector>

using namespace ql;

namespace {

// VmRSS and VmHWM of this process, in bytes.
std::pair<double, double> memory()
{
    QFile f(QStringLiteral("/proc/self/status"));
    double rss = 0, hwm = 0;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').first().toDouble() * 1024;
        }
    }
    return {rss, hwm};
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Processor time of this process (and of its waited-for children), in ms: on a shared
// machine it says more than the wall clock.
double cpuMs(int who = RUSAGE_SELF)
{
    rusage u{};
    getrusage(who, &u);
    return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Wall clock and processor time together.
struct Clock {
    QElapsedTimer wall;
    double cpu0 = 0;
    Clock() { restart(); }
    void restart()
    {
        cpu0 = cpuMs();
        wall.start();
    }
    double wallMs() const { return ms(wall); }
    double cpu() const { return cpuMs() - cpu0; }
};

void row(const char* what, double value, const char* unit)
{
    std::printf("| %-52s | %12.3f %-5s | %12s |\n", what, value, unit, "");
}

// A timed step: wall and processor time, divided by the repetitions.
void timed(const char* what, const Clock& c, double per, const char* unit)
{
    std::printf("| %-52s | %12.3f %-5s | %12.3f |\n", what, c.wallMs() * per, unit, c.cpu() * per);
}

// Median wall time of the command-line tool on the file, and its processor time, in ms.
std::pair<double, double> timeCli(const QString& cli, const QString& file)
{
    std::vector<double> runs, cpus;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        p.setStandardInputFile(file);
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        const double cpu0 = cpuMs(RUSAGE_CHILDREN);
        t.start();
        p.start(cli, {QStringLiteral("reverse-lines")});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            return {-1, -1};
        runs.push_back(ms(t));
        cpus.push_back(cpuMs(RUSAGE_CHILDREN) - cpu0);
    }
    std::sort(runs.begin(), runs.end());
    std::sort(cpus.begin(), cpus.end());
    return {runs[1], cpus[1]};
}

// Look-ups, a key press with the status figures, and undo of a whole replacement.
void measureEditing(TextBuffer& buffer)
{
    std::mt19937_64 rng(1);
    const qsizetype lines = buffer.lineCount(), size = buffer.size();
    const int n = 1000000;
    qsizetype sink = 0;
    Clock t;

    for (int i = 0; i < n; ++i) {
        const qsizetype line = qsizetype(rng() % lines);
        sink += buffer.lineStart(line) + buffer.lineLength(line);
    }
    timed("line start + length of a random line", t, 1e3 / n, "us");

    t.restart();
    for (int i = 0; i < n / 10; ++i)
        sink += buffer.lineText(qsizetype(rng() % lines)).size();
    timed("text of a random line", t, 1e3 / (n / 10), "us");

    t.restart();
    for (int i = 0; i < n; ++i)
        sink += buffer.lineAt(qsizetype(rng() % (size + 1)));
    timed("position -> line", t, 1e3 / n, "us");

    t.restart();
    for (int i = 0; i < n; ++i) {
        const LineColumn lc = buffer.lineColumn(qsizetype(rng() % (size + 1)));
        sink += buffer.position(lc.line, lc.column);
    }
    timed("position -> line/column -> position", t, 1e3 / n, "us");

    // Typing at the end: each key is an edit plus what the status bar asks afterwards.
    double worst = 0, worstCpu = 0;
    t.restart();
    const int keys = 2000;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer k;
        timespec c0{}, c1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
        k.start();
        const qsizetype caret = buffer.size();
        buffer.insert(caret, u"x", TextBuffer::Merge::Typing, {{caret, caret}, {caret + 1, caret + 1}});
        const LineColumn lc = buffer.lineColumn(buffer.size());
        sink += lc.line + lc.column + buffer.lineCount() + buffer.size();
        worst = std::max(worst, ms(k));
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
        worstCpu = std::max(worstCpu, double(c1.tv_sec - c0.tv_sec) * 1e6 + double(c1.tv_nsec - c0.tv_nsec) / 1e3);
    }
    timed("key press at the end + status figures (mean)", t, 1e3 / keys, "us");
    std::printf("| %-52s | %12.3f %-5s | %12.3f |\n", "key press at the end + status figures (worst, us)",
                worst * 1e3, "us", worstCpu);

    // A whole-document replacement (the new text is built first, as a command would on a
    // worker thread), its undo and its redo.
    QString replaced = buffer.text();
    replaced.replace(u'e', u'E');
    t.restart();
    const TextSnapshot result(replaced);
    timed("build the replacement's snapshot", t, 1, "ms");
    t.restart();
    buffer.replaceAll(result);
    timed("replace the whole document", t, 1, "ms");
    t.restart();
    buffer.undo();
    timed("undo of the whole replacement", t, 1, "ms");
    t.restart();
    buffer.redo();
    timed("redo of the whole replacement", t, 1, "ms");
    if (sink == 42)
        std::printf("\n");
}

int longLine(qsizetype units)
{
    std::printf("| single line of %lld units | wall | processor ms |\n|---|---|---|\n", (long long)units);
    QString text(units, u'x');
    Clock t;
    TextBuffer buffer(text);
    timed("build", t, 1, "ms");
    const auto [rss, hwm] = memory();
    row("VmRSS after build / bytes of the text (UTF-16)", rss / (double(units) * 2), "x");
    Q_UNUSED(hwm);
    t.restart();
    buffer.insert(units / 2, u"\r\n", TextBuffer::Merge::Typing);
    timed("insert a break in the middle", t, 1, "ms");
    t.restart();
    const QString part = buffer.lineText(1, units / 4, 200);
    timed("200 units from the middle of the second line", t, 1, "ms");
    t.restart();
    const qsizetype length = buffer.lineLength(0) + buffer.lineAt(units - 5);
    timed("line length + position -> line", t, 1, "ms");
    buffer.undo();
    const bool ok = buffer.lineCount() == 1 && part.size() == 200 && length == units / 2 + 1;
    std::printf("checks: %s\n", ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "--long-line") == 0)
        return longLine(qsizetype(std::atoll(argv[2])));
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_text_buffer FILE [QUILLORY_TEXT] | --long-line UNITS\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const QString cli = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QCoreApplication::applicationDirPath() + QStringLiteral("/../quillory-text");
    const double fileBytes = double(QFileInfo(file).size());
    const auto [rss0, hwm0] = memory();
    Q_UNUSED(hwm0);

    std::printf("| %s: %.1f MB | wall | processor ms |\n|---|---|---|\n",
                qPrintable(QFileInfo(file).fileName()), fileBytes / 1e6);
    Clock open;
    QString text;
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        const QByteArray bytes = f.readAll();
        text = decodeText(bytes, CodePage::forLocale(QLocale::system()));
    }
    timed("read + decode (as the editor reads files)", open, 1, "ms");
    Clock build;
    TextBuffer buffer(text);
    timed("build the buffer (line index included)", build, 1, "ms");
    timed("open = read + decode + build", open, 1, "ms");
    const double openWall = open.wallMs(), openCpu = open.cpu();
    text = QString(); // the buffer holds the only reference now
    const auto [rss, hwm] = memory();
    const auto [cliWall, cliCpu] = timeCli(cli, file);
    std::printf("| %-52s | %12.3f %-5s | %12.3f |\n", "quillory-text reverse-lines < FILE > /dev/null",
                cliWall, "ms", cliCpu);
    std::printf("| %-52s | %12.3f %-5s | %12.3f |\n", "open / reverse-lines", openWall / cliWall, "x",
                openCpu / cliCpu);
    row("lines", double(buffer.lineCount()), "");
    row("VmRSS after open / file bytes", rss / fileBytes, "x");
    row("VmRSS after open minus before / file bytes", (rss - rss0) / fileBytes, "x");
    row("VmHWM while opening / file bytes", hwm / fileBytes, "x");
    measureEditing(buffer);
    return 0;
}
