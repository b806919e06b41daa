#include "core/TextStatistics.h"

#include "core/LineList.h"
#include "core/LineOrder.h"
#include "core/Strings.h"
#include "core/ViewSet.h"

#include <QCollator>
#include <QLocale>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace ql {
namespace {

// Distinct keys in order of first appearance with their usages. The keys are views: what
// they point into must outlive the counter (addOwned keeps its own).
class FirstAppearanceCounts {
public:
    explicit FirstAppearanceCounts(size_t expected = 16) : m_index(expected) {}
    void add(QStringView key, qint64 times = 1) { tally(m_index.insertIndexed(key), times); }
    // For a key that exists nowhere else: counted, and kept alive when it is new.
    void addOwned(QString key)
    {
        m_owned.push_back(std::move(key));
        const ViewSet::Found found = m_index.insertIndexed(QStringView(m_owned.back()));
        if (!found.inserted)
            m_owned.pop_back();
        tally(found, 1);
    }
    const std::vector<QStringView>& keys() const { return m_index.views(); }
    qint64 usageAt(size_t index) const { return m_usages[index]; }
    qint64 total() const
    {
        qint64 sum = 0;
        for (qint64 u : m_usages)
            sum += u;
        return sum;
    }

private:
    void tally(ViewSet::Found found, qint64 times)
    {
        if (found.inserted)
            m_usages.push_back(times);
        else
            m_usages[found.index] += times;
    }

    ViewSet m_index;
    std::vector<qint64> m_usages;
    std::deque<QString> m_owned; // a deque never moves what it holds
};

void report(const AnalysisProgress& progress, int percent)
{
    if (progress)
        progress(percent);
}

// The table's rows in the line list's sort order of the keys. With firstPercent >= 0, each
// row is announced to progress as its fifth of the way through plus firstPercent.
FrequencyTable buildTable(const FirstAppearanceCounts& counts, const QCollator& collator,
                          const QLocale& locale, const AnalysisProgress& progress, int firstPercent)
{
    // The line list's sort of the keys in order of first appearance.
    const std::vector<QStringView>& keys = counts.keys();
    const std::vector<qsizetype> order = collationOrder(keys, collator);

    const qint64 total = counts.total();
    const qint64 count = qint64(order.size());
    // A long table has few distinct usages: each share is formatted once.
    std::unordered_map<qint64, QString> shares;
    FrequencyTable table;
    table.reserve(order.size());
    for (qint64 r = 0; r < count; ++r) {
        if (firstPercent >= 0)
            report(progress, int((r * 100) / count / 5) + firstPercent);
        const size_t k = size_t(order[size_t(r)]);
        const QStringView key = keys[k];
        const qint64 usage = counts.usageAt(k);
        auto share = shares.find(usage);
        if (share == shares.end())
            share = shares.emplace(usage, FormatShare(usage, total, locale) + QStringLiteral(" %")).first;
        table.push_back({key.toString(), usage, share->second});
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

namespace {

// The text of a share already rounded to hundredths of a per cent.
QString shareText(qint64 hundredths, const QLocale& locale)
{
    if (hundredths == 0)
        return QString();
    const bool negative = hundredths < 0;
    const quint64 n = negative ? 0 - quint64(hundredths) : quint64(hundredths);
    QString out = QString::number(n / 100);
    if (negative)
        out.prepend(QLatin1Char('-'));
    const quint64 fraction = n % 100;
    if (fraction != 0) {
        out += locale.decimalPoint();
        out += QLatin1Char(char('0' + fraction / 10));
        if (fraction % 10 != 0)
            out += QLatin1Char(char('0' + fraction % 10));
    }
    return out;
}

} // namespace

QString FormatShare(double percent, const QLocale& locale)
{
    // The half is decided on the decimal the value stands for (its shortest form that reads
    // back as the same double), not on the binary value: 0.075 is stored just below 0.075.
    if (!std::isfinite(percent) || std::fabs(percent) >= 1e15)
        return QString::number(percent, 'f', 0);
    const QString digits = QString::number(std::fabs(percent), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? QStringView(digits) : QStringView(digits).left(point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(digits).mid(point + 1);
    auto digitAt = [&](qsizetype i) { return i < fraction.size() ? fraction[i].unicode() - u'0' : 0; };
    qint64 hundredths = whole.toLongLong() * 100 + digitAt(0) * 10 + digitAt(1);
    if (digitAt(2) >= 5)
        ++hundredths;
    return shareText(percent < 0 ? -hundredths : hundredths, locale);
}

QString FormatShare(qint64 usage, qint64 total, const QLocale& locale)
{
    // usage x 10000 / total hundredths, the half decided in integers and rounded away from 0.
    if (total <= 0)
        return QString();
    // usage x 20000 needs more than 64 bits; GCC and Clang have a wider integer.
    __extension__ typedef __int128 Wide;
    const bool negative = usage < 0;
    const Wide magnitude = negative ? -Wide(usage) : Wide(usage);
    const auto hundredths = qint64((magnitude * 20000 + total) / (Wide(total) * 2));
    return shareText(negative ? -hundredths : hundredths, locale);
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
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (!isTrimmed(keys[i]))
                chars.add(QStringView(keys).mid(i, 1), counts[seen[i].unicode()]);
        }
        stats.charTable = buildTable(chars, collator, locale, progress, -1);
        stats.uniqueChars = qint64(chars.keys().size());
        stats.totalChars = chars.total();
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
        stats.wordTable = buildTable(words, collator, locale, progress, 60);
        stats.uniqueWords = qint64(words.keys().size());
        stats.totalWords = words.total();
        stats.wordKeys.reserve(qsizetype(words.keys().size()));
        for (QStringView k : words.keys())
            stats.wordKeys.append(k.toString());
    }

    // Lines: the whole text, read only now, compared exactly.
    {
        const QString whole = text ? text() : QString();
        // Sized for all lines distinct: no growing while a million lines go in.
        FirstAppearanceCounts lines{size_t(n)};
        forEachLine(QStringView(whole), [&](QStringView line) { lines.add(line); });
        stats.totalLines = lines.total();
        stats.uniqueLines = qint64(lines.keys().size());
        if (options.withLineTable)
            stats.lineTable = buildTable(lines, collator, locale, progress, 80);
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
