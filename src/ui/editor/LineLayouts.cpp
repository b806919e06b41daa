#include "ui/editor/LineLayouts.h"

#include <QChar>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>

namespace ql {

QTextOption LayoutStyle::option() const
{
    QTextOption o;
    o.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    o.setTextDirection(direction);
    if (tabStop > 0)
        o.setTabStopDistance(tabStop);
    return o;
}

qsizetype pieceCount(qsizetype length)
{
    return length <= kPieceUnits ? 1 : (length + kPieceUnits - 1) / kPieceUnits;
}

namespace {
// A unit that must stay with the one before it.
bool bindsToPrevious(char16_t u)
{
    if (QChar::isLowSurrogate(u))
        return true;
    const auto cat = QChar::category(char32_t(u));
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining
        || cat == QChar::Mark_Enclosing || u == 0x200D;
}

// The strong bidi class of a unit: 1 left-to-right, 2 right-to-left, 0 neither.
int strongClass(char16_t u)
{
    switch (QChar::direction(char32_t(u))) {
    case QChar::DirL: return 1;
    case QChar::DirR:
    case QChar::DirAL: return 2;
    default: return 0;
    }
}

bool isSpaceUnit(char16_t u)
{
    return u == u' ' || u == u'\t' || QChar::category(char32_t(u)) == QChar::Separator_Space;
}

// A piece start at the nominal place, stepped back over at most a few bound units; a longer
// run of marks is simply cut.
qsizetype nominalPieceStart(const TextSnapshot& text, qsizetype lineStart, qsizetype k)
{
    qsizetype at = k * kPieceUnits;
    for (int n = 0; n < 32 && at > (k - 1) * kPieceUnits + 1 && bindsToPrevious(text.at(lineStart + at)); ++n)
        --at;
    return at;
}
} // namespace

Qt::LayoutDirection lineDirection(const TextSnapshot& text, qsizetype lineStart, qsizetype length)
{
    int found = 0;
    text.forEachChunk(lineStart, std::min(length, kPieceUnits), [&](QStringView v) {
        for (QChar c : v) {
            found = strongClass(c.unicode());
            if (found)
                return false;
        }
        return true;
    });
    return found == 2 ? Qt::RightToLeft : Qt::LeftToRight;
}

qsizetype pieceStart(const TextSnapshot& text, qsizetype lineStart, qsizetype length, qsizetype k)
{
    if (k <= 0)
        return 0;
    if (k >= pieceCount(length))
        return length;
    // Candidates: after a space within half a piece before the nominal place. Best is a space
    // right between two strong characters of the line's direction: the levels, numbers and
    // joining on each side are then those of the whole line. Next best, between two strong
    // characters of one direction; then any space (no word is cut); else the nominal place.
    const qsizetype nominal = k * kPieceUnits;
    const qsizetype from = nominal - kPieceUnits / 2;
    const QString t = text.text(lineStart + from - 1, nominal - from + 2);
    const int dir = lineDirection(text, lineStart, length) == Qt::RightToLeft ? 2 : 1;
    qsizetype sameSides = -1;
    qsizetype anySpace = -1;
    for (qsizetype p = nominal; p > from; --p) {
        const qsizetype i = p - from + 1; // t[i] is unit p of the line
        const char16_t next = t.at(i).unicode();
        if (!isSpaceUnit(t.at(i - 1).unicode()) || isSpaceUnit(next) || bindsToPrevious(next))
            continue;
        const int l = strongClass(t.at(i - 2).unicode());
        const int r = strongClass(next);
        if (l == dir && r == dir)
            return p;
        if (l && l == r && sameSides < 0)
            sameSides = p;
        if (anySpace < 0)
            anySpace = p;
    }
    if (sameSides >= 0)
        return sameSides;
    if (anySpace >= 0)
        return anySpace;
    return nominalPieceStart(text, lineStart, k);
}

qsizetype pieceOfColumn(const std::vector<qsizetype>& starts, qsizetype column)
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), column);
    return std::max<qsizetype>(0, qsizetype(it - starts.begin()) - 1);
}

std::unique_ptr<QTextLayout> layOutText(const QString& text, const LayoutStyle& style,
                                        int preeditPosition, const QString& preedit,
                                        const QList<QTextLayout::FormatRange>& formats)
{
    auto layout = std::make_unique<QTextLayout>(text, style.font);
    layout->setTextOption(style.option());
    layout->setCacheEnabled(true);
    if (preeditPosition >= 0 && !preedit.isEmpty())
        layout->setPreeditArea(preeditPosition, preedit);
    // Formats set after the layout would throw its lines away.
    if (!formats.isEmpty())
        layout->setFormats(formats);
    layout->beginLayout();
    qreal y = 0;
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
    AdvanceBounds b;
    const QFontMetricsF fm(font);
    const QRawFont raw = QRawFont::fromFont(font);
    // Whatever font draws a character the font lacks, one and a half line heights is more
    // than its advance takes.
    const float fallback = float(1.5 * fm.height());
    b.table.assign(0x0600, -1.f);
    for (char16_t u = 0x20; u < 0x0600; ++u) {
        const QChar c(u);
        // C1 controls and unassigned code points are left to the layout.
        if ((u >= 0x7F && u < 0xA0) || c.category() == QChar::Other_NotAssigned)
            continue;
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
    b.tab = float(std::max<qreal>(l.cursorToX(1), o.tabStopDistance()) + 1);
    return b;
}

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
            if (a < 0 || width >= limit) {
                plain = false;
                break;
            }
        }
        return plain;
    });
    return plain;
}

qint64 LineRows::total() const
{
    qint64 t = 0;
    for (qint32 r : rows)
        t += r;
    return t;
}

namespace {
// Where each row of units [start, start + length) of a line starts, laid out at the style's
// width (at least one row).
std::vector<int> rowStarts(const TextSnapshot& text, qsizetype start, qsizetype length, const LayoutStyle& style)
{
    QTextLayout layout(text.text(start, length), style.font);
    layout.setTextOption(style.option());
    layout.beginLayout();
    std::vector<int> starts;
    for (;;) {
        QTextLine l = layout.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(std::max<qreal>(style.width, 1));
        starts.push_back(l.textStart());
    }
    layout.endLayout();
    if (starts.empty())
        starts.push_back(0);
    return starts;
}
} // namespace

LineRows countLineRows(const TextSnapshot& text, qsizetype line, const LayoutStyle& style)
{
    const qsizetype start = text.lineStart(line);
    const qsizetype length = text.lineLength(line);
    const qsizetype n = pieceCount(length);
    LineRows out;
    if (n == 1) {
        out.rows.push_back(provablyOneRow(text, start, length, style)
                               ? 1 : qint32(rowStarts(text, start, length, style).size()));
        return out;
    }
    LayoutStyle s = style;
    s.direction = lineDirection(text, start, length);
    out.rows.reserve(std::size_t(n));
    out.starts.reserve(std::size_t(n));
    out.starts.push_back(0);
    if (!style.wrap) {
        for (qsizetype k = 1; k < n; ++k)
            out.starts.push_back(pieceStart(text, start, length, k));
        out.rows.assign(std::size_t(n), 1);
        return out;
    }
    // Each piece from where the one before found the first row at or after its nominal place.
    // Laid out half a piece further, every row but the last of that layout is a row of the
    // whole line, and so is where the row after it starts.
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype a = out.starts.back();
        if (k == n - 1) {
            out.rows.push_back(qint32(rowStarts(text, start + a, length - a, s).size()));
            break;
        }
        const qsizetype next = (k + 1) * kPieceUnits;
        const qsizetype limit = std::min(length, next + kPieceUnits / 2);
        const std::vector<int> rows = rowStarts(text, start + a, limit - a, s);
        qsizetype found = -1;
        for (std::size_t j = 1; j < rows.size(); ++j) {
            if (a + rows[j] >= next) {
                found = qsizetype(j);
                break;
            }
        }
        if (found > 0) {
            out.rows.push_back(qint32(found));
            out.starts.push_back(a + rows[std::size_t(found)]);
        } else {
            // No row of the whole line starts near the nominal place (a row longer than the
            // lookahead): the piece ends at the end of a word.
            const qsizetype b = std::max(a + 1, pieceStart(text, start, length, k + 1));
            out.rows.push_back(qint32(rowStarts(text, start + a, b - a, s).size()));
            out.starts.push_back(b);
        }
    }
    return out;
}

const PieceLayout& LayoutCache::get(const TextSnapshot& text, qsizetype line, qsizetype k, qsizetype start,
                                    qsizetype end, const LayoutStyle& style)
{
    const Key key{line, k};
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (it->second.piece.start == start && it->second.piece.length == end - start) {
            m_uses.splice(m_uses.begin(), m_uses, it->second.use);
            return it->second.piece;
        }
        m_uses.erase(it->second.use);
        m_entries.erase(it);
    }
    while (int(m_entries.size()) >= m_capacity && !m_uses.empty()) {
        m_entries.erase(m_uses.back());
        m_uses.pop_back();
    }
    const qsizetype lineStart = text.lineStart(line);
    PieceLayout p;
    p.start = start;
    p.length = end - start;
    p.layout = layOutText(text.text(lineStart + p.start, p.length), style);
    m_uses.push_front(key);
    Entry& e = m_entries[key];
    e.piece = std::move(p);
    e.use = m_uses.begin();
    return e.piece;
}

void LayoutCache::invalidate(qsizetype first, qsizetype count)
{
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
    m_entries.clear();
    m_uses.clear();
}

} // namespace ql
