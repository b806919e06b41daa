/*
 * Splits each document line into pieces of at most kPieceUnits UTF-16 units, lays the pieces out
 * with QTextLayout, counts their display rows, and keeps recently used piece layouts in a cache.
 * pieceCount and pieceStart define the piece boundaries, and pieceOfColumn, countPieceRows and
 * LayoutCache::get all go through them, so a row count and a drawn layout cover the same units.
 * countPieceRows can skip layout when makeAdvanceBounds' upper bounds prove a short line fits in
 * one row. LayoutCache pairs a map from (line, piece) to layout with a recency list, and its
 * entries must be invalidated whenever the lines they name change.
 */
#include "ui/LineLayouts.h"

#include <QChar>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace ql {

// With wrap on, a word longer than the width may still break inside itself. A tab stop distance is
// set only when positive; otherwise QTextOption's own default stays.
QTextOption LayoutStyle::option() const
{
    QTextOption o;
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    o.setTextDirection(Qt::LayoutDirectionAuto);
    if (tabStop > 0)
        o.setTabStopDistance(tabStop);
    return o;
}

// Ceiling division, where an empty line still counts as one piece: 4096 units gives 1, 4097 gives
// 2, 8192 gives 2.
qsizetype pieceCount(qsizetype length)
{
    return length <= kPieceUnits ? 1 : (length + kPieceUnits - 1) / kPieceUnits;
}

namespace {
// A unit that must stay with the one before it.
bool bindsToPrevious(char16_t u)
{
    // Cutting before a low surrogate would split a pair. Marks and U+200D attach to the unit
    // before them, so a boundary must not fall in front of any of these.
    if (QChar::isLowSurrogate(u))
        return true;
    const auto cat = QChar::category(char32_t(u));
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining
        || cat == QChar::Mark_Enclosing || u == 0x200D;
}
} // namespace

// Piece k nominally starts at k * kPieceUnits and is moved back off bound units. k <= 0 gives 0
// and k >= pieceCount gives length, so pieceStart(k + 1) - pieceStart(k) is the length of every
// piece, the last included.
qsizetype pieceStart(const TextSnapshot& text, qsizetype lineStart, qsizetype length, qsizetype k)
{
    if (k <= 0)
        return 0;
    if (k >= pieceCount(length))
        return length;
    qsizetype at = k * kPieceUnits;
    // Step back over at most a few bound units; a longer run of marks is simply cut.
    for (int n = 0; n < 32 && at > (k - 1) * kPieceUnits + 1 && bindsToPrevious(text.at(lineStart + at)); ++n)
        --at;
    return at;
}

qsizetype pieceOfColumn(const TextSnapshot& text, qsizetype lineStart, qsizetype length, qsizetype column)
{
    const qsizetype n = pieceCount(length);
    if (n == 1)
        return 0;
    // Guesses the piece from the nominal boundaries, then corrects by one because real boundaries
    // sit at most 32 units earlier. For example, if piece 2 starts at 8190, column 8190 first
    // guesses 1, and pieceStart(2) <= 8190 moves it to 2. Column == length lands in the last
    // piece.
    qsizetype k = std::min(column / kPieceUnits, n - 1);
    if (pieceStart(text, lineStart, length, k) > column)
        --k;
    else if (k + 1 < n && pieceStart(text, lineStart, length, k + 1) <= column)
        ++k;
    return k;
}

std::unique_ptr<QTextLayout> layOutText(const QString& text, const LayoutStyle& style,
                                        int preeditPosition, const QString& preedit)
{
    auto layout = std::make_unique<QTextLayout>(text, style.font);
    layout->setTextOption(style.option());
    layout->setCacheEnabled(true);
    // The preedit area is set only when both a position and some text are given.
    if (preeditPosition >= 0 && !preedit.isEmpty())
        layout->setPreeditArea(preeditPosition, preedit);
    layout->beginLayout();
    qreal y = 0;
    // Creates lines until the text is used up. Each line is at least 1 wide and sits rowHeight
    // below the last, whatever the font's own line height.
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(style.width, 1));
        line.setPosition(QPointF(0, y));
        y += style.rowHeight;
    }
    layout->endLayout();
    return layout;
}

AdvanceBounds makeAdvanceBounds(const QFont& font, const QTextOption& option)
{
    // Table entries of -1 mean no bound is known, and such a character always goes to real layout.
    AdvanceBounds b;
    const QFontMetricsF fm(font);
    const QRawFont raw = QRawFont::fromFont(font);
    // Whatever font draws a character the font lacks, one and a half line heights is more
    // than its advance takes.
    const float fallback = float(1.5 * fm.height());
    b.table.assign(0x0600, -1.f);
    // Code points below U+0020 are never assigned, so they keep -1 as well.
    for (char16_t u = 0x20; u < 0x0600; ++u) {
        const QChar c(u);
        // C1 controls and unassigned code points are left to the layout.
        if ((u >= 0x7F && u < 0xA0) || c.category() == QChar::Other_NotAssigned)
            continue;
        // A supported character's bound is its measured advance plus 5% plus half a unit. For
        // example, an advance of 10 gives 11.
        b.table[u] = raw.supportsCharacter(c) ? float(fm.horizontalAdvance(c) * 1.05 + 0.5) : fallback;
    }
    b.wide = fallback;
    // A tab's advance: from the start of a row to the first tab stop, the largest it takes.
    QTextLayout probe(QStringLiteral("\t"), font);
    QTextOption o = option;
    o.setWrapMode(QTextOption::NoWrap);
    probe.setTextOption(o);
    probe.beginLayout();
    QTextLine l = probe.createLine();
    probe.endLayout();
    // The bound for a tab is the larger of the caret x after a lone tab and the tab stop distance,
    // plus 1, with wrapping off in the probe.
    b.tab = float(std::max<qreal>(l.cursorToX(1), o.tabStopDistance()) + 1);
    return b;
}

// Proves one row only when every unit has a known bound and the running sum stays below the width.
// For example, with width 100 and a bound of 11 per unit, 9 units give 99 and return true, while a
// tenth unit gives 110 and returns false. Styles without advances, and lines longer than one
// piece, are never proven.
bool provablyOneRow(const TextSnapshot& text, qsizetype start, qsizetype length, const LayoutStyle& style)
{
    if (!style.advances || length > kPieceUnits)
        return false;
    const AdvanceBounds& adv = *style.advances;
    const float limit = float(style.width);
    float width = 0;
    bool plain = true;
    text.forEachChunk(start, length, [&](QStringView v) {
        for (QChar c : v) {
            const char16_t u = c.unicode();
            const float a = u == u'\t' ? adv.tab : adv.of(u);
            width += a;
            // A negative entry means no bound is known. Reaching the width means the line might
            // wrap.
            if (a < 0 || width >= limit) {
                plain = false;
                break;
            }
        }
        return plain;
    });
    return plain;
}

std::vector<qint32> countPieceRows(const TextSnapshot& text, qsizetype line, const LayoutStyle& style)
{
    const qsizetype start = text.lineStart(line);
    const qsizetype length = text.lineLength(line);
    const qsizetype n = pieceCount(length);
    if (n == 1 && provablyOneRow(text, start, length, style))
        return {1};
    std::vector<qint32> rows;
    rows.reserve(std::size_t(n));
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype a = pieceStart(text, start, length, k);
        const qsizetype b = pieceStart(text, start, length, k + 1);
        // Each piece is laid out alone with the same option and width clamp as layOutText, so
        // these counts match the layouts LayoutCache builds.
        QTextLayout layout(text.text(start + a, b - a), style.font);
        layout.setTextOption(style.option());
        layout.beginLayout();
        int count = 0;
        for (;;) {
            QTextLine l = layout.createLine();
            if (!l.isValid())
                break;
            l.setLineWidth(std::max<qreal>(style.width, 1));
            ++count;
        }
        layout.endLayout();
        // An empty piece, such as that of an empty line, still takes one row.
        rows.push_back(std::max(count, 1));
    }
    return rows;
}

// On a hit, the key moves to the front of the recency list. The returned reference stays valid
// until that entry is evicted, invalidated or cleared, because unordered_map keeps element
// addresses across rehashing.
const PieceLayout& LayoutCache::get(const TextSnapshot& text, qsizetype line, qsizetype k,
                                    const LayoutStyle& style)
{
    const Key key{line, k};
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        m_uses.splice(m_uses.begin(), m_uses, it->second.use);
        return it->second.piece;
    }
    // Evicts from the least recently used end until there is room, so after the insert the cache
    // holds at most m_capacity entries.
    while (int(m_entries.size()) >= m_capacity && !m_uses.empty()) {
        m_entries.erase(m_uses.back());
        m_uses.pop_back();
    }
    const qsizetype lineStart = text.lineStart(line);
    const qsizetype length = text.lineLength(line);
    PieceLayout p;
    p.start = pieceStart(text, lineStart, length, k);
    p.length = pieceStart(text, lineStart, length, k + 1) - p.start;
    p.layout = layOutText(text.text(lineStart + p.start, p.length), style);
    m_uses.push_front(key);
    // The stored list iterator stays valid across the splices and erasures of other keys, which
    // lets invalidate remove the entry from m_uses in constant time.
    Entry& e = m_entries[key];
    e.piece = std::move(p);
    e.use = m_uses.begin();
    return e.piece;
}

void LayoutCache::invalidate(qsizetype first, qsizetype count)
{
    // Keys are not renumbered. When an edit shifts line numbers, every line from the first shifted
    // one must be dropped, with count < 0.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        const qsizetype l = it->first.line;
        if (l >= first && (count < 0 || l < first + count)) {
            m_uses.erase(it->second.use);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

void LayoutCache::clear()
{
    // Both containers are emptied together, so no entry is left holding an iterator into a cleared
    // list.
    m_entries.clear();
    m_uses.clear();
}

} // namespace ql
