// Menu commands through the command runner on a large document, offscreen: for each, the
// time from the menu item's trigger until the result is painted, and the longest gap
// between two ticks of a 10 ms timer meanwhile (how long the window's thread was blocked at
// a time). Then Cancel half way through Sort Alphabetical: the time from the stop until
// control is back, and whether the document is as it was. Last, File > Open of the document.
// Usage: QT_QPA_PLATFORM=offscreen bench_command_runner DOCUMENT
// Prints one line per command: NAME <ms> <longest gap ms>   (bench/command_runner.sh)
#include "platform/DocumentFile.h"
#include "platform/HugePages.h"
#include "support/ScriptedPrompts.h"
#include "ui/TestWindow.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/SeparateForm.h"
#include "ui/editor/TextView.h"
#include "ui/commands/TextMenu.h"
#include "ui/EditorView.h"
#include "BenchWindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

struct Item {
    const char* name;   // as the script prints it
    const char* action; // the menu item
};

const Item kItems[] = {
    {"delete-same-lines", "DeleteSameLines1"},
    {"sort-alphabetical", "SortLines1"},
    {"trim-both", "rimBoth1"},
    {"uppercase", "All2"},
    {"http-encode", "HTTPEncode1"},
    {"combine-lines", "SeparateLines1"},
};

} // namespace

int main(int argc, char** argv)
{
    // As the editor and quillory-text do.
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DOCUMENT\n", argv[0]);
        return 2;
    }
    BenchWindow window(argv[1]);
    ql::ScriptedPrompts& prompts = window.prompts;
    ql::TAppForm& form = window.form;
    ql::EditorAdapter& memo = window.memo;
    const QString& original = window.original;
    QElapsedTimer t;
    GapMeter gaps;

    for (const Item& item : kItems) {
        memo.loadText(original);
        QApplication::processEvents();
        // Combine Lines asks for its separator: "OK" with the one the dialog offers.
        QTimer::singleShot(0, [&form] {
            if (auto* d = form.findChild<ql::TSeparate*>())
                d->BitBtn1->click();
        });
        gaps.start();
        t.start();
        form.menuAction(QString::fromLatin1(item.action))->trigger();
        editorView(form)->viewport()->repaint();
        const qint64 ms = t.elapsed();
        const qint64 gap = gaps.stop();
        std::printf("%s %lld %lld\n", item.name, ms, gap);
        std::fflush(stdout);
    }

    // Cancel once the sort has reported half its work.
    memo.loadText(original);
    QApplication::processEvents();
    QElapsedTimer sinceStop;
    bool stopped = false;
    form.runner().setReportObserver([&](qint64 done, qint64 total) {
        if (!stopped && total > 0 && done * 2 >= total) {
            stopped = true;
            sinceStop.start();
            form.runner().cancel();
        }
    });
    gaps.start();
    form.menuAction(QStringLiteral("SortLines1"))->trigger();
    const qint64 back = stopped ? sinceStop.elapsed() : -1;
    const qint64 gap = gaps.stop();
    const bool unchanged = memo.text() == original && !memo.canUndo();
    std::printf("cancel-sort-half-way %lld %lld %s\n", back, gap, unchanged ? "unchanged" : "CHANGED");
    std::fflush(stdout);

    // File > Open of the same file into an empty window: until the text is painted.
    form.runner().setReportObserver({});
    memo.loadText(QString());
    form.setModified(false);
    QApplication::processEvents();
    prompts.fileNames.push_back(QString::fromLocal8Bit(argv[1]));
    gaps.start();
    t.start();
    form.menuAction(QStringLiteral("FileOpenItem"))->trigger();
    editorView(form)->viewport()->repaint();
    const qint64 openMs = t.elapsed();
    const qint64 openGap = gaps.stop();
    const bool opened = memo.text() == original;
    std::printf("open-document %lld %lld %s\n", openMs, openGap, opened ? "as-read" : "DIFFERENT");
    return unchanged && stopped && opened ? 0 : 1;
}
