#include "core/LineOrder.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <QCollator>
#include <algorithm>

namespace ql {

QString noLinesMessage() { return QStringLiteral("No lines exist!"); }

CommandResult ReverseLines(QStringView document)
{
    if (document.isEmpty())
        return CommandResult::refusal(noLinesMessage());
    std::vector<QStringView> lines = splitLineViews(document);
    std::reverse(lines.begin(), lines.end());
    return CommandResult::replaced(joinLines(lines));
}

CommandResult ReverseLineContents(QStringView document)
{
    if (document.isEmpty())
        return CommandResult::refusal(noLinesMessage());
    // One pass: every line written back to front, code unit by code unit, then CR LF.
    qsizetype count = 0;
    qsizetype chars = 0;
    forEachLine(document, [&](QStringView l) {
        ++count;
        chars += l.size();
    });
    QString out(chars + 2 * count, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    forEachLine(document, [&](QStringView l) {
        o = std::reverse_copy(l.utf16(), l.utf16() + l.size(), o);
        *o++ = u'\r';
        *o++ = u'\n';
    });
    return CommandResult::replaced(out);
}

int CompareByLength(QStringView a, QStringView b)
{
    if (a.size() == b.size())
        return CompareText(a, b);
    return b.size() < a.size() ? 1 : -1;
}

void sortByCollation(std::vector<QStringView>& lines, const QCollator& collator)
{
    // Comparing the collator's sort keys gives the same sign as comparing the strings
    // (identical strings have identical keys), so the quicksort takes the same steps as
    // with AnsiCompareText, only faster: each line is collated once instead of log n times.
    const qsizetype n = qsizetype(lines.size());
    if (n < 2)
        return;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(n));
    for (QStringView l : lines)
        keys.push_back(collator.sortKey(l.toString()));
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = i;
    quickSort(
        n,
        [&](qsizetype x, qsizetype y) {
            const qsizetype a = order[size_t(x)];
            const qsizetype b = order[size_t(y)];
            return a == b ? 0 : keys[size_t(a)].compare(keys[size_t(b)]);
        },
        [&](qsizetype x, qsizetype y) { std::swap(order[size_t(x)], order[size_t(y)]); });
    std::vector<QStringView> sorted;
    sorted.reserve(size_t(n));
    for (qsizetype i : order)
        sorted.push_back(lines[size_t(i)]);
    lines.swap(sorted);
}

CommandResult SortLinesAlphabetical(QStringView document, const QCollator& collator)
{
    std::vector<QStringView> lines = splitLineViews(document);
    sortByCollation(lines, collator);
    return CommandResult::replaced(joinLines(lines));
}

CommandResult SortLinesByLength(QStringView document)
{
    std::vector<QStringView> lines = splitLineViews(document);
    CustomSort(lines, [](const std::vector<QStringView>& l, qsizetype x, qsizetype y) {
        return CompareByLength(l[size_t(x)], l[size_t(y)]);
    });
    return CommandResult::replaced(joinLines(lines));
}

CommandResult RandomizeLines(QStringView document, qsizetype rows, RandomGenerator& random)
{
    const qsizetype exchanges = 2 * rows;
    if (exchanges == 0)
        return CommandResult::unchanged();
    std::vector<QStringView> lines = splitLineViews(document);
    if (lines.empty())
        return CommandResult::unchanged();
    const auto count = quint32(lines.size());
    for (qsizetype k = 0; k < exchanges; ++k) {
        const quint32 a = random.Random(count);
        const quint32 b = random.Random(count);
        std::swap(lines[a], lines[b]);
    }
    return CommandResult::replaced(joinLines(lines));
}

} // namespace ql
