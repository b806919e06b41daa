#pragma once
// Stable sorts of the lines: natural, numeric, by one field, and the descending orders of
// the alphabetical and by-length sorts. Lines whose keys are equal keep their order in
// either direction; descending is ascending mirrored, ties aside.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QChar>
#include <QStringView>
#include <optional>
#include <vector>

class QCollator;
class QLocale;

namespace ql {

enum class SortKey {
    Alphabetical, // the locale's case-insensitive collation, as the alphabetical sort
    Natural,      // the same, with every run of digits compared by its value
    Numeric,      // the number at the start; lines without one before all others
};

// The number a line starts with, after blanks: a sign, digits with the locale's group
// separator between groups of three, the locale's decimal separator and decimals, an
// exponent (e or E, a sign, digits). Nothing when no digit comes first.
std::optional<double> leadingNumber(QStringView line, const QLocale& locale);

// The stable order of keys (entry k: the index of the k-th key in order) under kind, with
// the collator's locale.
std::vector<qsizetype> stableOrder(const std::vector<QStringView>& keys, SortKey kind, const QCollator& collator,
                                   bool descending, const Progress* progress = nullptr);

CommandResult SortLinesNatural(QStringView document, const QCollator& collator, bool descending,
                               const Progress* progress = nullptr);
CommandResult SortLinesNumeric(QStringView document, const QCollator& collator, bool descending,
                               const Progress* progress = nullptr);

struct FieldSort {
    QChar delimiter;
    int field = 1; // from 1; a line with fewer fields sorts by an empty one
    SortKey key = SortKey::Alphabetical;
    bool descending = false;
};
CommandResult SortLinesByField(QStringView document, const FieldSort& sort, const QCollator& collator,
                               const Progress* progress = nullptr);

// The alphabetical sort's and the by-length sort's comparisons, descending and stable.
CommandResult SortLinesAlphabeticalDescending(QStringView document, const QCollator& collator,
                                              const Progress* progress = nullptr);
CommandResult SortLinesByLengthDescending(QStringView document, const Progress* progress = nullptr);

} // namespace ql
