#include "core/TextComparison.h"

#include <QSet>

namespace ql {

SharedWords compareWords(const TextStatistics& first, const TextStatistics& second)
{
    const QSet<QString> secondKeys(second.wordKeys.cbegin(), second.wordKeys.cend());
    SharedWords result;
    for (const QString& key : first.wordKeys) {
        if (secondKeys.contains(key))
            result.words.append(key);
    }
    result.summary = QStringLiteral("%1 / %2")
                         .arg(result.words.size())
                         .arg(first.uniqueWords + second.uniqueWords);
    return result;
}

} // namespace ql
