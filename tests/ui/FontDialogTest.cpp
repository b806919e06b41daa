// Options > Change Font... with the real dialog, offscreen: it opens on the font the editor
// shows, OK without a change changes nothing, and it offers the two effects and a colour.
#include "support/TestFiles.h"
#include "TestWindow.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"
#include "ui/tools/FontDialog.h"
#include "ui/commands/OptionsMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace ql;

namespace {

// A main window with the real dialogs and its settings in a temporary folder.
struct RealWindow {
    QTemporaryDir dir;
    std::unique_ptr<TAppForm> form;

    RealWindow()
    {
        form = std::make_unique<TAppForm>(testWindowOptions(nullptr, dir.path()));
    }
    ql::TextView* editor() { return form->Memo1().widget(); }
    QString settings() const
    {
        return QString::fromLatin1(readBytes(dir.filePath(QStringLiteral("settings.ini"))));
    }
    // Runs Change Font; act gets the dialog that opens, then its OK is pressed.
    void changeFont(const std::function<void(QDialog&)>& act)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            seen = true;
            act(*d);
            for (QDialogButtonBox* box : d->findChildren<QDialogButtonBox*>())
                if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
                    ok->click();
                    return;
                }
            d->accept();
        });
        ASSERT_TRUE(form->runHandler(ql::handler::FontProperties1Click));
        EXPECT_TRUE(seen) << "no dialog opened";
    }
};

} // namespace

TEST(FontDialog, OpensOnTheFontTheEditorShows)
{
    // The editor starts with a family this machine may not have, 12 pixels high.
    RealWindow w;
    const QFont initial = w.editor()->font();
    ASSERT_EQ(initial.pixelSize(), 12);
    FontDialog d({initial, QColor(Qt::black), false});
    const QFontInfo shown(initial);
    EXPECT_EQ(d.familyBox()->currentFont().family(), shown.family());
    EXPECT_EQ(d.sizeBox()->currentText(), QString::number(qRound(shown.pointSizeF())));
    EXPECT_EQ(d.styleBox()->currentText(), QStringLiteral("Regular"));
    EXPECT_FALSE(d.strikeOutBox()->isChecked());
    EXPECT_FALSE(d.underlineBox()->isChecked());
    EXPECT_EQ(d.colourBox()->currentText(), QStringLiteral("Black"));

    const FontChoice unchanged = d.choice();
    EXPECT_EQ(unchanged.font, initial);
    EXPECT_EQ(unchanged.font.pixelSize(), 12);
    EXPECT_FALSE(unchanged.colourPicked);
}

TEST(FontDialog, StyleSizeEffectsAndColour)
{
    QFont initial(QStringLiteral("DejaVu Sans"));
    initial.setPointSize(10);
    initial.setBold(true);
    FontDialog d({initial, QColor(0x12, 0x34, 0x56), false});
    EXPECT_EQ(d.styleBox()->currentText(), QStringLiteral("Bold"));
    EXPECT_EQ(d.sizeBox()->currentText(), QStringLiteral("10"));
    // The named colours come first; a colour that is none of them follows them.
    const QStringList firstNames = {QStringLiteral("Black"), QStringLiteral("Maroon"), QStringLiteral("Green")};
    for (int i = 0; i < firstNames.size(); ++i)
        EXPECT_EQ(d.colourBox()->itemText(i), firstNames[i]);
    EXPECT_EQ(d.colourBox()->currentIndex(), 16);
    EXPECT_EQ(d.colourBox()->currentData().value<QColor>(), QColor(0x12, 0x34, 0x56));

    d.styleBox()->setCurrentText(QStringLiteral("Bold Italic"));
    d.sizeBox()->setCurrentText(QStringLiteral("14"));
    d.strikeOutBox()->setChecked(true);
    d.underlineBox()->setChecked(true);
    d.colourBox()->setCurrentIndex(d.colourBox()->findText(QStringLiteral("Red")));
    const FontChoice c = d.choice();
    EXPECT_TRUE(c.font.bold());
    EXPECT_TRUE(c.font.italic());
    EXPECT_TRUE(c.font.strikeOut());
    EXPECT_TRUE(c.font.underline());
    EXPECT_EQ(c.font.pointSize(), 14);
    EXPECT_EQ(c.font.family(), initial.family());
    EXPECT_TRUE(c.colourPicked);
    EXPECT_EQ(c.colour, QColor(255, 0, 0));
    // The sample shows what OK would give.
    EXPECT_EQ(d.sample()->font(), c.font);
    EXPECT_EQ(d.sample()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST(FontDialog, OkWithoutAChangeKeepsTheEditorsFont)
{
    RealWindow w;
    const QFont before = w.editor()->font();
    const QFontInfo shownBefore(before);
    w.changeFont([](QDialog&) {});
    const QFontInfo shownAfter(w.editor()->font());
    EXPECT_EQ(shownAfter.family(), shownBefore.family());
    EXPECT_EQ(shownAfter.fixedPitch(), shownBefore.fixedPitch());
    EXPECT_EQ(shownAfter.pixelSize(), shownBefore.pixelSize());
    EXPECT_EQ(w.editor()->font(), before);
    // What is stored is the font as it was, and the colour as the design colour's name.
    const QString stored = w.settings();
    EXPECT_TRUE(stored.contains(QStringLiteral("Textcolor=clWindowText\r\n"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Fontname=") + before.family() + QStringLiteral("\r\n")))
        << stored.toStdString();
    // The key holds points: the design font's 12 pixels are 9 points at 96 dpi.
    ASSERT_EQ(w.editor()->logicalDpiY(), 96);
    EXPECT_TRUE(stored.contains(QStringLiteral("Fontsize=9\r\n"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("Fontstyle=0\r\n"))) << stored.toStdString();

    // At the next start the font looks the same.
    ql::TAppForm next(testWindowOptions(nullptr, w.dir.path()));
    const QFontInfo shownNext(next.Memo1().widget()->font());
    EXPECT_EQ(shownNext.family(), shownBefore.family());
    EXPECT_EQ(shownNext.fixedPitch(), shownBefore.fixedPitch());
    EXPECT_EQ(shownNext.pixelSize(), shownBefore.pixelSize());
}

TEST(FontDialog, AColourPickedInTheDialogIsShownAndStored)
{
    RealWindow w;
    w.changeFont([](QDialog& d) {
        auto* colours = d.findChild<QComboBox*>(QStringLiteral("FontColour"));
        ASSERT_NE(colours, nullptr) << "the font dialog offers no colour";
        colours->setCurrentIndex(colours->findText(QStringLiteral("Maroon")));
        const auto boxes = d.findChildren<QCheckBox*>();
        for (QCheckBox* b : boxes)
            b->setChecked(true); // strike-out and underline
    });
    EXPECT_EQ(w.editor()->palette().color(QPalette::Text), QColor(128, 0, 0));
    EXPECT_TRUE(w.editor()->font().strikeOut());
    EXPECT_TRUE(w.editor()->font().underline());
    const QString stored = w.settings();
    EXPECT_TRUE(stored.contains(QStringLiteral("Textcolor=clMaroon\r\n"))) << stored.toStdString();
    // Strike-out is shown but not stored: underline alone is 2.
    EXPECT_TRUE(stored.contains(QStringLiteral("Fontstyle=2\r\n"))) << stored.toStdString();
}
