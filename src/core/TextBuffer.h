#pragma once
// The document buffer: the text as UTF-16 in immutable shared chunks, held in a persistent
// balanced tree whose nodes cache unit and line-break counts.
//
// Positions and lengths count UTF-16 units; a CR LF break counts as two. A line ends at CR LF,
// a lone CR or a lone LF (U+2028 and U+2029 are ordinary characters). Breaks are kept exactly
// as given, so the text reads back unit for unit. A text ending with a break has an empty last
// line, and the empty text has one (empty) line.
//
// A position between the CR and the LF of a CR LF pair belongs to the line that the pair ends
// (its column is that line's length + 1).
//
// TextSnapshot is an immutable value: copying one is O(1) and any thread may read it while
// the window goes on editing the buffer it came from. TextBuffer is the editable document: the
// same reads, edits that report what changed to listeners, and undo/redo whose steps hold the
// text before and after (so undoing a whole-document replacement copies nothing).
//
// Neither class has thread affinity: a snapshot can be built from a string on a worker thread
// and handed to the buffer. A TextBuffer itself is used by one thread at a time.
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

namespace ql {

struct TextNode; // defined in TextBuffer.cpp

struct LineColumn {
    qsizetype line = 0;
    qsizetype column = 0;
    friend bool operator==(const LineColumn& a, const LineColumn& b)
    {
        return a.line == b.line && a.column == b.column;
    }
};

class TextSnapshot {
public:
    // The empty text (one empty line).
    TextSnapshot();
    // Builds from a whole string in about one pass over it. The chunks share text's storage
    // (no copy); text is never changed through them.
    explicit TextSnapshot(const QString& text);

    // Units in the text.
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    // Number of line breaks + 1 (at least 1).
    qsizetype lineCount() const;

    // Line queries; line must be in [0, lineCount()). O(log n).
    qsizetype lineStart(qsizetype line) const;
    // Units of the line without its break.
    qsizetype lineLength(qsizetype line) const;
    // 2 for CR LF, 1 for a lone CR or LF, 0 for the last line.
    int lineBreakLength(qsizetype line) const;
    // The line without its break; from/count select part of it (clamped to the line).
    QString lineText(qsizetype line) const;
    QString lineText(qsizetype line, qsizetype from, qsizetype count) const;

    // Position <-> line/column. position is clamped to [0, size()]. O(log n).
    qsizetype lineAt(qsizetype position) const;
    LineColumn lineColumn(qsizetype position) const;
    // The position of (line, column); column is clamped to [0, lineLength + lineBreakLength]
    // and line to [0, lineCount()).
    qsizetype position(qsizetype line, qsizetype column) const;

    // The unit at position (in [0, size())).
    char16_t at(qsizetype position) const;
    // The whole text. When the text is still one piece of the string it was built from, that
    // string is returned without a copy.
    QString text() const;
    // count units from position, clamped to the text.
    QString text(qsizetype position, qsizetype count) const;

    // Calls fn(QStringView piece) for the pieces covering [position, position + count), in
    // order, without copying; stops early when fn returns false. The views stay valid while
    // this snapshot (or a copy of it) lives. Pieces are never empty.
    void forEachChunk(qsizetype position, qsizetype count,
                      const std::function<bool(QStringView)>& fn) const;
    // The stored chunk holding position (position < size()), and where it starts. For pulling
    // the text piece by piece: the next chunk is at start + chunk.size().
    struct Chunk {
        QStringView text;
        qsizetype start = 0;
    };
    Chunk chunkAt(qsizetype position) const;

    // first followed by second, sharing both's chunks: O(log n), nothing copied unless first
    // ends with a CR and second starts with an LF (the two chunks at the seam are rebuilt).
    static TextSnapshot joined(const TextSnapshot& first, const TextSnapshot& second);

    // True when both hold the very same tree (O(1); equal texts may still compare false).
    bool sharesTreeWith(const TextSnapshot& other) const { return m_root == other.m_root; }

private:
    friend class TextBuffer;
    friend struct TextTree;
    explicit TextSnapshot(std::shared_ptr<const TextNode> root);
    std::shared_ptr<const TextNode> m_root;
};

// What one edit (or one undo/redo) changed. In the text before it, units
// [position, position + removed) were replaced by inserted units. In lines: the old lines
// [firstLine, firstLine + linesRemoved] became the new lines [firstLine, firstLine + linesAdded];
// later lines only moved (by linesAdded - linesRemoved lines and inserted - removed units).
// firstLine may be one line earlier than the line of position when the edit touches the
// break that ends it (e.g. an LF inserted right after a lone CR).
struct TextChange {
    qsizetype position = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
    qsizetype firstLine = 0;
    qsizetype linesRemoved = 0;
    qsizetype linesAdded = 0;
};

// A selection as the view holds it; anchor == position means a caret only.
struct TextSelection {
    qsizetype anchor = 0;
    qsizetype position = 0;
    friend bool operator==(const TextSelection& a, const TextSelection& b)
    {
        return a.anchor == b.anchor && a.position == b.position;
    }
};

class TextBuffer {
public:
    TextBuffer();
    explicit TextBuffer(const QString& text);
    explicit TextBuffer(const TextSnapshot& text);
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // O(1): the text as it is now, readable from any thread however the buffer changes later.
    const TextSnapshot& snapshot() const { return m_text; }

    // The reads of TextSnapshot, on the current text.
    qsizetype size() const { return m_text.size(); }
    bool isEmpty() const { return m_text.isEmpty(); }
    qsizetype lineCount() const { return m_text.lineCount(); }
    qsizetype lineStart(qsizetype line) const { return m_text.lineStart(line); }
    qsizetype lineLength(qsizetype line) const { return m_text.lineLength(line); }
    int lineBreakLength(qsizetype line) const { return m_text.lineBreakLength(line); }
    QString lineText(qsizetype line) const { return m_text.lineText(line); }
    QString lineText(qsizetype line, qsizetype from, qsizetype count) const
    {
        return m_text.lineText(line, from, count);
    }
    qsizetype lineAt(qsizetype position) const { return m_text.lineAt(position); }
    LineColumn lineColumn(qsizetype position) const { return m_text.lineColumn(position); }
    qsizetype position(qsizetype line, qsizetype column) const
    {
        return m_text.position(line, column);
    }
    char16_t at(qsizetype position) const { return m_text.at(position); }
    QString text() const { return m_text.text(); }
    QString text(qsizetype position, qsizetype count) const
    {
        return m_text.text(position, count);
    }
    void forEachChunk(qsizetype position, qsizetype count,
                      const std::function<bool(QStringView)>& fn) const
    {
        m_text.forEachChunk(position, count, fn);
    }
    TextSnapshot::Chunk chunkAt(qsizetype position) const { return m_text.chunkAt(position); }

    // --- Listeners -------------------------------------------------------------------------
    // Called after every change, on the thread that made it, with the buffer already changed.
    using ChangeListener = std::function<void(const TextChange&)>;
    int addChangeListener(ChangeListener listener);
    void removeChangeListener(int id);

    // --- Edits -----------------------------------------------------------------------------
    // How an edit joins the undo history.
    //  Merge::Never  - a step of its own (or part of the open group), and nothing merges into
    //                  it afterwards: what commands use.
    //  Merge::Typing - what typing, Delete, Backspace and pasting use: it may merge with the
    //                  step before, the way QPlainTextEdit merges keystrokes (an insert that
    //                  continues the previous insert; a removal at the same position as the
    //                  previous removal (Delete) or ending where it began (Backspace)).
    //                  Text holding a line break never merges with what came before; typing
    //                  after it merges only when it ends with something other than a break.
    //                  replace() that removes something is typing over (or deleting) a
    //                  selection: it never merges with what came before, and typing that
    //                  continues its inserted text merges into it. replace() that removes
    //                  nothing is insert().
    enum class Merge { Never, Typing };
    // The selections the view had before the edit and wants after it; undo gives back
    // `before`, redo gives back `after` (of the first and last edit of a step).
    struct Selections {
        TextSelection before;
        TextSelection after;
    };

    // position/count are clamped to the text. Each edit notifies the listeners once and is
    // recorded for undo, unless it removes nothing and inserts nothing.
    void insert(qsizetype position, QStringView text, Merge merge = Merge::Never,
                const Selections& selections = {});
    void remove(qsizetype position, qsizetype count, Merge merge = Merge::Never,
                const Selections& selections = {});
    void replace(qsizetype position, qsizetype count, QStringView text,
                 Merge merge = Merge::Never, const Selections& selections = {});
    // Replaces the whole text with one undo step that holds both texts (no copy). The string
    // overload builds the chunks from text's storage in about one pass.
    void replaceAll(const TextSnapshot& text, const Selections& selections = {});
    void replaceAll(const QString& text, const Selections& selections = {});
    // A document still being read: tail joined at the end (TextSnapshot::joined), reported as
    // an insertion there. The undo history is forgotten, as by reset.
    void append(const TextSnapshot& tail);
    // Replaces the whole text and forgets the undo history (a file was opened).
    void reset(const TextSnapshot& text);
    void reset(const QString& text);

    // --- Undo --------------------------------------------------------------------------------
    // Groups: every edit between beginGroup() and the matching endGroup() forms one step.
    // Groups nest; only the outermost end closes the step. Nothing merges into a closed group.
    void beginGroup(const Selections& selections = {});
    void endGroup(const TextSelection& selectionAfter);
    void endGroup();
    // RAII form of beginGroup/endGroup.
    class Group {
    public:
        explicit Group(TextBuffer& buffer, const Selections& selections = {})
            : m_buffer(buffer)
        {
            m_buffer.beginGroup(selections);
        }
        ~Group() { m_buffer.endGroup(); }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;

    private:
        TextBuffer& m_buffer;
    };
    // The next edit starts a new step even if it could merge (e.g. after the caret jumped
    // or the document was saved).
    void closeUndoStep();

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    // Undo/redo one step, notify the listeners with one change covering the step, and return
    // the selection to show. When nothing can be undone/redone, nothing happens and the
    // current selection is not known: valid is false. Nothing happens either while a group
    // is open.
    struct UndoResult {
        bool valid = false;
        TextSelection selection;
    };
    UndoResult undo();
    UndoResult redo();
    void clearUndoHistory();
    // Steps held (for tests and the benchmark).
    int undoStepCount() const;
    int redoStepCount() const;

    ~TextBuffer();

private:
    struct Step;
    struct Listener {
        int id;
        ChangeListener fn;
    };
    void apply(qsizetype position, qsizetype count, QStringView text, Merge merge,
               const Selections& selections, bool overSelection);
    void switchTo(const TextSnapshot& to, qsizetype position, qsizetype removed,
                  qsizetype inserted);
    void notify(const TextChange& change);
    UndoResult travel(bool forward);
    // Forgets the redo steps (their texts are freed on a worker thread).
    void dropRedo();
    TextChange describe(const TextSnapshot& before, const TextSnapshot& after,
                        qsizetype position, qsizetype removed, qsizetype inserted) const;

    TextSnapshot m_text;
    std::vector<Listener> m_listeners;
    int m_nextListenerId = 1;
    std::vector<std::unique_ptr<Step>> m_undo;
    std::vector<std::unique_ptr<Step>> m_redo;
    int m_groupDepth = 0;
    bool m_groupHasEdit = false;
    Selections m_groupSelections;
    bool m_mergeClosed = false;
    // Units ever inserted: typing continues an insert only when nothing was inserted between.
    qsizetype m_appended = 0;
};

} // namespace ql
