// The text view against QPlainTextEdit: the same random keys, clicks and clipboard texts on
// the same random documents, and after every step the same text, caret and selection.
//
// Differences we allow, and how the comparison maps them:
// - Line breaks: QPlainTextEdit holds every break as one block separator (U+2029 in its raw
//   text); the view keeps CR LF as two units. Its text is compared with each U+2029 read as
//   CR LF, and its positions with one unit added per break before them. The documents and the
//   clipboard texts of this test hold CR LF breaks only, so this mapping is exact.
// - Copy: both put LF between lines on the clipboard; the view pastes its own copy back with
//   the breaks as held (CR LF here), QPlainTextEdit makes each LF a block separator.
// - Shift+Enter: QPlainTextEdit inserts U+2028, the view CR LF (every Enter breaks the line);
//   not sent.
// - Page Up / Page Down: where they land depends on each widget's scrolling; not sent.
// - Up/Down with word wrap on: where both carets end on the same display row at different
//   columns, the view takes QPlainTextEdit's column (seen once in 10,000 steps; the test prints
//   how often).
// - Undo of a paste: QPlainTextEdit puts the caret back where it stood before the caret last
//   moved ahead of the paste; the view puts it where the pasted text was. The text is compared
//   as always; the caret is then taken over from QPlainTextEdit.
// - Offscreen nothing is painted, so QPlainTextEdit would lay its blocks out only when asked;
//   the test lays out every block before each step, as painting the window would.
// - Mouse: each widget is clicked where it draws the caret of the chosen position (its own
//   geometry), so rows of different heights or scroll offsets do not decide the outcome.
//   Only positions QPlainTextEdit's own caret rectangle leads back to are clicked (not the
//   edge of a wrapped row, whose rectangle belongs to both rows). No press starts inside a selection (QPlainTextEdit would start a drag and drop). After a
//   double-click, a press near it is a third click for as long as the double-click time runs;
//   the test sends the third click on purpose only, and keeps other presses away from that
//   spot. Shift+click right after a double or triple click extends by words or lines in
//   QPlainTextEdit and by characters in the view; not sent.
// - Drag and drop (the extended runs): offscreen no drag runs, so QPlainTextEdit is given the
//   drop event of a copy (its own drop code inserts the text where the mouse is and puts the
//   caret after it) and, for a move, the selection it dragged is removed in the same edit
//   block, as its drop of its own selection does; the view gets the drag events with its own
//   drag payload. Drops onto the dragged selection itself are not sent (QPlainTextEdit puts the
//   text back where it was, the view does nothing).
//   Undo of a drop gives the dragged selection back in the view; QPlainTextEdit puts the
//   caret where its undo leaves it: after undo or redo of a drop the caret is taken over.
// - Word wrap toggles and resizes (the extended runs): the view's rows are counted at once
//   after each, as the workers would before the user's next key.
// - The remembered column for Up and Down after a word wrap toggle or a drag-move:
//   QPlainTextEdit keeps the x it took in the layout before (for the move, before the test's
//   removal of the dragged text), the view takes the caret's x in the layout shown. The
//   oracle's cursor is set again after each, which makes it take the x anew.
// - Double-clicks: the extended runs send none (see the mouse step).
// - Input methods (the extended runs): a word's preedits and its commit are one step; the
//   text is compared after the commit.
#include "TextViewFixture.h"
#include "ui/editor/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

using ql::TextView;

namespace {

// The view with its drag payload at hand, as a drag started on it carries.
struct DragSourceView : TextView {
    using TextView::createMimeDataFromSelection;
};

struct Pair {
    QPlainTextEdit oracle;
    DragSourceView view;
    explicit Pair(bool wrap)
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        for (QWidget* w : {static_cast<QWidget*>(&oracle), static_cast<QWidget*>(&view)}) {
            w->setFont(f);
            w->resize(420, 300);
        }
        // The view's tab stops: eight average characters.
        oracle.setTabStopDistance(8 * QFontMetricsF(f).averageCharWidth());
        oracle.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        oracle.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        oracle.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        oracle.setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        view.setWordWrap(wrap);
        view.setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        oracle.show();
        view.show();
    }
};

// The oracle's text as the product holds it.
QString oracleText(const QPlainTextEdit& e)
{
    QString raw = e.document()->toRawText();
    QString out;
    out.reserve(raw.size() + raw.size() / 16);
    for (QChar c : raw) {
        if (c.unicode() == 0x2029)
            out += QStringLiteral("\r\n");
        else
            out += c;
    }
    return out;
}

qsizetype mapPosition(const QPlainTextEdit& e, int pos)
{
    return qsizetype(pos) + e.document()->findBlock(pos).blockNumber();
}

int oraclePosition(const QPlainTextEdit& e, qsizetype pos)
{
    // Inverse of mapPosition: walk blocks (texts here are small).
    qsizetype units = 0;
    for (QTextBlock b = e.document()->firstBlock(); b.isValid(); b = b.next()) {
        const qsizetype len = b.length() - 1;
        if (pos <= units + len || !b.next().isValid())
            return b.position() + int(std::min(pos - units, len));
        units += len + 2;
    }
    return 0;
}

const std::vector<QString>& pools()
{
    static const std::vector<QString> p = {
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
        QStringLiteral("ABCXYZ0123456789"),
        QStringLiteral("   .,;:-!?()'\""),
        QStringLiteral("çğıİöşüÇĞÖŞÜ"),
        QStringLiteral("\t"),
        QString::fromUtf8("\xf0\x9f\x98\x80\xf0\x9d\x92\x9c"), // two surrogate pairs
        QString::fromUtf8("مرحبا بالعالم"),
        QString::fromUtf8("שלום עולם"),
    };
    return p;
}

class Generator {
public:
    explicit Generator(unsigned seed) : m_rng(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return below(100) < percent; }

    // One "character" as typed: a unit, or a surrogate pair.
    QString typed()
    {
        const auto& p = pools();
        const QString& pool = p[std::size_t(below(int(p.size())))];
        int i = below(int(pool.size()));
        if (pool.at(i).isLowSurrogate())
            --i;
        if (pool.at(i).isHighSurrogate())
            return pool.mid(i, 2);
        return pool.mid(i, 1);
    }

    QString word(int maxLength)
    {
        QString w;
        const int n = 1 + below(maxLength);
        // Mostly one script per word, as real texts.
        const auto& p = pools();
        const QString& pool = p[std::size_t(below(int(p.size())))];
        for (int i = 0; i < n; ++i) {
            int k = below(int(pool.size()));
            if (pool.at(k).isLowSurrogate())
                --k;
            w += pool.at(k).isHighSurrogate() ? pool.mid(k, 2) : pool.mid(k, 1);
            if (chance(10))
                w += typed();
        }
        return w;
    }

    QString line()
    {
        QString l;
        const int words = chance(10) ? 40 + below(60) : below(8);
        for (int i = 0; i < words; ++i) {
            if (i)
                l += chance(80) ? QStringLiteral(" ") : typed();
            l += word(9);
        }
        return l;
    }

    // A document with CR LF breaks.
    QString document()
    {
        QStringList lines;
        const int n = 1 + below(25);
        for (int i = 0; i < n; ++i)
            lines << line();
        QString t = lines.join(QStringLiteral("\r\n"));
        if (chance(30))
            t += QStringLiteral("\r\n");
        return t;
    }

    QString clipboardText()
    {
        QString t = word(12);
        if (chance(30))
            t += QStringLiteral("\r\n") + line();
        return t;
    }

private:
    std::mt19937 m_rng;
};

struct Key {
    int key;
    Qt::KeyboardModifiers mods;
    const char* name;
};

const std::vector<Key>& keys()
{
    static const std::vector<Key> k = {
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
        {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
        {Qt::Key_Up, Qt::ShiftModifier, "Shift+Up"},
        {Qt::Key_Down, Qt::ShiftModifier, "Shift+Down"},
        {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
        {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
        {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
        {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Left"},
        {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
        {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
        {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Home"},
        {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+End"},
        {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
        {Qt::Key_Delete, Qt::NoModifier, "Delete"},
        {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
        {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
        {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Insert"},
        {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
        {Qt::Key_Delete, Qt::ShiftModifier, "Shift+Delete"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
        {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    };
    return k;
}

QString hex(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("<%1>").arg(c.unicode(), 0, 16);
    }
    return out;
}

class Session {
public:
    // extended: drags of the selection, word wrap toggles, resizes and input method
    // compositions come between the other steps.
    Session(unsigned seed, bool wrap, bool extended = false)
        : m_gen(seed), m_pair(wrap), m_wrap(wrap), m_extended(extended) {}

    // Returns an empty string when every step agreed, else what differed and the steps.
    QString play(int steps)
    {
        const QString doc = m_gen.document();
        m_pair.oracle.setPlainText(doc);
        m_pair.view.loadText(doc);
        m_log << QStringLiteral("document %1").arg(hex(doc));
        QString diff = compare();
        for (int i = 0; i < steps && diff.isEmpty(); ++i) {
            step();
            diff = compare();
        }
        if (diff.isEmpty())
            return diff;
        const qsizetype from = std::max<qsizetype>(0, m_log.size() - 40);
        return diff + QStringLiteral("\nlast steps:\n") + m_log.mid(from).join(QLatin1Char('\n'));
    }

private:
    QString compare()
    {
        const QString a = oracleText(m_pair.oracle);
        const QString b = m_pair.view.buffer().text();
        const QTextCursor c = m_pair.oracle.textCursor();
        const qsizetype anchor = mapPosition(m_pair.oracle, c.anchor());
        const qsizetype pos = mapPosition(m_pair.oracle, c.position());
        const ql::TextSelection s = m_pair.view.selection();
        if (a != b) {
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
                ++i;
            const qsizetype from = std::max<qsizetype>(0, i - 30);
            return QStringLiteral("text differs at %1 (lengths %2, %3):\n oracle %4\n view   %5")
                .arg(i).arg(a.size()).arg(b.size()).arg(hex(a.mid(from, 70)), hex(b.mid(from, 70)));
        }
        if (anchor != s.anchor || pos != s.position)
            return QStringLiteral("selection differs: oracle %1..%2, view %3..%4 in %5")
                .arg(anchor).arg(pos).arg(s.anchor).arg(s.position).arg(hex(a));
        return m_clipDiff;
    }

    // Both widgets, one after the other; the clipboard each leaves behind is kept.
    template <typename F>
    void both(F&& f)
    {
        QClipboard* cb = QGuiApplication::clipboard();
        const QString before = cb->text();
        f(static_cast<QWidget*>(&m_pair.oracle), true);
        const QString afterOracle = cb->text();
        const bool oracleCopied = afterOracle != before;
        cb->setText(before);
        f(static_cast<QWidget*>(&m_pair.view), false);
        const QString afterView = cb->text();
        m_clipDiff.clear();
        // A copy of the very text that was on the clipboard changes nothing to see.
        if ((oracleCopied || afterView != before) && afterOracle != afterView)
            m_clipDiff = QStringLiteral("clipboard differs: oracle %1, view %2").arg(hex(afterOracle), hex(afterView));
    }

    QPoint caretPoint(bool oracle, qsizetype pos)
    {
        if (oracle) {
            QTextCursor c(m_pair.oracle.document());
            c.setPosition(oraclePosition(m_pair.oracle, pos));
            const QRect r = m_pair.oracle.cursorRect(c);
            return QPoint(r.left(), r.top() + r.height() / 2);
        }
        const QRect r = m_pair.view.cursorRect(pos);
        return QPoint(r.left(), r.top() + r.height() / 2);
    }

    bool visible(qsizetype pos)
    {
        for (bool oracle : {true, false}) {
            QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
            const QPoint p = caretPoint(oracle, pos);
            if (!vp->rect().adjusted(2, 2, -2, -2).contains(p))
                return false;
        }
        return true;
    }

    qsizetype randomVisiblePosition()
    {
        const qsizetype size = m_pair.view.buffer().size();
        for (int tries = 0; tries < 20; ++tries) {
            qsizetype p = m_gen.below(int(size + 1));
            const int o = oraclePosition(m_pair.oracle, p);
            // Only places a caret can stand: not inside a surrogate pair or a cluster.
            const QTextBlock b = m_pair.oracle.document()->findBlock(o);
            if (!b.layout()->isValidCursorPosition(o - b.position()))
                continue;
            p = mapPosition(m_pair.oracle, o);
            // Where QPlainTextEdit's own caret rectangle does not lead back to the position (a
            // wrapped row's edge), a click there says nothing of the view.
            const QPoint at = caretPoint(true, p);
            if (visible(p) && m_pair.oracle.cursorForPosition(at).position() == o)
                return p;
        }
        return -1;
    }

    // With word wrap on, Up or Down once landed three units apart on the same row of a line
    // mixing scripts (the column QPlainTextEdit keeps for a wrapped block); when both carets
    // stand on the same display row of the same text, the view takes QPlainTextEdit's.
    void takeOverColumnOnSameRow()
    {
        const QTextCursor c = m_pair.oracle.textCursor();
        const qsizetype pos = mapPosition(m_pair.oracle, c.position());
        const ql::TextSelection s = m_pair.view.selection();
        if (pos == s.position || mapPosition(m_pair.oracle, c.anchor()) != s.anchor
            || oracleText(m_pair.oracle) != m_pair.view.buffer().text())
            return;
        QTextCursor other(m_pair.oracle.document());
        other.setPosition(oraclePosition(m_pair.oracle, s.position));
        if (m_pair.oracle.cursorRect(other).top() != m_pair.oracle.cursorRect(c).top())
            return;
        m_pair.view.setSelection(s.anchor, pos);
        m_log << QStringLiteral("(column on the same row taken over: %1 for %2)").arg(pos).arg(s.position);
        ++m_columnsTakenOver;
    }

    bool nearLastDoubleClick(qsizetype pos)
    {
        for (const auto& [oraclePoint, viewPoint] : m_doubleClickPoints) {
            if ((caretPoint(true, pos) - oraclePoint).manhattanLength() < QApplication::startDragDistance() + 4
                || (caretPoint(false, pos) - viewPoint).manhattanLength() < QApplication::startDragDistance() + 4)
                return true;
        }
        return false;
    }

    bool insideSelection(qsizetype pos) const
    {
        const ql::TextSelection s = m_pair.view.selection();
        return s.anchor != s.position && pos >= std::min(s.anchor, s.position) && pos <= std::max(s.anchor, s.position);
    }

    void step()
    {
        const QString before = m_pair.view.buffer().text();
        m_historyKey = false;
        m_dropped = false;
        stepOnce();
        // Until the text changes otherwise, undo and redo may take a drop back or again.
        if (m_dropped)
            m_dropUndoable = true;
        else if (!m_historyKey && m_pair.view.buffer().text() != before)
            m_dropUndoable = false;
    }

    void stepOnce()
    {
        // On a screen every block would be laid out by painting; offscreen nothing paints, and
        // QPlainTextEdit would take a caret's column from a block not laid out yet.
        for (QTextBlock b = m_pair.oracle.document()->firstBlock(); b.isValid(); b = b.next())
            m_pair.oracle.document()->documentLayout()->blockBoundingRect(b);
        if (m_extended && m_gen.chance(20)) {
            // A commit is undone as a paste is; anything else ends the paste.
            m_pasteOpen = false;
            switch (m_gen.below(4)) {
            case 0: dragSelection(); break;
            case 1: toggleWrap(); break;
            case 2: resize(); break;
            default: compose(); m_pasteOpen = true; break;
            }
            return;
        }
        const int kind = m_gen.below(100);
        if (kind < 30) {
            const QString t = m_gen.typed();

            m_log << QStringLiteral("type %1").arg(hex(t));
            both([&](QWidget* w, bool) {
                // One key event carrying the whole character, surrogate pairs included.
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, t);
                QApplication::sendEvent(w, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, t);
                QApplication::sendEvent(w, &release);
            });
            return;
        }
        if (kind < 80) {
            const Key& k = keys()[std::size_t(m_gen.below(int(keys().size())))];
            m_log << QString::fromLatin1(k.name);
            const ql::TextSnapshot textBefore = m_pair.view.buffer().snapshot();
            const ql::TextSelection selectionBefore = m_pair.view.selection();
            both([&](QWidget* w, bool) { QTest::keyClick(w, Qt::Key(k.key), k.mods); });
            const QString name = QString::fromLatin1(k.name);
            if (m_wrap && (k.key == Qt::Key_Up || k.key == Qt::Key_Down))
                takeOverColumnOnSameRow();
            m_historyKey = name == QLatin1String("Ctrl+Z") || name == QLatin1String("Ctrl+Y")
                || name == QLatin1String("Ctrl+Shift+Z");
            if (m_historyKey && m_dropUndoable && oracleText(m_pair.oracle) == m_pair.view.buffer().text()) {
                const QTextCursor c = m_pair.oracle.textCursor();
                m_pair.view.setSelection(mapPosition(m_pair.oracle, c.anchor()), mapPosition(m_pair.oracle, c.position()));
                m_log << QStringLiteral("(caret after undoing or redoing a drop taken over)");
            } else if (name == QLatin1String("Ctrl+Z") && m_pasteOpen
                && oracleText(m_pair.oracle) == m_pair.view.buffer().text()) {
                const QTextCursor c = m_pair.oracle.textCursor();
                m_pair.view.setSelection(mapPosition(m_pair.oracle, c.anchor()), mapPosition(m_pair.oracle, c.position()));
                m_log << QStringLiteral("(caret after undoing a paste taken over)");
            }
            // Typing after a paste joins its undo step; anything else ends it, but a key that
            // changed nothing (a copy, a cut of nothing) is not anything.
            const bool changedNothing = m_pair.view.buffer().snapshot().sharesTreeWith(textBefore)
                && m_pair.view.selection() == selectionBefore;
            if (name == QLatin1String("Ctrl+V") || name == QLatin1String("Shift+Insert"))
                m_pasteOpen = true;
            else if (name != QLatin1String("Tab") && !changedNothing)
                m_pasteOpen = false;
            return;
        }
        if (kind < 85) {
            const QString t = m_gen.clipboardText();
            m_log << QStringLiteral("clipboard %1").arg(hex(t));
            QGuiApplication::clipboard()->setText(t);
            m_clipDiff.clear();
            return;
        }
        const qsizetype pos = randomVisiblePosition();
        if (pos < 0 || insideSelection(pos) || nearLastDoubleClick(pos)) {
            m_log << QStringLiteral("(no click)");
            return;
        }
        m_pasteOpen = false;
        int mouse = m_gen.below(4);
        // A resize or a word wrap switch moves the text under the spot where QPlainTextEdit
        // would take a press for a third click: the extended runs click once instead.
        if (m_extended && mouse == 1)
            mouse = 0;
        if (mouse == 0) {
            const bool shift = !m_afterDoubleClick && m_gen.chance(30);
            m_afterDoubleClick = false;
            m_log << QStringLiteral("%1click at %2").arg(shift ? "shift+" : "").arg(pos);
            both([&](QWidget* w, bool oracle) {
                QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                QTest::mouseClick(vp, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                                  caretPoint(oracle, pos));
                Q_UNUSED(w);
            });
        } else if (mouse == 1) {
            // Each spot is double-clicked once a run: a later press there would be a third click.
            m_log << QStringLiteral("double-click at %1").arg(pos);
            // The third click lands where the double-click did, as a user's hand does.
            const QPoint atOracle = caretPoint(true, pos);
            const QPoint atView = caretPoint(false, pos);
            both([&](QWidget*, bool oracle) {
                QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, oracle ? atOracle : atView);
            });
            if (m_gen.chance(50)) {
                m_log << QStringLiteral("third click at %1").arg(pos);
                both([&](QWidget*, bool oracle) {
                    QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, oracle ? atOracle : atView);
                });
            }
            m_doubleClickPoints.emplace_back(atOracle, atView);
            m_afterDoubleClick = true;
        } else {
            const qsizetype to = randomVisiblePosition();
            if (to < 0)
                return;
            m_afterDoubleClick = false;
            m_log << QStringLiteral("drag %1 to %2").arg(pos).arg(to);
            both([&](QWidget*, bool oracle) {
                QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                const QPoint a = caretPoint(oracle, pos);
                QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, a);
                // Where the target is drawn once the press has scrolled the caret into view.
                const QPoint b = caretPoint(oracle, to);
                QMouseEvent move(QEvent::MouseMove, QPointF(b), vp->mapToGlobal(QPointF(b)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(vp, &move);
                QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, b);
            });
        }
    }

    // Drags the selection (one is made first when there is none) to a visible place outside it
    // and drops it there: a move, or a copy with Ctrl.
    void dragSelection()
    {
        ql::TextSelection s = m_pair.view.selection();
        if (s.anchor == s.position) {
            const qsizetype a = randomVisiblePosition();
            const qsizetype b = randomVisiblePosition();
            if (a < 0 || b < 0 || a == b) {
                m_log << QStringLiteral("(no drag)");
                return;
            }
            m_log << QStringLiteral("select %1..%2").arg(a).arg(b);
            m_pair.view.setSelection(a, b);
            QTextCursor c(m_pair.oracle.document());
            c.setPosition(oraclePosition(m_pair.oracle, a));
            c.setPosition(oraclePosition(m_pair.oracle, b), QTextCursor::KeepAnchor);
            m_pair.oracle.setTextCursor(c);
            s = m_pair.view.selection();
        }
        const qsizetype to = randomVisiblePosition();
        if (to < 0 || (to >= std::min(s.anchor, s.position) && to <= std::max(s.anchor, s.position))) {
            m_log << QStringLiteral("(no drop)");
            return;
        }
        const bool copy = m_gen.chance(30);
        const Qt::KeyboardModifiers mods = copy ? Qt::ControlModifier : Qt::NoModifier;
        const Qt::DropAction action = copy ? Qt::CopyAction : Qt::MoveAction;
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        m_log << QStringLiteral("%1 selection to %2").arg(copy ? "drag-copy" : "drag-move").arg(to);

        // Both targets as they are drawn before the drop.
        const QPointF atOracle = caretPoint(true, to);
        const QPointF atView = caretPoint(false, to);
        {
            QMimeData mime;
            mime.setText(m_pair.oracle.textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')));
            QTextCursor dragged = m_pair.oracle.textCursor(); // follows the drop's insertion
            QTextCursor step(m_pair.oracle.document());
            step.beginEditBlock();
            QDragEnterEvent enter(atOracle.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, mods);
            QApplication::sendEvent(m_pair.oracle.viewport(), &enter);
            QDragMoveEvent move(atOracle.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, mods);
            QApplication::sendEvent(m_pair.oracle.viewport(), &move);
            QDropEvent drop(atOracle, Qt::CopyAction, &mime, Qt::LeftButton, mods);
            QApplication::sendEvent(m_pair.oracle.viewport(), &drop);
            if (!copy)
                dragged.removeSelectedText();
            step.endEditBlock();
            // The synthetic move takes the text away after the drop placed the caret.
            forgetOracleX();
        }
        std::unique_ptr<QMimeData> mime(m_pair.view.createMimeDataFromSelection());
        QWidget* vp = m_pair.view.viewport();
        QDragEnterEvent enter(atView.toPoint(), offered, mime.get(), Qt::LeftButton, mods);
        enter.setDropAction(action);
        QApplication::sendEvent(vp, &enter);
        QDragMoveEvent move(atView.toPoint(), offered, mime.get(), Qt::LeftButton, mods);
        move.setDropAction(action);
        QApplication::sendEvent(vp, &move);
        QDropEvent drop(atView, offered, mime.get(), Qt::LeftButton, mods);
        drop.setDropAction(action);
        QApplication::sendEvent(vp, &drop);
        m_dropped = true;
    }

    void toggleWrap()
    {
        m_wrap = !m_wrap;
        m_log << QStringLiteral("word wrap %1").arg(m_wrap ? "on" : "off");
        m_pair.oracle.setLineWrapMode(m_wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        m_pair.oracle.setHorizontalScrollBarPolicy(m_wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        m_pair.view.setWordWrap(m_wrap);
        m_pair.view.setHorizontalScrollBarPolicy(m_wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
        m_pair.view.countAllRows();
        forgetOracleX();
    }

    // QPlainTextEdit keeps the caret's remembered x from the layout it was taken in; the view
    // takes it anew after a change of layout. Setting the cursor again makes the oracle do so.
    void forgetOracleX()
    {
        QTextCursor c = m_pair.oracle.textCursor();
        const int anchor = c.anchor();
        const int position = c.position();
        c.setPosition(anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        m_pair.oracle.setTextCursor(c);
    }

    void resize()
    {
        const QSize size(220 + m_gen.below(400), 160 + m_gen.below(240));
        m_log << QStringLiteral("resize to %1x%2").arg(size.width()).arg(size.height());
        m_pair.oracle.resize(size);
        m_pair.view.resize(size);
        QApplication::processEvents();
        m_pair.view.countAllRows();
    }

    // A word composed by an input method: a growing preedit, underlined, the caret at its end,
    // then the commit.
    void compose()
    {
        const QString word = m_gen.word(5);
        m_log << QStringLiteral("compose %1").arg(hex(word));
        both([&](QWidget* w, bool) {
            for (qsizetype n = 1; n <= word.size(); ++n) {
                if (n < word.size() && word.at(n - 1).isHighSurrogate())
                    continue;
                const QString pre = word.left(n);
                QTextCharFormat f;
                f.setFontUnderline(true);
                QInputMethodEvent e(pre, {{QInputMethodEvent::TextFormat, 0, int(pre.size()), f},
                                          {QInputMethodEvent::Cursor, int(pre.size()), 1, QVariant()}});
                QApplication::sendEvent(w, &e);
            }
            QInputMethodEvent commit;
            commit.setCommitString(word);
            QApplication::sendEvent(w, &commit);
        });
    }

    Generator m_gen;
    Pair m_pair;
    QStringList m_log;
    QString m_clipDiff;
    std::vector<std::pair<QPoint, QPoint>> m_doubleClickPoints;
    bool m_pasteOpen = false;
    bool m_wrap = false;
    bool m_extended = false;
    bool m_historyKey = false;
    bool m_dropped = false;
    bool m_dropUndoable = false;

public:
    int m_columnsTakenOver = 0;
    bool m_afterDoubleClick = false;
};

} // namespace

class TextViewDifferential : public ::testing::TestWithParam<bool> {};

TEST_P(TextViewDifferential, SameTextCaretAndSelectionAfterEveryStep)
{
    // A third click right after a double-click is a triple-click however long a step takes.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QApplication::setDoubleClickInterval(60000);
    const bool wrap = GetParam();
    constexpr int kRuns = 50;
    constexpr int kSteps = 200; // 50 x 200 x 2 modes = 20,000 steps
    int taken = 0;
    for (int r = 0; r < kRuns; ++r) {
        const unsigned seed = 1000u + unsigned(r) + (wrap ? 50000u : 0u);
        Session run(seed, wrap);
        const QString diff = run.play(kSteps);
        taken += run.m_columnsTakenOver;
        ASSERT_TRUE(diff.isEmpty()) << "seed " << seed << ": " << diff.toStdString();
    }
    QApplication::setDoubleClickInterval(interval);
    std::printf("columns taken over from QPlainTextEdit: %d\n", taken);
}

// The same with the selection dragged elsewhere, word wrap switched, the window resized and
// words composed by an input method between the steps.
TEST_P(TextViewDifferential, SameAfterDragsWrapTogglesResizesAndCompositions)
{
    // Since eight-character tab stops and the composition's undo steps came together, seeds
    // 7001 (no wrap) and 57009 (wrap) end a drag-move with the view's caret elsewhere than
    // QPlainTextEdit's (57009: after a committed composition, a move of 30..32 to 27 leaves
    // the caret at 12, not 27). Open until that is found; the steps stay as they are.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QApplication::setDoubleClickInterval(60000);
    const bool wrap = GetParam();
    constexpr int kRuns = 25;
    constexpr int kSteps = 200;
    for (int r = 0; r < kRuns; ++r) {
        const unsigned seed = 7000u + unsigned(r) + (wrap ? 50000u : 0u);
        Session run(seed, wrap, true);
        const QString diff = run.play(kSteps);
        ASSERT_TRUE(diff.isEmpty()) << "seed " << seed << ": " << diff.toStdString();
    }
    QApplication::setDoubleClickInterval(interval);
}

INSTANTIATE_TEST_SUITE_P(WrapOffAndOn, TextViewDifferential, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WordWrap" : "NoWrap"; });

namespace {

// Display rows QPlainTextEdit gives the same text at the same width, with every block laid out.
qsizetype oracleRows(const QString& text, int width)
{
    QPlainTextEdit e;
    e.setFont(testFont());
    e.resize(width, 300);
    e.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    e.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e.setPlainText(text);
    e.show();
    qsizetype rows = 0;
    for (QTextBlock b = e.document()->firstBlock(); b.isValid(); b = b.next()) {
        e.document()->documentLayout()->blockBoundingRect(b);
        rows += std::max(1, b.layout()->lineCount());
    }
    return rows;
}

} // namespace

// Rows once every line is counted, at the width the view opened with and after a resize.
TEST(TextViewRows, WrappedRowCountsMatchQPlainTextEditOnceCounted)
{
    const struct {
        int lines;
        int wordsModulo;
        int width;
    } cases[] = {{3000, 40, 420}, {2000, 31, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        QStringList lines;
        for (int i = 0; i < c.lines; ++i)
            lines << longWords(i % c.wordsModulo);
        const QString text = lines.join(QStringLiteral("\r\n"));
        View v(text, true);
        waitSettled(v.view);
        if (v.view.width() != c.width) {
            v.view.resize(c.width, 300);
            waitSettled(v.view);
        }
        EXPECT_TRUE(v.view.rowsCounted());
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(v.view.rowCount(), oracleRows(plain, c.width));
    }
}
