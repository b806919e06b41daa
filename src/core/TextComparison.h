#pragma once
// Comparing two texts: each text's statistics (the comparison shows no line table) and the
// words both texts hold.
#include "core/TextStatistics.h"

#include <QString>
#include <QStringList>

namespace ql {

// Whether the comparison builds the line tables: it shows only the General, character and
// word pages of each text.
inline constexpr bool kComparisonLineTable = false;

struct SharedWords {
    // The word keys of the first text that the second also holds (exact comparison), each
    // once, in the first text's order of first appearance.
    QStringList words;
    // The count of shared words, " / ", the two texts' unique word counts added: "2 / 5".
    QString summary;
};

SharedWords compareWords(const TextStatistics& first, const TextStatistics& second,
                         const Progress* progress = nullptr);

} // namespace ql
