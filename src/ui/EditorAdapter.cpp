#include "ui/EditorAdapter.h"

#include "core/Error.h"
#include "core/LineList.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace ql {

namespace {

// How a block's text ends. CR LF is the default and is never stored.
enum BreakKind : int { CrLf = 0, LoneCr = 1, LoneLf = 2, ParagraphSep = 3, FrameStart = 4, FrameEnd = 5 };
constexpr int kBreakProperty = QTextFormat::UserProperty + 0x51;
constexpr char16_t kBlockSeparator = 0x2029;

const char16_t* breakUnits(int kind)
{
    switch (kind) {
    case LoneCr: return u"\r";
    case LoneLf: return u"\n";
    case ParagraphSep: return u"\x2029";
    case FrameStart: return u"\xFDD0";
    case FrameEnd: return u"\xFDD1";
    default: return u"\r\n";
    }
}

int breakKind(const QTextBlock& block) { return block.blockFormat().intProperty(kBreakProperty); }

void setBreakKind(const QTextBlock& block, int kind)
{
    if (breakKind(block) == kind)
        return;
    QTextBlockFormat f = block.blockFormat();
    if (kind == CrLf)
        f.clearProperty(kBreakProperty);
    else
        f.setProperty(kBreakProperty, kind);
    QTextCursor(block).setBlockFormat(f);
}

// The breaks of t that are not CR LF, as (index of the break, kind). QTextCursor::insertText
// makes a block separator of exactly these: CR LF, CR, LF, U+2029, U+FDD0, U+FDD1.
std::vector<std::pair<int, int>> oddBreaks(QStringView t, int* breakCount)
{
    std::vector<std::pair<int, int>> odd;
    int n = 0;
    const char16_t* p = t.utf16();
    const qsizetype size = t.size();
    for (qsizetype i = 0; i < size; ++i) {
        int kind = -1;
        switch (p[i]) {
        case u'\r':
            if (i + 1 < size && p[i + 1] == u'\n') {
                ++i;
                kind = CrLf;
            } else {
                kind = LoneCr;
            }
            break;
        case u'\n': kind = LoneLf; break;
        case 0x2029: kind = ParagraphSep; break;
        case 0xFDD0: kind = FrameStart; break;
        case 0xFDD1: kind = FrameEnd; break;
        default: break;
        }
        if (kind < 0)
            continue;
        if (kind != CrLf)
            odd.emplace_back(n, kind);
        ++n;
    }
    *breakCount = n;
    return odd;
}

bool lastBlockEmpty(const QTextDocument* doc) { return doc->lastBlock().length() <= 1; }

} // namespace

// The adapter's own edits report their change once, when they are complete (caret placed).
class EditorAdapter::Operation {
public:
    explicit Operation(EditorAdapter& a) : m_a(a) { ++m_a.m_operation; }
    ~Operation()
    {
        if (--m_a.m_operation > 0 || !std::exchange(m_a.m_changedInOperation, false))
            return;
        if (!m_a.m_silent)
            emit m_a.changed();
    }

private:
    EditorAdapter& m_a;
};

EditorAdapter::EditorAdapter(QPlainTextEdit* edit, QObject* parent)
    : QObject(parent), m_edit(edit), m_doc(edit->document()), m_layoutTimer(new QTimer(this))
{
    m_edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &EditorAdapter::layoutSlice);
    connect(m_doc, &QTextDocument::contentsChange, this, &EditorAdapter::onContentsChange);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (m_operation > 0)
            m_changedInOperation = true;
        else if (!m_silent)
            emit changed();
    });
    m_edit->installEventFilter(this);
    m_edit->viewport()->installEventFilter(this);
}

EditorAdapter::~EditorAdapter() = default;

// ---- whole text ---------------------------------------------------------------------------

QString EditorAdapter::rangeText(int from, int to) const
{
    QString raw;
    if (from == 0 && to == m_doc->characterCount() - 1) {
        // The whole document: the raw buffer is about twice as fast as a cursor selection.
        raw = m_doc->toRawText();
    } else {
        QTextCursor c(m_doc);
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        raw = c.selectedText();
    }
    const char16_t* p = reinterpret_cast<const char16_t*>(raw.constData());
    const qsizetype n = raw.size();
    qsizetype separators = 0;
    for (qsizetype i = 0; i < n; ++i)
        separators += p[i] == kBlockSeparator;
    if (separators == 0)
        return raw;

    QString out(n + separators, Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    QTextBlock block = m_mayHoldOddBreaks ? m_doc->findBlock(from) : QTextBlock();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != kBlockSeparator) {
            *o++ = p[i];
            continue;
        }
        const char16_t* b = u"\r\n";
        if (m_mayHoldOddBreaks) {
            b = breakUnits(breakKind(block));
            block = block.next();
        }
        while (*b)
            *o++ = *b++;
    }
    out.truncate(o - reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QString EditorAdapter::text() const
{
    if (m_cache == Cache::Stale && !m_mayHoldOddBreaks)
        patchTextCache();
    else if (m_cache != Cache::Valid)
        m_textCache = rangeText(0, m_doc->characterCount() - 1);
    m_cache = Cache::Valid;
    return m_textCache;
}

void EditorAdapter::patchTextCache() const
{
    const qsizetype end = m_doc->characterCount() - 1;
    const qsizetype headUnits = unitsBefore(int(m_staleHead));
    const qsizetype middleEnd = end - m_staleTail;
    const qsizetype tailUnits = unitsBefore(int(end)) - unitsBefore(int(middleEnd));
    if (headUnits + tailUnits > m_textCache.size()) {
        m_textCache = rangeText(0, int(end));
        return;
    }
    // In place when nobody else holds the old text: its memory is already there, and a
    // fresh copy of a large document costs far more than moving its tail.
    m_textCache.replace(headUnits, m_textCache.size() - headUnits - tailUnits,
                        rangeText(int(m_staleHead), int(middleEnd)));
}

void EditorAdapter::noteChange(int from, int added)
{
    // Patched only while every break is CR LF: then a position maps to its text offset in
    // constant time, and no break kind can change without a character changing.
    if (m_cache == Cache::None || m_mayHoldOddBreaks) {
        m_cache = Cache::None;
        m_textCache = QString();
        return;
    }
    const qsizetype end = m_doc->characterCount() - 1;
    const qsizetype head = std::clamp<qsizetype>(from, 0, end);
    const qsizetype tail = std::clamp<qsizetype>(end - (qsizetype(from) + added), 0, end - head);
    if (m_cache == Cache::Valid) {
        m_staleHead = head;
        m_staleTail = tail;
        m_cache = Cache::Stale;
    } else {
        m_staleHead = std::min(m_staleHead, head);
        m_staleTail = std::min(m_staleTail, tail);
    }
}

qsizetype EditorAdapter::singleUnitBreaksBefore(int blockNumber) const
{
    if (!m_mayHoldOddBreaks)
        return 0;
    qsizetype n = 0;
    QTextBlock b = m_doc->firstBlock();
    for (int i = 0; i < blockNumber && b.isValid(); ++i, b = b.next())
        n += breakKind(b) != CrLf;
    return n;
}

qsizetype EditorAdapter::length() const
{
    const int blocks = m_doc->blockCount();
    return qsizetype(m_doc->characterCount() - 1) + (blocks - 1) - singleUnitBreaksBefore(blocks - 1);
}

bool EditorAdapter::isEmpty() const { return m_doc->characterCount() <= 1; }

namespace {
void checkCapacity(const QString& t)
{
    if (t.size() >= qsizetype(std::numeric_limits<int>::max()))
        throw Error(QStringLiteral("Text exceeds memo capacity"));
}
} // namespace

void EditorAdapter::setLinesText(const QString& t) { replaceIfDifferent(normalizeLineBreaks(t)); }

void EditorAdapter::setText(const QString& t) { replaceIfDifferent(t); }

void EditorAdapter::setSoleLine(const QString& line)
{
    replaceIfDifferent(line + QStringLiteral("\r\n"));
    QTextCursor c(m_doc);
    c.movePosition(QTextCursor::End);
    m_edit->setTextCursor(c);
}

void EditorAdapter::replaceIfDifferent(const QString& t)
{
    checkCapacity(t);
    if (t.size() == length() && t == text())
        return;
    replaceAll(t);
    primeTextCache(t);
}

void EditorAdapter::loadText(const QString& t)
{
    checkCapacity(t);
    replaceAll(t);
    m_doc->clearUndoRedoStacks();
    primeTextCache(t);
}

void EditorAdapter::primeTextCache(const QString& t)
{
    // What a whole-text assignment put in is what a read gives back, unit for unit.
    m_textCache = t;
    m_cache = Cache::Valid;
}

void EditorAdapter::replaceAll(const QString& t)
{
    const Operation op(*this);
    QTextCursor c(m_doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    replaceRange(c, t);
    c.endEditBlock();
    c.setPosition(0);
    m_edit->setTextCursor(c);
}

void EditorAdapter::replaceRange(QTextCursor& c, QStringView t)
{
    // The break that ends the selection's last block survives the removal; the merged block
    // keeps the first block's format, so its kind is carried over by hand.
    const int survivingKind = m_mayHoldOddBreaks ? breakKind(m_doc->findBlock(c.selectionEnd())) : CrLf;
    c.removeSelectedText();
    const QTextBlock start = c.block();
    const int startNumber = start.blockNumber();
    const bool atBlockStart = c.positionInBlock() == 0;
    const bool atBlockEnd = c.atBlockEnd();
    // New blocks inherit the format of the block they are split from: clear it first.
    setBreakKind(start, CrLf);
    int breakCount = 0;
    const auto odd = oddBreaks(t, &breakCount);
    if (!t.isEmpty())
        c.insertText(t.toString());
    if (odd.empty() && survivingKind == CrLf)
        return;
    m_mayHoldOddBreaks = true;
    QTextBlock b = m_doc->findBlockByNumber(startNumber);
    int at = startNumber;
    for (const auto& [index, kind] : odd) {
        for (; at < startNumber + index; ++at)
            b = b.next();
        setBreakKind(b, kind);
    }
    const QTextBlock last = m_doc->findBlockByNumber(startNumber + breakCount);
    if (last != m_doc->lastBlock())
        setBreakKind(last, survivingKind);

    // A lone CR and a lone LF that meet at an edge of the inserted text are one CR LF break
    // in the text: make them one block break too, or rows and positions would count two.
    // After the text: it ends with a lone CR and the rest of its block was empty up to a lone LF.
    if (atBlockEnd && !odd.empty() && odd.back().first == breakCount - 1 && odd.back().second == LoneCr
        && t.endsWith(u'\r') && last.length() == 1 && survivingKind == LoneLf && last != m_doc->lastBlock())
        mergeWithNext(last.previous());
    // Before the text: it starts with a lone LF right after a block that ends with a lone CR.
    const QTextBlock before = m_doc->findBlockByNumber(startNumber).previous();
    if (atBlockStart && t.startsWith(u'\n') && before.isValid() && breakKind(before) == LoneCr)
        mergeWithNext(before);
}

void EditorAdapter::mergeWithNext(const QTextBlock& block)
{
    // block ends with a lone CR and the next one is empty and ends with a lone LF: drop the
    // empty block, and block ends with CR LF.
    QTextCursor j(block);
    j.movePosition(QTextCursor::EndOfBlock);
    j.deleteChar();
    setBreakKind(m_doc->findBlock(j.position()), CrLf);
}

// ---- line view ----------------------------------------------------------------------------

void EditorAdapter::layOut(const QTextBlock& block)
{
    if (block.layout()->lineCount() == 0)
        block.document()->documentLayout()->blockBoundingRect(block);
}

void EditorAdapter::ensureLaidOut() { visitBlocksLaidOut({}); }

void EditorAdapter::visitBlocksLaidOut(const std::function<void(const QTextBlock&)>& visit)
{
    if (!wordWrap()) {
        if (visit) {
            for (QTextBlock b = m_doc->firstBlock(); b.isValid(); b = b.next())
                visit(b);
        }
        return;
    }
    // Blocks the background layout has not reached yet may be most of a large document.
    const bool busy = m_scanFrom >= 0;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([busy] {
        if (busy)
            QGuiApplication::restoreOverrideCursor();
    });
    QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    bool any = false;
    {
        // One size notification at the end instead of one per block.
        const QSignalBlocker blocker(layout);
        for (QTextBlock b = m_doc->firstBlock(); b.isValid(); b = b.next()) {
            if (b.layout()->lineCount() == 0) {
                layout->blockBoundingRect(b);
                any = true;
            }
            if (visit)
                visit(b);
        }
    }
    if (any)
        emit layout->documentSizeChanged(layout->documentSize());
    if (m_scanFrom >= 0) {
        m_scanFrom = -1;
        m_layoutTimer->stop();
        emit layoutSettled();
    }
}

qsizetype EditorAdapter::rowCount()
{
    if (!wordWrap())
        return m_doc->blockCount() - (lastBlockEmpty(m_doc) ? 1 : 0);
    ensureLaidOut();
    return m_doc->lineCount() - (lastBlockEmpty(m_doc) ? 1 : 0);
}

QString EditorAdapter::row(qsizetype i)
{
    if (i < 0 || i >= rowCount())
        return QString();
    if (!wordWrap())
        return m_doc->findBlockByNumber(int(i)).text();
    const QTextBlock b = m_doc->findBlockByLineNumber(int(i));
    const QTextLine line = b.layout()->lineAt(int(i) - b.firstLineNumber());
    return b.text().mid(line.textStart(), line.textLength());
}

QStringList EditorAdapter::rows()
{
    const RowViews views = rowViews();
    QStringList out;
    out.reserve(qsizetype(views.rows.size()));
    for (QStringView r : views.rows)
        out.append(r.toString());
    return out;
}

EditorAdapter::RowViews EditorAdapter::rowViews()
{
    RowViews out;
    out.text = text();
    const QStringView whole(out.text);
    const bool wrap = wordWrap();
    // Where each block starts in the text: its length plus its break after every block.
    qsizetype offset = 0;
    // One pass that also lays out what is not laid out yet.
    visitBlocksLaidOut([&](const QTextBlock& b) {
        const qsizetype length = b.length() - 1;
        const QTextLayout* l = wrap ? b.layout() : nullptr;
        if (!l || l->lineCount() <= 1) {
            out.rows.push_back(whole.mid(offset, length));
        } else {
            for (int k = 0; k < l->lineCount(); ++k) {
                const QTextLine line = l->lineAt(k);
                out.rows.push_back(whole.mid(offset + line.textStart(), line.textLength()));
            }
        }
        offset += length + (m_mayHoldOddBreaks ? qsizetype(QStringView(breakUnits(breakKind(b))).size()) : 2);
    });
    // A final break starts no row: the empty last block gives none.
    if (!out.rows.empty() && lastBlockEmpty(m_doc))
        out.rows.pop_back();
    return out;
}

void EditorAdapter::addLine(const QString& s)
{
    const Operation op(*this);
    const bool endsWithBreak = m_doc->blockCount() > 1 && lastBlockEmpty(m_doc);
    const QString crlf = QStringLiteral("\r\n");
    QTextCursor c(m_doc);
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    replaceRange(c, (isEmpty() || endsWithBreak) ? s + crlf : crlf + s);
    c.endEditBlock();
    c.movePosition(QTextCursor::End);
    m_edit->setTextCursor(c);
}

void EditorAdapter::clear(Notify notify)
{
    const bool wasSilent = std::exchange(m_silent, notify == Notify::No);
    {
        const Operation op(*this);
        QTextCursor c(m_doc);
        c.beginEditBlock();
        c.select(QTextCursor::Document);
        replaceRange(c, QStringView());
        c.endEditBlock();
    }
    m_silent = wasSilent;
}

// ---- selection ----------------------------------------------------------------------------

qsizetype EditorAdapter::unitsBefore(int docPos) const
{
    const int block = m_doc->findBlock(docPos).blockNumber();
    return qsizetype(docPos) + block - singleUnitBreaksBefore(block);
}

int EditorAdapter::docPosition(qsizetype units) const
{
    if (units <= 0)
        return 0;
    // The first unit of block b is b.position() + b + (odd breaks before b).
    QTextBlock found;
    qsizetype foundStart = 0;
    if (!m_mayHoldOddBreaks) {
        int lo = 0;
        int hi = m_doc->blockCount() - 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            const QTextBlock b = m_doc->findBlockByNumber(mid);
            if (qsizetype(b.position()) + mid <= units)
                lo = mid;
            else
                hi = mid - 1;
        }
        found = m_doc->findBlockByNumber(lo);
        foundStart = qsizetype(found.position()) + lo;
    } else {
        qsizetype start = 0;
        for (QTextBlock b = m_doc->firstBlock(); b.isValid(); b = b.next()) {
            if (start > units)
                break;
            found = b;
            foundStart = start;
            start += b.length() - 1 + (breakKind(b) == CrLf ? 2 : 1);
        }
    }
    // A position inside the break (between CR and LF) goes to the end of the line.
    const qsizetype offset = qMin(units - foundStart, qsizetype(found.length() - 1));
    return found.position() + int(offset);
}

qsizetype EditorAdapter::selStart() const { return unitsBefore(m_edit->textCursor().selectionStart()); }

qsizetype EditorAdapter::selLength() const
{
    const QTextCursor c = m_edit->textCursor();
    return unitsBefore(c.selectionEnd()) - unitsBefore(c.selectionStart());
}

QString EditorAdapter::selText() const
{
    const QTextCursor c = m_edit->textCursor();
    return rangeText(c.selectionStart(), c.selectionEnd());
}

void EditorAdapter::setSelection(qsizetype start, qsizetype length)
{
    QTextCursor c(m_doc);
    c.setPosition(docPosition(start));
    c.setPosition(docPosition(start + qMax<qsizetype>(length, 0)), QTextCursor::KeepAnchor);
    m_edit->setTextCursor(c);
}

void EditorAdapter::replaceSelection(const QString& s)
{
    const Operation op(*this);
    QTextCursor c = m_edit->textCursor();
    c.beginEditBlock();
    replaceRange(c, s);
    c.endEditBlock();
    m_edit->setTextCursor(c);
}

void EditorAdapter::selectAll() { m_edit->selectAll(); }

// ---- caret --------------------------------------------------------------------------------

EditorAdapter::Caret EditorAdapter::caret()
{
    Caret r;
    const int end = m_edit->textCursor().selectionEnd();
    const QTextBlock block = m_doc->findBlock(end);
    const int inBlock = end - block.position();
    const int trailing = lastBlockEmpty(m_doc) ? 1 : 0;
    if (!wordWrap()) {
        r.row = block.blockNumber();
        r.column = inBlock;
        r.rowLength = block.length() - 1;
        r.rowCount = m_doc->blockCount() - trailing;
        return r;
    }
    layOut(block);
    const QTextLine line = block.layout()->lineForTextPosition(inBlock);
    const int lineIndex = line.isValid() ? line.lineNumber() : 0;
    r.row = qsizetype(block.firstLineNumber()) + lineIndex;
    r.column = line.isValid() ? inBlock - line.textStart() : inBlock;
    r.rowLength = line.isValid() ? line.textLength() : block.length() - 1;
    r.rowCount = m_doc->lineCount() - trailing;
    return r;
}

// ---- word wrap and background layout ------------------------------------------------------

bool EditorAdapter::wordWrap() const { return m_edit->lineWrapMode() != QPlainTextEdit::NoWrap; }

void EditorAdapter::setWordWrap(bool on)
{
    m_edit->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (on)
        scheduleLayout(0);
    else {
        m_scanFrom = -1;
        m_layoutTimer->stop();
    }
}

void EditorAdapter::scheduleLayout(int fromBlock)
{
    if (!wordWrap())
        return;
    m_scanFrom = m_scanFrom < 0 ? fromBlock : qMin(m_scanFrom, fromBlock);
    if (!m_layoutTimer->isActive())
        m_layoutTimer->start();
}

void EditorAdapter::layoutSlice()
{
    if (m_scanFrom < 0 || !wordWrap()) {
        m_scanFrom = -1;
        m_layoutTimer->stop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QAbstractTextDocumentLayout* layout = m_doc->documentLayout();
    QTextBlock b = m_doc->findBlockByNumber(m_scanFrom);
    bool any = false;
    {
        const QSignalBlocker blocker(layout);
        for (int n = 1; b.isValid(); ++n) {
            if (b.layout()->lineCount() == 0) {
                layout->blockBoundingRect(b);
                any = true;
            }
            b = b.next();
            if (n % 64 == 0 && clock.elapsed() >= 4)
                break;
        }
    }
    if (any)
        emit layout->documentSizeChanged(layout->documentSize());
    if (b.isValid()) {
        m_scanFrom = b.blockNumber();
        return;
    }
    m_scanFrom = -1;
    m_layoutTimer->stop();
    emit layoutSettled();
}

void EditorAdapter::onContentsChange(int from, int removed, int added)
{
    Q_UNUSED(removed);
    noteChange(from, added);
    const int blocks = m_doc->blockCount();
    const bool blocksChanged = std::exchange(m_blockCount, blocks) != blocks;
    if (!wordWrap())
        return;
    // A change inside one block is laid out at once by the document layout; a change that
    // adds or joins blocks leaves the blocks it touched for later.
    const QTextBlock first = m_doc->findBlock(from);
    if (blocksChanged || first != m_doc->findBlock(from + added) || first.layout()->lineCount() == 0)
        scheduleLayout(first.blockNumber());
}

bool EditorAdapter::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == m_edit->viewport() && type == QEvent::Resize) {
        const auto* e = static_cast<QResizeEvent*>(event);
        if (e->size().width() != e->oldSize().width())
            scheduleLayout(0);
    } else if (watched == m_edit && (type == QEvent::FontChange || type == QEvent::StyleChange)) {
        scheduleLayout(0);
    }
    return QObject::eventFilter(watched, event);
}

bool EditorAdapter::editKey(QKeyEvent& e)
{
    if (m_edit->isReadOnly())
        return false;
    const int key = e.key();
    const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool enter = (key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier;
    // Qt's Shift+Enter inserts U+2028, which is no line break here: every Enter breaks the line.
    if (enter && (e.modifiers() & Qt::ShiftModifier)) {
        replaceSelection(QStringLiteral("\r\n"));
        return true;
    }
    if (!m_mayHoldOddBreaks)
        return false;
    QTextCursor c = m_edit->textCursor();
    const bool severalBlocks = c.hasSelection()
        && m_doc->findBlock(c.selectionStart()) != m_doc->findBlock(c.selectionEnd());
    if (enter) {
        replaceSelection(QStringLiteral("\r\n"));
        return true;
    }
    if (e.matches(QKeySequence::Paste)) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (data && data->hasText())
            replaceSelection(data->text());
        return true;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && mods == Qt::NoModifier) {
        if (!c.hasSelection()) {
            const bool back = key == Qt::Key_Backspace;
            if (back ? !c.atBlockStart() || c.atStart() : !c.atBlockEnd() || c.atEnd())
                return false;
            c.movePosition(back ? QTextCursor::PreviousCharacter : QTextCursor::NextCharacter,
                           QTextCursor::KeepAnchor);
            m_edit->setTextCursor(c);
        } else if (!severalBlocks) {
            return false;
        }
        replaceSelection(QString());
        return true;
    }
    if (severalBlocks && !e.text().isEmpty() && e.text().at(0).unicode() >= 0x20 && mods == Qt::NoModifier) {
        replaceSelection(e.text());
        return true;
    }
    return false;
}

bool EditorAdapter::canUndo() const { return m_doc->isUndoAvailable(); }
void EditorAdapter::undo() { m_edit->undo(); }

} // namespace ql
