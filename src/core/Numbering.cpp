/*
 * Builds the numbering commands' results as new document text and reports progress as it goes.
 * NumberLines prefixes each line with a running count, AppendNumbers rewrites the document and
 * adds a counted run clamped to the arrows' range, and ClipLines trims a fixed number of
 * characters from both ends of every line. clampToNumberArrows is the one clamp shared by the
 * dialog's position and AppendNumbers.
 */
#include "core/Numbering.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <algorithm>
#include <cstdlib>

namespace ql {

int clampToNumberArrows(qint64 value)
{
    // The value is clamped in 64 bits before narrowing, so one beyond int's range cannot wrap:
    // 40000 gives 32767, -5000000000 gives -32767.
    return int(std::clamp<qint64>(value, kNumberArrowMin, kNumberArrowMax));
}

int numberArrowPosition(const QString& text)
{
    // Any text that StrToInt rejects puts the arrows at 0 instead of passing the error on.
    try {
        return clampToNumberArrows(StrToInt(text));
    } catch (const Error&) {
        return 0;
    }
}

CommandResult NumberLines(QStringView document, const Progress* progress)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
    if (document.isEmpty())
        return CommandResult::unchanged();
    QString out;
    // The reserve guesses the growth as a quarter more for numbers and separators, plus a margin:
    // 1000 characters reserve 1314.
    out.reserve(document.size() + document.size() / 4 + 64);
    qsizetype number = 0;
    forEachLine(document, [&](QStringView l) {
        out.append(IntToStr(++number));
        out.append(QLatin1String(". "));
        out.append(l);
        out.append(QLatin1String("\r\n"));
        // Progress is the offset just past the line's end, so it advances by characters, not by
        // lines.
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    return CommandResult::replaced(out);
}

CommandResult AppendNumbers(QStringView document, int start, int stop, const Progress* progress)
{
    const int a = clampToNumberArrows(start);
    const int b = clampToNumberArrows(stop);
    // One step per appended number: from 3 to 7 is |7-3|+1 = 5 steps, and equal bounds make 0.
    ProgressMeter meter(progress, a == b ? 0 : qint64(std::abs(b - a)) + 1);
    // The document is split and joined again even when nothing is appended, which is why it is
    // rewritten in every case.
    QString out = joinLines(splitLineViews(document));
    if (a != b) {
        const int step = a < b ? 1 : -1;
        // The test comes after appending, so stop itself is included: from 5 to 2 appends 5, 4, 3,
        // 2. Since both bounds are clamped, n stays inside int.
        for (int n = a;; n += step) {
            out.append(IntToStr(n));
            out.append(QLatin1String("\r\n"));
            meter.step();
            if (n == b)
                break;
        }
    }
    meter.finish();
    return CommandResult::replaced(out);
}

CommandResult ClipLines(QStringView document, const QString& headText, const QString& tailText,
                        const Progress* progress)
{
    if (document.isEmpty()) {
        ProgressMeter(progress, 0).finish();
        return CommandResult::unchanged();
    }
    // Both counts are read on the first line, the start's first: the same error either way.
    const int head = StrToInt(headText);
    const int tail = StrToInt(tailText);
    std::vector<QStringView> lines = splitLineViews(document);
    ProgressMeter meter(progress, qint64(lines.size()));
    // Head and tail apply one after the other: with head 2 and tail 3, "abcdefg" becomes "cdefg"
    // and then "cd", while "abcd" becomes "cd" and then, being shorter than 3, empty.
    for (QStringView& l : lines) {
        if (head > 0)
            l = l.size() < head ? QStringView() : l.mid(head);
        if (tail > 0)
            l = l.size() < tail ? QStringView() : l.chopped(tail);
        meter.step();
    }
    meter.finish();
    return CommandResult::replaced(joinLines(lines));
}

// Forwards a null Progress for callers that have no progress to report.
CommandResult NumberLines(QStringView document) { return NumberLines(document, nullptr); }

} // namespace ql
