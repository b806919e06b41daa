#pragma once
// Laying out the document's lines for the text view.
//
// A line is laid out in pieces of about kPieceUnits units, each its own QTextLayout, so that a
// line of a hundred million characters costs only the pieces on screen. A piece boundary
// never splits a surrogate pair or separates a mark from its base; with word wrap on a display
// row never crosses a piece boundary. Lines up to kPieceUnits long are one piece, laid out
// whole, exactly as a single paragraph.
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

namespace ql {

constexpr qsizetype kPieceUnits = 4096;

// What a layout depends on besides the text.
struct LayoutStyle {
    QFont font;
    qreal width = 0;      // the text width: short right-to-left lines align to its right edge
    bool wrap = false;    // wrap at `width`
    qreal rowHeight = 14; // every row the same height
    // Upper bounds of the advance of U+0020..U+058F (alphabetic scripts): a line of such
    // characters whose advances add up to less than the width takes one row, with no layout.
    std::shared_ptr<const std::vector<float>> advances;
    QTextOption option() const;
};

// Piece index k of a line of `length` units starting at `lineStart` in `text`: where it
// starts within the line. pieceStart(..., pieceCount) == length.
qsizetype pieceCount(qsizetype length);
qsizetype pieceStart(const TextSnapshot& text, qsizetype lineStart, qsizetype length, qsizetype k);
// The piece that holds column `column` of the line (a column on a boundary belongs to the
// piece it starts, except at the end of the line).
qsizetype pieceOfColumn(const TextSnapshot& text, qsizetype lineStart, qsizetype length,
                        qsizetype column);

// A laid-out piece; preedit text is set by the caller before layout.
std::unique_ptr<QTextLayout> layOutText(const QString& text, const LayoutStyle& style,
                                        int preeditPosition = -1, const QString& preedit = {});

// Rows of each piece of one line (for the workers): one entry per piece.
std::vector<qint32> countPieceRows(const TextSnapshot& text, qsizetype line, const LayoutStyle& style);

struct PieceLayout {
    std::unique_ptr<QTextLayout> layout;
    qsizetype start = 0;  // in the line
    qsizetype length = 0;
};

class LayoutCache {
public:
    explicit LayoutCache(int capacity = 1200) : m_capacity(capacity) {}
    // The layout of piece k of line, laid out now when not cached.
    const PieceLayout& get(const TextSnapshot& text, qsizetype line, qsizetype k, const LayoutStyle& style);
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
