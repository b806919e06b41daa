// The text view against QPlainTextEdit: the same random keys, clicks and clipboard texts on
// the same random documents, and after every step the same text, caret and selection.
//
// Differences we allow, and how the comparison maps them:
// - Line breaks: QPlainTextEdit holds every break as one block separator (U+2029 in its raw
//   text); the view keeps CR LF as two units. Its text is compared with each U+2029 read as
//   CR LF, and its positions with one unit added per break before them. The documents and the
//   clipboard texts of this test hold CR LF breaks only, so this mapping is exact.
// - Copy: QPlainTextEdit puts LF between lines on the clipboard, the view the breaks as held
//   (CR LF here); clipboard texts are compared with LF read as CR LF.
// - Shift+Enter: QPlainTextEdit inserts U+2028, the view CR LF (every Enter breaks the line);
//   not sent.
// - Page Up / Page Down: where they land depends on each widget's scrolling; not sent.
// - Mouse: each widget is clicked where it draws the caret of the chosen position (its own
//   geometry), so rows of different heights or scroll offsets do not decide the outcome.
//   No press starts inside a selection (QPlainTextEdit would start a drag and drop).
#include "ui/TextView.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <random>

using ql::TextView;

namespace {

struct Pair {
    QPlainTextEdit oracle;
    TextView view;
    explicit Pair(bool wrap)
    {
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPixelSize(12);
        for (QWidget* w : {static_cast<QWidget*>(&oracle), static_cast<QWidget*>(&view)}) {
            w->setFont(f);
            w->resize(420, 300);
        }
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
    Session(unsigned seed, bool wrap) : m_gen(seed), m_pair(wrap) {}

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
        const qsizetype from = std::max<qsizetype>(0, m_log.size() - 25);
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
        if (a != b)
            return QStringLiteral("text differs:\n oracle %1\n view   %2").arg(hex(a), hex(b));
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
        QString afterOracle = cb->text();
        const bool oracleCopied = afterOracle != before;
        if (oracleCopied)
            afterOracle.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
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
            p = mapPosition(m_pair.oracle, oraclePosition(m_pair.oracle, p));
            if (visible(p))
                return p;
        }
        return -1;
    }

    bool insideSelection(qsizetype pos) const
    {
        const ql::TextSelection s = m_pair.view.selection();
        return s.anchor != s.position && pos >= std::min(s.anchor, s.position) && pos <= std::max(s.anchor, s.position);
    }

    void step()
    {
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
            both([&](QWidget* w, bool) { QTest::keyClick(w, Qt::Key(k.key), k.mods); });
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
        if (pos < 0 || insideSelection(pos)) {
            m_log << QStringLiteral("(no click)");
            return;
        }
        const int mouse = m_gen.below(4);
        if (mouse == 0) {
            const bool shift = m_gen.chance(30);
            m_log << QStringLiteral("%1click at %2").arg(shift ? "shift+" : "").arg(pos);
            both([&](QWidget* w, bool oracle) {
                QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                QTest::mouseClick(vp, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                                  caretPoint(oracle, pos));
                Q_UNUSED(w);
            });
        } else if (mouse == 1) {
            m_log << QStringLiteral("double-click at %1").arg(pos);
            both([&](QWidget*, bool oracle) {
                QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, caretPoint(oracle, pos));
            });
            if (m_gen.chance(50)) {
                m_log << QStringLiteral("third click at %1").arg(pos);
                both([&](QWidget*, bool oracle) {
                    QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, caretPoint(oracle, pos));
                });
            }
        } else {
            const qsizetype to = randomVisiblePosition();
            if (to < 0)
                return;
            m_log << QStringLiteral("drag %1 to %2").arg(pos).arg(to);
            both([&](QWidget*, bool oracle) {
                QWidget* vp = oracle ? m_pair.oracle.viewport() : m_pair.view.viewport();
                const QPoint a = caretPoint(oracle, pos);
                const QPoint b = caretPoint(oracle, to);
                QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, a);
                QMouseEvent move(QEvent::MouseMove, QPointF(b), vp->mapToGlobal(QPointF(b)), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(vp, &move);
                QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, b);
            });
        }
    }

    Generator m_gen;
    Pair m_pair;
    QStringList m_log;
    QString m_clipDiff;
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
    for (int r = 0; r < kRuns; ++r) {
        const unsigned seed = 1000u + unsigned(r) + (wrap ? 50000u : 0u);
        Session run(seed, wrap);
        const QString diff = run.play(kSteps);
        ASSERT_TRUE(diff.isEmpty()) << "seed " << seed << ": " << diff.toStdString();
    }
    QApplication::setDoubleClickInterval(interval);
}

INSTANTIATE_TEST_SUITE_P(WrapOffAndOn, TextViewDifferential, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WordWrap" : "NoWrap"; });
