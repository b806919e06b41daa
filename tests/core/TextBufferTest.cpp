/*
 * Tests TextBuffer and TextSnapshot by applying the same edits to a plain QString and comparing
 * every read: size, text, line starts, lengths and breaks, positions and chunks. A line break is
 * CR, LF or a CR LF pair, never U+2028 or U+2029. Each edit's single reported TextChange is
 * checked against the texts before and after it. Undo and redo are followed with stacks of whole
 * texts, and the grouping of edits into undo steps with listed texts. Further tests cover
 * snapshots that are kept, read on another thread, built on a worker, joined end to end, and very
 * many lines or one very long one.
 */
#include "core/TextBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>

using namespace ql;

namespace {

// The reference: line starts found by the plainest possible scan of a QString.
std::vector<qsizetype> modelLineStarts(const QString& s)
{
    // Example: "a\r\nb\rc" gives starts {0, 3, 5}; the pair counts once because i skips its LF.
    std::vector<qsizetype> starts{0};
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\r') {
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            starts.push_back(i + 1);
        } else if (s[i] == u'\n') {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

qsizetype modelLineAt(const std::vector<qsizetype>& starts, qsizetype pos)
{
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
}

// Checks every read of the snapshot against the string; positions sampled when asked.
// nearLine < 0: every line start is checked; otherwise the lines around nearLine and a sample.
void expectSameAsModel(const TextSnapshot& snap, const QString& model, std::mt19937& rng,
                       int positionSamples, qsizetype nearLine = -1)
{
    const std::vector<qsizetype> starts = modelLineStarts(model);
    ASSERT_EQ(snap.size(), model.size());
    ASSERT_EQ(snap.text(), model);
    ASSERT_EQ(snap.lineCount(), qsizetype(starts.size()));
    const qsizetype lines = qsizetype(starts.size());
    auto checkStart = [&](qsizetype i) { ASSERT_EQ(snap.lineStart(i), starts[size_t(i)]) << "line " << i; };
    if (nearLine < 0) {
        for (qsizetype i = 0; i < lines; ++i)
            checkStart(i);
    } else {
        // The window runs from three lines before nearLine to five after it, cut to the lines that
        // exist.
        for (qsizetype i = std::max<qsizetype>(0, nearLine - 3); i < std::min(lines, nearLine + 6); ++i)
            checkStart(i);
        for (int k = 0; k < 40; ++k)
            checkStart(qsizetype(rng() % starts.size()));
    }
    // Every line's length and break on a sample of lines.
    for (int k = 0; k < 8; ++k) {
        const qsizetype line = qsizetype(rng() % starts.size());
        const qsizetype end = line + 1 < qsizetype(starts.size()) ? starts[size_t(line) + 1] : model.size();
        // A line ends at the next line's start. Its break is two units for CR LF and one
        // otherwise; the last line has no break.
        int brk = 0;
        if (line + 1 < qsizetype(starts.size()))
            brk = (end >= 2 && model[end - 1] == u'\n' && model[end - 2] == u'\r') ? 2 : 1;
        EXPECT_EQ(snap.lineBreakLength(line), brk);
        EXPECT_EQ(snap.lineLength(line), end - brk - starts[size_t(line)]);
        EXPECT_EQ(snap.lineText(line), model.mid(starts[size_t(line)], end - brk - starts[size_t(line)]));
    }
    // Each position must map to the model's line and column, and position() must turn that pair
    // back into the same position.
    auto checkPosition = [&](qsizetype pos) {
        const qsizetype line = modelLineAt(starts, pos);
        ASSERT_EQ(snap.lineAt(pos), line) << "position " << pos;
        const LineColumn lc = snap.lineColumn(pos);
        ASSERT_EQ(lc.line, line);
        ASSERT_EQ(lc.column, pos - starts[size_t(line)]);
        ASSERT_EQ(snap.position(lc.line, lc.column), pos);
    };
    if (positionSamples < 0) {
        for (qsizetype p = 0; p <= model.size(); ++p)
            checkPosition(p);
    } else {
        for (int k = 0; k < positionSamples; ++k)
            checkPosition(qsizetype(rng() % (model.size() + 1)));
        // The end of the text is checked on every call, whatever the sample.
        checkPosition(model.size());
    }
    // The chunks, pulled one by one, are the text; none is empty.
    QString pulled;
    // chunkAt(p) gives the chunk holding p, which may start before p, so only the part from p on
    // is taken and p jumps to the chunk's end. An empty chunk would leave p where it is forever,
    // so empty chunks are rejected.
    for (qsizetype p = 0; p < snap.size();) {
        const TextSnapshot::Chunk c = snap.chunkAt(p);
        ASSERT_FALSE(c.text.isEmpty());
        ASSERT_LE(c.start, p);
        pulled += c.text.mid(p - c.start);
        p = c.start + c.text.size();
    }
    ASSERT_EQ(pulled, model);
}

// Checks a reported change against the texts before and after it.
void expectChangeFits(const TextChange& c, const QString& before, const QString& after)
{
    const std::vector<qsizetype> ob = modelLineStarts(before), nb = modelLineStarts(after);
    // The text before position and the text after the removed part must be the same in both
    // versions. Example: inserting "\r" at 1 in "a\nb" gives position 1, removed 0, inserted 1.
    ASSERT_EQ(before.left(c.position), after.left(c.position));
    ASSERT_EQ(before.mid(c.position + c.removed), after.mid(c.position + c.inserted));
    // In that example both texts have two lines, so linesRemoved and linesAdded must be equal.
    ASSERT_EQ(qsizetype(ob.size()) - c.linesRemoved + c.linesAdded, qsizetype(nb.size()));
    ASSERT_GE(c.linesRemoved, 0);
    ASSERT_GE(c.linesAdded, 0);
    // Lines up to firstLine start where they did; firstLine's predecessors are unchanged.
    for (qsizetype i = 0; i <= c.firstLine; ++i)
        ASSERT_EQ(ob[size_t(i)], nb[size_t(i)]) << "line " << i;
    for (qsizetype i = 0; i + 1 <= c.firstLine; ++i)
        ASSERT_EQ(before.mid(ob[size_t(i)], ob[size_t(i) + 1] - ob[size_t(i)]),
                  after.mid(nb[size_t(i)], nb[size_t(i) + 1] - nb[size_t(i)]));
    // Lines after the changed ones only moved.
    const qsizetype shift = c.inserted - c.removed;
    // Old line firstLine + linesRemoved + k matches new line firstLine + linesAdded + k, and must
    // start shift units later.
    for (qsizetype k = 1; c.firstLine + c.linesRemoved + k < qsizetype(ob.size()); ++k)
        ASSERT_EQ(ob[size_t(c.firstLine + c.linesRemoved + k)] + shift,
                  nb[size_t(c.firstLine + c.linesAdded + k)]);
}

// Random text from the pieces that matter: breaks of every kind, surrogate pairs, the
// Unicode separators that are not breaks.
QString randomText(std::mt19937& rng, qsizetype length)
{
    // A surrogate pair is two units and "word " is five, so the result may pass length by up to
    // four units; a length of 0 gives an empty string.
    static const QString pieces[] = {
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\u0131"), QStringLiteral("\r"),
        QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\U0001F600"),
        QStringLiteral("\u2028"), QStringLiteral("\u2029"), QStringLiteral("word "),
    };
    QString s;
    while (s.size() < length)
        s += pieces[rng() % std::size(pieces)];
    return s;
}

// A position worth editing at: anywhere, at a chunk's edges, or inside a break.
qsizetype interestingPosition(const TextSnapshot& snap, const QString& model, std::mt19937& rng)
{
    const qsizetype size = model.size();
    // An empty text has no position but 0.
    if (size == 0)
        return 0;
    qsizetype p = qsizetype(rng() % (size + 1));
    switch (rng() % 3) {
    case 0:
        return p;
    case 1: {
        // p may equal size, where no chunk holds it, so the last unit is asked for instead. The
        // chosen edge is then moved by -1, 0 or +1 and kept inside the text.
        const TextSnapshot::Chunk c = snap.chunkAt(std::min(p, size - 1));
        const qsizetype edge = (rng() % 2) ? c.start : c.start + c.text.size();
        return std::clamp<qsizetype>(edge + qsizetype(rng() % 3) - 1, 0, size);
    }
    default: {
        // The next LF at or after p; when that LF ends a pair, the edit lands between CR and LF.
        const qsizetype lf = model.indexOf(u'\n', p);
        return lf < 0 ? p : lf;
    }
    }
}

} // namespace

TEST(TextBuffer, RandomEditsMatchAPlainString)
{
    // A fixed seed makes every run repeat the same edits.
    std::mt19937 rng(20261216);
    TextBuffer buffer(randomText(rng, 9000));
    QString model = buffer.text();
    QString beforeEdit;
    std::vector<TextChange> changes;
    buffer.addChangeListener([&](const TextChange& c) { changes.push_back(c); });

    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const qsizetype pos = interestingPosition(buffer.snapshot(), model, rng);
        const unsigned kind = rng() % 3;
        const bool big = rng() % 40 == 0;
        // One edit in 40 is big, removing and inserting up to 6000 units; the rest touch fewer
        // than four. The count is cut so the range stays inside the text.
        const qsizetype count = std::min<qsizetype>(model.size() - pos,
                                                    big ? qsizetype(rng() % 6000) : qsizetype(rng() % 4));
        const QString text = randomText(rng, big ? qsizetype(rng() % 6000) : qsizetype(rng() % 4));
        beforeEdit = model;
        changes.clear();
        // An edit that neither removes nor inserts must report no change; any other must report
        // exactly one.
        const bool nothing = (kind == 0 || count == 0) && (kind == 1 || text.isEmpty());
        if (kind == 0) {
            buffer.insert(pos, text);
            model.insert(pos, text);
        } else if (kind == 1) {
            buffer.remove(pos, count);
            model.remove(pos, count);
        } else {
            buffer.replace(pos, count, text);
            model.replace(pos, count, text);
        }
        if (nothing) {
            ASSERT_TRUE(changes.empty());
        } else {
            ASSERT_EQ(changes.size(), 1u);
            expectChangeFits(changes.front(), beforeEdit, model);
        }
        // After a no-op there is no reported change, so a default TextChange stands in as the line
        // to check around.
        const TextChange last = nothing ? TextChange{} : changes.front();
        // Keep the text around 5,000 - 15,000 units: several chunks, never too many.
        if (model.size() > 15000) {
            beforeEdit = model;
            changes.clear();
            buffer.remove(0, 6000);
            model.remove(0, 6000);
            ASSERT_EQ(changes.size(), 1u);
            expectChangeFits(changes.front(), beforeEdit, model);
        }
        // Every line start and every position now and then; else the lines around the edit
        // and a sample.
        expectSameAsModel(buffer.snapshot(), model, rng, step % 1000 == 0 ? -1 : 40,
                          step % 100 == 0 ? -1 : last.firstLine);
        // An ASSERT inside a helper returns only from that helper, so the loop asks for fatal
        // failures itself and stops.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Edits that change the line structure around CR and LF, in the middle of a small text and
// right at a chunk edge of a large one.
TEST(TextBuffer, BreaksJoinAndPartCorrectly)
{
    const struct {
        const char* name;
        QString text;
        qsizetype pos;
        qsizetype removed;
        QString inserted;
    } cases[] = {
        {"LF after a lone CR joins them", QStringLiteral("a\rb"), 2, 0, QStringLiteral("\n")},
        {"CR before a lone LF joins them", QStringLiteral("a\nb"), 1, 0, QStringLiteral("\r")},
        {"text between CR and LF parts them", QStringLiteral("a\r\nb"), 2, 0, QStringLiteral("x")},
        {"removing the CR of a pair", QStringLiteral("a\r\nb"), 1, 1, QString()},
        {"removing the LF of a pair", QStringLiteral("a\r\nb"), 2, 1, QString()},
        {"removing what lies between CR and LF", QStringLiteral("a\rxy\nb"), 2, 2, QString()},
        {"CR inserted before the LF of a pair", QStringLiteral("a\r\nb"), 2, 0, QStringLiteral("\r")},
        {"LF inserted after the CR of a pair", QStringLiteral("a\r\nb"), 2, 0, QStringLiteral("\n")},
        {"break at the very end", QStringLiteral("ab"), 2, 0, QStringLiteral("\r\n")},
    };
    std::mt19937 rng(7);
    for (const auto& c : cases) {
        // Unpadded, and padded on both sides so that a chunk edge falls next to the edit.
        std::vector<std::pair<qsizetype, qsizetype>> paddings{{0, 0}};
        const qsizetype before = 3000;
        for (qsizetype delta = -3; delta <= 3; ++delta) {
            // The total length comes to 2 × (before + pos) + delta, so the edit falls at the
            // middle of the text, give or take two units; seven deltas try seven lengths.
            const qsizetype after = before + 2 * c.pos - c.text.size() + delta;
            const TextSnapshot probe(QString(before, u'p') + c.text + QString(after, u's'));
            const qsizetype edge = probe.chunkAt(before + c.pos).start;
            // A padding is kept when a chunk edge of the probe falls at the edit or next to it.
            if (edge == before + c.pos || probe.chunkAt(before + c.pos - 1).start == before + c.pos - 1
                || (edge > 0 && probe.chunkAt(edge - 1).start + probe.chunkAt(edge - 1).text.size()
                                    == before + c.pos + 1))
                paddings.emplace_back(before, after);
        }
        // Without at least one padded layout, the chunk-edge side of the case would go untested.
        ASSERT_GT(paddings.size(), 1u) << c.name;
        for (const auto& [padBefore, padAfter] : paddings) {
            SCOPED_TRACE(std::string(c.name) + " padded by " + std::to_string(padBefore) + "/"
                         + std::to_string(padAfter));
            const QString start = QString(padBefore, u'p') + c.text + QString(padAfter, u's');
            TextBuffer buffer(start);
            std::vector<TextChange> changes;
            buffer.addChangeListener([&](const TextChange& ch) { changes.push_back(ch); });
            buffer.replace(padBefore + c.pos, c.removed, c.inserted);
            QString model = start;
            model.replace(padBefore + c.pos, c.removed, c.inserted);
            // Unpadded texts are small enough to check every position; padded ones sample 300.
            expectSameAsModel(buffer.snapshot(), model, rng, padBefore ? 300 : -1);
            ASSERT_EQ(changes.size(), 1u);
            expectChangeFits(changes.front(), start, model);
        }
    }
}

TEST(TextBuffer, UndoAndRedoFollowAStackOfTexts)
{
    std::mt19937 rng(99);
    TextBuffer buffer(randomText(rng, 7000));
    // done holds each text that undo can return to, latest last; undone holds the texts that redo
    // brings back, latest last.
    std::vector<QString> done{buffer.text()}; // done.back() is the current text
    std::vector<QString> undone;
    // The starting text gets -1, an id that no undo returns.
    std::vector<qsizetype> doneIds{-1}; // the selection each step gave as "before"
    std::vector<qsizetype> undoneIds;
    QString beforeChange;
    std::vector<TextChange> changes;
    buffer.addChangeListener([&](const TextChange& c) { changes.push_back(c); });

    for (int step = 0; step < 1500; ++step) {
        SCOPED_TRACE(step);
        const QString current = done.back();
        changes.clear();
        const unsigned what = rng() % 10;
        const qsizetype id = step;
        // The selection before step id is {id, id} and the one after is {id + 1, id + 1}, so undo
        // must give back anchor id and redo must give anchor id + 1.
        const TextBuffer::Selections sel{{id, id}, {id + 1, id + 1}};
        if (what < 5) {
            const qsizetype pos = interestingPosition(buffer.snapshot(), current, rng);
            const qsizetype count = std::min<qsizetype>(current.size() - pos, qsizetype(rng() % 5));
            // A pure insertion gets at least one unit, so no replace does nothing, and
            // Merge::Never makes each replace a step of its own.
            const QString text = randomText(rng, qsizetype(rng() % 4) + (count ? 0 : 1));
            buffer.replace(pos, count, text, TextBuffer::Merge::Never, sel);
            QString next = current;
            next.replace(pos, count, text);
            {
                done.push_back(next);
                doneIds.push_back(id);
                // Any new step empties the redo stack.
                undone.clear();
                undoneIds.clear();
            }
        } else if (what == 5) {
            // A group of edits is one step.
            buffer.beginGroup(sel);
            // The three insertions in the group form one undo step, holding the selections given
            // to beginGroup and endGroup.
            QString next = current;
            for (int k = 0; k < 3; ++k) {
                const qsizetype pos = qsizetype(rng() % (next.size() + 1));
                const QString text = randomText(rng, 2);
                buffer.insert(pos, text);
                next.insert(pos, text);
            }
            buffer.endGroup(sel.after);
            done.push_back(next);
            doneIds.push_back(id);
            undone.clear();
            undoneIds.clear();
        } else if (what == 6) {
            // replaceAll swaps in a new text of 3000 to 7999 units as one step.
            const QString next = randomText(rng, 3000 + qsizetype(rng() % 5000));
            buffer.replaceAll(next, sel);
            done.push_back(next);
            doneIds.push_back(id);
            undone.clear();
            undoneIds.clear();
        } else if (what < 9) {
            // Values 7 and 8 undo and 9 redoes. An undo is valid only while some step lies above
            // the starting text.
            const TextBuffer::UndoResult r = buffer.undo();
            ASSERT_EQ(r.valid, done.size() > 1);
            if (r.valid) {
                EXPECT_EQ(r.selection.anchor, doneIds.back());
                undone.push_back(done.back());
                undoneIds.push_back(doneIds.back());
                done.pop_back();
                doneIds.pop_back();
            }
        } else {
            const TextBuffer::UndoResult r = buffer.redo();
            ASSERT_EQ(r.valid, !undone.empty());
            if (r.valid) {
                EXPECT_EQ(r.selection.anchor, undoneIds.back() + 1);
                done.push_back(undone.back());
                doneIds.push_back(undoneIds.back());
                undone.pop_back();
                undoneIds.pop_back();
            }
        }
        ASSERT_EQ(buffer.text(), done.back());
        ASSERT_EQ(buffer.undoStepCount(), int(done.size()) - 1);
        ASSERT_EQ(buffer.redoStepCount(), int(undone.size()));
        ASSERT_EQ(buffer.isUndoAvailable(), done.size() > 1);
        ASSERT_EQ(buffer.isRedoAvailable(), !undone.empty());
        // A group may report several changes, so only replaceAll, undo and redo are held to
        // exactly one.
        if (current != done.back()) {
            // Every change is reported, and an undo or redo is reported as one change.
            ASSERT_FALSE(changes.empty());
            if (what >= 6) {
                ASSERT_EQ(changes.size(), 1u);
                expectChangeFits(changes.front(), current, done.back());
            }
        }
        // Every 100th step compares the whole snapshot, sampling 30 positions.
        if (step % 100 == 0)
            expectSameAsModel(buffer.snapshot(), done.back(), rng, 30);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// How edits join into undo steps. Each case lists the texts that successive undos give.
namespace {
enum class Op { Insert, Remove, Replace, Close, Begin, End, Undo };
struct EditOp {
    Op op;
    qsizetype pos = 0;
    qsizetype count = 0;
    QString text;
    TextBuffer::Merge merge = TextBuffer::Merge::Typing;
};
// type inserts with EditOp's default Merge::Typing, del removes the unit at pos, and
// backspace(caret, n) removes the n units before caret. command inserts with Merge::Never, and
// only carries a control op with no position or text.
EditOp type(qsizetype pos, const char* s) { return {Op::Insert, pos, 0, QString::fromUtf8(s)}; }
EditOp del(qsizetype pos) { return {Op::Remove, pos, 1, {}}; }
EditOp backspace(qsizetype caret, qsizetype n = 1) { return {Op::Remove, caret - n, n, {}}; }
EditOp over(qsizetype pos, qsizetype n, const char* s)
{
    return {Op::Replace, pos, n, QString::fromUtf8(s)};
}
EditOp command(qsizetype pos, const char* s)
{
    return {Op::Insert, pos, 0, QString::fromUtf8(s), TextBuffer::Merge::Never};
}
EditOp only(Op op) { return {op, 0, 0, {}}; }

struct GroupingCase {
    const char* name;
    const char* start;
    std::vector<EditOp> ops;
    std::vector<const char*> undoTexts;
};
// Lets gtest print a case by its name.
void PrintTo(const GroupingCase& c, std::ostream* os) { *os << c.name; }
} // namespace

class TextBufferGrouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(TextBufferGrouping, UndoStepsAreAsTyped)
{
    const GroupingCase& c = GetParam();
    TextBuffer buffer(QString::fromUtf8(c.start));
    for (const EditOp& e : c.ops) {
        switch (e.op) {
        case Op::Insert: buffer.insert(e.pos, e.text, e.merge); break;
        case Op::Remove: buffer.remove(e.pos, e.count, e.merge); break;
        case Op::Replace: buffer.replace(e.pos, e.count, e.text, e.merge); break;
        case Op::Close: buffer.closeUndoStep(); break;
        case Op::Begin: buffer.beginGroup(); break;
        case Op::End: buffer.endGroup(); break;
        case Op::Undo: buffer.undo(); break;
        }
    }
    std::vector<QString> got;
    // Undoes until nothing is left, recording the text after each undo; undoTexts lists those
    // texts in the same order.
    while (buffer.undo().valid)
        got.push_back(buffer.text());
    std::vector<QString> want;
    for (const char* t : c.undoTexts)
        want.push_back(QString::fromUtf8(t));
    EXPECT_EQ(got, want);
}

// In EnterSplitsTyping, "a" and "b" join one step, the typed break is a step alone and "c" starts
// another, so the undos give "ab\r\n", "ab" and "". In the last two cases an undo comes first:
// after undoing an insertion elsewhere, typing next to "a" makes a new step, while after undoing a
// delete it joins the "a" step.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBufferGrouping,
    ::testing::Values(
        GroupingCase{"TypingRun", "", {type(0, "a"), type(1, "b"), type(2, "c")}, {""}},
        GroupingCase{"TypingElsewhere", "xy", {type(0, "a"), type(3, "b")}, {"axy", "xy"}},
        GroupingCase{"DeleteRun", "abcd", {del(1), del(1), del(1)}, {"abcd"}},
        GroupingCase{"BackspaceRun", "abcd", {backspace(4), backspace(3), backspace(2)}, {"abcd"}},
        GroupingCase{"BackspaceThenDelete", "abcd", {backspace(2), del(1)}, {"abcd"}},
        GroupingCase{"TypingThenBackspace", "", {type(0, "ab"), backspace(2)}, {"ab", ""}},
        GroupingCase{"EnterSplitsTyping", "",
                     {type(0, "a"), type(1, "b"), type(2, "\r\n"), type(4, "c")},
                     {"ab\r\n", "ab", ""}},
        GroupingCase{"PasteWithBreakStartsAStepTypingContinues", "",
                     {type(0, "a"), type(1, "x\ny"), type(4, "z")}, {"a", ""}},
        GroupingCase{"TypingOverASelectionThenTyping", "abc",
                     {type(3, "d"), over(1, 2, "X"), type(2, "Y")}, {"abcd", "abc"}},
        GroupingCase{"ReplacingNothingIsTyping", "",
                     {type(0, "a"), over(1, 0, "b"), over(2, 0, "c")}, {""}},
        GroupingCase{"DeletingASelectionTakesNoTyping", "abcd",
                     {over(1, 2, ""), backspace(1)}, {"ad", "abcd"}},
        GroupingCase{"CommandsNeverMerge", "", {command(0, "a"), command(1, "b"), type(2, "c")},
                     {"ab", "a", ""}},
        GroupingCase{"ClosedStep", "", {type(0, "a"), only(Op::Close), type(1, "b")}, {"a", ""}},
        GroupingCase{"GroupIsOneClosedStep", "x",
                     {only(Op::Begin), command(0, "a"), del(1), command(1, "b"), only(Op::End),
                      type(2, "c")},
                     {"ab", "x"}},
        GroupingCase{"NestedGroups", "",
                     {only(Op::Begin), command(0, "a"), only(Op::Begin), command(1, "b"),
                      only(Op::End), command(2, "c"), only(Op::End)},
                     {""}},
        GroupingCase{"BackspaceOverABreakStandsAlone", "ab\r\ncd",
                     {backspace(6), backspace(5), backspace(4, 2), backspace(2)},
                     {"ab", "ab\r\n", "ab\r\ncd"}},
        GroupingCase{"InsertedElsewhereInBetween", "xyz",
                     {type(0, "a"), type(4, "b"), only(Op::Undo), type(1, "c")},
                     {"axyz", "xyz"}},
        GroupingCase{"AfterUndoTypingContinuesTheEarlierStep", "xyz",
                     {type(0, "a"), del(2), only(Op::Undo), type(1, "c")}, {"xyz"}}),
    [](const ::testing::TestParamInfo<GroupingCase>& info) { return std::string(info.param.name); });

TEST(TextBuffer, UndoGivesBackTheSelections)
{
    TextBuffer buffer(QStringLiteral("hello"));
    // The two typed inserts join one step, which keeps the first selection before, {5, 5}, and the
    // last selection after, {7, 7}.
    buffer.insert(5, u"!", TextBuffer::Merge::Typing, {{5, 5}, {6, 6}});
    buffer.insert(6, u"?", TextBuffer::Merge::Typing, {{6, 6}, {7, 7}});
    buffer.beginGroup({{0, 2}, {0, 2}});
    buffer.remove(0, 2);
    buffer.insert(0, u"J");
    // The group's step gives back {0, 2} on undo and {1, 1} on redo. Redo goes oldest first, so
    // the typing step returns before the group.
    buffer.endGroup({1, 1});
    TextBuffer::UndoResult r = buffer.undo();
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.selection, (TextSelection{0, 2}));
    r = buffer.undo();
    EXPECT_EQ(r.selection, (TextSelection{5, 5}));
    EXPECT_EQ(buffer.text(), QStringLiteral("hello"));
    EXPECT_FALSE(buffer.undo().valid);
    r = buffer.redo();
    EXPECT_EQ(r.selection, (TextSelection{7, 7}));
    r = buffer.redo();
    EXPECT_EQ(r.selection, (TextSelection{1, 1}));
    EXPECT_EQ(buffer.text(), QStringLiteral("Jllo!?"));
    EXPECT_FALSE(buffer.redo().valid);
}

TEST(TextBuffer, WholeReplacementUndoHoldsTheOldTextItself)
{
    std::mt19937 rng(3);
    const QString original = randomText(rng, 50000);
    TextBuffer buffer(original);
    const TextSnapshot before = buffer.snapshot();
    buffer.replaceAll(QStringLiteral("short\r\n"));
    // "short\r\n" ends in a break, so it has two lines, the second one empty.
    EXPECT_EQ(buffer.lineCount(), 2);
    buffer.undo();
    // The very tree it had, not a copy of the text.
    EXPECT_TRUE(buffer.snapshot().sharesTreeWith(before));
    EXPECT_EQ(buffer.text(), original);
    buffer.redo();
    EXPECT_EQ(buffer.text(), QStringLiteral("short\r\n"));
}

TEST(TextBuffer, BuildingSharesTheStringAndCopiesBorrowedData)
{
    std::mt19937 rng(5);
    const QString text = randomText(rng, 20000);
    const TextSnapshot snap(text);
    // Built from a QString, the snapshot keeps the same data pointer instead of a copy.
    EXPECT_EQ(snap.text().constData(), text.constData());

    std::vector<char16_t> raw(5000, u'x');
    raw[100] = u'\n';
    const TextSnapshot borrowed(QString::fromRawData(reinterpret_cast<const QChar*>(raw.data()),
                                                     qsizetype(raw.size())));
    // Overwriting raw after the build must not reach the snapshot, so data that
    // QString::fromRawData only borrows is copied; 100 + 1 + 4899 units make up the 5000.
    std::fill(raw.begin(), raw.end(), u'\r');
    EXPECT_EQ(borrowed.lineCount(), 2);
    EXPECT_EQ(borrowed.text(), QString(100, u'x') + u'\n' + QString(4899, u'x'));
}

TEST(TextBuffer, SnapshotsStayAsTheyWere)
{
    std::mt19937 rng(11);
    TextBuffer buffer(randomText(rng, 12000));
    std::vector<std::pair<TextSnapshot, QString>> kept;
    for (int step = 0; step < 200; ++step) {
        // Every 20th of the 200 steps keeps a snapshot and its text, ten in all; emptying the
        // buffer afterwards must leave each of them intact.
        if (step % 20 == 0)
            kept.emplace_back(buffer.snapshot(), buffer.text());
        const qsizetype pos = qsizetype(rng() % (buffer.size() + 1));
        buffer.replace(pos, qsizetype(rng() % 50), randomText(rng, qsizetype(rng() % 60)));
    }
    buffer.replaceAll(QString());
    for (const auto& [snap, text] : kept)
        expectSameAsModel(snap, text, rng, 50);
}

TEST(TextBuffer, SnapshotsReadOnAnotherThreadWhileEditing)
{
    std::mt19937 rng(13);
    TextBuffer buffer(randomText(rng, 20000));
    QString model = buffer.text();

    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::pair<TextSnapshot, QString>> queue;
    bool finished = false;
    std::atomic<int> mismatches{0};
    std::atomic<int> read{0};

    // The reader takes a snapshot and its expected text under the lock and checks them after
    // unlocking, so editing goes on meanwhile. It returns only once finished is set and the queue
    // is empty.
    std::thread reader([&] {
        std::mt19937 r(17);
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex);
            ready.wait(lock, [&] { return finished || !queue.empty(); });
            if (queue.empty())
                return;
            auto [snap, text] = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            const std::vector<qsizetype> starts = modelLineStarts(text);
            bool ok = snap.text() == text && snap.lineCount() == qsizetype(starts.size());
            for (int k = 0; k < 20 && ok; ++k) {
                const qsizetype line = qsizetype(r() % starts.size());
                ok = snap.lineStart(line) == starts[size_t(line)];
                const qsizetype pos = qsizetype(r() % (text.size() + 1));
                ok = ok && snap.lineAt(pos) == modelLineAt(starts, pos);
            }
            if (!ok)
                ++mismatches;
            ++read;
        }
    });
    // Every fourth of the 400 steps queues a snapshot, 100 in all, which is the count that read
    // must reach.
    for (int step = 0; step < 400; ++step) {
        const qsizetype pos = qsizetype(rng() % (model.size() + 1));
        const qsizetype count = std::min<qsizetype>(model.size() - pos, qsizetype(rng() % 30));
        const QString text = randomText(rng, qsizetype(rng() % 30));
        buffer.replace(pos, count, text);
        model.replace(pos, count, text);
        if (step % 4 == 0) {
            std::lock_guard<std::mutex> lock(mutex);
            queue.emplace_back(buffer.snapshot(), model);
            ready.notify_one();
        }
        if (step % 50 == 0)
            buffer.undo(); // drops trees the reader may still hold
        // After an undo the model is read back from the buffer, so both stay equal.
        model = buffer.text();
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    ready.notify_one();
    reader.join();
    EXPECT_EQ(read.load(), 100);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(TextBuffer, BuiltOnAWorkerThreadAndTakenOverByTheWindow)
{
    std::mt19937 rng(23);
    const QString text = randomText(rng, 30000);
    TextSnapshot built;
    // join() is what lets the main thread read built afterwards.
    std::thread worker([&] { built = TextSnapshot(text + QStringLiteral("tail")); });
    worker.join();
    TextBuffer buffer(QStringLiteral("old"));
    std::vector<TextChange> changes;
    buffer.addChangeListener([&](const TextChange& c) { changes.push_back(c); });
    // reset takes the snapshot as the whole text, reports one change from "old" and leaves nothing
    // to undo.
    buffer.reset(built);
    EXPECT_FALSE(buffer.isUndoAvailable());
    ASSERT_EQ(changes.size(), 1u);
    expectChangeFits(changes.front(), QStringLiteral("old"), text + QStringLiteral("tail"));
    buffer.insert(0, u"x");
    expectSameAsModel(buffer.snapshot(), u'x' + text + QStringLiteral("tail"), rng, 100);
}

TEST(TextBuffer, ReadsOfSubRangesAndChunks)
{
    // Lines start at 0 ("first"), 7 ("second"), 14 ("third") and 20, an empty line after the final
    // LF.
    TextBuffer buffer(QStringLiteral("first\r\nsecond\rthird\n"));
    EXPECT_EQ(buffer.lineCount(), 4);
    EXPECT_EQ(buffer.lineText(1, 2, 3), QStringLiteral("con"));
    EXPECT_EQ(buffer.lineText(1, 4, 100), QStringLiteral("nd"));
    // The empty last line gives an empty string.
    EXPECT_EQ(buffer.lineText(3), QString());
    // text(start, length): six units from position 3, across the CR LF.
    EXPECT_EQ(buffer.text(3, 6), QStringLiteral("st\r\nse"));
    // Between CR and LF: the line that the pair ends, one past its length.
    EXPECT_EQ(buffer.lineColumn(6), (LineColumn{0, 6}));
    EXPECT_EQ(buffer.position(0, 99), 7);
    EXPECT_EQ(buffer.position(9, 0), buffer.lineStart(3));
    QString seen;
    int calls = 0;
    // The callback receives the pieces of the range in order and returns true to go on; here the
    // ten units come in one call.
    buffer.forEachChunk(2, 10, [&](QStringView v) {
        seen += v;
        ++calls;
        return true;
    });
    EXPECT_EQ(seen, QStringLiteral("rst\r\nsecon"));
    EXPECT_EQ(calls, 1);

    TextBuffer empty;
    // An empty buffer still has one line, of length 0.
    EXPECT_EQ(empty.lineCount(), 1);
    EXPECT_EQ(empty.lineLength(0), 0);
    EXPECT_EQ(empty.lineAt(0), 0);
    EXPECT_EQ(empty.text(), QString());
}

// A million lines and one long line: the index answers without walking the text.
TEST(TextBuffer, ManyLinesAndOneLongLine)
{
    QString lines;
    const int count = 1000000;
    lines.reserve(count * 8);
    for (int i = 0; i < count; ++i)
        lines += (i % 3 == 0) ? QStringLiteral("ab\r\n") : (i % 3 == 1 ? QStringLiteral("cde\n") : QStringLiteral("f\r"));
    TextBuffer many(lines);
    // Every line ends in a break, so there is one more line than count, and the last one is empty.
    EXPECT_EQ(many.lineCount(), count + 1);
    // Line i starts after i / 3 whole "ab\r\ncde\nf\r" groups (10 units each) and its
    // predecessors in the group.
    const qsizetype offsetInGroup[] = {0, 4, 8};
    std::mt19937 rng(19);
    for (int k = 0; k < 2000; ++k) {
        const qsizetype line = qsizetype(rng() % count);
        const qsizetype start = (line / 3) * 10 + offsetInGroup[line % 3];
        ASSERT_EQ(many.lineStart(line), start);
        ASSERT_EQ(many.lineAt(start), line);
        ASSERT_EQ(many.lineLength(line), qsizetype(line % 3 == 0 ? 2 : (line % 3 == 1 ? 3 : 1)));
    }
    // The appended "end" fills that empty last line.
    many.insert(many.size(), u"end");
    EXPECT_EQ(many.lineText(count), QStringLiteral("end"));

    const qsizetype longLength = 16 * 1024 * 1024;
    QString one(longLength, u'x');
    TextBuffer single(one);
    single.insert(longLength / 2, u"\r\n");
    EXPECT_EQ(single.lineCount(), 2);
    EXPECT_EQ(single.lineLength(0), longLength / 2);
    EXPECT_EQ(single.lineStart(1), longLength / 2 + 2);
    single.remove(longLength / 2 + 1, 1); // the LF: a lone CR stays
    EXPECT_EQ(single.lineCount(), 2);
    EXPECT_EQ(single.lineBreakLength(0), 1);
    EXPECT_EQ(single.lineText(1, 100, 3), QStringLiteral("xxx"));
    // Two undos revert the LF removal and then the CR LF insertion, leaving one line equal to the
    // original.
    single.undo();
    single.undo();
    EXPECT_EQ(single.lineCount(), 1);
    EXPECT_TRUE(single.snapshot().text() == one);
}

// A document read in blocks is joined piece by piece: the joined snapshot reads as the
// concatenated string, whatever the seam cuts (a CR LF pair, a surrogate pair, a chunk).
TEST(TextBuffer, JoinedSnapshotsReadAsTheConcatenation)
{
    std::mt19937 rng(7);
    const QString seams[][2] = {
        {QStringLiteral("a\r"), QStringLiteral("\nb")},           // a pair cut in two
        {QStringLiteral("a\r"), QStringLiteral("\r\nb")},         // a lone CR, then a pair
        {QStringLiteral("a\r"), QStringLiteral("b")},             // a lone CR at the end
        {QStringLiteral("\r"), QStringLiteral("\n")},             // nothing but the pair
        {QStringLiteral("a\n"), QStringLiteral("\nb")},
        {QStringLiteral("x\xD83D"), QStringLiteral("\xDE00y")},   // a surrogate pair cut
        {QString(), QStringLiteral("\r\n")},
        {QStringLiteral("\r\n"), QString()},
    };
    for (const auto& seam : seams) {
        // The joined snapshot must read as seam[0] + seam[1], so a CR that ends one piece and an
        // LF that starts the next count as one break.
        TextSnapshot joined = TextSnapshot::joined(TextSnapshot(seam[0]), TextSnapshot(seam[1]));
        expectSameAsModel(joined, seam[0] + seam[1], rng, 20);
        // The same seams deep inside texts of many chunks.
        const QString a = randomText(rng, 20000) + seam[0], b = seam[1] + randomText(rng, 15000);
        expectSameAsModel(TextSnapshot::joined(TextSnapshot(a), TextSnapshot(b)), a + b, rng, 200);
    }
    // Many small pieces in a row, each cut at a random place of one text.
    const QString whole = randomText(rng, 60000);
    TextSnapshot built;
    // Pieces of 1 to 3000 units are joined onto the growing snapshot, which starts empty.
    for (qsizetype at = 0; at < whole.size();) {
        const qsizetype n = std::min<qsizetype>(whole.size() - at, 1 + qsizetype(rng() % 3000));
        built = TextSnapshot::joined(built, TextSnapshot(whole.mid(at, n)));
        at += n;
    }
    expectSameAsModel(built, whole, rng, 500);
}

TEST(TextBuffer, AppendReportsAnInsertionAtTheEnd)
{
    // "one\r" ends in a lone CR, which the appended text's leading LF turns into a pair, so the
    // result has three lines, not four.
    TextBuffer buffer(QStringLiteral("one\r"));
    buffer.insert(0, u"x");
    ASSERT_TRUE(buffer.isUndoAvailable());
    std::vector<TextChange> changes;
    buffer.addChangeListener([&](const TextChange& c) { changes.push_back(c); });
    const QString before = buffer.text();
    buffer.append(TextSnapshot(QStringLiteral("\ntwo\r\nthree")));
    const QString after = QStringLiteral("xone\r\ntwo\r\nthree");
    EXPECT_EQ(buffer.text(), after);
    EXPECT_EQ(buffer.lineCount(), 3);
    ASSERT_EQ(changes.size(), 1u);
    // The change is an insertion at the old end, with nothing removed.
    EXPECT_EQ(changes[0].position, before.size());
    EXPECT_EQ(changes[0].removed, 0);
    expectChangeFits(changes[0], before, after);
    // The undo step made before the append is gone after it.
    EXPECT_FALSE(buffer.isUndoAvailable());
}
