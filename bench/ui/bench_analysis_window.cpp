// The analysis window on a large document, against counting the document's words with tr,
// sort and uniq in the same run. Prints the wall and processor time of each step: the rows and
// the analysis (what the window waits for), filling the four grids, showing and painting.
// Usage: QT_QPA_PLATFORM=offscreen bench_analysis_window FILE [LOCALE]
#include "core/TextStatistics.h"
#include "platform/DocumentFile.h"
#include "platform/HugePages.h"
#include "ui/tools/Analyzetext.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/StatisticsPages.h"
#include "ui/tools/ToolRun.h"
#include "ui/widgets/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Step {
    QElapsedTimer wall;
    double cpu = 0;
    void start()
    {
        wall.start();
        cpu = cpuSeconds();
    }
    void report(const char* name)
    {
        std::printf("%-28s %8.3f s wall %8.3f s cpu\n", name, wall.elapsed() / 1000.0, cpuSeconds() - cpu);
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Started as the editor starts, so the figures are the editor's.
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_analysis_window FILE [LOCALE]\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir settings;
    ql::AppFormOptions options;
    options.settingsFolder = settings.path();
    if (argc > 2)
        options.locale = QLocale(QString::fromLatin1(argv[2]));
    ql::TAppForm form(options);
    form.show();
    form.Memo1().loadText(ql::readDocumentFile(file, form.ansiCodePage()));
    QApplication::processEvents();
    std::printf("document: %s, %lld rows, locale %s\n", argv[1], qlonglong(form.Memo1().rowCount()),
                qPrintable(form.locale().name()));

    Step step;
    step.start();
    QProcess tool;
    tool.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                      QStringLiteral("tr -cs 'A-Za-z0-9' '\\n' < '%1' | sort | uniq -c > /dev/null").arg(file)});
    tool.waitForFinished(-1);
    const double toolSeconds = step.wall.elapsed() / 1000.0;
    std::printf("%-28s %8.3f s wall\n", "tr | sort | uniq -c", toolSeconds);

    // The window's steps one by one, through the functions the window uses.
    step.start();
    const ql::EditorAdapter::RowViews rows = form.Memo1().rowViews();
    step.report("rows of the editor");
    step.start();
    ql::ToolRun run(form.runner(), &form);
    const ql::TextStatistics stats = ql::analyzeShowingProgress(
        run, form, &form, [&rows] { return rows; }, form.Memo1().snapshot(), true);
    step.report("analysis on the runner (text included)");
    step.start();
    ql::StringGrid grids[] = {{2, 0, 125}, {3, 1, 76}, {3, 1, 76}, {3, 1, 76}};
    ql::fillGeneral(&grids[0], stats);
    ql::fillFrequency(&grids[1], stats, ql::FrequencyKind::Chars);
    ql::fillFrequency(&grids[2], stats, ql::FrequencyKind::Words);
    ql::fillFrequency(&grids[3], stats, ql::FrequencyKind::Lines);
    step.report("filling the four grids");

    // The whole window, as the menu command opens it, until its first page is painted.
    step.start();
    auto* window = new ql::TAnalyzetext(form);
    const double created = step.wall.elapsed() / 1000.0;
    window->show();
    window->grab();
    QApplication::processEvents();
    step.report("window created and shown");
    std::printf("window ratio to the tool: %.2f (created %.3f s)\n", created / toolSeconds, created);
    delete window;
    return 0;
}
