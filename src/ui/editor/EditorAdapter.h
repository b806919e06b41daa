#pragma once
// The document control. Everything the commands ask of an editor goes through here: it maps
// the program's positions, lines and rows onto the text view and its buffer, and owns nothing.
//
// Positions and lengths count UTF-16 units of the text as the program sees it, where a CR LF
// break counts as two. The buffer keeps every break as it was given, so what a whole-text
// assignment puts in, a read gives back.
//
// The line view: with word wrap off a row is a line of the text; with word wrap on it is a
// display row. The view counts wrapped rows on worker threads; every operation that reads
// rows counts what is not counted yet first.
#include "core/Progress.h"
#include "core/TextBuffer.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace ql {

class TextView;

class EditorAdapter : public QObject {
    Q_OBJECT
public:
    explicit EditorAdapter(TextView* view, QObject* parent = nullptr);
    ~EditorAdapter() override;

    TextView* widget() const { return m_view; }

    // The whole text exactly as held.
    QString text() const;
    // The text as it is now, in O(1): readable on any thread while the editor goes on.
    TextSnapshot snapshot() const;
    // The length of text(), without building it.
    qsizetype length() const;
    bool isEmpty() const;

    // Normalising replacement: every break of t becomes CR LF. A result equal to the document
    // changes nothing at all (no change signal, caret, selection and undo untouched).
    // Otherwise one undoable step; the caret goes to the start.
    void setLinesText(const QString& t);
    // Plain replacement: t is held unit for unit. Same rules otherwise.
    void setText(const QString& t);
    // The document becomes line followed by CR LF (line held unit for unit), in one undoable
    // step like setText; the caret ends at the very end.
    void setSoleLine(const QString& line);
    // A whole-text replacement in two halves, so that a large one costs the window's thread
    // next to nothing: prepare() does every pass over the text (breaks, the comparison with
    // the document, the buffer's line index) on any thread; apply() on the window's thread
    // only switches to the result. The three setters above are prepare() then apply().
    enum class Breaks { MakeCrLf, AsGiven };
    enum class CaretAfter { Start, End };
    struct Prepared {
        TextSnapshot document;            // what the new text was compared with
        std::optional<TextSnapshot> text; // nothing: the new text is the document
        CaretAfter caret = CaretAfter::Start;
    };
    // document is the editor's snapshot the text replaces; throws Error when the text is too
    // large for the editor, and Cancelled between its passes when progress is asked to stop.
    static Prepared prepare(const TextSnapshot& document, const QString& t, Breaks breaks,
                            CaretAfter caret = CaretAfter::Start, const Progress* progress = nullptr);
    void apply(const Prepared& p);
    // A document read from a file: plain replacement that also forgets the undo history.
    // Raises the change signal even when the text is the same.
    void loadText(const QString& t);
    // The same with the text made a snapshot beforehand (on a worker: its line index is built
    // there, not on the window's thread).
    void loadText(const TextSnapshot& t);

    // The line view (see above). A final break starts no row; an empty document has 0 rows.
    qsizetype rowCount();
    QString row(qsizetype i);
    QStringList rows();
    // The rows as views into a snapshot of the text, which the value keeps alive. A row that
    // crosses a seam between the buffer's chunks is copied into `joined`; nothing else is.
    struct RowViews {
        TextSnapshot text;
        std::vector<QString> joined;
        std::vector<QStringView> rows;
        QStringList toList() const;
    };
    RowViews rowViews();
    // The rows for work on a worker thread: call the result once, there. Without word wrap
    // the rows are the lines, cut from a snapshot on the worker; with it they follow the
    // layout, so they are taken here.
    std::function<RowViews()> rowsForWorker();

    // Appends s as a line: s + CR LF when the document is empty or ends with a break,
    // CR LF + s otherwise. The caret ends after the appended text.
    void addLine(const QString& s);
    enum class Notify { Yes, No };
    // Empties the document; Notify::No raises no change signal.
    void clear(Notify notify = Notify::Yes);

    qsizetype selStart() const;
    qsizetype selLength() const;
    QString selText() const;
    // Selects length units from start (clamped to the text); a CR LF pair is never split.
    void setSelection(qsizetype start, qsizetype length);
    // Replaces the selection by s (breaks kept as given), one undoable step; the caret ends
    // after the inserted text with nothing selected.
    void replaceSelection(const QString& s);
    void selectAll();

    // The caret as the status bar reports it: row of the end of the selection, column in that
    // row, that row's length and the row count. Cheap: no time proportional to the document.
    // With word wrap on, lines not counted yet count as one row until the view has counted
    // them.
    struct Caret {
        qsizetype row = 0;
        qsizetype column = 0;
        qsizetype rowLength = 0;
        qsizetype rowCount = 0;
    };
    Caret caret();

    bool wordWrap() const;
    void setWordWrap(bool on);
    // True while some line of a wrapped document is not counted yet.
    bool layoutPending() const;
    // Counts every line not counted yet (word wrap on); no-op otherwise.
    void ensureLaidOut();

    bool canUndo() const;
    void undo();

signals:
    // The editor's change event: any change of the text, typed or programmatic.
    void changed();
    // Every row count is exact (word wrap on).
    void layoutSettled();

private:
    class Operation;
    // Rows the final empty line would add: a final break starts no row.
    qsizetype trailingEmptyLine() const;

    TextView* m_view;
    bool m_silent = false;
    int m_operation = 0;
    bool m_changedInOperation = false;
};

} // namespace ql
