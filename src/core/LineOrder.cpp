#include "core/LineOrder.h"
#include "core/LineList.h"
#include "core/Release.h"
#include "core/Strings.h"
#include "core/TwoThreads.h"

#include <QCollator>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <iterator>
#include <limits>

namespace ql {

QString noLinesMessage() { return QStringLiteral("No lines exist!"); }

CommandResult ReverseLines(QStringView document, const Progress* progress)
{
    // One reversal of views: nothing long enough to report on its way.
    ProgressMeter meter(progress, document.size());
    if (document.isEmpty())
        return CommandResult::refusal(noLinesMessage());
    std::vector<QStringView> lines = splitLineViews(document);
    std::reverse(lines.begin(), lines.end());
    meter.finish();
    return CommandResult::replaced(joinLines(lines));
}

CommandResult ReverseLineContents(QStringView document, const Progress* progress)
{
    ProgressMeter meter(progress, document.size(), ProgressMeter::kUnitStride);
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
        meter.at(l.data() + l.size() - document.data());
    });
    meter.finish();
    return CommandResult::replaced(out);
}

int CompareByLength(QStringView a, QStringView b)
{
    if (a.size() == b.size())
        return CompareText(a, b);
    return b.size() < a.size() ? 1 : -1;
}

namespace {

// Below this many lines a second thread costs more than it saves.
constexpr qsizetype kTwoThreadsFrom = 4096;

} // namespace

namespace {

// The alphabetical sort collates each distinct line once where at most this share of the
// lines are distinct: hashing the lines costs a few hundredths of making their keys.
constexpr double kCollateOnceShare = 0.97;

// How many views distinctViews looks at before it decides whether the rest are worth hashing.
constexpr qsizetype kDistinctSample = 16384;

} // namespace

std::optional<DistinctViews> distinctViews(const std::vector<QStringView>& views, double share,
                                           const Progress* progress)
{
    const qsizetype n = qsizetype(views.size());
    if (n >= qsizetype(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    // Open addressing: each slot holds 1 + the number of a distinct text, 0 when free. At most
    // half full, so that a probe ends soon.
    size_t capacity = 16;
    while (capacity < 2 * size_t(n))
        capacity *= 2;
    const size_t mask = capacity - 1;
    std::vector<quint32> table(capacity, 0);
    DistinctViews d;
    d.ofView.reserve(views.size());
    StopCheck stop(progress);
    for (qsizetype i = 0; i < n; ++i) {
        stop.step();
        const QStringView v = views[size_t(i)];
        size_t at = size_t(qHash(v)) & mask;
        while (table[at] != 0 && views[size_t(d.first[table[at] - 1])] != v)
            at = (at + 1) & mask;
        if (table[at] == 0) {
            d.first.push_back(i);
            table[at] = quint32(d.first.size());
            const double distinct = double(d.first.size());
            if ((i < kDistinctSample && distinct > share * double(std::min(n, kDistinctSample)))
                || distinct > share * double(n))
                return std::nullopt;
        }
        d.ofView.push_back(table[at] - 1);
    }
    return d;
}

QCollator sameCollator(const QCollator& c)
{
    QCollator copy(c.locale());
    copy.setCaseSensitivity(c.caseSensitivity());
    copy.setNumericMode(c.numericMode());
    copy.setIgnorePunctuation(c.ignorePunctuation());
    return copy;
}

namespace {

// How many comparisons or keys go by between two looks at the stop request.
constexpr unsigned kStopStride = 4096;

// The keys of [first, last), looking at the stop request on the way. On the command's own
// thread a meter is given too: the keys made so far are reported as their share of span (the
// other thread, making as many at the same pace, reports nothing).
void appendKeys(const QCollator& collator, const QStringView* first, const QStringView* last,
                std::vector<QCollatorSortKey>& keys, const Progress* progress,
                ProgressMeter* meter = nullptr, qint64 span = 0)
{
    const qsizetype count = last - first;
    // Where a key stands for several lines (their copies share it), the meter is looked at as
    // often as it would be for one key a line.
    const qsizetype stride =
        meter && span > count ? std::max<qsizetype>(1, qsizetype(kStopStride) * count / span) : qsizetype(kStopStride);
    keys.reserve(keys.size() + size_t(count));
    for (const QStringView* l = first; l != last; ++l) {
        if (progress && (l - first) % stride == 0) {
            if (meter)
                meter->at(qint64(double(span) * double(l - first) / double(count)));
            else
                progress->throwIfStopped();
        }
        keys.push_back(collator.sortKey(QString::fromRawData(l->data(), l->size())));
    }
}

// A comparison that looks at the stop request every kStopStride calls: the partition
// loops of a long sort notice a stop within a few milliseconds. One per thread.
// The count goes down to zero, a test that costs the sort's inner loop next to nothing.
template <class Compare>
class StoppableCompare {
public:
    StoppableCompare(Compare& compare, const Progress& progress) : m_compare(compare), m_progress(progress) {}
    int operator()(qsizetype x, qsizetype y)
    {
        if (Q_UNLIKELY(--m_left == 0))
            look();
        return m_compare(x, y);
    }

private:
    // Out of the loop: the comparison inlined into the partition pass stays small.
    Q_NEVER_INLINE void look()
    {
        m_left = kStopStride;
        m_progress.throwIfStopped();
    }
    Compare& m_compare;
    const Progress& m_progress;
    unsigned m_left = kStopStride;
};

// Runs sort(rightCompare, leftCompare) as it is without a sink, so that the sort pays
// nothing then, or with comparisons that look at the stop request.
template <class Compare, class Sort>
void withStopChecks(const Progress* progress, Compare& rightCompare, Compare& leftCompare, Sort&& sort)
{
    if (!progress) {
        sort(rightCompare, leftCompare);
        return;
    }
    StoppableCompare<Compare> right(rightCompare, *progress);
    StoppableCompare<Compare> left(leftCompare, *progress);
    sort(right, left);
}

} // namespace

namespace {

// Runs the quicksort, on two threads for long lists: after the first pass the ranges L..J
// and I..R share no item, so sorting them at the same time takes the very same steps.
// rightCompare is used on the calling thread, leftCompare on the other.
template <class Compare, class Exchange>
void quickSortOnTwoThreads(qsizetype n, Compare& rightCompare, Compare& leftCompare, Exchange& exchange)
{
    if (n < 2)
        return;
    const auto bounds = quickSortPartition(0, n - 1, rightCompare, exchange);
    const qsizetype I = bounds.first;
    const qsizetype J = bounds.second;
    onTwoThreads(
        [&] {
            if (0 < J)
                quickSortRange(0, J, leftCompare, exchange);
        },
        [&] {
            if (I < n - 1)
                quickSortRange(I, n - 1, rightCompare, exchange);
        });
}

} // namespace

namespace {

// Without a language Qt compares case-insensitively unit by unit: each unit folded, a low
// surrogate after a high one standing for the folded code point of the pair. The first
// kHeadUnits of those values, each plus one (0 is the end of the line), packed three to a
// word, order the lines as the comparison does wherever they differ. Seven words and the
// index fill one cache line: long enough that most comparisons never read the lines.
constexpr int kHeadWords = 7;
constexpr int kHeadUnits = 3 * kHeadWords;

struct alignas(64) HeadEntry {
    quint64 head[kHeadWords];
    qsizetype index;
};

HeadEntry headEntry(QStringView line, qsizetype index)
{
    HeadEntry e{{}, index};
    const char16_t* p = line.utf16();
    const qsizetype n = std::min<qsizetype>(line.size(), kHeadUnits);
    for (qsizetype i = 0; i < n; ++i) {
        char32_t value = p[i];
        if (QChar::isLowSurrogate(value) && i > 0 && QChar::isHighSurrogate(p[i - 1]))
            value = QChar::surrogateToUcs4(p[i - 1], p[i]);
        value = QChar::toCaseFolded(value) + 1;
        e.head[i / 3] |= quint64(value) << (21 * (2 - i % 3));
    }
    return e;
}

std::vector<qsizetype> orderWithoutLanguage(const std::vector<QStringView>& lines,
                                            const QCollator& collator, const QCollator& other,
                                            bool twoThreads, ProgressMeter& meter,
                                            const Progress* progress)
{
    const qsizetype n = qsizetype(lines.size());
    std::vector<HeadEntry> entries;
    entries.reserve(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        entries.push_back(headEntry(lines[size_t(i)], i));
        meter.at(i);
    }
    meter.checkAt(n);
    // The heads decide most comparisons without touching the lines themselves.
    auto compareWith = [&](const QCollator& c) {
        return [&entries, &lines, &c](qsizetype x, qsizetype y) {
            const HeadEntry& a = entries[size_t(x)];
            const HeadEntry& b = entries[size_t(y)];
            for (int w = 0; w < kHeadWords; ++w) {
                if (a.head[w] != b.head[w])
                    return a.head[w] < b.head[w] ? -1 : 1;
            }
            return AnsiCompareText(lines[size_t(a.index)], lines[size_t(b.index)], c);
        };
    };
    auto right = compareWith(collator);
    auto left = compareWith(other);
    auto exchange = [&](qsizetype x, qsizetype y) { std::swap(entries[size_t(x)], entries[size_t(y)]); };
    withStopChecks(progress, right, left, [&](auto& r, auto& l) {
        if (twoThreads)
            quickSortOnTwoThreads(n, r, l, exchange);
        else
            quickSort(n, r, exchange);
    });
    std::vector<qsizetype> order;
    order.reserve(size_t(n));
    for (const HeadEntry& e : entries)
        order.push_back(e.index);
    return order;
}

} // namespace

std::vector<QCollatorSortKey> collationKeys(const std::vector<QStringView>& lines, const QCollator& collator,
                                            const Progress* progress, ProgressMeter& meter, qint64 span)
{
    const qsizetype n = qsizetype(lines.size());
    if (span < 0)
        span = n;
    std::vector<QCollatorSortKey> keys;
    if (n >= kTwoThreadsFrom) {
        // Each thread collates with a collator of its own.
        const QCollator other = sameCollator(collator);
        const QStringView* begin = lines.data();
        const QStringView* half = begin + n / 2;
        std::vector<QCollatorSortKey> firstHalf;
        std::vector<QCollatorSortKey> secondHalf;
        const auto releaseHalves = qScopeGuard([&] {
            releaseElsewhere(firstHalf);
            releaseElsewhere(secondHalf);
        });
        onTwoThreads([&] { appendKeys(other, begin, half, firstHalf, progress); },
                     [&] { appendKeys(collator, half, begin + n, secondHalf, progress, &meter, span); });
        keys = std::move(firstHalf);
        keys.reserve(size_t(n));
        std::move(secondHalf.begin(), secondHalf.end(), std::back_inserter(keys));
    } else {
        appendKeys(collator, lines.data(), lines.data() + n, keys, progress, &meter, span);
    }
    return keys;
}

std::vector<qsizetype> collationOrder(const std::vector<QStringView>& lines, const QCollator& collator,
                                      const Progress* progress)
{
    const qsizetype n = qsizetype(lines.size());
    // Half the way is the keys, the other half the sort.
    ProgressMeter meter(progress, 2 * qint64(n));
    const bool twoThreads = n >= kTwoThreadsFrom;
    // Each thread collates with a collator of its own.
    const QCollator other = sameCollator(collator);

    // Qt's sort keys of the C locale ignore the collator's case insensitivity, so they would
    // not agree with AnsiCompareText: the lines are compared by their own folded units.
    if (collator.locale().language() == QLocale::C) {
        std::vector<qsizetype> order = orderWithoutLanguage(lines, collator, other, twoThreads, meter, progress);
        meter.finish();
        return order;
    }

    // Comparing the collator's sort keys gives the same sign as comparing the strings
    // (identical strings have identical keys), so the quicksort takes the same steps as
    // with AnsiCompareText, only faster: each line is collated once instead of log n times.
    // Making the keys is most of the work, so where enough lines repeat, each distinct line
    // is collated once and its copies share its key (and compare equal without reading it).
    // A million keys take a while to free: not here, where a stop would wait for it.
    struct Entry {
        qsizetype line;
        qsizetype key; // in keys
    };
    std::vector<Entry> entries(static_cast<size_t>(n));
    std::vector<QCollatorSortKey> keys;
    const auto releaseKeys = qScopeGuard([&keys] { releaseElsewhere(keys); });
    if (const std::optional<DistinctViews> distinct = distinctViews(lines, kCollateOnceShare, progress)) {
        std::vector<QStringView> firsts;
        firsts.reserve(distinct->first.size());
        for (qsizetype i : distinct->first)
            firsts.push_back(lines[size_t(i)]);
        keys = collationKeys(firsts, collator, progress, meter, n);
        for (qsizetype i = 0; i < n; ++i)
            entries[size_t(i)] = {i, qsizetype(distinct->ofView[size_t(i)])};
    } else {
        keys = collationKeys(lines, collator, progress, meter);
        for (qsizetype i = 0; i < n; ++i)
            entries[size_t(i)] = {i, i};
    }
    meter.checkAt(n);

    auto compare = [&](qsizetype x, qsizetype y) {
        const Entry& a = entries[size_t(x)];
        const Entry& b = entries[size_t(y)];
        if (a.key == b.key)
            return 0;
        return compareCollated(keys[size_t(a.key)], keys[size_t(b.key)], [&] { return lines[size_t(a.line)]; },
                               [&] { return lines[size_t(b.line)]; });
    };
    auto exchange = [&](qsizetype x, qsizetype y) { std::swap(entries[size_t(x)], entries[size_t(y)]); };
    withStopChecks(progress, compare, compare, [&](auto& r, auto& l) {
        if (twoThreads)
            quickSortOnTwoThreads(n, r, l, exchange);
        else
            quickSort(n, r, exchange);
    });
    std::vector<qsizetype> order;
    order.reserve(size_t(n));
    for (const Entry& e : entries)
        order.push_back(e.line);
    meter.finish();
    return order;
}

void sortByCollation(std::vector<QStringView>& lines, const QCollator& collator, const Progress* progress)
{
    if (lines.size() < 2) {
        ProgressMeter(progress, qint64(lines.size())).finish();
        return;
    }
    std::vector<QStringView> sorted;
    sorted.reserve(lines.size());
    StopCheck stop(progress);
    for (qsizetype i : collationOrder(lines, collator, progress)) {
        stop.step();
        sorted.push_back(lines[size_t(i)]);
    }
    lines.swap(sorted);
}

CommandResult SortLinesAlphabetical(QStringView document, const QCollator& collator,
                                    const Progress* progress)
{
    std::vector<QStringView> lines = splitLineViews(document);
    sortByCollation(lines, collator, progress);
    return CommandResult::replaced(joinLines(lines, progress));
}

CommandResult SortLinesByLength(QStringView document, const Progress* progress)
{
    std::vector<QStringView> lines = splitLineViews(document);
    const qint64 n = qint64(lines.size());
    ProgressMeter meter(progress, n);
    auto compare = [&lines](qsizetype x, qsizetype y) {
        return CompareByLength(lines[size_t(x)], lines[size_t(y)]);
    };
    auto exchange = [&lines](qsizetype x, qsizetype y) { std::swap(lines[size_t(x)], lines[size_t(y)]); };
    withStopChecks(progress, compare, compare, [&](auto& c, auto&) { quickSort(n, c, exchange); });
    meter.finish();
    return CommandResult::replaced(joinLines(lines, progress));
}

CommandResult RandomizeLines(QStringView document, qsizetype rows, RandomGenerator& random,
                             const Progress* progress)
{
    const qsizetype exchanges = 2 * rows;
    ProgressMeter meter(progress, exchanges);
    if (exchanges == 0)
        return CommandResult::unchanged();
    std::vector<QStringView> lines = splitLineViews(document);
    if (lines.empty()) {
        meter.finish();
        return CommandResult::unchanged();
    }
    const auto count = quint32(lines.size());
    for (qsizetype k = 0; k < exchanges; ++k) {
        const quint32 a = random.Random(count);
        const quint32 b = random.Random(count);
        std::swap(lines[a], lines[b]);
        meter.step();
    }
    meter.finish();
    return CommandResult::replaced(joinLines(lines, progress));
}

CommandResult ReverseLines(QStringView document) { return ReverseLines(document, nullptr); }

CommandResult ReverseLineContents(QStringView document) { return ReverseLineContents(document, nullptr); }

CommandResult SortLinesByLength(QStringView document) { return SortLinesByLength(document, nullptr); }

} // namespace ql
