// The cost of one status-bar refresh (caret line and column, row count, size) while typing
// into and moving through a large document, with word wrap off and on.
// Usage: QT_QPA_PLATFORM=offscreen status_refresh DOCUMENT
#include "core/CodePage.h"
#include "platform/DocumentFile.h"
#include "platform/HugePages.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Figures in microseconds; they stay at zero when no samples were taken.
struct Stats {
    double medianUs = 0, p99Us = 0, maxUs = 0;
};

// Takes the samples by value so it can sort its own copy. The median is the element at size/2 and
// the 99th percentile is the element at size*99/100. For example, 2000 samples give ns[1000] and
// ns[1980], and 300 samples give ns[150] and ns[297].
Stats stats(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    Stats s;
    // With no samples there is no element to index, so all three figures stay zero.
    if (ns.empty())
        return s;
    s.medianUs = ns[ns.size() / 2] / 1000.0;
    s.p99Us = ns[std::min(ns.size() - 1, ns.size() * 99 / 100)] / 1000.0;
    s.maxUs = ns.back() / 1000.0;
    return s;
}

void print(const char* what, const Stats& s)
{
    std::printf("%-44s median %9.1f us   p99 %9.1f us   max %9.1f us\n", what, s.medianUs, s.p99Us, s.maxUs);
}

// Times n refreshes at random caret positions.
Stats refreshesWhileMoving(ql::TAppForm& form, std::mt19937& rng, int n)
{
    ql::EditorAdapter& memo = form.Memo1();
    const qsizetype length = memo.length();
    // The bounds are inclusive, so the caret can also land just after the last unit.
    std::uniform_int_distribution<qsizetype> pos(0, length);
    std::vector<qint64> ns;
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        // The caret is moved before the timer starts, so each sample holds only the call to
        // ImlecNerede.
        memo.setSelection(pos(rng), 0);
        t.start();
        form.ImlecNerede();
        ns.push_back(t.nsecsElapsed());
    }
    return stats(ns);
}

// Types n characters at random places; times the whole key press (insertion, change event
// with its refresh) and the refresh of the key release on its own.
void typing(ql::TAppForm& form, std::mt19937& rng, int n, Stats* keystroke, Stats* refresh)
{
    ql::EditorAdapter& memo = form.Memo1();
    QWidget* edit = memo.widget();
    std::vector<qint64> press, release;
    QElapsedTimer t;
    for (int i = 0; i < n; ++i) {
        // The distribution is rebuilt each turn because every typed x adds one unit to the length.
        std::uniform_int_distribution<qsizetype> pos(0, memo.length());
        memo.setSelection(pos(rng), 0);
        // Both events are built before the timer starts, so their construction is not counted.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        t.start();
        // The press sample covers the insertion and everything the change sets off within this
        // sendEvent call.
        QApplication::sendEvent(edit, &down);
        press.push_back(t.nsecsElapsed());
        t.start();
        // The release is timed apart, so its refresh can be compared with the refresh in the press
        // sample.
        QApplication::sendEvent(edit, &up);
        release.push_back(t.nsecsElapsed());
    }
    *keystroke = stats(press);
    *refresh = stats(release);
}

} // namespace

int main(int argc, char** argv)
{
    // Started as the editor starts, so the figures are the editor's.
    ql::restartWithHugePages(argv);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: status_refresh DOCUMENT\n");
        return 2;
    }
    QTemporaryDir settings;
    ql::ScriptedPrompts prompts;
    ql::AppFormOptions options;
    options.prompts = &prompts;
    options.settingsFolder = settings.path();
    options.screenSize = QSize(1280, 1024);
    ql::TAppForm form(options);
    // Word wrap starts off, so the first round is measured without wrapped rows.
    form.setWordWrap(false);
    form.show();
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    // Reading and decoding are timed apart from loading the text into the editor.
    const QString text = ql::readDocumentFile(QString::fromLocal8Bit(argv[1]), ql::CodePage::byNumber(1252));
    const qint64 readMs = t.elapsed();
    t.start();
    form.Memo1().loadText(text);
    // Events queued by the load run before the time is taken, so they count as loading.
    QApplication::processEvents();
    const qint64 loadMs = t.elapsed();
    std::printf("document: %lld units, %lld lines; read %lld ms, into the editor %lld ms\n",
                (long long)form.Memo1().length(), (long long)form.Memo1().rowCount(), (long long)readMs,
                (long long)loadMs);

    // A fixed seed makes the caret positions repeat from run to run on the same document.
    std::mt19937 rng(20261216);
    Stats keystroke, refresh;

    print("word wrap off: refresh at a random caret", refreshesWhileMoving(form, rng, 2000));
    typing(form, rng, 300, &keystroke, &refresh);
    print("word wrap off: key press (insert + refresh)", keystroke);
    print("word wrap off: key release (refresh)", refresh);

    t.start();
    form.setWordWrap(true);
    QApplication::processEvents();
    // The row count comes from caret() while layout may still be pending, so it can be short of
    // the final count.
    std::printf("word wrap on: switching took %lld ms; rows so far %lld (layout pending: %s)\n",
                (long long)t.elapsed(), (long long)form.Memo1().caret().rowCount,
                form.Memo1().layoutPending() ? "yes" : "no");
    // This round runs before every block is laid out, unlike the round after ensureLaidOut.
    print("word wrap on, not laid out: refresh", refreshesWhileMoving(form, rng, 2000));
    typing(form, rng, 300, &keystroke, &refresh);
    print("word wrap on, not laid out: key press", keystroke);
    print("word wrap on, not laid out: key release", refresh);

    t.start();
    // The full layout is timed on its own, and the last round runs after it returns.
    form.Memo1().ensureLaidOut();
    std::printf("word wrap on: laying out every block took %lld ms; %lld rows\n", (long long)t.elapsed(),
                (long long)form.Memo1().rowCount());
    print("word wrap on, laid out: refresh", refreshesWhileMoving(form, rng, 2000));
    typing(form, rng, 300, &keystroke, &refresh);
    print("word wrap on, laid out: key press", keystroke);
    print("word wrap on, laid out: key release", refresh);
    return 0;
}
