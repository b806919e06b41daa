#include "core/TextStatistics.h"

#include "core/LineList.h"
#include "core/Strings.h"

#include <QCollator>
#include <QLocale>
#include <cmath>
#include <deque>
#include <algorithm>
#include <cstring>

namespace ql {
namespace {

// Distinct keys in order of first appearance with their usages, found through an
// open-addressing table (millions of lookups for a large document). The keys are views:
// what they point into must outlive the counter (addOwned keeps its own).
class FirstAppearanceCounts {
public:
    void add(QStringView key)
    {
        count(key, [](QStringView k) { return k; });
    }
    // For a key that exists nowhere else: counted, and kept alive when it is new.
    void addOwned(QString key)
    {
        count(key, [&](QStringView) {
            m_owned.push_back(std::move(key));
            return QStringView(m_owned.back());
        });
    }
    const std::vector<QStringView>& keys() const { return m_keys; }
    const std::vector<qint64>& usages() const { return m_usages; }
    qint64 total() const
    {
        qint64 sum = 0;
        for (qint64 u : m_usages)
            sum += u;
        return sum;
    }

private:
    static quint64 hashOf(QStringView key)
    {
        const char* p = reinterpret_cast<const char*>(key.utf16());
        size_t bytes = size_t(key.size()) * 2;
        quint64 h = 0x9E3779B97F4A7C15ull ^ bytes;
        while (bytes >= 8) {
            quint64 v;
            std::memcpy(&v, p, 8);
            h = (h ^ v) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
            p += 8;
            bytes -= 8;
        }
        quint64 v = 0;
        std::memcpy(&v, p, bytes);
        h = (h ^ v) * 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 29);
    }
    // The slot holding the key (its index + 1), or the empty slot where it belongs.
    quint32& slotFor(QStringView key, quint64 h)
    {
        if ((m_keys.size() + 1) * 2 > m_slots.size())
            grow();
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            quint32& slot = m_slots[i];
            if (slot == 0)
                return slot;
            const size_t k = slot - 1;
            if (m_hashes[k] == quint32(h) && m_keys[k] == key)
                return slot;
        }
    }
    // keep(key) gives the view to store for a new key.
    template <class Keep>
    void count(QStringView key, Keep&& keep)
    {
        const quint64 h = hashOf(key);
        quint32& slot = slotFor(key, h);
        if (slot != 0) {
            ++m_usages[slot - 1];
            return;
        }
        m_keys.push_back(keep(key));
        m_usages.push_back(1);
        m_hashes.push_back(quint32(h));
        slot = quint32(m_keys.size());
    }
    void grow()
    {
        std::vector<quint32> table(std::max<size_t>(64, m_slots.size() * 2), 0);
        const size_t mask = table.size() - 1;
        for (size_t k = 0; k < m_keys.size(); ++k) {
            size_t i = size_t(hashOf(m_keys[k])) & mask;
            while (table[i] != 0)
                i = (i + 1) & mask;
            table[i] = quint32(k + 1);
        }
        m_slots.swap(table);
    }

    std::vector<quint32> m_slots; // 0: empty; else the key's index + 1
    std::vector<QStringView> m_keys;
    std::vector<qint64> m_usages;
    std::vector<quint32> m_hashes; // low bits of each key's hash, to skip most compares
    std::deque<QString> m_owned;   // a deque never moves what it holds
};

void report(const AnalysisProgress& progress, int percent)
{
    if (progress)
        progress(percent);
}

// The table's rows in the line list's sort order of the keys. With firstPercent >= 0, each
// row is announced to progress as its fifth of the way through plus firstPercent.
FrequencyTable buildTable(const std::vector<QStringView>& keys, const std::vector<qint64>& usages,
                          const QCollator& collator, const QLocale& locale,
                          const AnalysisProgress& progress, int firstPercent)
{
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    CustomSort(order, [&](const std::vector<size_t>& items, qsizetype x, qsizetype y) {
        return AnsiCompareText(keys[items[size_t(x)]], keys[items[size_t(y)]], collator);
    });

    qint64 total = 0;
    for (qint64 u : usages)
        total += u;
    const qint64 count = qint64(order.size());
    const QString percentSign = QStringLiteral(" %");
    FrequencyTable table;
    table.reserve(order.size());
    for (qint64 r = 0; r < count; ++r) {
        if (firstPercent >= 0)
            report(progress, int((r * 100) / count / 5) + firstPercent);
        const size_t k = order[size_t(r)];
        const double percent = double(usages[k]) * 100.0 / double(total);
        table.push_back({keys[k].toString(), usages[k], FormatShare(percent, locale) + percentSign});
    }
    return table;
}

} // namespace

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= '0' && u <= '9') || isAsciiLetter(c);
    if (u >= 0xC0 && u <= 0xFF)
        return true;
    return isTurkishLetter(c);
}

QString FormatShare(double percent, const QLocale& locale)
{
    // The product of a double and 100 is exact in long double, so only the rounding to
    // hundredths decides, and roundl takes halves away from zero.
    const long double hundredths = std::roundl(static_cast<long double>(percent) * 100.0L);
    if (hundredths == 0)
        return QString();
    const bool negative = hundredths < 0;
    const qint64 n = static_cast<qint64>(negative ? -hundredths : hundredths);
    QString out = QString::number(n / 100);
    if (negative)
        out.prepend(QLatin1Char('-'));
    const qint64 fraction = n % 100;
    if (fraction != 0) {
        out += locale.decimalPoint();
        out += QLatin1Char(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            out += QLatin1Char(char('0' + fraction % 10));
    }
    return out;
}

TextStatistics AnalyzeText(QStringList rows, const TextSource& text, const AnalysisOptions& options,
                           const QCollator& collator, const QLocale& locale)
{
    std::vector<QStringView> views;
    views.reserve(size_t(rows.size()));
    for (const QString& row : rows)
        views.emplace_back(row);
    return AnalyzeText(views, text, options, collator, locale);
}

TextStatistics AnalyzeText(const std::vector<QStringView>& rows, const TextSource& text,
                           const AnalysisOptions& options, const QCollator& collator,
                           const QLocale& locale)
{
    const AnalysisProgress& progress = options.progress;
    TextStatistics stats;
    const qint64 n = qint64(rows.size());

    for (QStringView row : rows)
        stats.size += row.size() + 2;

    // Characters: count every code unit, remembering the order of first appearance, then
    // merge the units that share a key (a-z raised) and drop the blanks.
    {
        std::vector<qint64> counts(0x10000, 0);
        QString seen;
        for (qint64 i = 0; i < n; ++i) {
            report(progress, int((i * 100) / n / 10));
            for (QChar c : rows[size_t(i)]) {
                if (counts[c.unicode()]++ == 0)
                    seen += c;
            }
        }
        const QString keys = UpperCase(seen);
        FirstAppearanceCounts chars;
        std::vector<qint64> keyUsage(0x10000, 0);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (isTrimmed(keys[i]))
                continue;
            if (keyUsage[keys[i].unicode()] == 0)
                chars.add(QStringView(keys).mid(i, 1));
            keyUsage[keys[i].unicode()] += counts[seen[i].unicode()];
        }
        std::vector<qint64> usages;
        usages.reserve(chars.keys().size());
        for (QStringView k : chars.keys())
            usages.push_back(keyUsage[k[0].unicode()]);
        stats.charTable = buildTable(chars.keys(), usages, collator, locale, progress, -1);
        stats.uniqueChars = qint64(chars.keys().size());
        for (qint64 u : usages)
            stats.totalChars += u;
    }

    // Words: runs of word characters within a row, keyed with A-Z lowered.
    {
        FirstAppearanceCounts words;
        for (qint64 i = 0; i < n; ++i) {
            report(progress, int((i * 100) / n / 2) + 10);
            const QStringView row = rows[size_t(i)];
            const qsizetype len = row.size();
            qsizetype start = 0;
            bool hasUpper = false;
            for (qsizetype j = 0; j <= len; ++j) {
                if (j < len && isWordCharacter(row[j])) {
                    const char16_t u = row[j].unicode();
                    hasUpper = hasUpper || (u >= 'A' && u <= 'Z');
                    continue;
                }
                if (j > start) {
                    const QStringView word = row.mid(start, j - start);
                    if (hasUpper)
                        words.addOwned(LowerCase(word));
                    else
                        words.add(word);
                }
                start = j + 1;
                hasUpper = false;
            }
        }
        stats.wordTable = buildTable(words.keys(), words.usages(), collator, locale, progress, 60);
        stats.uniqueWords = qint64(words.keys().size());
        stats.totalWords = words.total();
        stats.wordKeys.reserve(qsizetype(words.keys().size()));
        for (QStringView k : words.keys())
            stats.wordKeys.append(k.toString());
    }

    // Lines: the whole text, read only now, compared exactly.
    {
        const QString whole = text ? text() : QString();
        FirstAppearanceCounts lines;
        forEachLine(QStringView(whole), [&](QStringView line) { lines.add(line); });
        stats.totalLines = lines.total();
        stats.uniqueLines = qint64(lines.keys().size());
        if (options.withLineTable)
            stats.lineTable = buildTable(lines.keys(), lines.usages(), collator, locale, progress, 80);
    }
    return stats;
}

CellGrid generalGrid(const TextStatistics& stats)
{
    const std::pair<const char*, QString> rows[] = {
        {"Size:", QString::number(stats.size) + QStringLiteral(" bytes")},
        {"Total Chars:", QString::number(stats.totalChars)},
        {"Unique Chars:", QString::number(stats.uniqueChars)},
        {"Total Words:", QString::number(stats.totalWords)},
        {"Unique Words:", QString::number(stats.uniqueWords)},
        {"Total Lines:", QString::number(stats.totalLines)},
        {"Unique Lines:", QString::number(stats.uniqueLines)},
    };
    CellGrid grid(2, 7);
    for (int r = 0; r < 7; ++r) {
        grid.setCell(0, r, QString::fromLatin1(rows[r].first));
        grid.setCell(1, r, rows[r].second);
    }
    return grid;
}

const FrequencyTable& frequencyTable(const TextStatistics& stats, FrequencyKind kind)
{
    switch (kind) {
    case FrequencyKind::Chars:
        return stats.charTable;
    case FrequencyKind::Words:
        return stats.wordTable;
    case FrequencyKind::Lines:
        break;
    }
    return stats.lineTable;
}

CellGrid frequencyGrid(const FrequencyTable& table, FrequencyKind kind)
{
    static const char* const titles[] = {"Char", "Word", "Line"};
    CellGrid grid(3, qsizetype(table.size()) + 1);
    grid.setCell(0, 0, QString::fromLatin1(titles[int(kind)]));
    grid.setCell(1, 0, QStringLiteral("Usage"));
    grid.setCell(2, 0, QStringLiteral("%"));
    qsizetype r = 1;
    for (const FrequencyRow& row : table) {
        grid.setCell(0, r, row.entry);
        grid.setCell(1, r, QString::number(row.usage));
        grid.setCell(2, r, row.share);
        ++r;
    }
    return grid;
}

} // namespace ql
