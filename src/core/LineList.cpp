/*
 * Splits text into lines at CR, LF or CR LF, rebuilds a text from a document and a new line, and
 * rewrites line breaks, all through findLineBreak's vectorised search for the next CR or LF.
 * replaceLineBreaks makes two passes: it first counts the breaks that differ from the target,
 * then, only if there are any, copies into an output sized exactly. TStringList::Sort feeds
 * AnsiCompareText to the shared quicksort.
 */
#include "core/LineList.h"
#include "core/Strings.h"

#include <QCollator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace ql {

const char16_t* findLineBreak(const char16_t* p, const char16_t* end)
{
#ifdef __SSE2__
    const __m128i cr = _mm_set1_epi16(0x0D);
    const __m128i lf = _mm_set1_epi16(0x0A);
    while (end - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Each 16-bit unit equal to CR or LF sets two mask bits, so ctz/2 gives its index: a CR at
        // unit 3 sets bits 6 and 7, and 6>>1 = 3.
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        if (mask != 0)
            return p + (__builtin_ctz(unsigned(mask)) >> 1);
        p += 8;
    }
#endif
    // Covers the last fewer than 8 units, or the whole range without SSE2.
    while (p < end && *p != u'\r' && *p != u'\n')
        ++p;
    return p;
}

std::vector<QStringView> splitLineViews(QStringView text)
{
    std::vector<QStringView> lines;
    // A guess of one line per 40 units, plus 16, to avoid early regrowth.
    lines.reserve(size_t(text.size() / 40 + 16));
    forEachLine(text, [&](QStringView l) { lines.push_back(l); });
    return lines;
}

QStringList splitLines(QStringView text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView l) { lines.append(l.toString()); });
    return lines;
}

QString addLineText(QStringView document, QStringView line)
{
    QString out;
    out.reserve(document.size() + line.size() + 2);
    out.append(document);
    // "a\r\n" plus "b" gives "a\r\nb\r\n"; "a" plus "b" gives "a\r\nb", with no trailing break.
    const bool atLineStart = document.isEmpty() || document.back() == u'\r' || document.back() == u'\n';
    if (atLineStart) {
        out.append(line);
        out.append(QLatin1String("\r\n"));
    } else {
        out.append(QLatin1String("\r\n"));
        out.append(line);
    }
    return out;
}

namespace {
// Every line break of text (CR LF, lone CR, lone LF) made `to`; a text whose breaks all are
// `to` already is returned as it is, without a copy.
QString replaceLineBreaks(QString text, QStringView to)
{
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    // CR directly followed by LF is one two-unit break; any other CR or LF is one unit.
    auto breakLength = [end](const char16_t* b) { return (*b == u'\r' && b + 1 < end && b[1] == u'\n') ? 2 : 1; };
    // Count the breaks that differ; most texts have none.
    qsizetype other = 0;
    qsizetype otherUnits = 0;
    for (const char16_t* b = findLineBreak(begin, end); b < end; b = findLineBreak(b, end)) {
        const int n = breakLength(b);
        if (QStringView(b, n) != to) {
            ++other;
            otherUnits += n;
        }
        b += n;
    }
    if (other == 0)
        return text;
    // Exact size: "a\nb" made CR LF gives 3 - 1 + 1*2 = 4 units.
    QString out(text.size() - otherUnits + other * to.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    const char16_t* start = begin;
    while (start < end) {
        const char16_t* b = findLineBreak(start, end);
        o = std::copy(start, b, o);
        if (b == end)
            break;
        o = std::copy(to.utf16(), to.utf16() + to.size(), o);
        start = b + breakLength(b);
    }
    return out;
}
} // namespace

QString normalizeLineBreaks(QString text) { return replaceLineBreaks(std::move(text), u"\r\n"); }

QString lfLineBreaks(QString text) { return replaceLineBreaks(std::move(text), u"\n"); }

void TStringList::Sort(const QCollator& collator)
{
    // Lines that compare equal end up in whatever order the quicksort leaves them.
    CustomSort([&](const TStringList& l, qsizetype x, qsizetype y) {
        return AnsiCompareText(l.Strings(x), l.Strings(y), collator);
    });
}

} // namespace ql
