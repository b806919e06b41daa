#include "core/Numbering.h"
#include "core/Error.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <algorithm>

namespace ql {

int clampToNumberArrows(qint64 value)
{
    return int(std::clamp<qint64>(value, kNumberArrowMin, kNumberArrowMax));
}

int numberArrowPosition(const QString& text)
{
    try {
        return clampToNumberArrows(StrToInt(text));
    } catch (const Error&) {
        return 0;
    }
}

CommandResult NumberLines(QStringView document)
{
    if (document.isEmpty())
        return CommandResult::unchanged();
    QString out;
    out.reserve(document.size() + document.size() / 4 + 64);
    qsizetype number = 0;
    forEachLine(document, [&](QStringView l) {
        out.append(IntToStr(++number));
        out.append(QLatin1String(". "));
        out.append(l);
        out.append(QLatin1String("\r\n"));
    });
    return CommandResult::replaced(out);
}

CommandResult AppendNumbers(QStringView document, int start, int stop)
{
    const int a = clampToNumberArrows(start);
    const int b = clampToNumberArrows(stop);
    QString out = joinLines(splitLineViews(document));
    if (a != b) {
        const int step = a < b ? 1 : -1;
        for (int n = a;; n += step) {
            out.append(IntToStr(n));
            out.append(QLatin1String("\r\n"));
            if (n == b)
                break;
        }
    }
    return CommandResult::replaced(out);
}

CommandResult ClipLines(QStringView document, const QString& headText, const QString& tailText)
{
    if (document.isEmpty())
        return CommandResult::unchanged();
    // Both counts are read on the first line, the start's first: the same error either way.
    const int head = StrToInt(headText);
    const int tail = StrToInt(tailText);
    std::vector<QStringView> lines = splitLineViews(document);
    for (QStringView& l : lines) {
        if (head > 0)
            l = l.size() < head ? QStringView() : l.mid(head);
        if (tail > 0)
            l = l.size() < tail ? QStringView() : l.chopped(tail);
    }
    return CommandResult::replaced(joinLines(lines));
}

} // namespace ql
