/*
 * Tests the ID transformer window. Each line of its input list is looked up exactly in an
 * abbreviation list, and the names on the matching rows of a parallel name list become the output.
 * Every test builds a Tool, which ties the window to a test main window whose command runner
 * carries out the transform, so the runner's report observer and cancel reach it. Two labels count
 * the lines of the two lists, and the Transform button goes disabled while the counts differ. The
 * output memo is replaced by a finished run, not by a cancelled one.
 */
#include "TestWindow.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/commands/CommandRunner.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/Transformer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// The window and the main window whose runner its "Transform" uses.
struct Tool {
    // Members are built in declaration order, so dir and prompts exist before makeTestWindow uses
    // them, and w is built after form and destroyed before it.
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    std::unique_ptr<TAppForm> form = makeTestWindow(prompts, dir.path());
    TIDTrans w{*form};
};

} // namespace

TEST(IdTransformer, InitialListsAndLabels)
{
    Tool t;
    TIDTrans& w = t.w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("IDTrans"));
    EXPECT_EQ(w.size(), QSize(650, 297));
    // Memo1 holds the abbreviations and Memo2 the names on the same rows. Memo3 is the input and
    // Memo4 the output.
    EXPECT_EQ(w.Memo1().rows(), (QStringList{"US", "EN", "TR", "FR"}));
    EXPECT_EQ(w.Memo2().rows(), (QStringList{"United States", "England", "Turkey", "France"}));
    EXPECT_TRUE(w.Memo3().isEmpty());
    EXPECT_TRUE(w.Memo4().isEmpty());
    EXPECT_EQ(w.Label5()->text(), QStringLiteral("4 lines"));
    EXPECT_EQ(w.Label6()->text(), QStringLiteral("4 lines"));
    EXPECT_TRUE(w.BitBtn1()->isEnabled());
    EXPECT_EQ(w.BitBtn1()->text(), QStringLiteral("Transform"));
}

TEST(IdTransformer, Transform)
{
    const struct {
        const char* name;
        QString input, output;
    } cases[] = {
        {"initial lists", QStringLiteral("TR\r\nXX\r\nUS"), QStringLiteral("Turkey\r\n\r\nUnited States\r\n")},
        {"exact matching", QStringLiteral("us\r\nUS \r\n"), QStringLiteral("\r\n\r\n")},
        {"empty input", QString(), QString()},
    };
    // Each case starts from a fresh window with stale text in Memo4, so the check proves the
    // output is rewritten. Unmatched lines such as XX, "us" and "US " each become an empty line,
    // and every output line ends in CRLF.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tool t;
        TIDTrans& w = t.w;
        w.Memo4().setText(QStringLiteral("old output"));
        w.Memo3().setText(c.input);
        w.BitBtn1()->click();
        EXPECT_EQ(w.Memo4().text(), c.output);
    }
}

TEST(IdTransformer, RepeatedAbbreviationGivesEveryMatch)
{
    Tool t;
    TIDTrans& w = t.w;
    w.Memo1().setText(QStringLiteral("A\r\nA"));
    w.Memo2().setText(QStringLiteral("first\r\nsecond"));
    w.Memo3().setText(QStringLiteral("A\r\nB"));
    w.BitBtn1()->click();
    // "A" matches both rows of Memo1, so it yields both names in row order. "B" matches none and
    // yields an empty line.
    EXPECT_EQ(w.Memo4().text(), QStringLiteral("first\r\nsecond\r\n\r\n"));
    EXPECT_EQ(w.Label5()->text(), QStringLiteral("2 lines"));
}

TEST(IdTransformer, StoppedTransformLeavesTheOutput)
{
    Tool t;
    TIDTrans& w = t.w;
    w.Memo3().setText(QStringLiteral("TR\r\nUS"));
    w.Memo4().setText(QStringLiteral("old output"));
    bool reported = false;
    // The observer is called while the run reports progress. Cancelling from inside it stops the
    // run, so Memo4 keeps its old text and no prompt is shown.
    t.form->runner().setReportObserver([&](qint64, qint64) {
        reported = true;
        t.form->runner().cancel();
    });
    w.BitBtn1()->click();
    EXPECT_TRUE(reported);
    EXPECT_EQ(w.Memo4().text(), QStringLiteral("old output"));
    EXPECT_TRUE(t.prompts.calls.empty());
}

TEST(IdTransformer, CountsFollowEveryChange)
{
    Tool t;
    TIDTrans& w = t.w;
    w.Memo1().setText(QStringLiteral("US\r\nEN\r\nTR\r\nFR\r\nDE"));
    EXPECT_EQ(w.Label5()->text(), QStringLiteral("5 lines"));
    EXPECT_EQ(w.Label6()->text(), QStringLiteral("4 lines"));
    // Five abbreviations against four names disables Transform until the counts agree again.
    EXPECT_FALSE(w.BitBtn1()->isEnabled());
    w.Memo2().setText(w.Memo2().text() + QStringLiteral("\r\nGermany"));
    EXPECT_EQ(w.Label6()->text(), QStringLiteral("5 lines"));
    EXPECT_TRUE(w.BitBtn1()->isEnabled());
    w.Memo2().setText(QStringLiteral("one"));
    // The label is not pluralised by count: one line reads "1 lines".
    EXPECT_EQ(w.Label6()->text(), QStringLiteral("1 lines"));
    w.Memo2().clear();
    EXPECT_EQ(w.Label6()->text(), QStringLiteral("0 lines"));
    // A final line break adds no line.
    w.Memo2().setText(QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\n"));
    EXPECT_EQ(w.Label6()->text(), QStringLiteral("5 lines"));
    EXPECT_TRUE(w.BitBtn1()->isEnabled());
}

TEST(IdTransformer, MenuOpensANewWindowEachTime)
{
    QTemporaryDir dir;
    ScriptedPrompts prompts;
    auto form = makeTestWindow(prompts, dir.path());
    // Counts the visible top-level transformer windows, each a separate instance.
    auto count = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TIDTrans*>(w) && w->isVisible() ? 1 : 0;
        return n;
    };
    QAction* item = form->menuAction(QStringLiteral("IDTransformer1"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Two triggers must give two windows, so the command opens a new window each time rather than
    // reusing one.
    item->trigger();
    item->trigger();
    EXPECT_EQ(count(), 2);
    form->close();
    // Closing the main window also takes every transformer window it opened off the screen.
    EXPECT_EQ(count(), 0);
}
