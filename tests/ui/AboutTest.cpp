/*
 * Checks the about box: its layout and texts, the icon frame, the link label's hover colours and
 * click action, the rain animation driven by its timer, every way the box closes, and opening it
 * from the main window's menu. Each test builds the box with a seeded RandomGenerator, so the rain
 * starts the same on every run and counts and pixels can be compared exactly. Two helpers support
 * the hover checks. One sends a synthetic mouse move to a widget. The other reads the link's
 * colour and underline, which together mark its hover state.
 */
#include "MainWindowFixture.h"
#include "ui/tools/About.h"
#include "ui/window/AppIcon.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ql;

namespace {

// Sends a move with no buttons held at (2, 2) in w's own coordinates, with the matching global
// point, straight to w. Hover handling then runs without a real pointer.
void moveMouseOver(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Reads the hover state from the palette. Pure red means hot, pure green means idle, and any other
// colour fails. The underline must agree: red without underline, or green with one, also fails.
// Returns true only for red.
bool linkIsHot(const QLabel* link)
{
    const QColor c = link->palette().color(QPalette::WindowText);
    const bool red = c == QColor(255, 0, 0);
    EXPECT_TRUE(red || c == QColor(0, 255, 0));
    EXPECT_EQ(link->font().underline(), red);
    return red;
}

} // namespace

TEST(AboutBox, Contents)
{
    RandomGenerator random(3);
    TAboutBox box(random);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Quillory"));
    EXPECT_EQ(box.size(), QSize(337, 224));
    EXPECT_EQ(box.Panel1()->geometry(), QRect(48, 40, 241, 145));
    QStringList texts;
    for (const char* name : {"Label1", "Label2", "Label4", "Label5"})
        texts << box.findChild<QLabel*>(QString::fromLatin1(name))->text();
    EXPECT_EQ(texts, (QStringList{"Velbrook", "Quillory", "Web Site:", "www.velbrook.example"}));
    EXPECT_EQ(box.Label5()->toolTip(), QStringLiteral("https://www.velbrook.example/"));
    EXPECT_EQ(box.Label5()->cursor().shape(), Qt::PointingHandCursor);
    // Before any mouse move, the link shows its idle colour.
    EXPECT_FALSE(linkIsHot(box.Label5()));
    EXPECT_EQ(box.BitBtn1()->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(box.BitBtn1()->isDefault());
    EXPECT_EQ(box.tmTimer()->interval(), 50);
    EXPECT_TRUE(box.tmTimer()->isActive());
    // The rain's grid comes from the window's outer size: 345 x 249 gives 43 x 20 cells.
    EXPECT_EQ(box.rain().matrixWidth(), 43);
    EXPECT_EQ(box.rain().matrixHeight(), 20);
    // 86 is twice the 43 columns.
    EXPECT_EQ(box.rain().drops().size(), 86u);
}

// The icon frame holds the editor's own icon, drawn (not a blank or transparent square).
TEST(AboutBox, TheIconFrameShowsTheApplicationIcon)
{
    RandomGenerator random(3);
    TAboutBox box(random);
    auto* image = box.findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(11, 11, 32, 32));
    const QImage picture = image->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(32, 32));
    // Counts fully opaque pixels. More than half of the 1024 must be opaque, so a transparent or
    // blank pixmap of the right size still fails.
    int opaque = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            opaque += qAlpha(picture.pixel(x, y)) == 255;
    EXPECT_GT(opaque, 32 * 32 / 2);
    // The picture must also equal the application icon rendered at 32 x 32, pixel for pixel.
    EXPECT_EQ(picture, applicationIcon().pixmap(32, 32).toImage());
}

// With the font that stands in for the design's, "Web Site:" ends before the link begins.
TEST(AboutBox, WebSiteLabelDoesNotRunIntoTheLink)
{
    RandomGenerator random(3);
    TAboutBox box(random);
    auto* site = box.findChild<QLabel*>(QStringLiteral("Label4"));
    ASSERT_NE(site, nullptr);
    // Where Label4's text ends, measured in its own font, so the check holds whichever font the
    // platform supplies.
    const int textEnd = site->x() + site->fontMetrics().horizontalAdvance(site->text());
    EXPECT_GE(box.Label5()->x(), textEnd + 4);
    EXPECT_GE(box.Label5()->x(), 108);
    EXPECT_EQ(box.Label5()->y(), 64);
    // Clear of the panel's frame.
    EXPECT_LE(box.Label5()->x() + box.Label5()->fontMetrics().horizontalAdvance(box.Label5()->text()),
              box.Panel1()->contentsRect().right() + 1 - 4);
    // pixelSize() is -1 for a font set in points, so this also requires a pixel-sized font of at
    // least 9.
    EXPECT_GE(box.Label5()->font().pixelSize(), 9);
}

TEST(AboutBox, LinkColoursFollowTheMouseAndAClickOpensTheSite)
{
    RandomGenerator random(3);
    std::vector<QUrl> opened;
    // The second argument takes the place of opening the link, so a click is recorded in opened
    // instead of launching anything.
    TAboutBox box(random, [&](const QUrl& u) { opened.push_back(u); });
    box.show();
    moveMouseOver(box.Label5());
    EXPECT_TRUE(linkIsHot(box.Label5()));
    box.tmTimerTimer(); // the rain goes on meanwhile
    EXPECT_EQ(box.rain().tickCount(), 1);
    // Moving onto the panel, or onto the button after the link, ends the hot state.
    moveMouseOver(box.Panel1());
    EXPECT_FALSE(linkIsHot(box.Label5()));
    moveMouseOver(box.Label5());
    moveMouseOver(box.BitBtn1());
    EXPECT_FALSE(linkIsHot(box.Label5()));

    // A full left press and release on the link; the URL handed over must be the one in its
    // tooltip.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), box.Label5()->mapToGlobal(QPointF(3, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), box.Label5()->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box.Label5(), &press);
    QApplication::sendEvent(box.Label5(), &release);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://www.velbrook.example/"))});
}

TEST(AboutBox, TheRainIsDrawnIntoTheWindowImage)
{
    RandomGenerator random(11);
    TAboutBox box(random);
    const QImage before = box.rainImage();
    EXPECT_EQ(before.size(), QSize(337, 224));
    // Before any tick, the corner is black, the rain's background.
    EXPECT_EQ(before.pixelColor(5, 5), QColor(Qt::black));
    for (int t = 0; t < 20; ++t)
        box.tmTimerTimer();
    EXPECT_EQ(box.rain().tickCount(), 20);
    // Some pixel is one of the rain's greens: red and blue below green.
    const QImage after = box.rainImage();
    int green = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const QColor c = after.pixelColor(x, y);
            // A pixel counts as green when green is present and exceeds both red and blue.
            green += c.green() > 0 && c.red() < c.green() && c.blue() < c.green();
        }
    EXPECT_GT(green, 0);
}

TEST(AboutBox, EveryWayToClose)
{
    RandomGenerator random(3);
    {
        TAboutBox box(random);
        box.show();
        box.BitBtn1()->click();
        EXPECT_FALSE(box.isVisible());
        EXPECT_EQ(box.result(), int(QDialog::Accepted));
    }
    // Both keys close the box. Return goes through the default button, and Escape is a dialog's
    // reject.
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(key);
        TAboutBox box(random);
        box.show();
        box.BitBtn1()->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(box.BitBtn1(), &press);
        EXPECT_FALSE(box.isVisible());
    }
    {
        TAboutBox box(random);
        box.show();
        // close() returns true because nothing vetoes it.
        EXPECT_TRUE(box.close());
        EXPECT_FALSE(box.isVisible());
    }
}

TEST(AboutBox, FromTheMenu)
{
    MainWindowFixture m;
    QString caption;
    // trigger() below runs the modal box's own loop and returns only after the box closes, so the
    // check and the OK click are queued to run inside that loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        box->BitBtn1()->click();
    });
    m.trigger("HelpAboutItem");
    EXPECT_EQ(caption, QStringLiteral("About Quillory"));
    // No modal window is left once the menu command returns.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
