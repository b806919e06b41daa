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
#include <string>

namespace ql {

namespace {

// Below this many keys a second thread costs more than it saves.
constexpr qsizetype kTwoThreadsFrom = 4096;

// less(x, y) on the indexes of order's entries, looking at the stop request now and then.
template <class Less>
class StoppableLess {
public:
    StoppableLess(const Less& less, const Progress* progress) : m_less(less), m_stop(progress) {}
    bool operator()(qsizetype x, qsizetype y)
    {
        m_stop.step();
        return m_less(x, y);
    }

private:
    const Less& m_less;
    StopCheck m_stop;
};

// Sorts the indexes 0..n-1 stably by less: each half on a thread of its own, then one merge,
// which keeps the first half's entries before equal ones of the second. The meter hears of
// the halves at halvesDone; the caller finishes it.
template <class Less>
std::vector<qsizetype> stableSortIndexes(qsizetype n, const Less& less, const Progress* progress,
                                         ProgressMeter& meter, qint64 halvesDone)
{
    std::vector<qsizetype> order(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i)
        order[size_t(i)] = i;
    if (n < kTwoThreadsFrom) {
        std::stable_sort(order.begin(), order.end(), StoppableLess<Less>(less, progress));
        return order;
    }
    const auto mid = order.begin() + n / 2;
    onTwoThreads([&] { std::stable_sort(order.begin(), mid, StoppableLess<Less>(less, progress)); },
                 [&] { std::stable_sort(mid, order.end(), StoppableLess<Less>(less, progress)); });
    meter.checkAt(halvesDone);
    std::inplace_merge(order.begin(), mid, order.end(), StoppableLess<Less>(less, progress));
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

// The C locale's natural order: units folded as its case-insensitive comparison folds them,
// every run of digits by its value (leading zeros aside).
int compareNaturalFolded(QStringView a, QStringView b)
{
    const char16_t* p = a.utf16();
    const char16_t* const pe = p + a.size();
    const char16_t* q = b.utf16();
    const char16_t* const qe = q + b.size();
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
        const char32_t x = QChar::toCaseFolded(char32_t(*p));
        const char32_t y = QChar::toCaseFolded(char32_t(*q));
        if (x != y)
            return x < y ? -1 : 1;
        ++p;
        ++q;
    }
    return int(p < pe) - int(q < qe);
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
        const int byKey = sortKeys[size_t(x)].compare(sortKeys[size_t(y)]);
        if (byKey != 0)
            return byKey;
        // As the alphabetical sort: an empty line before one whose characters all collate
        // as nothing.
        return int(keys[size_t(y)].isEmpty()) - int(keys[size_t(x)].isEmpty());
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
            const std::optional<double>& a = numbers[size_t(x)];
            const std::optional<double>& b = numbers[size_t(y)];
            if (!a || !b)
                return int(bool(a)) - int(bool(b));
            return *a < *b ? -1 : (*b < *a ? 1 : 0);
        };
        std::vector<qsizetype> order =
            stableSortIndexes(n, lessOf(compare, descending), progress, meter, n + n * 9 / 10);
        meter.finish();
        return order;
    }
    case SortKey::Natural:
        if (cLocale) {
            const auto compare = [&keys](qsizetype x, qsizetype y) {
                return compareNaturalFolded(keys[size_t(x)], keys[size_t(y)]);
            };
            return orderByComparison(n, compare, descending, progress);
        } else {
            QCollator numeric = sameCollator(collator);
            numeric.setNumericMode(true);
            return orderByCollation(keys, numeric, descending, progress);
        }
    case SortKey::Alphabetical:
        break;
    }
    if (cLocale) {
        // Qt's sort keys of the C locale ignore case insensitivity: compare the texts.
        const auto compare = [&keys, &collator](qsizetype x, qsizetype y) {
            return AnsiCompareText(keys[size_t(x)], keys[size_t(y)], collator);
        };
        return orderByComparison(n, compare, descending, progress);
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
    const bool quoting = quotesFieldsAt(sort.delimiter);
    StopCheck stop(progress);
    for (QStringView line : lines) {
        stop.step();
        splitFields(line, sort.delimiter, fields);
        QStringView key;
        if (size_t(sort.field) <= fields.size()) {
            key = fields[size_t(sort.field) - 1];
            if (quoting && key.startsWith(u'"')) {
                unquoted.push_back(fieldValue(key, sort.delimiter));
                key = unquoted.back();
            }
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

} // namespace ql
