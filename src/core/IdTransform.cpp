/*
 * Replaces each input line by the matching texts of every abbreviation equal to it, through a hash
 * from abbreviation to its list positions that is built once before the input is walked; the other
 * functions compare the two list lengths and word the message when they differ.
 */
#include "core/IdTransform.h"
#include "core/Strings.h"

#include <QHash>
#include <algorithm>

namespace ql {

QStringList TransformIds(const QStringList& abbreviations, const QStringList& matchingTexts,
                         const QStringList& input, const Progress* progress)
{
    // Every abbreviation line's indexes, in list order, so each input line costs one lookup.
    QHash<QString, QList<qsizetype>> indexes;
    // Pairs are taken only up to the shorter list, so matchingTexts[k] is always valid below; with
    // 5 abbreviations and 3 texts only the first 3 abbreviations are indexed.
    const qsizetype usable = std::min(abbreviations.size(), matchingTexts.size());
    ProgressMeter meter(progress, usable + input.size());
    for (qsizetype k = 0; k < usable; ++k) {
        meter.step();
        indexes[abbreviations[k]].append(k);
    }

    QStringList output;
    output.reserve(input.size());
    for (const QString& line : input) {
        meter.step();
        const auto it = indexes.constFind(line);
        if (it == indexes.constEnd()) {
            output.append(QString());
            continue;
        }
        for (const qsizetype k : *it)
            output.append(matchingTexts[k]);
    }
    meter.finish();
    return output;
}

bool idTransformPossible(qsizetype abbreviationCount, qsizetype matchingTextCount)
{
    return abbreviationCount == matchingTextCount;
}

QString lineCountLabel(qsizetype count) { return IntToStr(count) + QStringLiteral(" lines"); }

QString idCountMismatchMessage(qsizetype abbreviationCount, qsizetype matchingTextCount)
{
    return QStringLiteral("The abbreviations have %1 and the matching texts %2: "
                          "every abbreviation needs its matching text.")
        .arg(lineCountLabel(abbreviationCount), lineCountLabel(matchingTextCount));
}

} // namespace ql
