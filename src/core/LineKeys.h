#pragma once
// The lines of a text and what each is compared by when lines are matched against each
// other (duplicates, set operations): the line itself, or the line with its case folded by
// the product's alphabet and its blanks trimmed or collapsed.
#include "core/CaseConversion.h"
#include "core/Progress.h"

#include <QString>
#include <QStringView>
#include <vector>

class QLocale;

namespace ql {

struct LineMatch {
    bool ignoreCase = false; // letters folded by the alphabet's lower case
    Alphabet alphabet = Alphabet::English;
    bool trim = false;         // blanks (up to U+0020) at both ends ignored
    bool ignoreSpaces = false; // the same, and every run of blanks inside counted as one space
};

// The alphabet whose case rules a locale's users expect: Turkish for Turkish and
// Azerbaijani, English otherwise.
Alphabet alphabetOfLocale(const QLocale& locale);

class LineKeys {
public:
    // Views into text: the caller keeps text alive while this object is used.
    LineKeys(QStringView text, const LineMatch& match, const Progress* progress = nullptr);
    LineKeys(const LineKeys&) = delete;
    LineKeys& operator=(const LineKeys&) = delete;

    const std::vector<QStringView>& lines() const { return m_lines; }
    // keys()[i] is what lines()[i] is compared by.
    const std::vector<QStringView>& keys() const { return m_keys; }

private:
    std::vector<QStringView> m_lines;
    std::vector<QStringView> m_keys;
    QString m_folded;    // the text with its case folded, unit for unit
    QString m_collapsed; // the keys with their blanks collapsed, one after another
};

} // namespace ql
