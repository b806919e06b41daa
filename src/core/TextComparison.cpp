/*
 * Finds the words two analysed texts share: the second text's word keys go into a hash set, then
 * the first text's keys are looked up in their stored order, so matches keep that order; one
 * progress meter covers both passes.
 */
#include "core/TextComparison.h"

#include <QSet>

namespace ql {

SharedWords compareWords(const TextStatistics& first, const TextStatistics& second, const Progress* progress)
{
    // The second text's words go into the set, then the first text's are looked up.
    const qint64 secondCount = second.wordKeys.size();
    // The total is one step per key in both lists, matching the two loops' step() calls.
    ProgressMeter meter(progress, secondCount + first.wordKeys.size());
    QSet<QString> secondKeys;
    secondKeys.reserve(second.wordKeys.size());
    for (const QString& key : second.wordKeys) {
        meter.step();
        secondKeys.insert(key);
    }
    SharedWords result;
    for (const QString& key : first.wordKeys) {
        meter.step();
        if (secondKeys.contains(key))
            result.words.append(key);
    }
    // The denominator adds both unique counts, so shared words count twice there: 2 shared between
    // 3 and 2 unique words gives "2 / 5".
    result.summary = QStringLiteral("%1 / %2")
                         .arg(result.words.size())
                         .arg(first.uniqueWords + second.uniqueWords);
    meter.finish();
    return result;
}

} // namespace ql
