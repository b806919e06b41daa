// Times the steps of the line-order commands on a document, to see where the time goes.
// Usage: bench_line_order FILE [LOCALE]   (FILE: UTF-8, e.g. from make_bench_doc)
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Random.h"
#include "core/Strings.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <cstdio>

using namespace ql;

namespace {
// One timer for every step: lap prints the time since the last start or restart and restarts it,
// so each printed line covers only the work since the previous lap.
QElapsedTimer timer;
void lap(const char* what)
{
    std::printf("%-34s %7.3f s\n", what, double(timer.nsecsElapsed()) / 1e9);
    timer.restart();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_line_order FILE [LOCALE]\n");
        return 2;
    }
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::ReadOnly))
        return 2;
    // Without a second argument the locale is en_US, not the system's, so runs on different
    // machines sort the same way.
    const QLocale locale(QString::fromLatin1(argc > 2 ? argv[2] : "en_US"));
    const QCollator collator = makeCollator(locale);
    // Started only after the file is open and the collator is built, so "read" covers readAll
    // alone.
    timer.start();
    const QByteArray bytes = f.readAll();
    lap("read");
    const QString text = QStringDecoder(QStringDecoder::Utf8).decode(bytes);
    lap("decode");
    std::vector<QStringView> lines = splitLineViews(text);
    lap("split into views");
    std::printf("%zu lines\n", lines.size());

    // Each sort gets its own copy of the views in file order; the copy is made before the restart
    // so it is not timed.
    std::vector<QStringView> byKeys = lines;
    timer.restart();
    sortByCollation(byKeys, collator);
    lap("sort on collation keys");

    std::vector<QStringView> byLength = lines;
    timer.restart();
    // The comparer gets the vector and two indices into it and returns CompareByLength of those
    // two lines.
    CustomSort(byLength, [](const std::vector<QStringView>& l, qsizetype x, qsizetype y) {
        return CompareByLength(l[size_t(x)], l[size_t(y)]);
    });
    lap("sort by length");

    RandomGenerator random(1);
    timer.restart();
    // Takes the whole text, so the time includes its own split and join; the seed is fixed at 1.
    const CommandResult shuffled = RandomizeLines(text, qsizetype(lines.size()), random);
    lap("shuffle (split, exchanges, join)");

    const QString joined = joinLines(byKeys);
    lap("join");
    const QByteArray encoded = joined.toUtf8();
    lap("encode");

    // Runs when any third argument is given, whatever its value.
    if (argc > 3) {
        // The same sort with one collator comparison per step, to check the keys' result.
        std::vector<QStringView> byCompare = lines;
        timer.restart();
        CustomSort(byCompare, [&](const std::vector<QStringView>& l, qsizetype x, qsizetype y) {
            return AnsiCompareText(l[size_t(x)], l[size_t(y)], collator);
        });
        lap("sort with AnsiCompareText");
        // Compares the two vectors line by line by content.
        std::printf("same order: %s\n", byCompare == byKeys ? "yes" : "NO");
    }
    return shuffled.text ? 0 : 1;
}
