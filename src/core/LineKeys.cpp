/*
 * Builds a comparison key for each line of a text, either the line itself or a view into a
 * lower-cased copy that may then be trimmed or have its blanks collapsed, as the match options
 * ask. Keys are views into text or into m_folded and m_collapsed, so text must outlive them and
 * those strings must not change after construction.
 */
#include "core/LineKeys.h"
#include "core/LineList.h"
#include "core/Strings.h"

#include <QLocale>

namespace ql {

Alphabet alphabetOfLocale(const QLocale& locale)
{
    const QLocale::Language language = locale.language();
    // Turkish and Azerbaijani locales choose the Turkish alphabet; every other language gets the
    // English one.
    return language == QLocale::Turkish || language == QLocale::Azerbaijani ? Alphabet::Turkish : Alphabet::English;
}

LineKeys::LineKeys(QStringView text, const LineMatch& match, const Progress* progress)
    : m_lines(splitLineViews(text))
{
    ProgressMeter meter(progress, qint64(m_lines.size()));
    if (!match.ignoreCase && !match.trim && !match.ignoreSpaces) {
        m_keys = m_lines;
        meter.finish();
        return;
    }
    m_keys.reserve(m_lines.size());
    if (match.ignoreCase) {
        // Both alphabets change one unit into one unit: a line's key sits where the line does.
        const bool turkish = match.alphabet == Alphabet::Turkish;
        m_folded = turkish ? mapCharacters(text, TurkishLowerChar) : LowerCase(text);
        for (QStringView l : m_lines)
            m_keys.push_back(QStringView(m_folded).mid(l.data() - text.data(), l.size()));
    } else {
        m_keys = m_lines;
    }
    if (match.ignoreSpaces) {
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        spans.reserve(m_keys.size());
        m_collapsed.reserve(text.size());
        for (QStringView k : m_keys) {
            const QStringView t = TrimView(k);
            const qsizetype start = m_collapsed.size();
            bool blank = false;
            for (QChar c : t) {
                // Inside the trimmed line each run of trimmed characters becomes one space, so
                // "a", two blanks, "b" gives "a b".
                if (isTrimmed(c)) {
                    blank = true;
                    continue;
                }
                if (blank)
                    m_collapsed += QLatin1Char(' ');
                blank = false;
                m_collapsed += c;
            }
            // Offsets are stored, and views are made only once m_collapsed is complete, so no view
            // points into a buffer that may still move.
            spans.emplace_back(start, m_collapsed.size() - start);
            meter.step();
        }
        for (size_t i = 0; i < spans.size(); ++i)
            m_keys[i] = QStringView(m_collapsed).mid(spans[i].first, spans[i].second);
    } else if (match.trim) {
        for (QStringView& k : m_keys)
            k = TrimView(k);
    }
    meter.finish();
}

} // namespace ql
