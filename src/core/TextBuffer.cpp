#include "core/TextBuffer.h"

#include "core/LineList.h"
#include "core/Release.h"

#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <utility>

namespace ql {

namespace {

// Chunks hold at most kMaxChunk units; an edit that would leave a smaller piece than kMinChunk
// takes a neighbour in, so typing never fragments the text into tiny chunks.
constexpr qsizetype kMaxChunk = 4096;
constexpr qsizetype kMinChunk = 1024;

// A unit ends a break when it is an LF, or a CR not followed by an LF (inside limit).
bool endsBreak(const char16_t* p, const char16_t* limit)
{
    return *p == u'\n' || (*p == u'\r' && (p + 1 == limit || p[1] != u'\n'));
}

#ifdef __SSE2__
// Non-zero when one of p[0..8) ends a break; p[8] must be readable.
int breakEndMask(const char16_t* p)
{
    const __m128i cr = _mm_set1_epi16(0x0D), lf = _mm_set1_epi16(0x0A);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    const __m128i loneCr = _mm_andnot_si128(_mm_cmpeq_epi16(next, lf), _mm_cmpeq_epi16(v, cr));
    return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), loneCr));
}
#endif

// The offset just past every break end of [begin, begin + length), ascending. The LF of a
// CR LF pair is where the pair ends.
std::vector<quint16> breakEnds(const char16_t* begin, qsizetype length)
{
    // Gathered on the stack first: one allocation of the right size per chunk.
    quint16 found[kMaxChunk + 2];
    Q_ASSERT(length <= kMaxChunk + 1);
    size_t n = 0;
    const char16_t* const limit = begin + length;
    const char16_t* p = begin;
#ifdef __SSE2__
    for (; limit - p > 8; p += 8) {
        // One bit of each unit's pair of mask bits, lowest unit first.
        for (unsigned m = unsigned(breakEndMask(p)) & 0x5555u; m; m &= m - 1)
            found[n++] = quint16(p + (__builtin_ctz(m) >> 1) + 1 - begin);
    }
#endif
    for (; p < limit; ++p) {
        if (endsBreak(p, limit))
            found[n++] = quint16(p + 1 - begin);
    }
    return std::vector<quint16>(found, found + n);
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

} // namespace

// What a chunk owns: the string it is a slice of (never changed) and where its lines end.
struct ChunkBody {
    QString store;
    std::vector<quint16> ends; // offsets just past each break end in the chunk
};

// One chunk: a slice of its body's string. Copies share the body.
struct TextChunk {
    std::shared_ptr<const ChunkBody> body;
    const char16_t* data = nullptr;
    qsizetype length = 0;
    qsizetype breaks = 0;
    QStringView view() const { return QStringView(data, length); }
};

struct TextNode {
    std::shared_ptr<const TextNode> left;
    std::shared_ptr<const TextNode> right;
    TextChunk chunk;
    qsizetype units = 0;  // of the subtree
    qsizetype breaks = 0; // of the subtree
    int height = 1;
};

using NodePtr = std::shared_ptr<const TextNode>;

// The persistent tree: nodes are never changed once built, every operation builds new nodes
// along its path and shares the rest.
struct TextTree {
    static int height(const NodePtr& n) { return n ? n->height : 0; }
    static qsizetype units(const NodePtr& n) { return n ? n->units : 0; }
    static qsizetype breaks(const NodePtr& n) { return n ? n->breaks : 0; }

    static NodePtr node(NodePtr l, const TextChunk& c, NodePtr r)
    {
        auto n = std::make_shared<TextNode>();
        n->units = units(l) + c.length + units(r);
        n->breaks = breaks(l) + c.breaks + breaks(r);
        n->height = 1 + std::max(height(l), height(r));
        n->left = std::move(l);
        n->right = std::move(r);
        n->chunk = c;
        return n;
    }
    static NodePtr rotateLeft(const NodePtr& t)
    {
        const NodePtr& r = t->right;
        return node(node(t->left, t->chunk, r->left), r->chunk, r->right);
    }
    static NodePtr rotateRight(const NodePtr& t)
    {
        const NodePtr& l = t->left;
        return node(l->left, l->chunk, node(l->right, t->chunk, t->right));
    }
    // AVL join: every chunk of l, then c, then every chunk of r; O(|height difference|).
    static NodePtr joinRight(const NodePtr& l, const TextChunk& c, const NodePtr& r)
    {
        if (height(l->right) <= height(r) + 1) {
            NodePtr t = node(l->right, c, r);
            if (height(t) <= height(l->left) + 1)
                return node(l->left, l->chunk, t);
            return rotateLeft(node(l->left, l->chunk, rotateRight(t)));
        }
        NodePtr t = joinRight(l->right, c, r);
        NodePtr u = node(l->left, l->chunk, t);
        if (height(t) <= height(l->left) + 1)
            return u;
        return rotateLeft(u);
    }
    static NodePtr joinLeft(const NodePtr& l, const TextChunk& c, const NodePtr& r)
    {
        if (height(r->left) <= height(l) + 1) {
            NodePtr t = node(l, c, r->left);
            if (height(t) <= height(r->right) + 1)
                return node(t, r->chunk, r->right);
            return rotateRight(node(rotateLeft(t), r->chunk, r->right));
        }
        NodePtr t = joinLeft(l, c, r->left);
        NodePtr u = node(t, r->chunk, r->right);
        if (height(t) <= height(r->right) + 1)
            return u;
        return rotateRight(u);
    }
    static NodePtr join(const NodePtr& l, const TextChunk& c, const NodePtr& r)
    {
        if (height(l) > height(r) + 1)
            return joinRight(l, c, r);
        if (height(r) > height(l) + 1)
            return joinLeft(l, c, r);
        return node(l, c, r);
    }
    static std::pair<NodePtr, TextChunk> takeFirst(const NodePtr& t)
    {
        if (!t->left)
            return {t->right, t->chunk};
        auto [rest, first] = takeFirst(t->left);
        return {join(rest, t->chunk, t->right), first};
    }
    static NodePtr concat(const NodePtr& l, const NodePtr& r)
    {
        if (!l)
            return r;
        if (!r)
            return l;
        auto [rest, first] = takeFirst(r);
        return join(l, first, rest);
    }
    // Splits at a chunk boundary pos: (chunks before, chunks from pos on).
    static std::pair<NodePtr, NodePtr> split(const NodePtr& t, qsizetype pos)
    {
        if (!t)
            return {};
        const qsizetype lu = units(t->left);
        if (pos <= lu) {
            auto [a, b] = split(t->left, pos);
            return {a, join(b, t->chunk, t->right)};
        }
        Q_ASSERT(pos >= lu + t->chunk.length);
        auto [a, b] = split(t->right, pos - lu - t->chunk.length);
        return {join(t->left, t->chunk, a), b};
    }
    static NodePtr build(const std::vector<TextChunk>& chunks, size_t lo, size_t hi)
    {
        if (lo >= hi)
            return {};
        const size_t mid = lo + (hi - lo) / 2;
        return node(build(chunks, lo, mid), chunks[mid], build(chunks, mid + 1, hi));
    }

    // Cuts [from, from + count) of store into chunks: near-equal pieces of at most kMaxChunk
    // units, never between the CR and LF of a pair nor inside a surrogate pair.
    static void slice(const QString& store, qsizetype from, qsizetype count,
                      std::vector<TextChunk>& out)
    {
        const char16_t* base = reinterpret_cast<const char16_t*>(store.constData());
        const qsizetype end = from + count;
        const qsizetype pieces = (count + kMaxChunk - 1) / kMaxChunk;
        const qsizetype step = pieces ? (count + pieces - 1) / pieces : 0;
        qsizetype start = from;
        while (start < end) {
            qsizetype cut = std::min(end, start + step);
            if (cut < end) {
                const char16_t before = base[cut - 1], after = base[cut];
                if ((before == u'\r' && after == u'\n')
                    || (isHighSurrogate(before) && isLowSurrogate(after)))
                    ++cut;
            }
            auto body = std::make_shared<ChunkBody>();
            body->store = store;
            body->ends = breakEnds(base + start, cut - start);
            TextChunk c;
            c.data = base + start;
            c.length = cut - start;
            c.breaks = qsizetype(body->ends.size());
            c.body = std::move(body);
            out.push_back(std::move(c));
            start = cut;
        }
    }
    static NodePtr fromString(const QString& text, qsizetype from, qsizetype count)
    {
        std::vector<TextChunk> chunks;
        chunks.reserve(size_t(count / (kMaxChunk - 1) + 2));
        slice(text, from, count, chunks);
        return build(chunks, 0, chunks.size());
    }

    // The node holding pos (the last one for pos == size), the chunk's start, and the break
    // ends before it.
    struct Found {
        const TextNode* node = nullptr;
        qsizetype start = 0;
        qsizetype breaksBefore = 0;
    };
    static Found locate(const TextNode* n, qsizetype pos)
    {
        Found f;
        while (n) {
            const qsizetype lu = n->left ? n->left->units : 0;
            if (pos < f.start + lu) {
                n = n->left.get();
                continue;
            }
            f.start += lu;
            f.breaksBefore += n->left ? n->left->breaks : 0;
            if (pos < f.start + n->chunk.length || !n->right) {
                f.node = n;
                return f;
            }
            f.start += n->chunk.length;
            f.breaksBefore += n->chunk.breaks;
            n = n->right.get();
        }
        return f;
    }

    static void visit(const TextNode* n, qsizetype base, qsizetype from, qsizetype to,
                      const std::function<bool(QStringView)>& fn, bool& go)
    {
        if (!n || !go || from >= to)
            return;
        const qsizetype lu = n->left ? n->left->units : 0;
        const qsizetype cs = base + lu, ce = cs + n->chunk.length;
        if (from < cs)
            visit(n->left.get(), base, from, to, fn, go);
        if (!go)
            return;
        const qsizetype a = std::max(from, cs), b = std::min(to, ce);
        if (a < b && !fn(n->chunk.view().mid(a - cs, b - a))) {
            go = false;
            return;
        }
        if (to > ce)
            visit(n->right.get(), ce, from, to, fn, go);
    }

    static void copyOut(const NodePtr& root, qsizetype from, qsizetype count, char16_t* out)
    {
        bool go = true;
        visit(root.get(), 0, from, from + count, [&](QStringView v) {
            out = std::copy(v.utf16(), v.utf16() + v.size(), out);
            return true;
        }, go);
    }

    // The tree with [pos, pos + removed) replaced by text. Only the chunks around the edit are
    // rebuilt; their outer ends keep the units they had, so no CR LF pair is ever cut.
    static NodePtr replaced(const NodePtr& root, qsizetype pos, qsizetype removed,
                            QStringView text)
    {
        const qsizetype size = units(root);
        auto chunkStart = [&](qsizetype p) { return locate(root.get(), p).start; };
        auto chunkEnd = [&](qsizetype p) {
            const Found f = locate(root.get(), p);
            return f.start + f.node->chunk.length;
        };
        qsizetype a = pos > 0 ? chunkStart(pos - 1) : 0;
        qsizetype b = pos + removed < size ? chunkEnd(pos + removed) : size;
        qsizetype newLength = (b - a) - removed + text.size();
        if (newLength < kMinChunk && a > 0) {
            const qsizetype a2 = chunkStart(a - 1);
            newLength += a - a2;
            a = a2;
        }
        if (newLength < kMinChunk && b < size) {
            const qsizetype b2 = chunkEnd(b);
            newLength += b2 - b;
            b = b2;
        }
        QString region(newLength, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(region.data());
        copyOut(root, a, pos - a, out);
        std::copy(text.utf16(), text.utf16() + text.size(), out + (pos - a));
        copyOut(root, pos + removed, b - pos - removed, out + (pos - a) + text.size());

        auto [left, rest] = split(root, a);
        auto [middle, right] = split(rest, b - a);
        Q_UNUSED(middle);
        return concat(concat(left, fromString(region, 0, newLength)), right);
    }
};

// ---- TextSnapshot ------------------------------------------------------------------------

TextSnapshot::TextSnapshot() = default;

TextSnapshot::TextSnapshot(std::shared_ptr<const TextNode> root) : m_root(std::move(root)) {}

TextSnapshot::TextSnapshot(const QString& text)
{
    // Borrowed (raw) data could go away under us: such a string is copied once.
    const QString store = text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
    m_root = TextTree::fromString(store, 0, store.size());
}

TextSnapshot TextSnapshot::joined(const TextSnapshot& first, const TextSnapshot& second)
{
    const NodePtr both = TextTree::concat(first.m_root, second.m_root);
    const qsizetype seam = first.size();
    if (seam == 0 || second.isEmpty() || first.at(seam - 1) != u'\r' || second.at(0) != u'\n')
        return TextSnapshot(both);
    // Each side counted its end of the pair as a break of its own: the chunks around the seam
    // are built again, as one pair.
    return TextSnapshot(TextTree::replaced(both, seam - 1, 2, u"\r\n"));
}

qsizetype TextSnapshot::size() const { return TextTree::units(m_root); }

qsizetype TextSnapshot::lineCount() const { return TextTree::breaks(m_root) + 1; }

// The start of a line and the length of the break just before it (0 for the first line).
static std::pair<qsizetype, int> startAndBreakBefore(const TextNode* n, qsizetype line)
{
    if (line <= 0)
        return {0, 0};
    qsizetype need = line, base = 0;
    while (n) {
        const qsizetype lb = n->left ? n->left->breaks : 0;
        if (need <= lb) {
            n = n->left.get();
            continue;
        }
        need -= lb;
        base += n->left ? n->left->units : 0;
        if (need <= n->chunk.breaks) {
            const qsizetype end = n->chunk.body->ends[size_t(need - 1)];
            // A CR LF pair never straddles two chunks.
            const char16_t* d = n->chunk.data;
            const int length = (d[end - 1] == u'\n' && end >= 2 && d[end - 2] == u'\r') ? 2 : 1;
            return {base + end, length};
        }
        need -= n->chunk.breaks;
        base += n->chunk.length;
        n = n->right.get();
    }
    return {base, 0};
}

qsizetype TextSnapshot::lineStart(qsizetype line) const
{
    Q_ASSERT(line >= 0 && line < lineCount());
    return startAndBreakBefore(m_root.get(), line).first;
}

int TextSnapshot::lineBreakLength(qsizetype line) const
{
    return line + 1 >= lineCount() ? 0 : startAndBreakBefore(m_root.get(), line + 1).second;
}

qsizetype TextSnapshot::lineLength(qsizetype line) const
{
    const qsizetype start = lineStart(line);
    if (line + 1 >= lineCount())
        return size() - start;
    const auto [next, breakLength] = startAndBreakBefore(m_root.get(), line + 1);
    return next - breakLength - start;
}

QString TextSnapshot::lineText(qsizetype line) const
{
    return text(lineStart(line), lineLength(line));
}

QString TextSnapshot::lineText(qsizetype line, qsizetype from, qsizetype count) const
{
    const qsizetype length = lineLength(line);
    from = std::clamp<qsizetype>(from, 0, length);
    count = std::clamp<qsizetype>(count, 0, length - from);
    return text(lineStart(line) + from, count);
}

qsizetype TextSnapshot::lineAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const TextTree::Found f = TextTree::locate(m_root.get(), position);
    if (!f.node)
        return 0;
    // Break ends before position: those whose last unit lies before it.
    const std::vector<quint16>& ends = f.node->chunk.body->ends;
    return f.breaksBefore
        + qsizetype(std::upper_bound(ends.begin(), ends.end(), quint16(position - f.start)) - ends.begin());
}

LineColumn TextSnapshot::lineColumn(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    const qsizetype line = lineAt(position);
    return {line, position - lineStart(line)};
}

qsizetype TextSnapshot::position(qsizetype line, qsizetype column) const
{
    line = std::clamp<qsizetype>(line, 0, lineCount() - 1);
    const qsizetype start = lineStart(line);
    const qsizetype end = line + 1 < lineCount() ? lineStart(line + 1) : size();
    return start + std::clamp<qsizetype>(column, 0, end - start);
}

char16_t TextSnapshot::at(qsizetype position) const
{
    Q_ASSERT(position >= 0 && position < size());
    const TextTree::Found f = TextTree::locate(m_root.get(), position);
    return f.node->chunk.data[position - f.start];
}

QString TextSnapshot::text() const
{
    if (!m_root)
        return QString();
    // Right after construction the chunks are one unbroken run of a single string.
    const TextChunk& first = TextTree::locate(m_root.get(), 0).node->chunk;
    const QString& store = first.body->store;
    if (first.data == reinterpret_cast<const char16_t*>(store.constData()) && store.size() == size()) {
        const char16_t* expected = first.data;
        bool whole = true;
        forEachChunk(0, size(), [&](QStringView v) {
            whole = v.utf16() == expected;
            expected += v.size();
            return whole;
        });
        if (whole)
            return store;
    }
    return text(0, size());
}

QString TextSnapshot::text(qsizetype position, qsizetype count) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    count = std::clamp<qsizetype>(count, 0, size() - position);
    QString out(count, Qt::Uninitialized);
    TextTree::copyOut(m_root, position, count, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

void TextSnapshot::forEachChunk(qsizetype position, qsizetype count,
                                const std::function<bool(QStringView)>& fn) const
{
    position = std::clamp<qsizetype>(position, 0, size());
    count = std::clamp<qsizetype>(count, 0, size() - position);
    bool go = true;
    TextTree::visit(m_root.get(), 0, position, position + count, fn, go);
}

TextSnapshot::Chunk TextSnapshot::chunkAt(qsizetype position) const
{
    Q_ASSERT(position >= 0 && position < size());
    const TextTree::Found f = TextTree::locate(m_root.get(), position);
    return {f.node->chunk.view(), f.start};
}

// ---- TextBuffer --------------------------------------------------------------------------

namespace {

// The last thing a step did, for deciding whether typing continues it.
enum class RecordKind { Other, Insert, Remove };

bool holdsBreak(QStringView s)
{
    const char16_t* p = s.utf16();
    return findLineBreak(p, p + s.size()) != p + s.size();
}

} // namespace

struct TextBuffer::Step {
    TextSnapshot before;
    TextSnapshot after;
    Selections selections;
    // The span the step changed: [start, oldEnd) of `before` became [start, newEnd) of `after`.
    qsizetype start = 0;
    qsizetype oldEnd = 0;
    qsizetype newEnd = 0;
    bool mergeable = false; // typing may still join it
    RecordKind lastKind = RecordKind::Other;
    bool lastSingle = false;    // the last record was a plain insert or removal by itself
    qsizetype lastPos = 0;      // of the last insert or removal
    qsizetype lastLength = 0;
    qsizetype lastAppended = 0; // inserted units counter right after the last insert

    void widen(qsizetype pos, qsizetype removed, qsizetype inserted)
    {
        // Compose the span with one more edit made on `after`.
        const qsizetype end = std::max(newEnd, pos + removed);
        oldEnd += end - newEnd;
        newEnd = end - removed + inserted;
        start = std::min(start, pos);
    }
};

TextBuffer::TextBuffer() = default;
TextBuffer::TextBuffer(const QString& text) : m_text(text) {}
TextBuffer::TextBuffer(const TextSnapshot& text) : m_text(text) {}
TextBuffer::~TextBuffer() = default;

int TextBuffer::addChangeListener(ChangeListener listener)
{
    m_listeners.push_back({m_nextListenerId, std::move(listener)});
    return m_nextListenerId++;
}

void TextBuffer::removeChangeListener(int id)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [id](const Listener& l) { return l.id == id; }),
                      m_listeners.end());
}

void TextBuffer::notify(const TextChange& change)
{
    // A copy: a listener may add or remove listeners.
    const std::vector<Listener> listeners = m_listeners;
    for (const Listener& l : listeners)
        l.fn(change);
}

TextChange TextBuffer::describe(const TextSnapshot& before, const TextSnapshot& after,
                                qsizetype position, qsizetype removed, qsizetype inserted) const
{
    TextChange c;
    c.position = position;
    c.removed = removed;
    c.inserted = inserted;
    // An edit right after a CR may join it with an LF (or part them): that line changes too.
    const qsizetype from = (position > 0 && before.at(position - 1) == u'\r') ? position - 1 : position;
    c.firstLine = before.lineAt(from);
    c.linesRemoved = before.lineAt(position + removed) - c.firstLine;
    c.linesAdded = after.lineAt(position + inserted) - c.firstLine;
    return c;
}

void TextBuffer::switchTo(const TextSnapshot& to, qsizetype position, qsizetype removed,
                          qsizetype inserted)
{
    const TextSnapshot before = m_text;
    m_text = to;
    notify(describe(before, m_text, position, removed, inserted));
}

void TextBuffer::apply(qsizetype position, qsizetype count, QStringView text, Merge merge,
                       const Selections& selections, bool overSelection)
{
    position = std::clamp<qsizetype>(position, 0, size());
    count = std::clamp<qsizetype>(count, 0, size() - position);
    if (count == 0 && text.isEmpty())
        return;
    const bool removedBreak = count > 0 && [&] {
        bool found = false;
        forEachChunk(position, count, [&](QStringView v) {
            found = holdsBreak(v);
            return !found;
        });
        return found;
    }();
    const bool insertedBreak = holdsBreak(text);
    const qsizetype appendedBefore = m_appended;
    m_appended += text.size();

    const TextSnapshot before = m_text;
    m_text = TextSnapshot(TextTree::replaced(before.m_root, position, count, text));

    // What this edit is, in the terms typing merges by.
    const bool pureInsert = count == 0, pureRemove = text.isEmpty();
    const bool single = !overSelection
        && ((pureInsert && !insertedBreak) || (pureRemove && !removedBreak));

    Step* top = m_undo.empty() ? nullptr : m_undo.back().get();
    bool merged = false;
    if (m_groupDepth > 0 && m_groupHasEdit) {
        merged = true; // the open group's step takes every edit
    } else if (merge == Merge::Typing && m_groupDepth == 0 && !m_mergeClosed && top
               && top->mergeable && single) {
        if (pureInsert && top->lastKind == RecordKind::Insert
            && top->lastPos + top->lastLength == position && top->lastAppended == appendedBefore) {
            top->lastLength += text.size();
            top->lastAppended = m_appended;
            merged = true;
        } else if (pureRemove && top->lastKind == RecordKind::Remove && top->lastSingle) {
            if (top->lastPos == position) { // Delete
                top->lastLength += count;
                merged = true;
            } else if (position + count == top->lastPos) { // Backspace
                top->lastPos = position;
                top->lastLength += count;
                merged = true;
            }
        }
    }

    dropRedo();
    if (merged) {
        top->after = m_text;
        top->widen(position, count, text.size());
        top->selections.after = selections.after;
    } else {
        auto step = std::make_unique<Step>();
        step->before = before;
        step->after = m_text;
        step->selections = m_groupDepth > 0 ? m_groupSelections : selections;
        step->start = position;
        step->oldEnd = position + count;
        step->newEnd = position + text.size();
        if (m_groupDepth > 0) {
            step->selections.after = selections.after;
            m_groupHasEdit = true;
        }
        m_undo.push_back(std::move(step));
        top = m_undo.back().get();
    }
    if (!merged || m_groupDepth > 0) {
        // Record how this edit ends, for typing that follows it.
        top->lastSingle = single;
        if (pureRemove) {
            top->lastKind = RecordKind::Remove;
            top->lastPos = position;
            top->lastLength = count;
        } else if (text.back() != u'\r' && text.back() != u'\n') {
            // Inserted text ending in something other than a break: typing may continue it.
            const char16_t* b = text.utf16();
            const char16_t* e = b + text.size();
            const char16_t* tail = e;
            while (tail > b && tail[-1] != u'\r' && tail[-1] != u'\n')
                --tail;
            top->lastKind = RecordKind::Insert;
            top->lastPos = position + (tail - b);
            top->lastLength = e - tail;
            top->lastAppended = m_appended;
        } else {
            top->lastKind = RecordKind::Other;
        }
    }
    if (m_groupDepth > 0)
        top->selections.after = selections.after;
    top->mergeable = m_groupDepth == 0 && merge == Merge::Typing;
    m_mergeClosed = false;
    notify(describe(before, m_text, position, count, text.size()));
}

void TextBuffer::insert(qsizetype position, QStringView text, Merge merge,
                        const Selections& selections)
{
    apply(position, 0, text, merge, selections, false);
}

void TextBuffer::remove(qsizetype position, qsizetype count, Merge merge,
                        const Selections& selections)
{
    apply(position, count, QStringView(), merge, selections, false);
}

void TextBuffer::replace(qsizetype position, qsizetype count, QStringView text, Merge merge,
                         const Selections& selections)
{
    apply(position, count, text, merge, selections, count > 0);
}

void TextBuffer::replaceAll(const TextSnapshot& text, const Selections& selections)
{
    if (text.sharesTreeWith(m_text))
        return;
    const TextSnapshot before = m_text;
    m_appended += text.size();
    dropRedo();
    if (m_groupDepth > 0 && m_groupHasEdit) {
        Step* top = m_undo.back().get();
        top->after = text;
        top->widen(0, before.size(), text.size());
        top->selections.after = selections.after;
        top->lastKind = RecordKind::Other;
    } else {
        auto step = std::make_unique<Step>();
        step->before = before;
        step->after = text;
        step->selections = m_groupDepth > 0 ? m_groupSelections : selections;
        step->selections.after = selections.after;
        step->oldEnd = before.size();
        step->newEnd = text.size();
        m_undo.push_back(std::move(step));
        m_groupHasEdit = m_groupDepth > 0;
    }
    m_mergeClosed = false;
    switchTo(text, 0, before.size(), text.size());
}

void TextBuffer::replaceAll(const QString& text, const Selections& selections)
{
    replaceAll(TextSnapshot(text), selections);
}

void TextBuffer::reset(const TextSnapshot& text)
{
    clearUndoHistory();
    TextSnapshot old = m_text;
    const qsizetype oldSize = size();
    switchTo(text, 0, oldSize, text.size());
    // Snapshots are immutable: any thread may drop the last reference.
    releaseElsewhere(old);
}

void TextBuffer::reset(const QString& text) { reset(TextSnapshot(text)); }

void TextBuffer::append(const TextSnapshot& tail)
{
    clearUndoHistory();
    const qsizetype at = size();
    switchTo(TextSnapshot::joined(m_text, tail), at, 0, tail.size());
}

void TextBuffer::beginGroup(const Selections& selections)
{
    if (m_groupDepth++ == 0) {
        m_groupSelections = selections;
        m_groupHasEdit = false;
    }
}

void TextBuffer::endGroup(const TextSelection& selectionAfter)
{
    const bool outermost = m_groupDepth == 1;
    const bool hadEdit = m_groupHasEdit;
    endGroup();
    if (outermost && hadEdit)
        m_undo.back()->selections.after = selectionAfter;
}

void TextBuffer::endGroup()
{
    Q_ASSERT(m_groupDepth > 0);
    if (m_groupDepth == 0 || --m_groupDepth > 0)
        return;
    if (m_groupHasEdit)
        m_undo.back()->mergeable = false;
    m_groupHasEdit = false;
}

void TextBuffer::closeUndoStep() { m_mergeClosed = true; }

bool TextBuffer::isUndoAvailable() const { return !m_undo.empty(); }
bool TextBuffer::isRedoAvailable() const { return !m_redo.empty(); }
int TextBuffer::undoStepCount() const { return int(m_undo.size()); }
int TextBuffer::redoStepCount() const { return int(m_redo.size()); }

TextBuffer::UndoResult TextBuffer::undo() { return travel(false); }

TextBuffer::UndoResult TextBuffer::redo() { return travel(true); }

TextBuffer::UndoResult TextBuffer::travel(bool forward)
{
    auto& from = forward ? m_redo : m_undo;
    auto& to = forward ? m_undo : m_redo;
    if (from.empty() || m_groupDepth > 0)
        return {};
    to.push_back(std::move(from.back()));
    from.pop_back();
    const Step& s = *to.back();
    // Taken before the listeners run: one of them may edit and so drop the redo steps.
    const TextSelection selection = forward ? s.selections.after : s.selections.before;
    const qsizetype oldSpan = s.oldEnd - s.start, newSpan = s.newEnd - s.start;
    if (forward)
        switchTo(s.after, s.start, oldSpan, newSpan);
    else
        switchTo(s.before, s.start, newSpan, oldSpan);
    return {true, selection};
}

void TextBuffer::clearUndoHistory()
{
    if (!m_undo.empty())
        releaseElsewhere(m_undo);
    dropRedo();
}

void TextBuffer::dropRedo()
{
    if (!m_redo.empty())
        releaseElsewhere(m_redo);
}

} // namespace ql
