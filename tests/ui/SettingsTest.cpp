// The settings file as the main window reads and writes it, on real files.
#include "support/TestFiles.h"
#include "TestWindow.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "ui/window/AppForm.h"
#include "ui/editor/EditorAdapter.h"
#include "ui/editor/TextView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using ql::ScriptedPrompts;
using ql::TAppForm;

namespace {

// Each Session is a fresh temporary folder that is removed with the object. `folder` and `path`
// are built from `dir` in their initialisers, so `dir` must stay declared first. `path` is where
// the window is expected to read and write `settings.ini`.
struct Session {
    QTemporaryDir dir;
    QString folder = dir.path();
    QString path = dir.filePath(QStringLiteral("settings.ini"));

    void write(const QByteArray& bytes) { writeBytes(path, bytes); }
    QByteArray file() const { return readBytes(path); }
};

// A main window built on a test folder, with scripted prompts standing in for every dialog and
// message. `prompts` is declared before `form`, so the form, which holds a pointer to it, is
// destroyed first.
struct Window {
    ScriptedPrompts prompts;
    std::unique_ptr<TAppForm> form;
    // The screen size is passed into the window options. Tests that check sizes after leaving full
    // screen pass their own.
    explicit Window(const QString& folder, QSize screen = QSize(1280, 1024))
    {
        ql::AppFormOptions o = testWindowOptions(&prompts, folder);
        o.screenSize = screen;
        form = std::make_unique<TAppForm>(o);
    }
    // `text()` and `base()` read the editor's palette, which is where the text and background
    // colour settings end up.
    ql::TextView* editor() const { return form->Memo1().widget(); }
    QColor text() const { return editor()->palette().color(QPalette::Text); }
    QColor base() const { return editor()->palette().color(QPalette::Base); }
};

} // namespace

// With no file, the window starts with word wrap on, status bar shown, not on top, English and a
// 12-pixel Fixedsys font. Its colours match the application palette, no prompt is raised and no
// file is created.
TEST(Settings, WithoutASettingsFile)
{
    Session s;
    Window w(s.folder);
    EXPECT_TRUE(w.form->isChecked("Wordwrap1"));
    EXPECT_TRUE(w.form->Memo1().wordWrap());
    EXPECT_TRUE(w.form->isChecked("StatusBar1"));
    EXPECT_FALSE(w.form->statusBar()->isHidden());
    EXPECT_FALSE(w.form->isChecked("AlwaysonTop1"));
    EXPECT_FALSE(w.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.form->isChecked("English1"));
    EXPECT_FALSE(w.form->isChecked("Turkish1"));
    EXPECT_EQ(w.editor()->font().family(), QStringLiteral("Fixedsys"));
    EXPECT_EQ(w.editor()->font().pixelSize(), 12);
    const QPalette system = QApplication::palette(w.editor());
    EXPECT_EQ(w.text(), system.color(QPalette::Text));
    EXPECT_EQ(w.base(), system.color(QPalette::Base));
    EXPECT_TRUE(w.prompts.calls.empty());
    EXPECT_FALSE(QFile::exists(s.path)); // nothing is written at start
}

TEST(Settings, TheOnOffKeys)
{
    // Each case lists the file text, then the expected word wrap, always on top, status bar and
    // Turkish state after loading it.
    struct Case {
        const char* file;
        bool wrap, onTop, status, turkish;
    };
    // The cases show that only true/false words, in any case, change a key; `0` and `yes` leave
    // the default. Section and key names also match in any case, and Alphabet turns Turkish on
    // only for "Turkish".
    const Case cases[] = {
        {"[Options]\r\nWordWrap=0\r\n", true, false, true, false},
        {"[Options]\r\nWordWrap=FALSE\r\n", false, false, true, false},
        {"[Options]\r\nAlwaysOnTop=yes\r\n", true, false, true, false},
        {"[Options]\r\nAlwaysOnTop=TRUE\r\n", true, true, true, false},
        {"[options]\r\nstatusbar=False\r\nalphabet=TURKISH\r\n", true, false, false, true},
        {"[Options]\r\nAlphabet=English\r\nStatusBar=no\r\n", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Session s;
        s.write(c.file);
        Window w(s.folder);
        EXPECT_EQ(w.form->isChecked("Wordwrap1"), c.wrap);
        EXPECT_EQ(w.form->Memo1().wordWrap(), c.wrap);
        EXPECT_EQ(w.form->isChecked("AlwaysonTop1"), c.onTop);
        EXPECT_EQ(w.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTop);
        EXPECT_EQ(w.form->isChecked("StatusBar1"), c.status);
        EXPECT_EQ(w.form->statusBar()->isHidden(), !c.status);
        EXPECT_EQ(w.form->isChecked("Turkish1"), c.turkish);
        EXPECT_EQ(w.form->isChecked("English1"), !c.turkish);
        // Loading must leave the file byte for byte as it was.
        EXPECT_EQ(s.file(), QByteArray(c.file)); // reading writes nothing
    }
}

// Colours can be given by a `cl` name, a `$` hex form or a plain number. The first window checks a
// name, the hex form and an italic, underlined, not bold style. The second checks that
// `Textcolor=255` gives the same red as `clred` and that `Fontstyle=9` gives bold and italic
// without underline.
TEST(Settings, FontAndColourKeys)
{
    Session s;
    s.write("[Settings]\r\nTextcolor=clred\r\nBackgroundcolor=$00C08040\r\nFontname=DejaVu Serif\r\n"
            "Fontsize=15\r\nFontstyle=6\r\n");
    Window w(s.folder);
    EXPECT_EQ(w.text(), QColor(255, 0, 0));
    EXPECT_EQ(w.base(), QColor(64, 128, 192));
    const QFont f = w.editor()->font();
    EXPECT_EQ(f.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(f.pointSize(), 15);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.bold());

    Session s2;
    s2.write("[Settings]\r\nTextcolor=255\r\nFontstyle=9\r\n");
    Window w2(s2.folder);
    EXPECT_EQ(w2.text(), QColor(255, 0, 0));
    EXPECT_TRUE(w2.editor()->font().bold());
    EXPECT_TRUE(w2.editor()->font().italic());
    EXPECT_FALSE(w2.editor()->font().underline());
}

// Loading stops at the first value that fails to parse, with one error raised. Keys before it,
// like `Textcolor`, are applied. Everything after it, including the whole `[Options]` section,
// keeps the window's design state: word wrap off there, unlike the on default of the no-file case.
TEST(Settings, ABadValueStopsTheKeysAfterIt)
{
    Session s;
    s.write("[Settings]\r\nTextcolor=clBlue\r\nFontsize=abc\r\nFontstyle=1\r\n"
            "[Options]\r\nWordWrap=True\r\nStatusBar=False\r\nAlphabet=Turkish\r\n");
    Window w(s.folder);
    EXPECT_EQ(w.prompts.errors(), QStringList{QStringLiteral("''abc'' is not a valid integer value.")});
    EXPECT_EQ(w.text(), QColor(0, 0, 255)); // before the bad one: applied
    EXPECT_FALSE(w.editor()->font().bold()); // after it: design state
    EXPECT_FALSE(w.form->isChecked("Wordwrap1"));
    EXPECT_FALSE(w.form->Memo1().wordWrap());
    EXPECT_TRUE(w.form->isChecked("StatusBar1"));
    EXPECT_TRUE(w.form->isChecked("English1"));
    EXPECT_EQ(w.form->caption(), QStringLiteral("Velbrook - Quillory 2.2"));
}

// Each menu toggle rewrites the file at once. Keys are added in the order they were first changed,
// one per CRLF line, under a single `[Options]` section. The inner scope closes the first window
// before `again` reads the same file.
TEST(Settings, TogglesAreStoredAtOnce)
{
    Session s;
    {
        Window w(s.folder);
        w.form->menuAction("Wordwrap1")->trigger();
        EXPECT_FALSE(w.form->Memo1().wordWrap());
        // Only the key that changed is written, not the whole set of options.
        EXPECT_EQ(s.file(), QByteArray("[Options]\r\nWordWrap=False\r\n"));
        w.form->menuAction("Wordwrap1")->trigger();
        EXPECT_TRUE(w.form->Memo1().wordWrap());
        EXPECT_TRUE(w.form->isChecked("Wordwrap1"));
        w.form->menuAction("StatusBar1")->trigger();
        EXPECT_TRUE(w.form->statusBar()->isHidden());
        w.form->menuAction("AlwaysonTop1")->trigger();
        EXPECT_TRUE(w.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(s.file(), QByteArray("[Options]\r\nWordWrap=True\r\nStatusBar=False\r\nAlwaysOnTop=True\r\n"));
    }
    Window again(s.folder);
    EXPECT_TRUE(again.form->statusBar()->isHidden());
    EXPECT_FALSE(again.form->isChecked("StatusBar1"));
    EXPECT_TRUE(again.form->isChecked("AlwaysonTop1"));
}

// A font choice writes exactly these four keys in this order. A picked colour that has a name,
// here blue, is stored by that name.
TEST(Settings, ChangeFontStoresFourKeysInOrder)
{
    Session s;
    Window w(s.folder);
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(12);
    f.setBold(true);
    f.setUnderline(true);
    w.prompts.fonts.push_back(ql::FontChoice{f, QColor(0, 0, 255), true});
    w.form->menuAction("FontProperties1")->trigger();
    EXPECT_EQ(s.file(), QByteArray("[Settings]\r\nTextcolor=clBlue\r\nFontname=Courier New\r\nFontsize=12\r\nFontstyle=3\r\n"));
    EXPECT_EQ(w.text(), QColor(0, 0, 255));
    EXPECT_EQ(w.editor()->font().family(), QStringLiteral("Courier New"));
}

// Strike-out is shown in the editor, but `Fontstyle` is written as 1 for bold alone. So after a
// restart the font is bold without strike-out, and reading the stored style raises no error.
TEST(Settings, StrikeOutIsShownButNotStored)
{
    Session s;
    {
        Window w(s.folder);
        QFont f(QStringLiteral("DejaVu Sans Mono"));
        f.setPointSize(10);
        f.setBold(true);
        f.setStrikeOut(true);
        w.prompts.fonts.push_back(ql::FontChoice{f, QColor(1, 2, 3), false});
        w.form->menuAction("FontProperties1")->trigger();
        EXPECT_TRUE(w.editor()->font().strikeOut());
        // No colour picked: the design colour is written by its name.
        EXPECT_EQ(s.file(), QByteArray("[Settings]\r\nTextcolor=clWindowText\r\nFontname=DejaVu Sans Mono\r\n"
                                       "Fontsize=10\r\nFontstyle=1\r\n"));
    }
    Window again(s.folder);
    EXPECT_TRUE(again.editor()->font().bold());
    EXPECT_FALSE(again.editor()->font().strikeOut());
    EXPECT_TRUE(again.prompts.errors().isEmpty());
}

// With no font or colour queued, the scripted prompts answer as a cancelled dialog. Each dialog is
// still asked once, yet the font stays the same and no file is made.
TEST(Settings, CancelledDialogsChangeNothing)
{
    Session s;
    Window w(s.folder);
    const QFont before = w.editor()->font();
    w.form->menuAction("FontProperties1")->trigger();
    w.form->menuAction("BackgroundColor1")->trigger();
    EXPECT_EQ(w.prompts.count(ScriptedPrompts::Kind::Font), 1);
    EXPECT_EQ(w.prompts.count(ScriptedPrompts::Kind::Colour), 1);
    EXPECT_EQ(w.editor()->font(), before);
    EXPECT_FALSE(QFile::exists(s.path));
}

// A colour with no name is written in the `$` hex form, and white is written as `clWhite`. Each
// pick replaces the one key, and the last pick is what the next window reads back.
TEST(Settings, BackgroundColourSurvivesARestart)
{
    Session s;
    {
        Window w(s.folder);
        w.prompts.colours.push_back(QColor(64, 128, 192));
        w.form->menuAction("BackgroundColor1")->trigger();
        EXPECT_EQ(w.base(), QColor(64, 128, 192));
        EXPECT_EQ(s.file(), QByteArray("[Settings]\r\nBackgroundcolor=$00C08040\r\n"));
        w.prompts.colours.push_back(QColor(255, 255, 255));
        w.form->menuAction("BackgroundColor1")->trigger();
        EXPECT_EQ(s.file(), QByteArray("[Settings]\r\nBackgroundcolor=clWhite\r\n"));
        w.prompts.colours.push_back(QColor(64, 128, 192));
        w.form->menuAction("BackgroundColor1")->trigger();
    }
    Window again(s.folder);
    EXPECT_EQ(again.base(), QColor(64, 128, 192));
}

// The folder "gone" is never created, so every save fails with an error naming the path. Word
// wrap's tick changes but the editor keeps wrapping. A status bar toggle still takes effect
// despite its own failed save, making two errors in all.
TEST(Settings, AFailedWriteIsReportedAndWordWrapKeepsTheEditor)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("gone"));
    Window w(folder);
    ASSERT_TRUE(w.form->Memo1().wordWrap());
    w.form->menuAction("Wordwrap1")->trigger();
    const QString path = folder + QStringLiteral("/settings.ini");
    EXPECT_EQ(w.prompts.errors(), QStringList{QStringLiteral("Unable to write to ") + path + u'.'});
    EXPECT_FALSE(w.form->isChecked("Wordwrap1")); // the tick changed
    EXPECT_TRUE(w.form->Memo1().wordWrap());      // the editor did not
    w.form->menuAction("StatusBar1")->trigger();
    EXPECT_EQ(w.prompts.errors().size(), 2);
    EXPECT_TRUE(w.form->statusBar()->isHidden()); // the change stays in effect
}

// While the size limit object lives, every toggle's save fails. Each toggle adds one error naming
// the file, and the old contents, its comment line included, stay byte for byte.
TEST(Settings, OnAFullDiskEveryToggleSaysSoAndTheFileStays)
{
    Session s;
    const QByteArray old = "; mine\r\n[Options]\r\nWordWrap=True\r\n";
    s.write(old);
    Window w(s.folder);
    FileSizeLimit limit(8);
    ASSERT_TRUE(limit.active());
    int errors = 0;
    for (const char* toggle : {"Wordwrap1", "StatusBar1", "AlwaysonTop1", "Turkish1"}) {
        SCOPED_TRACE(toggle);
        w.form->menuAction(toggle)->trigger();
        ASSERT_EQ(w.prompts.errors().size(), ++errors);
        EXPECT_EQ(w.prompts.errors().back(), QStringLiteral("Unable to write to ") + s.path + u'.');
        EXPECT_EQ(s.file(), old);
    }
}

// A FIFO with no writer would block an open for reading, and `/dev/zero` never ends. Both must be
// refused by type with one error, leaving the window in design state instead of hanging the test.
TEST(Settings, ASettingsFileThatIsNoRegularFileIsNamedNotWaitedOn)
{
    struct Case {
        const char* name;
        std::function<bool(const QByteArray& path)> make;
    };
    const Case cases[] = {
        {"FIFO without a writer", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0600) == 0; }},
        {"link to /dev/zero", [](const QByteArray& p) { return ::symlink("/dev/zero", p.constData()) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        ASSERT_TRUE(c.make(QFile::encodeName(s.path)));
        Window w(s.folder);
        EXPECT_EQ(w.prompts.errors(),
                  QStringList{QStringLiteral("Cannot open file \"%1\". It is not a regular file (a device, "
                                             "FIFO or socket): only regular files are opened.")
                                  .arg(s.path)});
        EXPECT_TRUE(w.form->isChecked("StatusBar1")); // design state
        EXPECT_TRUE(w.form->isChecked("English1"));
    }
}

TEST(Settings, FontSizesAreHeldToWhatTheFontDialogOffers)
{
    struct Case {
        const char* value;
        int points;
        int pixels;
    };
    const Case cases[] = {
        {"2147483647", 512, -1}, {"600", 512, -1},   {"512", 512, -1},
        {"-2147483648", -1, 512}, {"-1000", -1, 512}, {"-20", -1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Session s;
        s.write(QByteArray("[Settings]\r\nFontsize=") + c.value + "\r\n");
        Window w(s.folder);
        EXPECT_TRUE(w.prompts.errors().isEmpty());
        EXPECT_EQ(w.editor()->font().pointSize(), c.points);
        EXPECT_EQ(w.editor()->font().pixelSize(), c.pixels);
    }
}

// With word wrap on, the Ln panel counts wrapped rows and the Col panel counts within the first
// row. The row count is taken from the editor because it depends on the laid-out width. Turning
// wrap off leaves two rows, the long line and "end", and the column total becomes the full line
// length.
TEST(Settings, WordWrapRowsInTheStatusBar)
{
    Session s;
    Window w(s.folder);
    w.form->show();
    QString line;
    for (int i = 0; i < 400; ++i)
        line += QStringLiteral("word%1 ").arg(i);
    w.form->Memo1().setLinesText(line + QStringLiteral("\r\nend"));
    const qsizetype rows = w.form->Memo1().rowCount();
    ASSERT_GT(rows, 3);
    // The status panels are refreshed by calling this directly after each change.
    w.form->ImlecNerede();
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 1:%1").arg(rows));
    EXPECT_EQ(w.form->panelText(3), QStringLiteral("Col 1:%1").arg(w.form->Memo1().row(0).size()));
    w.form->menuAction("Wordwrap1")->trigger();
    w.form->ImlecNerede();
    EXPECT_EQ(w.form->panelText(2), QStringLiteral("Ln 1:2"));
    EXPECT_EQ(w.form->panelText(3), QStringLiteral("Col 1:%1").arg(line.size()));
}

// Full screen keeps the menu bar and status bar visible. Esc sent to the editor leaves full screen
// and restores a size fixed by the 1024 by 768 screen passed in.
TEST(Settings, FullScreenTwiceAndEsc)
{
    Session s;
    Window w(s.folder, QSize(1024, 768));
    w.form->show();
    w.form->menuAction("FullScreen1")->trigger();
    EXPECT_TRUE(w.form->isChecked("FullScreen1"));
    EXPECT_TRUE(w.form->isFullScreen());
    EXPECT_TRUE(w.form->menuBar()->isVisible());
    EXPECT_TRUE(w.form->statusBar()->isVisible());
    // Esc in the editor leaves full screen.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.editor(), &esc);
    EXPECT_FALSE(w.form->isChecked("FullScreen1"));
    EXPECT_FALSE(w.form->isFullScreen());
    // The expected 768 and 512 follow from that screen size; the menu bar's height is subtracted
    // before comparing the height.
    EXPECT_EQ(w.form->width(), 768);
    EXPECT_EQ(w.form->height() - w.form->menuBar()->sizeHint().height(), 512);
    // Esc elsewhere does nothing.
    w.form->menuAction("FullScreen1")->trigger();
    QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The same key sent to the status bar leaves full screen on, so only the editor reacts to Esc.
    QApplication::sendEvent(w.form->statusBar(), &esc2);
    EXPECT_TRUE(w.form->isChecked("FullScreen1"));
    w.form->menuAction("FullScreen1")->trigger();
    EXPECT_FALSE(w.form->isFullScreen());
    // Toggling full screen writes no settings key, so after all of this there is still no file.
    EXPECT_FALSE(QFile::exists(s.path)); // full screen is not stored
}
