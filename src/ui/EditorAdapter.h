#pragma once
// The document control. Everything the commands ask of an editor goes through here, and this
// is the only code that touches the QPlainTextEdit's document.
//
// Positions and lengths count UTF-16 units of the text as the program sees it, where a CR LF
// break counts as two. QTextDocument holds every break as one block separator, so the kind of
// each break that is not CR LF (a lone CR, a lone LF, U+2029, U+FDD0, U+FDD1) is kept as a
// property of the block it ends: what a whole-text assignment puts in, a read gives back.
//
// The line view: with word wrap off a row is a line of the text; with word wrap on it is a
// display row. QPlainTextEdit lays wrapped blocks out lazily; the adapter lays the rest out in
// the background a few milliseconds at a time, and every operation that reads rows lays out
// what it needs first.
#include <QObject>
#include <QStringView>
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>
#include <QTextBlock>

class QKeyEvent;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class QTimer;

namespace ql {

class EditorAdapter : public QObject {
    Q_OBJECT
public:
    explicit EditorAdapter(QPlainTextEdit* edit, QObject* parent = nullptr);
    ~EditorAdapter() override;

    QPlainTextEdit* widget() const { return m_edit; }

    // The whole text exactly as held.
    QString text() const;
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
    // A document read from a file: plain replacement that also forgets the undo history.
    // Raises the change signal even when the text is the same.
    void loadText(const QString& t);

    // The line view (see above). A final break starts no row; an empty document has 0 rows.
    qsizetype rowCount();
    QString row(qsizetype i);
    QStringList rows();
    // The rows as views into a snapshot of the whole text, which the value keeps alive.
    struct RowViews {
        QString text;
        std::vector<QStringView> rows;
    };
    RowViews rowViews();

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
    // With word wrap on, rows of blocks not yet laid out count as one until the background
    // layout reaches them.
    struct Caret {
        qsizetype row = 0;
        qsizetype column = 0;
        qsizetype rowLength = 0;
        qsizetype rowCount = 0;
    };
    Caret caret();

    bool wordWrap() const;
    void setWordWrap(bool on);
    // True while some block of a wrapped document is not laid out yet.
    bool layoutPending() const { return m_scanFrom >= 0; }
    // Lays out every block that is not laid out yet (word wrap on); no-op otherwise.
    void ensureLaidOut();

    bool canUndo() const;
    void undo();

    // Typing that adds or removes a break (Enter, Backspace or Delete across a break, typing
    // or pasting over a selection of several lines) done here rather than by the widget, so
    // that every break keeps its kind and a typed break is CR LF. True when the key was
    // handled. The owner of the widget calls this before the widget's own key handling.
    bool editKey(QKeyEvent& e);

signals:
    // The editor's change event: any change of the text, typed or programmatic.
    void changed();
    // The background layout has reached the end: row counts are exact.
    void layoutSettled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replaceIfDifferent(const QString& t);
    void replaceAll(const QString& t);
    void primeTextCache(const QString& t);
    // Replaces the cursor's selection by t inside the caller's edit block, keeping the kind of
    // every break: the breaks of t and the one that ended the selection's last block.
    void replaceRange(QTextCursor& cursor, QStringView t);
    void mergeWithNext(const QTextBlock& block);
    QString rangeText(int from, int to) const;
    qsizetype unitsBefore(int docPos) const;
    int docPosition(qsizetype units) const;
    qsizetype singleUnitBreaksBefore(int blockNumber) const;
    void scheduleLayout(int fromBlock);
    void layoutSlice();
    void onContentsChange(int from, int removed, int added);
    static void layOut(const QTextBlock& block);
    // Visits every block in order once it is laid out (when wrapping), laying out on the way.
    void visitBlocksLaidOut(const std::function<void(const QTextBlock&)>& visit);

    QPlainTextEdit* m_edit;
    QTextDocument* m_doc;
    QTimer* m_layoutTimer;
    int m_scanFrom = -1;          // first block the background layout still has to visit
    bool m_mayHoldOddBreaks = false; // some block may end with a break other than CR LF
    bool m_silent = false;
    int m_operation = 0;
    bool m_changedInOperation = false;
    class Operation;
    int m_blockCount = 1;
    // The whole text as last read or assigned, so commands run one after another (and a save
    // after an open) read it once. After an edit it is stale: only the units between the
    // first m_staleHead and the last m_staleTail characters of the document may differ, and
    // the next read copies the rest from it instead of reading the whole document again.
    enum class Cache { None, Valid, Stale };
    mutable QString m_textCache;
    mutable Cache m_cache = Cache::None;
    qsizetype m_staleHead = 0;
    qsizetype m_staleTail = 0;
    void noteChange(int from, int added);
    void patchTextCache() const;
};

} // namespace ql
