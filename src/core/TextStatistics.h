#pragma once
// The statistics engine: the size and counts of a text and how often each character, word
// and line occurs, as alphabetical frequency tables. It keeps no state between calls, so a
// second analysis may run to its end inside a progress report of the first.
#include "core/CellGrid.h"
#include "core/Progress.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class QCollator;
class QLocale;

namespace ql {

struct FrequencyRow {
    QString entry; // the character, word or line
    qint64 usage = 0;
    QString share; // FormatShare of its percentage of the table's total, then " %"
};

using FrequencyTable = std::vector<FrequencyRow>;

struct TextStatistics {
    qint64 size = 0; // UTF-16 units of the rows with CR LF after every row
    qint64 totalChars = 0;
    qint64 uniqueChars = 0;
    qint64 totalWords = 0;
    qint64 uniqueWords = 0;
    qint64 totalLines = 0;
    qint64 uniqueLines = 0;
    FrequencyTable charTable; // upper-case keys (a-z raised only)
    FrequencyTable wordTable; // lower-case keys (A-Z lowered only)
    FrequencyTable lineTable; // empty unless asked for
    QStringList wordKeys;     // distinct word keys in order of first appearance
};

// Gives the whole text; called once, when the line figures begin.
using TextSource = std::function<QString()>;

// The analysis reports done of kAnalysisTotal: analysisPercent(done) is the whole percentage
// from 0 to 99 the caption shows for the row the engine is about to go through. A report is
// made each time that figure changes (and every few thousand rows between); the last
// report, of the total, says the work is over.
constexpr qint64 kAnalysisPercentUnits = qint64(1) << 16;
constexpr qint64 kAnalysisTotal = 100 * kAnalysisPercentUnits;
inline int analysisPercent(qint64 done) { return int(done / kAnalysisPercentUnits); }

struct AnalysisOptions {
    bool withLineTable = true;
    const Progress* progress = nullptr;
};

// rows: the line view of the text (display rows when wrapped), each without its break; the
// engine takes its own copy. text: the whole text, for the line figures only. The collator
// (from makeCollator) orders the tables; the locale gives the shares' decimal separator.
TextStatistics AnalyzeText(QStringList rows, const TextSource& text, const AnalysisOptions& options,
                           const QCollator& collator, const QLocale& locale);
// The same over views; the caller keeps what they point into alive during the call.
TextStatistics AnalyzeText(const std::vector<QStringView>& rows, const TextSource& text,
                           const AnalysisOptions& options, const QCollator& collator,
                           const QLocale& locale);

// A percentage rounded to two decimals (halves away from zero), with the locale's decimal
// separator, no trailing zeros, and the empty text when it rounds to zero. The half is that
// of the decimal the double stands for: 0.075 gives 0.08.
QString FormatShare(double percent, const QLocale& locale);
// The share of usage in total the same way, the half decided on the exact fraction.
QString FormatShare(qint64 usage, qint64 total, const QLocale& locale);

// Whether c can be part of a word: ASCII digits and letters, U+00C0..U+00FF and the Turkish
// letters outside that range.
bool isWordCharacter(QChar c);

// The General table: seven rows of a label and a value.
CellGrid generalGrid(const TextStatistics& stats);
enum class FrequencyKind { Chars, Words, Lines };
// A frequency table under its title row ("Char", "Word" or "Line", then "Usage" and "%").
CellGrid frequencyGrid(const FrequencyTable& table, FrequencyKind kind);
// The table of that kind in the record.
const FrequencyTable& frequencyTable(const TextStatistics& stats, FrequencyKind kind);

} // namespace ql
