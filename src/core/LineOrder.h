#pragma once
// Line order: reverse the lines or every line's characters, sort alphabetically or by
// length, shuffle.
#include "core/CommandResult.h"
#include "core/Progress.h"
#include "core/Random.h"

#include <QCollator>
#include <QStringView>
#include <optional>
#include <vector>


namespace ql {

QString noLinesMessage(); // "No lines exist!"

CommandResult ReverseLines(QStringView document);
CommandResult ReverseLines(QStringView document, const Progress* progress);
CommandResult ReverseLineContents(QStringView document);
CommandResult ReverseLineContents(QStringView document, const Progress* progress);

// Locale-aware and case-insensitive (AnsiCompareText under the collator), by the line list's
// quicksort: the order of lines that compare equal is the quicksort's.
CommandResult SortLinesAlphabetical(QStringView document, const QCollator& collator,
                                    const Progress* progress = nullptr);
// Shortest first; lines of equal length in CompareText order.
CommandResult SortLinesByLength(QStringView document);
CommandResult SortLinesByLength(QStringView document, const Progress* progress);

// Negative, zero or positive: shorter lines first, then CompareText.
int CompareByLength(QStringView a, QStringView b);

// Sorts the views in place with the result TStringList::Sort gives under the same collator:
// the same quicksort, on precomputed collation keys where they agree with the comparison.
void sortByCollation(std::vector<QStringView>& lines, const QCollator& collator,
                     const Progress* progress = nullptr);
// The same sort as a permutation: entry k is the index in lines of the k-th line in order.
// A stop is noticed inside the partition passes too, on both threads.
std::vector<qsizetype> collationOrder(const std::vector<QStringView>& lines, const QCollator& collator,
                                      const Progress* progress = nullptr);

// Two lines by their sort keys under the collator: the keys' order, and an empty line before
// one whose characters all collate as nothing (and so have the empty line's key). lineA() and
// lineB() give the lines, asked for only then: in a sort, reading them from all over memory
// costs more than comparing the keys.
template <class LineA, class LineB>
Q_ALWAYS_INLINE int compareCollated(const QCollatorSortKey& keyA, const QCollatorSortKey& keyB, LineA&& lineA, LineB&& lineB)
{
    const int byKey = keyA.compare(keyB);
    if (byKey != 0)
        return byKey;
    return int(QStringView(lineB()).isEmpty()) - int(QStringView(lineA()).isEmpty());
}

// The distinct texts among views: first[k] is the index in views of the k-th distinct text as
// it first occurs, ofView[i] the k of views[i]. Nothing when more than share (0 to 1) of the
// views are distinct, among the first few thousand or among all (then whatever is done once per
// distinct text is as well done once per view), or when there are more views than ofView can
// count.
struct DistinctViews {
    std::vector<qsizetype> first;
    std::vector<quint32> ofView;
};
std::optional<DistinctViews> distinctViews(const std::vector<QStringView>& views, double share,
                                           const Progress* progress = nullptr);

// A collator of its own for another thread, set up like the given one.
QCollator sameCollator(const QCollator& collator);
// The collator's sort key of every line, on two threads for long lists; the keys made so far
// are reported to meter as their share of span (lines.size() when negative).
std::vector<QCollatorSortKey> collationKeys(const std::vector<QStringView>& lines, const QCollator& collator,
                                            const Progress* progress, ProgressMeter& meter, qint64 span = -1);

// rows: the editor's row count (display rows when word wrap is on); it sets the number of
// exchanges, 2 x rows. The caller seeds the generator (Randomize) once per command.
CommandResult RandomizeLines(QStringView document, qsizetype rows, RandomGenerator& random,
                             const Progress* progress = nullptr);

} // namespace ql
