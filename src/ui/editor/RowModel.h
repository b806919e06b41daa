#pragma once
// The display rows of the document, without a widget: which piece of which line each row
// shows, the laid-out pieces of the few screens around it, the rows of every line (counted on
// worker threads with word wrap on) and the font's metrics.
//
// With word wrap on, lines not counted yet take one row until the workers (or the layouts made
// for the screen) count them; without word wrap a row is a line. Queries are const: what
// laying out a piece learns (its layout, its rows, its width) goes into mutable caches.
#include "core/TextBuffer.h"
#include "ui/editor/LineLayouts.h"
#include "ui/editor/RowTable.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <map>
#include <memory>
#include <vector>

namespace ql {

class RowCounter;

class RowModel : public QObject {
    Q_OBJECT
public:
    explicit RowModel(const TextBuffer& buffer, QObject* parent = nullptr);
    ~RowModel() override;

    // The font and the width rows wrap at; restyle() lays everything out anew for them.
    void setMetrics(const QFont& font, qreal textWidth);
    void restyle(const QFont& font, qreal textWidth);
    const QFont& font() const { return m_font; }
    qreal textWidth() const { return m_textWidth; }
    qreal rowHeight() const { return m_rowHeight; }
    qreal charWidth() const { return m_charWidth; }
    LayoutStyle style() const;

    bool wordWrap() const { return m_wrap; }
    // Followed by restyle(): without word wrap, counting stops.
    void setWordWrap(bool on);

    // The buffer changed (called for every change, before anything reads rows).
    void textChanged(const TextChange& change);

    // Display rows: lines without word wrap. With word wrap, exact once rowsCounted().
    qsizetype rowCount() const;
    bool rowsCounted() const;
    int lineRows(qsizetype line) const;
    qsizetype firstRowOfLine(qsizetype line) const;
    // Lays out and counts on this thread every line the workers have not counted yet.
    void countAllRows();

    // A place on screen: line, piece and the QTextLine index within the piece.
    struct Spot {
        qsizetype line = 0;
        qsizetype piece = 0;
        int rowInPiece = 0;
    };
    Spot spotOfRow(qsizetype row) const;
    qsizetype firstRowOfPiece(qsizetype line, qsizetype piece) const;
    // The display row of a position and where the caret's piece is.
    struct Caret {
        qsizetype line = 0;
        qsizetype piece = 0;
        qsizetype lineStart = 0;
        const PieceLayout* layout = nullptr;
        int lineInPiece = 0;
        qsizetype row = 0;
    };
    Caret caretOf(qsizetype position) const;
    // The display row of a position, its column in that row and the row's length.
    struct RowPlace {
        qsizetype row = 0;
        qsizetype column = 0;
        qsizetype rowLength = 0;
        qsizetype rowStart = 0; // buffer position of the row's first unit
    };
    RowPlace rowOfPosition(qsizetype position) const;
    // Buffer range [start, start + length) of display row `row` (clamped).
    RowPlace rowRange(qsizetype row) const;

    // Piece k of a line, laid out (cached).
    const PieceLayout& piece(qsizetype line, qsizetype k) const;
    // Where piece k of a line starts (k == pieces: the line's length), and the piece that holds
    // a column: with word wrap at rows of the whole line once the line is counted.
    qsizetype pieceBegin(qsizetype line, qsizetype k) const;
    qsizetype pieceAt(qsizetype line, qsizetype column) const;
    // Without word wrap: where a piece of a long line is drawn, and the piece drawn at x.
    qreal pieceX(qsizetype line, qsizetype piece) const;
    qsizetype pieceAtX(qsizetype line, qreal x) const;
    // The position nearest to x (from the line's left edge) on a display row.
    qsizetype positionAtRowX(qsizetype row, qreal x) const;
    // Positions inside a CR LF pair move to the end of the line; clamped to the text.
    qsizetype normalized(qsizetype position) const;

    // Movement over the laid-out text.
    qsizetype nextCursorPosition(qsizetype position, bool words) const;
    qsizetype previousCursorPosition(qsizetype position, bool words) const;
    bool lineIsRightToLeft(qsizetype line) const;
    qsizetype rowHome(qsizetype position) const;
    qsizetype rowEnd(qsizetype position) const;
    struct Range {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    Range wordAt(qsizetype position) const;
    Range lineRangeAt(qsizetype position) const;

    // The widest row drawn so far without word wrap (the sideways scroll range follows it).
    qreal widestSeen() const { return m_widestSeen; }
    void noteWidth(qreal x) { m_widestSeen = std::max(m_widestSeen, x); }
    // Whether laying out changed some row count since the last call.
    bool takeRowsLearned() { return std::exchange(m_rowsLearned, false); }
    // Size of the layout cache (for tests of the cost of a screen).
    int cachedLayouts() const { return m_cache.size(); }

signals:
    // Every line's row count is exact (word wrap on).
    void rowsSettled();
    // A batch of counts from the workers is about to change rows, and has changed them.
    void countsArriving();
    void countsArrived();

private:
    void restartCounting();
    void receiveCounts(std::vector<LineRows>&& rows, quint64 tag, qsizetype firstLine);
    void settled();
    // Rows of each piece of a line, as known (exact or estimated).
    int pieceRows(qsizetype line, qsizetype piece, qsizetype pieces) const;
    void noteLaidOut(qsizetype line, qsizetype piece, const PieceLayout& p) const;

    const TextBuffer& m_buffer;
    QFont m_font;
    bool m_wrap = false;
    qreal m_rowHeight = 14;
    qreal m_charWidth = 7;
    qreal m_textWidth = 1;
    std::shared_ptr<const AdvanceBounds> m_advances;
    qreal m_widestSeen = 0;

    // What laying out learns, filled in by the const queries: the layouts, the rows of each
    // line, the rows of each piece of lines longer than one piece (and where the pieces start
    // once counted), and without word wrap how much wider than the average character width
    // each laid-out piece of a long line is.
    mutable LayoutCache m_cache;
    mutable RowTable m_rows;
    mutable QHash<qsizetype, LineRows> m_longLineRows;
    mutable QHash<qsizetype, std::map<qsizetype, qreal>> m_pieceWidths;
    mutable bool m_rowsLearned = false;

    // Counting on the workers. The change log maps lines of the snapshot a count started on
    // to today's lines.
    RowCounter* m_counter = nullptr;
    quint64 m_revision = 0;
    quint64 m_countRevision = 0;
    struct LoggedChange {
        quint64 revision;
        TextChange change;
    };
    std::vector<LoggedChange> m_changeLog;
    bool m_settledSignalled = false;
};

} // namespace ql
