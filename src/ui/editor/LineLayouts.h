#pragma once
// Laying out the document's lines for the text view.
//
// A line is laid out in pieces of about kPieceUnits units, each its own QTextLayout, so that a
// line of a hundred million characters costs only the pieces on screen. Lines up to
// kPieceUnits long are one piece, laid out whole, exactly as a single paragraph.
//
// Where a longer line's pieces start is chosen so that shaping, bidi reordering and wrapping
// see the text as one line, whatever the buffer's chunks are:
// - every piece is laid out in the direction of the whole line (its first strong character);
// - without word wrap a piece starts after a space near its nominal place k * kPieceUnits,
//   preferably one between two strong characters of the line's direction, where neither the
//   joining of letters nor the resolution of bidi levels reaches across;
// - with word wrap a piece starts where a display row of the whole line starts: the first row
//   starting at or after the nominal place. Those starts follow one from another, so they are
//   found in order from the start of the line, by the row counter (countLineRows); until a
//   line is counted its pieces start as without word wrap, at the end of a word.
//
// The functions here are used on the window's thread and on the row-counting workers alike;
// LayoutCache is the window's few screens of laid-out pieces.
#include "core/TextBuffer.h"

#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ql {

constexpr qsizetype kPieceUnits = 4096;

// Upper bounds of the advances of the characters that need no shaping across characters
// (Latin, Greek, Cyrillic, Armenian, Hebrew, the CJK ideographs, kana and Hangul syllables),
// and of a tab. A line of such characters whose bounds add up to less than the width takes one
// row: no layout is needed to know it. Any other unit (a control character, a surrogate, a
// line separator, Arabic, Indic scripts, ...) has no bound.
struct AdvanceBounds {
    std::vector<float> table; // U+0000..U+05FF; a negative value: no bound
    float tab = 0;            // a tab ends at the next tab stop: at most one stop away
    float wide = 0;           // the CJK ranges, from whatever font draws them
    // The bound of unit u, or a negative value.
    float of(char16_t u) const
    {
        if (u < table.size())
            return table[u];
        if ((u >= 0x3040 && u < 0x3100) || (u >= 0x4E00 && u < 0xA000) || (u >= 0xAC00 && u < 0xD7A4))
            return wide;
        return -1;
    }
};
// The bounds for a font, with room for kerning and for a fallback font drawing a character
// the font lacks.
AdvanceBounds makeAdvanceBounds(const QFont& font, const QTextOption& option);

// What a layout depends on besides the text.
struct LayoutStyle {
    QFont font;
    qreal width = 0;      // the text width: short right-to-left lines align to its right edge
    bool wrap = false;    // wrap at `width`
    qreal rowHeight = 14; // every row the same height
    qreal tabStop = 0;    // distance between tab stops; 0 leaves Qt's own
    std::shared_ptr<const AdvanceBounds> advances;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto; // a piece of a long line: the line's
    QTextOption option() const;
};

// True when the advance bounds prove that units [start, start + length) of text take one row
// at style.width; false means only that no layout was spared, not that the text wraps.
bool provablyOneRow(const TextSnapshot& text, qsizetype start, qsizetype length, const LayoutStyle& style);

// How many pieces a line of `length` units is laid out in.
qsizetype pieceCount(qsizetype length);
// The direction a line is laid out in: that of its first strong character (among its first
// kPieceUnits units), left-to-right without one.
Qt::LayoutDirection lineDirection(const TextSnapshot& text, qsizetype lineStart, qsizetype length);
// Where piece k of a line of `length` units starting at `lineStart` starts within the line,
// without word wrap (and as the estimate with word wrap, until the line is counted).
// pieceStart(..., 0) == 0 and pieceStart(..., pieceCount) == length.
qsizetype pieceStart(const TextSnapshot& text, qsizetype lineStart, qsizetype length, qsizetype k);
// The piece that holds column `column` of a line whose pieces start at `starts` (a column on
// a boundary belongs to the piece it starts).
qsizetype pieceOfColumn(const std::vector<qsizetype>& starts, qsizetype column);

// A laid-out piece; an input method's preedit text goes in at preeditPosition, drawn with
// `formats` (positions in the text with the preedit inserted).
std::unique_ptr<QTextLayout> layOutText(const QString& text, const LayoutStyle& style,
                                        int preeditPosition = -1, const QString& preedit = {},
                                        const QList<QTextLayout::FormatRange>& formats = {});

// A line's display rows, counted (for the workers): the rows of each piece and, for a line of
// more than one piece, where each piece starts (with word wrap, at rows of the whole line).
struct LineRows {
    std::vector<qint32> rows;
    std::vector<qsizetype> starts; // empty for a line of one piece
    qint64 total() const;
};
LineRows countLineRows(const TextSnapshot& text, qsizetype line, const LayoutStyle& style);

struct PieceLayout {
    std::unique_ptr<QTextLayout> layout;
    qsizetype start = 0;  // in the line
    qsizetype length = 0;
};

class LayoutCache {
public:
    explicit LayoutCache(int capacity = 1200) : m_capacity(capacity) {}
    // The layout of piece k of line, units [start, end) of the line, laid out now when not
    // cached (or cached for other units).
    const PieceLayout& get(const TextSnapshot& text, qsizetype line, qsizetype k, qsizetype start, qsizetype end,
                           const LayoutStyle& style);
    // Drops the layouts of lines [first, first + count); count < 0: every line from first on.
    void invalidate(qsizetype first, qsizetype count);
    void clear();
    int size() const { return int(m_entries.size()); }

private:
    struct Key {
        qsizetype line;
        qsizetype piece;
        friend bool operator==(const Key& a, const Key& b) { return a.line == b.line && a.piece == b.piece; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return std::hash<qsizetype>()(k.line * 1000003 + k.piece); }
    };
    struct Entry {
        PieceLayout piece;
        std::list<Key>::iterator use;
    };
    int m_capacity;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::list<Key> m_uses; // most recent first
};

} // namespace ql
