#pragma once
// Stable sorts of the lines: natural, numeric, by one field, and the descending orders of
// the alphabetical and by-length sorts. Lines whose keys are equal keep their order in
// either direction; descending is ascending mirrored, ties aside.
#include "core/CommandResult.h"
#include "core/Progress.h"

#include <QChar>
#include <QCollator>
#include <QStringView>
#include <optional>
#include <vector>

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

// Which sort a command is, with its options.
struct LineSort {
    enum class Kind { Alphabetical, ByLength, Natural, Numeric, ByField };
    Kind kind = Kind::Alphabetical;
    bool descending = false;
    FieldSort field; // ByField: the field, what it is compared as and the direction
};

// A sort command, and its order of two lines for merging runs of lines that it sorted a run at
// a time: a merge compares by the very keys and comparisons the command sorts by.
class LineSortOrder {
public:
    LineSortOrder(const LineSort& sort, const QCollator& collator);

    // The command on the whole document.
    CommandResult sort(QStringView document, const Progress* progress = nullptr) const;
    // Whether lines that compare equal keep their order. The ascending alphabetical and
    // by-length sorts leave them in their quicksort's order instead.
    bool stable() const;

    // What a line is compared by. It may view the line: the line outlives its key.
    class Key {
        friend class LineSortOrder;
        QStringView m_text;
        QString m_storage;
        std::optional<QCollatorSortKey> m_collated;
        std::optional<double> m_number;
    };
    void keyOf(QStringView line, Key& key) const;
    // Negative when the line of a comes first in the command's result, positive when b's
    // does, zero when the command leaves their order as it found it.
    int compare(const Key& a, const Key& b) const;

private:
    SortKey kind() const;
    bool descending() const;
    int compareAscending(const Key& a, const Key& b) const;
    LineSort m_sort;
    QCollator m_collator; // in numeric mode for a natural order
    bool m_cLocale;
    mutable std::vector<QStringView> m_fields; // of the line last keyed
    mutable QString m_value;                   // a quoted field's value
};

} // namespace ql
