#include "core/ListSort.h"
#include "core/CsvFields.h"
#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Release.h"
#include "core/Strings.h"
#include "core/TwoThreads.h"

#include <QCollator>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <numeric>
#include <string>

namespace ql {

namespace {

// Below this many keys a second thread costs more than it saves.
constexpr qsizetype kTwoThreadsFrom = 4096;

// less(x, y) on the items sorted, looking at the stop request now and then.
template <class Less>
class StoppableLess {
public:
    StoppableLess(const Less& less, const Progress* progress) : m_less(less), m_stop(progress) {}
    template <class Item>
    bool operator()(const Item& x, const Item& y)
    {
        m_stop.step();
        return m_less(x, y);
    }

private:
    const Less& m_less;
    StopCheck m_stop;
};

// Sorts items stably by less: each half on a thread of its own, then one merge, which keeps
// the first half's items before equal ones of the second. The meter hears of the halves at
// halvesDone; the caller finishes it.
template <class Item, class Less>
void stableSort(std::vector<Item>& items, const Less& less, const Progress* progress, ProgressMeter& meter,
                qint64 halvesDone)
{
    const qsizetype n = qsizetype(items.size());
    if (n < kTwoThreadsFrom) {
        std::stable_sort(items.begin(), items.end(), StoppableLess<Less>(less, progress));
        return;
    }
    const auto mid = items.begin() + n / 2;
    onTwoThreads([&] { std::stable_sort(items.begin(), mid, StoppableLess<Less>(less, progress)); },
                 [&] { std::stable_sort(mid, items.end(), StoppableLess<Less>(less, progress)); });
    meter.checkAt(halvesDone);
    std::inplace_merge(items.begin(), mid, items.end(), StoppableLess<Less>(less, progress));
}

// The indexes 0..n-1 sorted stably by less.
template <class Less>
std::vector<qsizetype> stableSortIndexes(qsizetype n, const Less& less, const Progress* progress,
                                         ProgressMeter& meter, qint64 halvesDone)
{
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = i;
    stableSort(order, less, progress, meter, halvesDone);
    return order;
}

// Ascending or descending by a three-way comparison: ties stay in their order either way.
template <class Compare>
auto lessOf(const Compare& compare, bool descending)
{
    return [&compare, descending](qsizetype x, qsizetype y) {
        return descending ? compare(y, x) < 0 : compare(x, y) < 0;
    };
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The C locale's natural order of texts whose units are folded already (foldedKeys): unit by
// unit, every run of digits by its value (leading zeros aside).
int compareNaturalFolded(QStringView a, QStringView b)
{
    const char16_t* p = a.utf16();
    const char16_t* const pe = p + a.size();
    const char16_t* q = b.utf16();
    const char16_t* const qe = q + b.size();
    // Up to the first difference the texts are the same: only a run of digits that reaches
    // it needs reading by value, from the run's start.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = std::mismatch(p, p + common, q).first - p;
    const bool digitAtDifference = (i < a.size() && isDigit(p[i])) || (i < b.size() && isDigit(q[i]));
    if (!digitAtDifference && (i == 0 || !isDigit(p[i - 1]))) {
        if (i == common)
            return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
        return p[i] < q[i] ? -1 : 1;
    }
    while (i > 0 && isDigit(p[i - 1]))
        --i;
    p += i;
    q += i;
    while (p < pe && q < qe) {
        if (isDigit(*p) && isDigit(*q)) {
            while (p < pe && *p == u'0')
                ++p;
            while (q < qe && *q == u'0')
                ++q;
            const char16_t* ps = p;
            const char16_t* qs = q;
            while (p < pe && isDigit(*p))
                ++p;
            while (q < qe && isDigit(*q))
                ++q;
            if (p - ps != q - qs)
                return p - ps < q - qs ? -1 : 1;
            for (; ps < p; ++ps, ++qs) {
                if (*ps != *qs)
                    return *ps < *qs ? -1 : 1;
            }
            continue;
        }
        if (*p != *q)
            return *p < *q ? -1 : 1;
        ++p;
        ++q;
    }
    return int(p < pe) - int(q < qe);
}

// A unit case-folded as the C locale's case-insensitive comparison folds it.
char16_t foldedUnit(char16_t c)
{
    return c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) : char16_t(QChar::toCaseFolded(c));
}

// Every key with each unit case-folded, as the C locale's case-insensitive comparison folds
// it, into one text: folding once instead of in every comparison made the natural sort of a
// million lines several times faster.
std::vector<QStringView> foldedKeys(const std::vector<QStringView>& keys, QString& storage)
{
    qsizetype total = 0;
    for (QStringView k : keys)
        total += k.size();
    storage = QString(total, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(storage.data());
    char16_t* out = begin;
    std::vector<QStringView> folded;
    folded.reserve(keys.size());
    for (QStringView k : keys) {
        char16_t* const start = out;
        for (const char16_t* p = k.utf16(), *end = p + k.size(); p < end; ++p) {
            const char16_t c = *p;
            *out++ = foldedUnit(c);
        }
        folded.emplace_back(start, out - start);
    }
    return folded;
}

// The first kHeadUnits units of a folded key, four to a word, unless one of them is a unit
// the head may not decide on: where two such heads differ, they order the keys as the full
// comparison does, without reading the keys themselves (reading a million lines from all over
// the text is what a sort waits for).
constexpr int kHeadWords = 3;
constexpr int kHeadUnits = 4 * kHeadWords;

struct HeadEntry {
    // A shorter key's head ends in zeros, so it sorts first, as it should; where that cannot be
    // told from a NUL, the heads are equal and the full comparison decides.
    quint64 head[kHeadWords];
    qsizetype index;
    bool headDecides; // none of the head's units is undecidable
};

template <class Undecidable>
HeadEntry headEntry(QStringView key, qsizetype index, const Undecidable& undecidable)
{
    HeadEntry e{{}, index, true};
    for (int i = 0; i < kHeadUnits && i < key.size(); ++i) {
        const char16_t c = key.utf16()[i];
        if (undecidable(c))
            e.headDecides = false;
        e.head[i / 4] |= quint64(c) << (16 * (3 - i % 4));
    }
    return e;
}

// The stable order of the folded keys: by their heads where those decide, otherwise by
// compare(x, y) on the keys' indexes.
template <class Undecidable, class Compare>
std::vector<qsizetype> orderByHeads(const std::vector<QStringView>& folded, const Undecidable& undecidable,
                                    const Compare& compare, bool descending, const Progress* progress)
{
    const qsizetype n = qsizetype(folded.size());
    ProgressMeter meter(progress, 2 * qint64(n));
    std::vector<HeadEntry> entries;
    entries.reserve(folded.size());
    for (qsizetype i = 0; i < n; ++i) {
        entries.push_back(headEntry(folded[size_t(i)], i, undecidable));
        meter.at(i);
    }
    meter.checkAt(n);
    const auto compareEntries = [&compare](const HeadEntry& a, const HeadEntry& b) {
        if (a.headDecides && b.headDecides) {
            for (int w = 0; w < kHeadWords; ++w) {
                if (a.head[w] != b.head[w])
                    return a.head[w] < b.head[w] ? -1 : 1;
            }
        }
        return compare(a.index, b.index);
    };
    const auto less = [&compareEntries, descending](const HeadEntry& a, const HeadEntry& b) {
        return descending ? compareEntries(b, a) < 0 : compareEntries(a, b) < 0;
    };
    stableSort(entries, less, progress, meter, n + n * 9 / 10);
    std::vector<qsizetype> order;
    order.reserve(entries.size());
    for (const HeadEntry& e : entries)
        order.push_back(e.index);
    meter.finish();
    return order;
}

std::vector<qsizetype> orderByCollation(const std::vector<QStringView>& keys, const QCollator& collator,
                                        bool descending, const Progress* progress)
{
    const qsizetype n = qsizetype(keys.size());
    ProgressMeter meter(progress, 2 * qint64(n));
    std::vector<QCollatorSortKey> sortKeys;
    const auto release = qScopeGuard([&sortKeys] { releaseElsewhere(sortKeys); });
    sortKeys = collationKeys(keys, collator, progress, meter);
    meter.checkAt(n);
    const auto compare = [&](qsizetype x, qsizetype y) {
        return compareCollated(sortKeys[size_t(x)], sortKeys[size_t(y)], [&] { return keys[size_t(x)]; },
                               [&] { return keys[size_t(y)]; });
    };
    // Merging the halves is the last tenth of the sort.
    std::vector<qsizetype> order = stableSortIndexes(n, lessOf(compare, descending), progress, meter, n + n * 9 / 10);
    meter.finish();
    return order;
}

template <class Compare>
std::vector<qsizetype> orderByComparison(qsizetype n, const Compare& compare, bool descending,
                                         const Progress* progress)
{
    ProgressMeter meter(progress, n);
    std::vector<qsizetype> order = stableSortIndexes(n, lessOf(compare, descending), progress, meter, n * 9 / 10);
    meter.finish();
    return order;
}

CommandResult sortedBy(const std::vector<QStringView>& lines, const std::vector<qsizetype>& order,
                       const Progress* progress)
{
    std::vector<QStringView> sorted;
    sorted.reserve(lines.size());
    for (qsizetype i : order)
        sorted.push_back(lines[size_t(i)]);
    return CommandResult::replaced(joinLines(sorted, progress));
}

// A column of keys often holds few distinct values (a category, a country, a word): then each
// distinct key is collated and compared once instead of every line's, and the lines are placed
// by the rank of their key in one counting pass, which keeps lines with equal keys in their
// order as the stable sort does. Where more than half the keys differ this saves nothing.
constexpr double kRankedShare = 0.5;

struct RepeatedKeys {
    std::vector<QStringView> distinct; // in the order they first occur
    std::vector<quint32> ofKey;        // ofKey[i]: the index in distinct of keys[i]
};

std::optional<RepeatedKeys> repeatedKeys(const std::vector<QStringView>& keys, const Progress* progress)
{
    if (qsizetype(keys.size()) < kTwoThreadsFrom)
        return std::nullopt;
    std::optional<DistinctViews> d = distinctViews(keys, kRankedShare, progress);
    if (!d)
        return std::nullopt;
    RepeatedKeys r;
    r.distinct.reserve(d->first.size());
    for (qsizetype i : d->first)
        r.distinct.push_back(keys[size_t(i)]);
    r.ofKey = std::move(d->ofView);
    return r;
}

// The dense rank of each of count items under compare (a three-way comparison of two
// indexes): items that compare equal share a rank.
template <class Compare>
std::vector<quint32> ranksBy(qsizetype count, const Compare& compare, quint32& rankCount)
{
    std::vector<quint32> sorted(static_cast<size_t>(count));
    std::iota(sorted.begin(), sorted.end(), quint32(0));
    std::sort(sorted.begin(), sorted.end(), [&compare](quint32 x, quint32 y) { return compare(x, y) < 0; });
    std::vector<quint32> ranks(static_cast<size_t>(count));
    quint32 rank = 0;
    for (size_t k = 0; k < sorted.size(); ++k) {
        if (k > 0 && compare(sorted[k - 1], sorted[k]) != 0)
            ++rank;
        ranks[sorted[k]] = rank;
    }
    rankCount = count > 0 ? rank + 1 : 0;
    return ranks;
}

// The stable order of the keys by the rank of their distinct key, highest rank first when
// descending: a counting sort.
std::vector<qsizetype> orderByRanks(const RepeatedKeys& r, const std::vector<quint32>& ranks, quint32 rankCount,
                                    bool descending, ProgressMeter& meter)
{
    const size_t n = r.ofKey.size();
    std::vector<quint32> keyRanks(n);
    std::vector<qsizetype> starts(size_t(rankCount) + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const quint32 rank = ranks[r.ofKey[i]];
        keyRanks[i] = descending ? rankCount - 1 - rank : rank;
        ++starts[keyRanks[i] + 1];
    }
    for (size_t k = 1; k < starts.size(); ++k)
        starts[k] += starts[k - 1];
    std::vector<qsizetype> order(n);
    for (size_t i = 0; i < n; ++i) {
        order[size_t(starts[keyRanks[i]]++)] = qsizetype(i);
        meter.at(qint64(i));
    }
    return order;
}

// The stable order of keys that repeat, under the comparison stableOrder sorts them by.
std::vector<qsizetype> orderOfRepeated(const RepeatedKeys& r, SortKey kind, const QCollator& collator,
                                       bool descending, const Progress* progress, ProgressMeter& meter)
{
    const std::vector<QStringView>& distinct = r.distinct;
    const qsizetype d = qsizetype(distinct.size());
    quint32 rankCount = 0;
    std::vector<quint32> ranks;
    if (collator.locale().language() == QLocale::C) {
        if (kind == SortKey::Natural) {
            QString storage;
            const std::vector<QStringView> folded = foldedKeys(distinct, storage);
            ranks = ranksBy(
                d, [&folded](quint32 x, quint32 y) { return compareNaturalFolded(folded[x], folded[y]); }, rankCount);
        } else {
            ranks = ranksBy(
                d, [&](quint32 x, quint32 y) { return AnsiCompareText(distinct[x], distinct[y], collator); },
                rankCount);
        }
    } else {
        QCollator byKind = sameCollator(collator);
        byKind.setNumericMode(kind == SortKey::Natural);
        ProgressMeter quiet(nullptr, d); // the distinct keys are few: the lines measure the way
        std::vector<QCollatorSortKey> sortKeys = collationKeys(distinct, byKind, progress, quiet);
        const auto release = qScopeGuard([&sortKeys] { releaseElsewhere(sortKeys); });
        ranks = ranksBy(
            d,
            [&](quint32 x, quint32 y) {
                return compareCollated(sortKeys[x], sortKeys[y], [&] { return distinct[x]; },
                                       [&] { return distinct[y]; });
            },
            rankCount);
    }
    return orderByRanks(r, ranks, rankCount, descending, meter);
}

// Lines without a number first.
int compareLeadingNumbers(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a || !b)
        return int(bool(a)) - int(bool(b));
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// The key of a line under a field sort: its field, or that field's value when it is quoted
// (then held in value); empty when the line has too few fields.
QStringView fieldSortKey(QStringView line, const FieldSort& sort, std::vector<QStringView>& fields, QString& value)
{
    value = QString();
    splitFields(line, sort.delimiter, fields, size_t(sort.field));
    if (size_t(sort.field) > fields.size())
        return {};
    const QStringView key = fields[size_t(sort.field) - 1];
    if (quotesFieldsAt(sort.delimiter) && key.startsWith(u'"')) {
        value = fieldValue(key, sort.delimiter);
        return value;
    }
    return key;
}

} // namespace

std::optional<double> leadingNumber(QStringView line, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && isTrimmed(line[i]))
        ++i;
    std::string text;
    if (i < n && (line[i] == u'-' || line[i] == u'\u2212' || line[i] == u'+')) {
        if (line[i] != u'+')
            text += '-';
        ++i;
    }
    auto digitAt = [&](qsizetype k) { return k < n && isDigit(line[k].unicode()); };
    qsizetype digits = 0;
    qsizetype wholeDigits = 0; // without leading zeros: how large the number is
    while (digitAt(i)) {
        if (!(wholeDigits == 0 && line[i] == u'0'))
            ++wholeDigits;
        text += char(line[i].unicode());
        ++i;
        ++digits;
        // A group separator counts between groups of exactly three digits.
        if (!group.isEmpty() && line.mid(i).startsWith(group)) {
            const qsizetype g = i + group.size();
            if (digitAt(g) && digitAt(g + 1) && digitAt(g + 2) && !digitAt(g + 3))
                i = g;
        }
    }
    if (!point.isEmpty() && line.mid(i).startsWith(point) && (digits > 0 || digitAt(i + point.size()))) {
        i += point.size();
        text += '.';
        while (digitAt(i)) {
            text += char(line[i].unicode());
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < n && (line[i] == u'e' || line[i] == u'E')) {
        qsizetype k = i + 1;
        const bool negative = k < n && (line[k] == u'-' || line[k] == u'\u2212');
        if (k < n && (negative || line[k] == u'+'))
            ++k;
        if (digitAt(k)) {
            text += negative ? "e-" : "e";
            while (digitAt(k)) {
                text += char(line[k].unicode());
                if (exponent < 1000000)
                    exponent = exponent * 10 + (line[k].unicode() - u'0');
                ++k;
            }
            if (negative)
                exponent = -exponent;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        // Beyond what a double holds: as large or as small as one gets, with its sign.
        const bool huge = wholeDigits + exponent > 0;
        value = huge ? HUGE_VAL : 0.0;
        if (text[0] == '-')
            value = -value;
    }
    return value;
}

std::vector<qsizetype> stableOrder(const std::vector<QStringView>& keys, SortKey kind, const QCollator& collator,
                                   bool descending, const Progress* progress)
{
    const qsizetype n = qsizetype(keys.size());
    const bool cLocale = collator.locale().language() == QLocale::C;
    switch (kind) {
    case SortKey::Numeric: {
        ProgressMeter meter(progress, 2 * qint64(n));
        const QLocale locale = collator.locale();
        std::vector<std::optional<double>> numbers;
        numbers.reserve(keys.size());
        for (QStringView k : keys) {
            numbers.push_back(leadingNumber(k, locale));
            meter.step();
        }
        const auto compare = [&numbers](qsizetype x, qsizetype y) {
            return compareLeadingNumbers(numbers[size_t(x)], numbers[size_t(y)]);
        };
        std::vector<qsizetype> order =
            stableSortIndexes(n, lessOf(compare, descending), progress, meter, n + n * 9 / 10);
        meter.finish();
        return order;
    }
    case SortKey::Natural:
    case SortKey::Alphabetical:
        if (const std::optional<RepeatedKeys> repeated = repeatedKeys(keys, progress)) {
            ProgressMeter meter(progress, n);
            std::vector<qsizetype> order = orderOfRepeated(*repeated, kind, collator, descending, progress, meter);
            meter.finish();
            return order;
        }
        break;
    }
    switch (kind) {
    case SortKey::Numeric:
        break;
    case SortKey::Natural:
        if (cLocale) {
            // Digits are read by value: a head holding one decides nothing.
            QString storage;
            const std::vector<QStringView> folded = foldedKeys(keys, storage);
            return orderByHeads(
                folded, isDigit,
                [&folded](qsizetype x, qsizetype y) { return compareNaturalFolded(folded[size_t(x)], folded[size_t(y)]); },
                descending, progress);
        } else {
            QCollator numeric = sameCollator(collator);
            numeric.setNumericMode(true);
            return orderByCollation(keys, numeric, descending, progress);
        }
    case SortKey::Alphabetical:
        break;
    }
    if (cLocale) {
        // Qt's sort keys of the C locale ignore case insensitivity: the texts are compared,
        // after heads of units folded as that comparison folds them. It folds a surrogate
        // with its partner: a head holding one decides nothing.
        QString storage;
        const std::vector<QStringView> folded = foldedKeys(keys, storage);
        return orderByHeads(
            folded, [](char16_t c) { return QChar::isSurrogate(c); },
            [&keys, &collator](qsizetype x, qsizetype y) {
                return AnsiCompareText(keys[size_t(x)], keys[size_t(y)], collator);
            },
            descending, progress);
    }
    return orderByCollation(keys, collator, descending, progress);
}

CommandResult SortLinesNatural(QStringView document, const QCollator& collator, bool descending,
                               const Progress* progress)
{
    const std::vector<QStringView> lines = splitLineViews(document);
    return sortedBy(lines, stableOrder(lines, SortKey::Natural, collator, descending, progress), progress);
}

CommandResult SortLinesNumeric(QStringView document, const QCollator& collator, bool descending,
                               const Progress* progress)
{
    const std::vector<QStringView> lines = splitLineViews(document);
    return sortedBy(lines, stableOrder(lines, SortKey::Numeric, collator, descending, progress), progress);
}

CommandResult SortLinesByField(QStringView document, const FieldSort& sort, const QCollator& collator,
                               const Progress* progress)
{
    const std::vector<QStringView> lines = splitLineViews(document);
    std::vector<QStringView> keys;
    keys.reserve(lines.size());
    // The values of quoted fields; a QString's characters stay where they are when it moves.
    std::deque<QString> unquoted;
    std::vector<QStringView> fields;
    StopCheck stop(progress);
    for (QStringView line : lines) {
        stop.step();
        QString value;
        QStringView key = fieldSortKey(line, sort, fields, value);
        if (!value.isNull()) {
            unquoted.push_back(std::move(value));
            key = unquoted.back();
        }
        keys.push_back(key);
    }
    return sortedBy(lines, stableOrder(keys, sort.key, collator, sort.descending, progress), progress);
}

CommandResult SortLinesAlphabeticalDescending(QStringView document, const QCollator& collator,
                                              const Progress* progress)
{
    const std::vector<QStringView> lines = splitLineViews(document);
    return sortedBy(lines, stableOrder(lines, SortKey::Alphabetical, collator, true, progress), progress);
}

CommandResult SortLinesByLengthDescending(QStringView document, const Progress* progress)
{
    const std::vector<QStringView> lines = splitLineViews(document);
    const auto compare = [&lines](qsizetype x, qsizetype y) {
        return CompareByLength(lines[size_t(x)], lines[size_t(y)]);
    };
    return sortedBy(lines, orderByComparison(qsizetype(lines.size()), compare, true, progress), progress);
}

LineSortOrder::LineSortOrder(const LineSort& sort, const QCollator& collator)
    : m_sort(sort), m_collator(sameCollator(collator)), m_cLocale(collator.locale().language() == QLocale::C)
{
    if (kind() == SortKey::Natural)
        m_collator.setNumericMode(true);
}

SortKey LineSortOrder::kind() const
{
    switch (m_sort.kind) {
    case LineSort::Kind::Natural:
        return SortKey::Natural;
    case LineSort::Kind::Numeric:
        return SortKey::Numeric;
    case LineSort::Kind::ByField:
        return m_sort.field.key;
    case LineSort::Kind::Alphabetical:
    case LineSort::Kind::ByLength:
        break;
    }
    return SortKey::Alphabetical;
}

bool LineSortOrder::descending() const
{
    return m_sort.kind == LineSort::Kind::ByField ? m_sort.field.descending : m_sort.descending;
}

CommandResult LineSortOrder::sort(QStringView document, const Progress* progress) const
{
    const bool down = descending();
    switch (m_sort.kind) {
    case LineSort::Kind::Alphabetical:
        return down ? SortLinesAlphabeticalDescending(document, m_collator, progress)
                    : SortLinesAlphabetical(document, m_collator, progress);
    case LineSort::Kind::ByLength:
        return down ? SortLinesByLengthDescending(document, progress) : SortLinesByLength(document, progress);
    case LineSort::Kind::Natural:
        return SortLinesNatural(document, m_collator, down, progress);
    case LineSort::Kind::Numeric:
        return SortLinesNumeric(document, m_collator, down, progress);
    case LineSort::Kind::ByField:
        return SortLinesByField(document, m_sort.field, m_collator, progress);
    }
    return CommandResult::unchanged();
}

bool LineSortOrder::stable() const
{
    return descending() || (m_sort.kind != LineSort::Kind::Alphabetical && m_sort.kind != LineSort::Kind::ByLength);
}

void LineSortOrder::keyOf(QStringView line, Key& key) const
{
    key.m_text = line;
    if (m_sort.kind == LineSort::Kind::ByField) {
        key.m_text = fieldSortKey(line, m_sort.field, m_fields, m_value);
        if (!m_value.isNull()) {
            key.m_storage = m_value; // shared: the next line's value is another string
            key.m_text = key.m_storage;
        }
    }
    if (m_sort.kind == LineSort::Kind::ByLength)
        return;
    const QStringView text = key.m_text;
    switch (kind()) {
    case SortKey::Numeric:
        key.m_number = leadingNumber(text, m_collator.locale());
        return;
    case SortKey::Natural:
        if (m_cLocale) {
            QString folded(text.size(), Qt::Uninitialized);
            std::transform(text.utf16(), text.utf16() + text.size(), reinterpret_cast<char16_t*>(folded.data()),
                           foldedUnit);
            key.m_storage = std::move(folded);
            key.m_text = key.m_storage;
            return;
        }
        break;
    case SortKey::Alphabetical:
        if (m_cLocale)
            return;
        break;
    }
    key.m_collated = m_collator.sortKey(QString::fromRawData(text.data(), text.size()));
}

int LineSortOrder::compareAscending(const Key& a, const Key& b) const
{
    if (m_sort.kind == LineSort::Kind::ByLength)
        return CompareByLength(a.m_text, b.m_text);
    switch (kind()) {
    case SortKey::Numeric:
        return compareLeadingNumbers(a.m_number, b.m_number);
    case SortKey::Natural:
        if (m_cLocale)
            return compareNaturalFolded(a.m_text, b.m_text);
        break;
    case SortKey::Alphabetical:
        if (m_cLocale)
            return AnsiCompareText(a.m_text, b.m_text, m_collator);
        break;
    }
    return compareCollated(*a.m_collated, *b.m_collated, [&] { return a.m_text; }, [&] { return b.m_text; });
}

int LineSortOrder::compare(const Key& a, const Key& b) const
{
    if (descending())
        return compareAscending(b, a);
    return compareAscending(a, b);
}

} // namespace ql
