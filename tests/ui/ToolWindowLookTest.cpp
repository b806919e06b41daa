// How the tool windows behave and read on a real offscreen screen: one-line edits select their
// text as the focus enters them, a disabled edit stays readable, and every page title of the
// comparison window is in view.
#include "MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "ui/tools/CompareTwoTexts.h"
#include "ui/tools/CropForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/tools/FilterLinesForm.h"
#include "ui/tools/FindReplaceDialogs.h"
#include "ui/tools/NumbersForm.h"
#include "ui/tools/SeparateForm.h"
#include "ui/commands/InsertMenu.h"
#include "ui/commands/TextMenu.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;

namespace {

// Fixture that adds a shortcut to the main window's editor adapter. Each test builds its own, so
// no document or window state carries from one test to the next.
struct Main : MainWindowFixture {
    EditorAdapter& memo() { return form->Memo1(); }
};

// Sends the press and then the release straight to target with sendEvent, so the key is handled
// before press returns and no event loop has to run. text is the character typed, left empty for
// keys such as Tab that type none.
void press(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// Shows window as its command would and makes it the active window, as opening it does.
void open(QWidget* window)
{
    window->show();
    window->activateWindow();
    // QApplication::setActiveWindow makes Qt treat the window as active at once, so the focus has
    // moved into it by the time a test reads focusWidget right after open.
    QApplication::setActiveWindow(window);
}

// One entry per tool window to check: name labels the SCOPED_TRACE output, and make builds or
// fetches the window for a given fixture.
struct ToolWindow {
    const char* name;
    std::function<QWidget*(Main&)> make;
};

// Combine Lines and Insert To End are the same class in two SeparateModes. The seven windows built
// here get the main window as parent, while Find and Replace come from the form's accessors
// instead of being constructed.
const ToolWindow toolWindows[] = {
    {"Combine Lines", [](Main& m) { return new TSeparate(m.form->runner(), SeparateMode::Separate, m.form.get()); }},
    {"Insert To End", [](Main& m) { return new TSeparate(m.form->runner(), SeparateMode::InsertEnd, m.form.get()); }},
    {"Insert Numbers", [](Main& m) { return new TNumberform(m.form->runner(), m.form.get()); }},
    {"Clip Lines", [](Main& m) { return new TCroplines(m.form->runner(), m.form.get()); }},
    {"Filter Lines", [](Main& m) { return new TFilter(m.form->runner(), m.form.get()); }},
    {"FilterCharacter", [](Main& m) { return new TFilterCharacter(m.form->runner(), m.form.get()); }},
    {"FilterUsingLength", [](Main& m) { return new TFilterUsingLength(m.form->runner(), m.form.get()); }},
    {"Find", [](Main& m) { return &FindDialog1(*m.form); }},
    {"Replace", [](Main& m) { return &ReplaceDialog1(*m.form); }},
};

// Runs a handler whose modal dialog act then works in, as the user who opened it would.
template <class Dialog>
void runWithOpenDialog(Main& m, ql::MenuHandler handler, const std::function<void(Dialog&)>& act)
{
    // seen records whether a dialog was actually found, so a handler that opens none fails the
    // test instead of passing silently.
    bool seen = false;
    // A zero singleShot fires only once an event loop runs. When the handler shows its dialog
    // modally, that loop is the dialog's own, so the lambda runs while the dialog is open and
    // blocking.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        QApplication::setActiveWindow(d);
        act(*d);
        // A dialog that act left open is rejected here, which ends its modal loop so the handler's
        // call can return.
        if (d->isVisible())
            d->reject();
    });
    ASSERT_TRUE(m.form->runHandler(handler));
    EXPECT_TRUE(seen) << "no dialog opened";
}

// WCAG contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each sRGB channel is linearised, then the three are weighted. For
    // silver, each channel is 192/255 ≈ 0.753, which linearises to about 0.527, so silver's
    // luminance is about 0.527.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black on white (1.05 / 0.05). Against
    // silver, black gives 0.577 / 0.05 ≈ 11.5, and a colour reaches 4.5 only if its luminance is
    // at most about 0.078.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(ToolWindows, InsertNumbersTypingReplacesTheStart)
{
    Main m;
    m.memo().setText(QStringLiteral("a\r\nb\r\n"));
    runWithOpenDialog<TNumberform>(m, ql::handler::InsertNumbers1Click, [](TNumberform& d) {
        QWidget* focus = QApplication::focusWidget();
        // An ASSERT inside the lambda ends only the lambda, and the reject in runWithOpenDialog
        // still closes the dialog. The window puts the focus in Edit1 as it opens with the text
        // selected, so a single key replaces the whole text.
        ASSERT_EQ(focus, d.Edit1);
        press(focus, Qt::Key_5, QStringLiteral("5"));
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("5"));
        press(focus, Qt::Key_Tab);
        // Tab moves the focus to the next edit, which must also select its text, so "7" replaces
        // Edit2 whole.
        press(QApplication::focusWidget(), Qt::Key_7, QStringLiteral("7"));
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("7"));
        d.BitBtn1->click();
    });
    // The expected text has 5, 6 and 7 appended as lines after the existing ones, each ending in
    // CRLF.
    EXPECT_EQ(m.memo().text(), QStringLiteral("a\r\nb\r\n5\r\n6\r\n7\r\n"));
}

TEST(ToolWindows, CombineLinesTypingReplacesTheSeparator)
{
    Main m;
    m.memo().setText(QStringLiteral("a\r\nb\r\n"));
    runWithOpenDialog<TSeparate>(m, ql::handler::SeparateLines1Click, [](TSeparate& d) {
        ASSERT_EQ(QApplication::focusWidget(), d.Edit1);
        // Typing "-" replaces the preselected separator, so the lines a and b are joined as "a-b".
        press(d.Edit1, Qt::Key_Minus, QStringLiteral("-"));
        d.BitBtn1->click();
    });
    EXPECT_EQ(m.memo().text(), QStringLiteral("a-b\r\n"));
}

TEST(ToolWindows, EveryOneLineEditSelectsItsTextWhenTheFocusEnters)
{
    int openedOnAnEdit = 0;
    for (const ToolWindow& t : toolWindows) {
        SCOPED_TRACE(t.name);
        Main m;
        QWidget* window = t.make(m);
        const QList<QLineEdit*> edits = window->findChildren<QLineEdit*>();
        // Every tool window in the table must contain at least one line edit, or the checks below
        // would test nothing.
        ASSERT_FALSE(edits.isEmpty());

        // As the window opens, an edit that gets the focus has all of its text selected.
        open(window);
        // Only a window whose first focus lands on a non-empty edit is counted, because with empty
        // text selectedText and text would match trivially.
        auto* first = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (first && !first->text().isEmpty()) {
            EXPECT_EQ(first->selectedText(), first->text());
            ++openedOnAnEdit;
        }
        // Empty edits get text so that a selection can be seen in the checks below. An empty edit
        // would pass whether or not it selected anything.
        for (QLineEdit* e : edits)
            if (e->text().isEmpty())
                e->setText(QStringLiteral("text"));

        for (QLineEdit* e : edits) {
            // A disabled edit cannot take the focus, so it is skipped.
            if (!e->isEnabled())
                continue;
            SCOPED_TRACE(e->text().toStdString());
            for (Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::OtherFocusReason}) {
                // Moving the focus to the window first makes each setFocus on the edit a fresh
                // focus-in carrying the given reason.
                window->setFocus(Qt::OtherFocusReason);
                e->setFocus(reason);
                ASSERT_TRUE(e->hasFocus());
                EXPECT_EQ(e->selectedText(), e->text()) << "focus reason " << int(reason);
            }
            // A click places the caret: nothing is selected.
            window->setFocus(Qt::OtherFocusReason);
            e->setFocus(Qt::MouseFocusReason);
            EXPECT_FALSE(e->hasSelectedText());
        }
        window->close();
    }
    // At least three of the nine windows must open with the focus on a non-empty edit, so the
    // opening check is not skipped in every window.
    EXPECT_GE(openedOnAnEdit, 3);
}

TEST(ToolWindows, ReturningToTheWindowKeepsTheCaret)
{
    Main m;
    auto* window = new TSeparate(m.form->runner(), SeparateMode::Separate, m.form.get());
    open(window);
    ASSERT_EQ(QApplication::focusWidget(), window->Edit1);
    // This requires Edit1 to hold at least one character by default: on empty text the caret stays
    // at 0 and the last expectation fails. setCursorPosition also clears any selection, which the
    // next assert confirms.
    window->Edit1->setCursorPosition(1);
    ASSERT_FALSE(window->Edit1->hasSelectedText());
    // Switching the active window away and back refocuses Edit1 because of a window activation.
    // That must neither select its text nor move the caret.
    QApplication::setActiveWindow(m.form.get());
    QApplication::setActiveWindow(window);
    EXPECT_EQ(QApplication::focusWidget(), window->Edit1);
    EXPECT_FALSE(window->Edit1->hasSelectedText());
    EXPECT_EQ(window->Edit1->cursorPosition(), 1);
    window->close();
}

TEST(ToolWindows, ADisabledEditOnSilverStaysReadable)
{
    Main m;
    auto* window = new TFilter(m.form->runner(), m.form.get());
    window->Edit1->setText(QStringLiteral("WWWW"));
    open(window);
    // Clicking RadioButton2 disables Edit1, as asserted next, so the Disabled group of its palette
    // is what gets drawn.
    window->RadioButton2->click();
    ASSERT_FALSE(window->Edit1->isEnabled());
    const QPalette p = window->Edit1->palette();
    const QColor silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), silver);
    // 4.5 is the WCAG minimum contrast for normal-size text.
    EXPECT_GE(contrast(p.color(QPalette::Disabled, QPalette::Text), silver), 4.5);

    // On screen: the darkest pixel inside the edit (its text) stands out from the silver.
    const QImage shot = window->Edit1->grab().toImage();
    // The 4-pixel inset keeps the frame out of the search. grab can return an image larger than
    // the widget on high-DPI screens, so each widget coordinate is scaled into image pixels: at
    // ratio 2, a 100-pixel-wide edit gives a 200-pixel image and x = 50 reads pixel 100.
    const QRect inside = window->Edit1->rect().adjusted(4, 4, -4, -4);
    // Starting from silver means that if no darker pixel is found, the contrast is 1 and the check
    // fails.
    QColor darkest = silver;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = shot.pixelColor(x * shot.width() / window->Edit1->width(),
                                             y * shot.height() / window->Edit1->height());
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    EXPECT_GE(contrast(darkest, silver), 4.5);
    window->close();
}

TEST(ToolWindows, EveryPageTitleOfCompareTwoTextsIsInViewAtTheDesignSize)
{
    Main m;
    auto* window = new TCompareTwoTexts(*m.form);
    window->show();
    // The window must open at exactly this size, since the tab layout checks below hold only at
    // that size.
    ASSERT_EQ(window->size(), QSize(714, 313));
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    ASSERT_NE(pages, nullptr);
    QTabBar* bar = pages->tabBar();
    ASSERT_EQ(bar->count(), 8);
    EXPECT_EQ(bar->tabText(7), QStringLiteral("Same Words"));
    // No scroll arrows, and every tab whole inside the window with its full title.
    for (QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
    const QFontMetrics metrics(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).toStdString());
        const QRect r = bar->tabRect(i);
        EXPECT_GE(r.left(), 0);
        // tabRect is in bar coordinates, so its right edge is mapped into the window before it is
        // compared with the window's last column.
        EXPECT_LE(bar->mapTo(window, r.topRight()).x(), window->width() - 1);
        // A tab at least 4 pixels wider than its title's advance has room for the full text, so a
        // title squeezed or elided to fit fails here.
        EXPECT_GE(r.width(), metrics.horizontalAdvance(bar->tabText(i)) + 4);
    }
    window->close();
}
