#pragma once
// The line list every command works on: how a text becomes lines and lines a text again,
// and the in-place quicksort whose order of equal items is part of the program's results.
#include "core/Progress.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QHashFunctions>
#include <utility>
#include <vector>

class QCollator;

namespace ql {

// The first CR or LF in [p, end), or end. Vectorised: every command's split runs through it.
const char16_t* findLineBreak(const char16_t* p, const char16_t* end);

// Calls onLine(view) for every line of text. A line ends at CR, LF or CR LF; a break at the
// very end starts no further line; NUL is an ordinary character.
template <class OnLine>
void forEachLine(QStringView text, OnLine&& onLine)
{
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    while (start < end) {
        const char16_t* b = findLineBreak(start, end);
        if (b == end) {
            onLine(QStringView(start, end - start));
            return;
        }
        onLine(QStringView(start, b - start));
        start = b + ((*b == u'\r' && b + 1 < end && b[1] == u'\n') ? 2 : 1);
    }
}

// Views into text: the caller keeps text alive while the views are used.
std::vector<QStringView> splitLineViews(QStringView text);
QStringList splitLines(QStringView text);

// CR LF after every line, the last one included; no lines give the empty text. With a
// progress, a stop is noticed every few thousand lines (lines in shuffled order are read
// from all over the text, slowly); nothing is reported.
template <class Range>
QString joinLines(const Range& lines, const Progress* progress = nullptr)
{
    qsizetype total = 0;
    for (const auto& l : lines)
        total += qsizetype(l.size()) + 2;
    QString out(total, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    StopCheck stop(progress);
    for (const auto& l : lines) {
        stop.step();
        const QStringView v(l);
        std::copy(v.utf16(), v.utf16() + v.size(), o);
        o += v.size();
        *o++ = u'\r';
        *o++ = u'\n';
    }
    return out;
}

// The document with line appended as a new last line: after a final line break (or into an
// empty document) line and CR LF, otherwise CR LF and line.
QString addLineText(QStringView document, QStringView line);

// Every line break (CR LF, lone CR, lone LF) made CR LF; nothing is added at the end.
// A text that needs no change is returned as it is, without a copy.
QString normalizeLineBreaks(QString text);
// Every line break made LF, as the desktop's clipboard holds text; likewise without a copy
// when there is nothing to change.
QString lfLineBreaks(QString text);

// The quicksort of the line list. compare(x, y) compares the items at indexes x and y;
// exchange(x, y) swaps them. The pivot is followed by index as it moves. A template so that
// sorting a million lines pays no indirect call per comparison.
// One partition pass over L..R; returns {I, J}: L..J and I..R are left to sort, and they
// share no item, so they may be sorted in either order (or at the same time).
template <class Compare, class Exchange>
std::pair<qsizetype, qsizetype> quickSortPartition(qsizetype L, qsizetype R, Compare& compare,
                                                   Exchange& exchange)
{
    qsizetype I = L;
    qsizetype J = R;
    qsizetype P = (L + R) >> 1;
    do {
        while (compare(I, P) < 0)
            ++I;
        while (compare(J, P) > 0)
            --J;
        if (I <= J) {
            if (I != J) {
                exchange(I, J);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
            }
            ++I;
            --J;
        }
    } while (I <= J);
    return {I, J};
}

template <class Compare, class Exchange>
void quickSortRange(qsizetype L, qsizetype R, Compare& compare, Exchange& exchange)
{
    // Explicit recursion on L..J, loop on I..R, exactly as the program's quicksort.
    qsizetype I;
    do {
        const auto [i, J] = quickSortPartition(L, R, compare, exchange);
        I = i;
        if (L < J)
            quickSortRange(L, J, compare, exchange);
        L = I;
    } while (I < R);
}

template <class Compare, class Exchange>
void quickSort(qsizetype count, Compare&& compare, Exchange&& exchange)
{
    if (count >= 2)
        quickSortRange(0, count - 1, compare, exchange);
}

template <class Container, class Compare>
void CustomSort(Container& items, Compare&& compare)
{
    quickSort(
        qsizetype(items.size()),
        [&](qsizetype x, qsizetype y) { return compare(items, x, y); },
        [&](qsizetype x, qsizetype y) { std::swap(items[x], items[y]); });
}

// The line list of the commands (TStringList): never sorted by itself, accepts duplicates.
// It speaks the commands' own vocabulary; code that only needs a list of strings uses
// QStringList.
class TStringList {
public:
    TStringList() = default;
    explicit TStringList(QStringList lines) : m_lines(std::move(lines)) {}

    qsizetype Count() const { return m_lines.size(); }
    const QString& Strings(qsizetype i) const { return m_lines[i]; }
    void Add(QString s) { m_lines.append(std::move(s)); }
    void Delete(qsizetype i) { m_lines.removeAt(i); }
    void Clear() { m_lines.clear(); }
    QString Text() const { return joinLines(m_lines); }
    void SetText(QStringView text) { m_lines = splitLines(text); }
    // Sorts with AnsiCompareText under the collator.
    void Sort(const QCollator& collator);
    // compare(list, x, y) compares the items at indexes x and y.
    template <class Compare>
    void CustomSort(Compare&& compare)
    {
        quickSort(
            Count(), [&](qsizetype x, qsizetype y) { return compare(*this, x, y); },
            [&](qsizetype x, qsizetype y) { m_lines.swapItemsAt(x, y); });
    }

private:
    QStringList m_lines;
};

} // namespace ql
