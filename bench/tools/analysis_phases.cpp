// Times the phases of the statistics engine on a document: reading and decoding, the
// characters, the words, the word table, the line figures and the line table.
// Usage: analysis_phases FILE [LOCALE]
#include "core/CodePage.h"
#include "core/LineList.h"
#include "core/Strings.h"
#include "core/TextStatistics.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <cstdio>
#include <ctime>

namespace {

// Processor time of this process: the machine may be shared, and the engine runs on one thread.
class CpuClock {
public:
    void start() { m_last = now(); }
    qint64 restart()
    {
        const qint64 t = now();
        const qint64 spent = t - m_last;
        m_last = t;
        return spent;
    }

private:
    static qint64 now()
    {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    qint64 m_last = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: analysis_phases FILE [LOCALE]\n");
        return 2;
    }
    const QLocale locale = argc > 2 ? QLocale(QString::fromLatin1(argv[2])) : QLocale::system();
    CpuClock clock;
    clock.start();
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    const ql::CodePage ansi = ql::CodePage::forLocale(locale);
    const QString text = ql::decodeDocument(f.readAll(), ansi);
    const std::vector<QStringView> rows = ql::splitLineViews(text);
    const qint64 read = clock.restart();

    // The first report of each phase ends the one before it.
    const char* names[] = {"characters", "words", "word table", "line figures", "line table"};
    qint64 spent[5] = {0, 0, 0, 0, 0};
    int phase = 0;
    auto phaseOf = [](int p) { return p < 10 ? 0 : p < 60 ? 1 : p < 80 ? 2 : 4; };
    const ql::Progress progress([&](qint64 done, qint64) {
        if (done >= ql::kAnalysisTotal)
            return;
        const int now = phaseOf(ql::analysisPercent(done));
        if (now != phase) {
            spent[phase] += clock.restart();
            phase = now;
        }
    });
    ql::AnalysisOptions options;
    options.progress = &progress;
    const ql::TextStatistics stats = ql::AnalyzeText(
        rows,
        [&] {
            spent[phase] += clock.restart();
            phase = 3;
            return text;
        },
        options, ql::makeCollator(locale), locale);
    spent[phase] += clock.restart();

    std::printf("locale %s, %lld rows, %lld distinct words, %lld distinct lines\n",
                qPrintable(locale.name()), qlonglong(rows.size()), qlonglong(stats.uniqueWords),
                qlonglong(stats.uniqueLines));
    std::printf("%-14s %8.3f s cpu\n", "read+decode", read / 1000.0);
    for (int i = 0; i < 5; ++i)
        std::printf("%-14s %8.3f s cpu\n", names[i], spent[i] / 1000.0);
    return 0;
}
