// A recipe run in the window on a large document, offscreen, through RECIPES > Run Recipe...
// (the file dialog answered with the recipe's path): the time from the menu item's trigger
// until the result is painted, and the longest gap between two ticks of a 10 ms timer
// meanwhile (how long the window's thread was kept from its events at a time), with how much
// of a gap at most was the thread's own work and how much blocked (GapMeter). Then one
// Undo, and whether it gives the document back. The result of the last run is written as
// UTF-8 to OUT, for the script to compare with quillory-text run.
// Usage: QT_QPA_PLATFORM=offscreen bench_recipe_window DOCUMENT RECIPE OUT [RUNS]
// Prints one line per run: run <ms> <longest gap> <most processor time in a gap> <longest
// time in a gap neither running nor waiting for a core> (all ms); then the same for the
// Undo, and whole|NOT-WHOLE.
#include "BenchWindow.h"
#include "platform/HugePages.h"
#include "ui/EditorView.h"
#include "ui/editor/TextView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <tuple>

int main(int argc, char** argv)
{
    // As the editor and quillory-text do.
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s DOCUMENT RECIPE OUT [RUNS]\n", argv[0]);
        return 2;
    }
    const QString recipe = QString::fromLocal8Bit(argv[2]);
    const int runs = argc == 5 ? std::max(1, std::atoi(argv[4])) : 3;
    BenchWindow window(argv[1]);
    // A menu item from its trigger until the result is painted: its time and longest gap.
    const auto timed = [&window](const char* item) {
        GapMeter gaps;
        QElapsedTimer t;
        gaps.start();
        t.start();
        window.form.menuAction(QString::fromLatin1(item))->trigger();
        editorView(window.form)->viewport()->repaint();
        const qint64 ms = t.elapsed();
        const qint64 gap = gaps.stop();
        return std::make_tuple(ms, gap, gaps.busiest(), gaps.blocked());
    };
    bool ran = true;
    for (int i = 0; i < runs; ++i) {
        window.memo.loadText(window.original);
        QApplication::processEvents();
        // A recipe not run before each time, so that every run also adds it to the recent ones.
        const QString copy = window.dir.filePath(QStringLiteral("run-%1.recipe").arg(i + 1));
        if (!QFile::copy(recipe, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", argv[2]);
            return 1;
        }
        window.prompts.fileNames.push_back(copy);
        const auto [ms, gap, busiest, blocked] = timed("RunRecipe1");
        ran = ran && window.memo.canUndo() && window.prompts.errors().isEmpty();
        std::printf("run %lld %lld %.0f %.0f\n", ms, gap, busiest, blocked);
        std::fflush(stdout);
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly) || out.write(window.memo.text().toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    out.close();

    // The whole chain is one undo step.
    const auto [undoMs, undoGap, undoBusiest, undoBlocked] = timed("Undo1");
    const bool whole = window.memo.text() == window.original && !window.memo.canUndo();
    std::printf("undo %lld %lld %.0f %.0f %s\n", undoMs, undoGap, undoBusiest, undoBlocked, whole ? "whole" : "NOT-WHOLE");
    for (const QString& e : window.prompts.errors())
        std::fprintf(stderr, "error box: %s\n", qPrintable(e));
    return ran && whole ? 0 : 1;
}
